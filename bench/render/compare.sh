#!/usr/bin/env bash
# Measures the renderer against the minimal reference program in one run, vsync off, and prints a table:
# process start to first frame (median of several launches), frame time at 540 × 960 (the board at rest
# and while a pin is dragged), and peak memory. Both programs open their own window with the game's GL
# context attributes (engine/sdl/context_attributes.h).
#
# Usage: bench/render/compare.sh [build folder] [launches]   (default: build/release, 7 launches)
# Needs a display: uses $DISPLAY if set, else xvfb-run. Peak memory from /usr/bin/time -v when installed,
# else from the programs' own report (getrusage).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/release}"
launches="${2:-7}"
board="$build/bench/render/board_probe"
reference="$build/bench/reference/reference_probe"
for program in "$board" "$reference"; do
  [ -x "$program" ] || { echo "missing $program: build the release preset first" >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "no DISPLAY and no xvfb-run" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$launches"
fi

# Runs a program once; prints its key=value report, with peak_rss_kib from /usr/bin/time when present.
run() {
  local start report timing
  start="$(date +%s%N)"
  if [ -x /usr/bin/time ]; then
    timing="$(mktemp)"
    report="$(/usr/bin/time -v -o "$timing" "$@" --start-ns "$start" 2>/dev/null)"
    local rss
    rss="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$timing")"
    rm -f "$timing"
    echo "$report" | grep -v '^peak_rss_kib='
    echo "peak_rss_kib=$rss"
  else
    "$@" --start-ns "$start" 2>/dev/null
  fi
}

value() { echo "$1" | awk -F= -v key="$2" '$1 == key {print $2}'; }
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# Launches alternate between the two programs, so that a change in the machine's load hits both alike.
declare -A first rss
reference_firsts=""
board_firsts=""
for _ in $(seq "$launches"); do
  reference_firsts+="$(value "$(run "$reference" --frames 1)" first_frame_ms)"$'\n'
  board_firsts+="$(value "$(run "$board" --frames 1)" first_frame_ms)"$'\n'
done
first[reference]="$(printf '%s' "$reference_firsts" | median)"
first[board]="$(printf '%s' "$board_firsts" | median)"
reference_run="$(run "$reference" --frames 600)"
board_run="$(run "$board" --frames 600)"
drag_run="$(run "$board" --frames 300 --dragging)"
rss[reference]="$(value "$reference_run" peak_rss_kib)"
rss[board]="$(( $(value "$board_run" peak_rss_kib) > $(value "$drag_run" peak_rss_kib) ? $(value "$board_run" peak_rss_kib) : $(value "$drag_run" peak_rss_kib) ))"

ref_frame="$(value "$reference_run" frame_ms)"
rest_frame="$(value "$board_run" frame_ms)"
drag_frame="$(value "$drag_run" frame_ms)"
awk -v rf="${first[reference]}" -v bf="${first[board]}" -v rr="$ref_frame" -v br="$rest_frame" -v bd="$drag_frame" \
    -v rm="${rss[reference]}" -v bm="${rss[board]}" -v objects="$(value "$board_run" objects)" \
    -v cores="$(nproc)" -v launches="$launches" 'BEGIN {
  printf "Renderer against the reference (%d cores, vsync off, 540 x 960, board: %s objects drawn)\n", cores, objects
  printf "%-38s %12s %12s %8s %10s %s\n", "measure", "reference", "board", "ratio", "goal", ""
  verdict = (bf <= 1.2 * rf) ? "met" : "MISSED"
  printf "%-38s %10.1f ms %9.1f ms %7.2fx %10s %s\n", "start to first frame (median of " launches ")", rf, bf, bf / rf, "<= 1.2x", verdict
  verdict = (br <= 1.5 * rr) ? "met" : "MISSED"
  printf "%-38s %10.3f ms %9.3f ms %7.2fx %10s %s\n", "frame, board at rest", rr, br, br / rr, "<= 1.5x", verdict
  verdict = (bd <= 1.5 * rr) ? "met" : "MISSED"
  printf "%-38s %10.3f ms %9.3f ms %7.2fx %10s %s\n", "frame, a pin dragged (shadows redrawn)", rr, bd, bd / rr, "<= 1.5x", verdict
  verdict = (bm - rm <= 25 * 1024) ? "met" : "MISSED"
  printf "%-38s %9.1f MiB %8.1f MiB %+6.1f MiB %10s %s\n", "peak memory", rm / 1024, bm / 1024, (bm - rm) / 1024, "<= +25 MiB", verdict
}'
