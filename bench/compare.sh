#!/usr/bin/env bash
# Measures programs of this tree against the minimal reference program (bench/reference) in one run, vsync off,
# 540 x 960, and prints a table per case. The launch-and-measure loop is shared: a case names the launches it
# needs, all launches run in rounds (each launch once per round, the programs taking turns, so that a change in
# the machine's load weighs on all of them alike), and the case prints its table from the medians.
#
# Usage: bench/compare.sh [--build DIR] [--launches N] CASE...   (default: build/release, each case's own count)
#   board   the board scene: frame at rest and while a pin is dragged, the menu -> board switch
#   menu    the main menu: start to first frame, frame at rest, peak memory, the switch to the board
#   render  the renderer's demo board: start to first frame, frame at rest and dragged, peak memory
# bench/<case>/compare.sh [build folder] [launches] runs one case.
# Needs a display: uses $DISPLAY if set, else xvfb-run. Peak memory from /usr/bin/time -v when installed, else from
# the programs' own report (getrusage). Every launch gets a fresh data folder (XDG_DATA_HOME): a first start.
#
# Adding a case: a function <case>_launches that checks its programs with `need` and registers its launches with
# `launch`, a function <case>_table that prints from `median`, and a line in the usage above.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
arguments=("$@")
build="$root/build/release"
launches=""
cases=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --launches) launches="$2"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) cases+=("$1"); shift ;;
  esac
done
[ ${#cases[@]} -gt 0 ] || { echo "usage: bench/compare.sh [--build DIR] [--launches N] CASE... (board, menu, render)" >&2; exit 2; }
reference="$build/bench/reference/reference_probe"

# [SECTION] The shared loop

# need PROGRAM...: every program is built, or the run stops before measuring anything.
need() {
  for program in "$@"; do
    [ -x "$program" ] || { echo "missing $program: build the release preset first" >&2; exit 1; }
  done
}

# count DEFAULT: the number of launches of a case, --launches when given.
count() { echo "${launches:-$1}"; }

# run PROGRAM ARGS...: one launch on a scratch data folder; prints its key=value report, with peak_rss_kib from
# /usr/bin/time when present.
run() {
  local start report timing data rss
  data="$(mktemp -d)"
  start="$(date +%s%N)"
  if [ -x /usr/bin/time ]; then
    timing="$(mktemp)"
    report="$(XDG_DATA_HOME="$data" /usr/bin/time -v -o "$timing" "$@" --start-ns "$start" 2>/dev/null)"
    rss="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$timing")"
    rm -f "$timing"
    echo "$report" | grep -v '^peak_rss_kib='
    echo "peak_rss_kib=$rss"
  else
    XDG_DATA_HOME="$data" "$@" --start-ns "$start" 2>/dev/null
  fi
  rm -rf "$data"
}

# launch NAME TIMES PROGRAM ARGS...: NAME is PROGRAM ARGS launched TIMES times, one launch per round.
declare -a launch_names=()
declare -A launch_times=() launch_commands=()
launch() {
  local name="$1" times="$2"
  shift 2
  launch_names+=("$name")
  launch_times[$name]="$times"
  launch_commands[$name]="$(printf '%q ' "$@")"
}

# measure: runs the rounds; every key=value a launch reports is kept as a sample of NAME/key.
declare -A samples=()
measure() {
  local rounds=0 round name report key value
  for name in "${launch_names[@]}"; do
    [ "${launch_times[$name]}" -gt "$rounds" ] && rounds="${launch_times[$name]}"
  done
  for round in $(seq "$rounds"); do
    for name in "${launch_names[@]}"; do
      [ "$round" -le "${launch_times[$name]}" ] || continue
      report="$(eval "run ${launch_commands[$name]}")" || true
      [ -n "$report" ] || { echo "launch $name gave no report: ${launch_commands[$name]}" >&2; exit 1; }
      while IFS='=' read -r key value; do
        [ -n "$key" ] && samples[$name/$key]+="$value"$'\n'
      done <<<"$report"
    done
  done
}

# median NAME KEY: the median of the samples of NAME/KEY.
median() {
  [ -n "${samples[$1/$2]:-}" ] || { echo "no samples of $2 from $1" >&2; exit 1; }
  printf '%s' "${samples[$1/$2]}" | sort -g |
    awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'
}

larger() { awk -v a="$1" -v b="$2" 'BEGIN {print (a > b) ? a : b}'; }

# [SECTION] board: the board scene against the reference; the frame in mid-game at rest and while a pin is dragged
# (its shadow redrawn every frame), each against the reference's frame, and the longest frame of the menu -> board
# switch.
board_launches() {
  local board="$build/bench/board/board_scene_probe" times
  need "$board" "$reference"
  times="$(count 5)"
  launch board/reference "$times" "$reference" --frames 400
  launch board/rest "$times" "$board" --frames 400
  launch board/drag "$times" "$board" --frames 200 --dragging
}

board_table() {
  awk -v rf="$(median board/reference frame_ms)" -v bf="$(median board/rest frame_ms)" \
      -v bd="$(median board/drag frame_ms)" -v lm="$(median board/rest load_max_ms)" \
      -v cores="$(nproc)" -v launches="$(count 5)" 'BEGIN {
    printf "Board scene against the reference (%d cores, vsync off, 540 x 960, medians of %d launches)\n", cores, launches
    printf "%-42s %11s %11s %8s %9s %s\n", "measure", "reference", "board", "ratio", "goal", ""
    printf "%-42s %8.3f ms %8.3f ms %7.2fx %9s %s\n", "frame, mid-game at rest", rf, bf, bf / rf, "<= 1.5x", (bf <= 1.5 * rf) ? "met" : "MISSED"
    printf "%-42s %8.3f ms %8.3f ms %7.2fx %9s %s\n", "frame, a pin dragged (shadows redrawn)", rf, bd, bd / rf, "<= 1.5x", (bd <= 1.5 * rf) ? "met" : "MISSED"
    printf "%-42s %11s %8.2f ms %8s %9s %s\n", "longest frame of the menu -> board switch", "", lm, "", "<= 16.7", (lm <= 16.7) ? "met" : "MISSED"
  }'
}

