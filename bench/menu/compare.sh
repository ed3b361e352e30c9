#!/usr/bin/env bash
# Measures the main menu against the minimal reference program in one run, vsync off, at 540 × 960, and prints a
# table: process start to first frame (median of several launches, each on a fresh data folder: a first start),
# frame time of the menu at rest, peak memory, and the longest frame of the switch from the menu to the board.
#
# Usage: bench/menu/compare.sh [build folder] [launches]   (default: build/release, 7 launches)
# Needs a display: uses $DISPLAY if set, else xvfb-run. Peak memory from /usr/bin/time -v when installed, else from
# the programs' own report (getrusage).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/release}"
launches="${2:-7}"
menu="$build/bench/menu/menu_probe"
reference="$build/bench/reference/reference_probe"
for program in "$menu" "$reference"; do
  [ -x "$program" ] || { echo "missing $program: build a release tree first" >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "no DISPLAY and no xvfb-run" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$launches"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# Runs a program once on a scratch data folder; prints its key=value report, with peak_rss_kib from /usr/bin/time.
run() {
  local start report timing data
  data="$(mktemp -d)"
  start="$(date +%s%N)"
  if [ -x /usr/bin/time ]; then
    timing="$(mktemp)"
    report="$(XDG_DATA_HOME="$data" /usr/bin/time -v -o "$timing" "$@" --start-ns "$start" 2>/dev/null)"
    local rss
    rss="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$timing")"
    rm -f "$timing"
    echo "$report" | grep -v '^peak_rss_kib='
    echo "peak_rss_kib=$rss"
  else
    XDG_DATA_HOME="$data" "$@" --start-ns "$start" 2>/dev/null
  fi
  rm -rf "$data"
}

value() { echo "$1" | awk -F= -v key="$2" '$1 == key {print $2}'; }
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

declare -A first
for name in reference menu; do
  program="$reference"
  [ "$name" = menu ] && program="$menu"
  first[$name]="$(for _ in $(seq "$launches"); do value "$(run "$program" --frames 1)" first_frame_ms; done | median)"
done
reference_run="$(run "$reference" --frames 600)"
menu_run="$(run "$menu" --frames 600)"
switch="$(for _ in $(seq "$launches"); do value "$(run "$menu" --frames 60 --to-board)" switch_ms; done | median)"

awk -v rf="${first[reference]}" -v mf="${first[menu]}" -v rr="$(value "$reference_run" frame_ms)" \
    -v mr="$(value "$menu_run" frame_ms)" -v rm="$(value "$reference_run" peak_rss_kib)" \
    -v mm="$(value "$menu_run" peak_rss_kib)" -v sw="$switch" -v cores="$(nproc)" -v launches="$launches" 'BEGIN {
  printf "Main menu against the reference (%d cores, vsync off, 540 x 960)\n", cores
  printf "%-40s %12s %12s %8s %12s %s\n", "measure", "reference", "menu", "ratio", "goal", ""
  verdict = (mf <= 1.5 * rf) ? "met" : "MISSED"
  printf "%-40s %10.1f ms %9.1f ms %7.2fx %12s %s\n", "start to first frame (median of " launches ")", rf, mf, mf / rf, "<= 1.5x", verdict
  verdict = (mr <= 1.5 * rr) ? "met" : "MISSED"
  printf "%-40s %10.3f ms %9.3f ms %7.2fx %12s %s\n", "frame, menu at rest", rr, mr, mr / rr, "<= 1.5x", verdict
  verdict = (mm - rm <= 40 * 1024) ? "met" : "MISSED"
  printf "%-40s %9.1f MiB %8.1f MiB %+6.1f MiB %9s %s\n", "peak memory", rm / 1024, mm / 1024, (mm - rm) / 1024, "<= +40 MiB", verdict
  verdict = (sw <= 50.0) ? "met" : "MISSED"
  printf "%-40s %12s %9.2f ms %8s %12s %s\n", "longest frame, menu to board (median)", "", sw, "", "<= 50 ms", verdict
}'
