#!/usr/bin/env bash
# Benchmark of the browser build's start: builds the web preset (scripts/web.sh --no-serve) and the minimal
# SDL2 + WebGL 2 page with the same emscripten, SDL2 prefix and optimisation, then compares start → first
# frame in headless Chromium (bench/web/first_frame.mjs).   bench/web/first_frame.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
bash scripts/web.sh --no-serve >/dev/null
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
prefix="$(bash scripts/web-deps.sh 2>/dev/null | tail -n1)"
out="$root/build/web/bench-minimal"
mkdir -p "$out"
em++ -std=c++20 -O3 -DNDEBUG -I"$prefix/include/SDL2" bench/web/minimal.cpp "$prefix/lib/libSDL2.a" -o "$out/minimal.js" \
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
cp bench/web/minimal.html "$out/"
node bench/web/first_frame.mjs "$root/build/web/site" "$out" "${1:-5}"
