#!/usr/bin/env bash
# Crash consistency: starts tests/crash's driver (saving every store of a data folder in a loop), kills it with
# SIGKILL at a random moment, checks every store with the game's readers and SQLite's integrity check, and again,
# N times. Prints the kills and the faults per store; exits non-zero on any fault.
#   scripts/crash_test.sh [N=50]        (uses build/release; CRASH_DRIVER=<path> for another build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
kills="${1:-50}"
driver="${CRASH_DRIVER:-build/release/tests/crash/crash_driver}"
[ -x "$driver" ] || { cmake --preset release >/dev/null; cmake --build --preset release --target crash_driver >/dev/null; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
folder="$work/data"
mkdir -p "$folder"
declare -A faults=()
stores=(preferences achievements consent analytics log "temp files")
for store in "${stores[@]}"; do faults[$store]=0; done
failed=0
for ((i = 1; i <= kills; i++)); do
  "$driver" run "$folder" &
  pid=$!
  # 20 to 400 ms: past the start-up most times, through every step of the save loop over the run.
  sleep "0.$(printf '%03d' $((RANDOM % 380 + 20)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! out="$("$driver" check "$folder")"; then
    failed=$((failed + 1))
    echo "kill $i:"; echo "$out" | sed 's/^/  /'
    while IFS= read -r line; do
      store="${line%%:*}"
      [ -n "${faults[$store]+x}" ] && faults[$store]=$((faults[$store] + 1))
    done <<< "$out"
  fi
done
generation="$("$driver" check "$folder" | tail -1)"
echo "crash test: $kills kills, $generation saved at the end"
for store in "${stores[@]}"; do printf '  %-13s %d lost or corrupt\n' "$store" "${faults[$store]}"; done
[ $failed -eq 0 ]
