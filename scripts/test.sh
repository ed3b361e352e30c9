#!/usr/bin/env bash
# Sets up, builds and runs every test: installs missing Debian packages, builds the release preset,
# runs CTest (rendered tests under an Xvfb this script starts when there is no display).
# With CI=true it also builds the clang preset (clang, warnings as errors) and runs the headless tests there,
# builds the ASan+UBSan preset and runs the headless tests there, then the reliability
# harness: the crash-consistency test (50 kills) and every fuzz target for 20 s under ASan+UBSan (clang);
# then it builds the browser version (the web preset, set up by scripts/web.sh) and runs its tests: the
# unit tests under node and the browser tests in headless Chromium. `--web` adds the browser stage
# without CI=true. Each stage prints how long it took.
set -euo pipefail
web=0
[ "${CI:-}" = "true" ] && web=1
for arg in "$@"; do
  case "$arg" in
    --web) web=1 ;;
    *) echo "usage: scripts/test.sh [--web]" >&2; exit 2 ;;
  esac
done
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

start=$SECONDS
stage_start=$SECONDS
stage_done() { echo "== $1: $((SECONDS - stage_start)) s (total $((SECONDS - start)) s)"; stage_start=$SECONDS; }
bash scripts/install-deps.sh
stage_done "set-up"
jobs="$(nproc)"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X${n}-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      break
    fi
  done
  if [ -n "$xvfb_pid" ]; then
    # Up when its socket is there; gone early when it exits (a display number in use, a missing library).
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ ! -e "/tmp/.X11-unix/X${DISPLAY#:}" ]; then
      if kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "test: the Xvfb started on $DISPLAY was not up within 10 s; the rendered tests need it." >&2
      else
        echo "test: the Xvfb started on $DISPLAY exited before it was up; the rendered tests need it." >&2
      fi
      echo "test: check that Xvfb runs (Xvfb $DISPLAY -screen 0 1280x1024x24), or set DISPLAY to a running X server." >&2
      exit 1
    fi
  fi
fi

stage_done() { echo "== $1: $((SECONDS - stage_start)) s"; stage_start=$SECONDS; }

run_preset() {
  local preset="$1"; shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  stage_done "$preset build"
  ctest --preset "$preset" -j "$jobs" "$@"
  stage_done "$preset tests"
}

status=0
run_preset release || status=$?
if [ "${CI:-}" = "true" ] && [ $status -eq 0 ]; then
  # What GCC lets pass and clang does not (the browser build is clang too); the headless tests take seconds.
  echo "== clang, warnings as errors: build and headless tests =="
  run_preset clang -LE rendered || status=$?
fi
if [ "${CI:-}" = "true" ] && [ $status -eq 0 ]; then
  echo "== ASan + UBSan, headless tests =="
  run_preset asan -LE rendered || status=$?
  if [ $status -eq 0 ]; then
    echo "== Crash consistency, 50 kills =="
    bash scripts/crash_test.sh 50 || status=$?
    stage_done "crash consistency"
    echo "== Fuzz targets, 20 s each (ASan + UBSan) =="
    FUZZ_JOBS="$jobs" bash scripts/fuzz.sh 20 || status=$?
    stage_done "fuzz"
  fi
fi
if [ $web -eq 1 ] && [ $status -eq 0 ]; then
  echo "== Browser: unit tests under node, browser tests in headless Chromium =="
  # Sets up (Debian's emscripten, Chromium, node; npm ci; the cached library prefix), builds the site, then the tests.
  bash scripts/web.sh --no-serve --tests || status=$?
  stage_done "web set-up and build"
  if [ $status -eq 0 ]; then
    VASKOR_WEB_PREFIX="$(bash scripts/web-deps.sh 2>/dev/null | tail -n1)"
    export VASKOR_WEB_PREFIX NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
    ctest --preset web -j "$jobs" || status=$?
    stage_done "web tests"
  fi
fi
exit $status
