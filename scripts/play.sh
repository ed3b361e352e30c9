#!/usr/bin/env bash
# Sets up, builds and starts the game: installs missing Debian packages, builds the release preset
# and runs it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
if [ ! -x build/release/app/vaskor ]; then
  echo "play: the first run builds the game first; that takes several minutes on a small machine," \
       "and the window opens when it is done."
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vaskor
exec ./build/release/app/vaskor "$@"
