#!/usr/bin/env bash
# Builds the game for the browser and serves it on 127.0.0.1, printing the address.
#   scripts/web.sh              set up, build the site (the game and its page), serve (Ctrl-C stops)
#   scripts/web.sh --no-serve   set up and build the site only
#   scripts/web.sh --tests      build the browser tests as well, after the site (scripts/test.sh --web)
#   scripts/web.sh --port N     serve on port N (default 8080; 0 picks a free one)
# Sets up everything it needs: the Debian packages in scripts/web-deps.txt, the npm packages of package.json
# (npm ci), and the emscripten libraries (scripts/web-deps.sh, cached outside the clone).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

serve=1
tests=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --tests) tests=1 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--no-serve] [--tests] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh scripts/web-deps.txt
# node and npm: Debian's, unless the machine already carries a node of its own (which brings its npm).
if ! command -v npm >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
fi
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --ignore-scripts
fi
VASKOR_WEB_PREFIX="$(bash scripts/web-deps.sh | tail -n1)"
export VASKOR_WEB_PREFIX

cmake --preset web >/dev/null
# The site first: it is what a player opens, ready long before the test programs are.
cmake --build --preset web -j "$(nproc)" --target vaskor_site
if [ $tests -eq 1 ]; then
  cmake --build --preset web -j "$(nproc)"
fi

if [ $serve -eq 1 ]; then
  exec python3 scripts/web-serve.py build/web/site "$port"
fi
echo "web: built build/web/site"
