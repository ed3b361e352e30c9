#!/usr/bin/env bash
# The menu case of bench/compare.sh (see there for what it measures and prints).
# Usage: bench/menu/compare.sh [build folder] [launches] (default: build/release, 7 launches)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec "$here/../compare.sh" ${1:+--build "$1"} ${2:+--launches "$2"} menu
