#!/usr/bin/env bash
# Measures the board scene against the minimal reference program in one run, vsync off, 540 x 960, and
# prints a table: the board's frame in mid-game at rest and while a pin is dragged (its shadow redrawn every
# frame), each against the reference's frame, and the longest frame of the menu -> board switch. Every
# figure is the median of several launches, the programs taking turns, so that a busy machine weighs on
# both alike.
#
# Usage: bench/board/compare.sh [build folder] [launches]   (default: build/release, 5 launches)
# Needs a display: uses $DISPLAY if set, else xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/release}"
launches="${2:-5}"
board="$build/bench/board/board_scene_probe"
reference="$build/bench/reference/reference_probe"
for program in "$board" "$reference"; do
  [ -x "$program" ] || { echo "missing $program: build the release preset first" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "no DISPLAY and no xvfb-run" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$launches"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

value() { echo "$1" | awk -F= -v key="$2" '$1 == key {print $2}'; }
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

ref=() rest=() drag=() load=()
for _ in $(seq "$launches"); do
  ref+=("$(value "$("$reference" --frames 400 2>/dev/null)" frame_ms)")
  out="$("$board" --frames 400 2>/dev/null)"
  rest+=("$(value "$out" frame_ms)")
  load+=("$(value "$out" load_max_ms)")
  drag+=("$(value "$("$board" --frames 200 --dragging 2>/dev/null)" frame_ms)")
done
rf="$(printf '%s\n' "${ref[@]}" | median)"
bf="$(printf '%s\n' "${rest[@]}" | median)"
bd="$(printf '%s\n' "${drag[@]}" | median)"
lm="$(printf '%s\n' "${load[@]}" | median)"
awk -v rf="$rf" -v bf="$bf" -v bd="$bd" -v lm="$lm" -v cores="$(nproc)" -v launches="$launches" 'BEGIN {
  printf "Board scene against the reference (%d cores, vsync off, 540 x 960, medians of %d launches)\n", cores, launches
  printf "%-42s %11s %11s %8s %9s %s\n", "measure", "reference", "board", "ratio", "goal", ""
  printf "%-42s %8.3f ms %8.3f ms %7.2fx %9s %s\n", "frame, mid-game at rest", rf, bf, bf / rf, "<= 1.5x", (bf <= 1.5 * rf) ? "met" : "MISSED"
  printf "%-42s %8.3f ms %8.3f ms %7.2fx %9s %s\n", "frame, a pin dragged (shadows redrawn)", rf, bd, bd / rf, "<= 1.5x", (bd <= 1.5 * rf) ? "met" : "MISSED"
  printf "%-42s %11s %8.2f ms %8s %9s %s\n", "longest frame of the menu -> board switch", "", lm, "", "<= 16.7", (lm <= 16.7) ? "met" : "MISSED"
}'
