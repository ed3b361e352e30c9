#!/usr/bin/env bash
# Sets up, builds and starts the game: installs missing Debian packages, builds the release preset
# and runs it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vaskor
exec ./build/release/app/vaskor "$@"
