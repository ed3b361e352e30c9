#!/usr/bin/env bash
# The board case of bench/compare.sh (see there for what it measures and prints).
# Usage: bench/board/compare.sh [build folder] [launches] (default: build/release, 5 launches)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec "$here/../compare.sh" ${1:+--build "$1"} ${2:+--launches "$2"} board
