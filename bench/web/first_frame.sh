#!/usr/bin/env bash
# Benchmark of the browser build: builds the web preset (scripts/web.sh --no-serve) and the minimal SDL2 + WebGL 2
# page with the same emscripten, SDL2 prefix and optimisation, then measures both side by side in headless
# Chromium (bench/web/first_frame.mjs: cold and warm start, start with the CPU slowed 4×, menu frame rate, drag
# frame gaps, download). The minimal page is served from a copy of the game's site, its page and program in place
# of the game's, so the same service worker answers it.
#   bench/web/first_frame.sh [--no-build] [--trace FILE] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
build=1
extra=()
runs=5
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --trace) extra+=(--trace "$2"); shift ;;
    *) runs="$1" ;;
  esac
  shift
done
[ $build -eq 0 ] || bash scripts/web.sh --no-serve >/dev/null
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
prefix="$(bash scripts/web-deps.sh 2>/dev/null | tail -n1)"
program="$root/build/web/bench-minimal"
out="$root/build/web/bench-minimal-site"
mkdir -p "$program"
em++ -std=c++20 -O3 -DNDEBUG -I"$prefix/include/SDL2" bench/web/minimal.cpp "$prefix/lib/libSDL2.a" -o "$program/vaskor.js" \
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
rm -rf "$out" "$program/page"
cp -r build/web/site "$out"
cp "$program/vaskor.js" "$program/vaskor.wasm" "$out/"
: > "$out/vaskor.data"  # the minimal page loads no data file; the stamp names one
# Stamped as the game's site is, so that the same worker keeps the minimal page's own files (not the game's).
mkdir -p "$program/page"
cp bench/web/minimal.html "$program/page/index.html"
cp web/service-worker.js "$program/page/"
cmake -DSITE="$out" -DSOURCE="$program/page" -P web/site_stamp.cmake
node bench/web/first_frame.mjs "$root/build/web/site" "$out" "$runs" "${extra[@]}"