# [SECTION] menu: the main menu against the reference; process start to first frame (a first start), the frame of the
# menu at rest, peak memory, and the longest frame of the switch from the menu to the board.
menu_launches() {
  local menu="$build/bench/menu/menu_probe" times
  need "$menu" "$reference"
  times="$(count 7)"
  launch menu/reference-first "$times" "$reference" --frames 1
  launch menu/first "$times" "$menu" --frames 1
  launch menu/reference 1 "$reference" --frames 600
  launch menu/rest 1 "$menu" --frames 600
  launch menu/switch "$times" "$menu" --frames 60 --to-board
}

menu_table() {
  awk -v rf="$(median menu/reference-first first_frame_ms)" -v mf="$(median menu/first first_frame_ms)" \
      -v rr="$(median menu/reference frame_ms)" -v mr="$(median menu/rest frame_ms)" \
      -v rm="$(median menu/reference peak_rss_kib)" -v mm="$(median menu/rest peak_rss_kib)" \
      -v sw="$(median menu/switch switch_ms)" -v cores="$(nproc)" -v launches="$(count 7)" 'BEGIN {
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
}

# [SECTION] render: the renderer's demo board against the reference; both open their own window with the game's GL
# context attributes (engine/sdl/context_attributes.h). Process start to first frame, the frame at rest and while a
# pin is dragged, and peak memory (the larger of the two board launches).
render_launches() {
  local board="$build/bench/render/board_probe" times
  need "$board" "$reference"
  times="$(count 7)"
  launch render/reference-first "$times" "$reference" --frames 1
  launch render/first "$times" "$board" --frames 1
  launch render/reference 1 "$reference" --frames 600
  launch render/rest 1 "$board" --frames 600
  launch render/drag 1 "$board" --frames 300 --dragging
}

render_table() {
  awk -v rf="$(median render/reference-first first_frame_ms)" -v bf="$(median render/first first_frame_ms)" \
      -v rr="$(median render/reference frame_ms)" -v br="$(median render/rest frame_ms)" \
      -v bd="$(median render/drag frame_ms)" -v rm="$(median render/reference peak_rss_kib)" \
      -v bm="$(larger "$(median render/rest peak_rss_kib)" "$(median render/drag peak_rss_kib)")" \
      -v objects="$(median render/rest objects)" -v cores="$(nproc)" -v launches="$(count 7)" 'BEGIN {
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
}

# [SECTION] The run
for name in "${cases[@]}"; do
  declare -F "${name}_launches" >/dev/null || { echo "unknown case: $name (board, menu, render)" >&2; exit 2; }
  "${name}_launches"
done
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "no DISPLAY and no xvfb-run" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "${arguments[@]}"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
measure
first=1
for name in "${cases[@]}"; do
  [ "$first" = 1 ] || echo
  first=0
  "${name}_table"
done
