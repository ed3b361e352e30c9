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
#   frames  one table of it all: frames drawn and CPU at rest (the game with "Reduce motion" on, a still board),
#           drag and menu frame p50/p95 against the reference's, the same at the display's 60 Hz pace, start to
#           first frame, peak memory over a session; the reference shown on the same 60 Hz grid for the paced
#           rows (the steadiest any program's frames are on this display). Frame times come from outside the programs (frame_log,
#           preloaded: the time of every frame shown), so an older build is measured alike: --build DIR.
#           On 2 cores: taskset -c 0,1 bench/compare.sh frames
# bench/<case>/compare.sh [build folder] [launches] runs one case.
# Needs a display: uses $DISPLAY if set, else xvfb-run. Peak memory from /usr/bin/time -v when installed, else from
# the programs' own report (getrusage). Every launch gets a fresh data folder (XDG_DATA_HOME): a first start.
#
# Adding a case: a function <case>_launches that checks its programs with `need` and registers its launches with
# `launch`, a function <case>_table that prints from `median`, and a line in the usage above.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
frame_log="${FRAME_LOG_LIBRARY:-$root/build/release/bench/frame_log/libframe_log.so}"

# [SECTION] Launch helpers (the script runs itself with these as a launch's program)

# framed SKIP PROGRAM ARGS...: PROGRAM with frame_log preloaded; prints its report, then, over the frames it showed
# after the first SKIP (the last LAST=N only): frame_p50_ms and frame_p95_ms of the intervals between them,
# work_p50_ms and work_p95_ms of each frame's work (the interval less the time the loop waited in it, for its point
# on a grid), cpu_frame_ms (the process' CPU time, all threads, per frame shown) and samples (the window's
# multisampling; 1 or 0: none).
framed() {
  local skip="$1" log
  shift
  log="$(mktemp)"
  FRAME_LOG="$log" LD_PRELOAD="$frame_log" "$@"
  awk -v skip="$skip" -v last="${LAST:-0}" '{t[NR] = $1; c[NR] = $3; w[NR] = $4; s = $5} END {
    first = skip + 1; if (last > 0 && NR - last > first) first = NR - last
    if (NR <= first) exit
    for (i = first + 1; i <= NR; ++i) print "interval", (t[i] - t[i - 1]) / 1e6
    if (c[NR] == "") exit  # an older frame_log: intervals only
    for (i = first + 1; i <= NR; ++i) print "work", (t[i] - t[i - 1] - w[i]) / 1e6
    printf "cpu_frame_ms=%.3f\nsamples=%d\n", (c[NR] - c[first]) / 1e6 / (NR - first), s
  }' "$log" | awk -v shown="$(wc -l <"$log")" '
    $1 == "interval" {d[++n] = $2; next}
    $1 == "work" {k[++m] = $2; next}
    {print}
    END {
      if (n == 0) exit
      printf "frame_p50_ms=%.3f\nframe_p95_ms=%.3f\nframes_shown=%d\n", pick(d, n, 0.5), pick(d, n, 0.95), shown
      if (m > 0) printf "work_p50_ms=%.3f\nwork_p95_ms=%.3f\n", pick(k, m, 0.5), pick(k, m, 0.95)
    }
    # pick(values, count, q): the q-quantile (nearest rank) of the first count values.
    function pick(values, count, q,   sorted, i, j, v, r) {
      for (i = 1; i <= count; ++i) sorted[i] = values[i]
      for (i = 2; i <= count; ++i) {  # insertion sort: a few hundred values
        v = sorted[i]
        for (j = i - 1; j >= 1 && sorted[j] > v; --j) sorted[j + 1] = sorted[j]
        sorted[j + 1] = v
      }
      r = (q == 0.5) ? int((count + 1) / 2) : int(count * q + 0.5)
      if (r < 1) r = 1
      return sorted[r]
    }'
  rm -f "$log"
}

# cpu_ticks PID: user + system clock ticks of the process so far (/proc/PID/stat).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# at_rest SECONDS PROGRAM ARGS...: the game as a player starts it, with "Reduce motion" stored on, left alone:
# after 5 s to settle, the frames it shows and its CPU over SECONDS (per cent of one core), from outside.
at_rest() {
  local seconds="$1" log pid start_ticks end_ticks start_ns end_ns hz
  shift
  log="$(mktemp)"
  mkdir -p "$XDG_DATA_HOME/Tarvo/Vaskor"
  python3 - "$XDG_DATA_HOME/Tarvo/Vaskor/preferences.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)")
db.execute("INSERT OR REPLACE INTO prefs VALUES('ReduceMotion', 'int', 1)")
db.commit()
PY
  FRAME_LOG="$log" LD_PRELOAD="$frame_log" "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 5
  hz="$(getconf CLK_TCK)"
  start_ticks="$(cpu_ticks "$pid")"
  start_ns="$(python3 -c 'import time; print(time.monotonic_ns())')"
  sleep "$seconds"
  end_ticks="$(cpu_ticks "$pid")"
  end_ns="$(python3 -c 'import time; print(time.monotonic_ns())')"
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v a="$start_ns" -v b="$end_ns" '$1 >= a && $1 <= b {n++} END {printf "rest_frames=%d\n", n}' "$log"
  awk -v t="$((end_ticks - start_ticks))" -v hz="$hz" -v s="$seconds" 'BEGIN {printf "rest_cpu_pct=%.2f\n", 100 * t / hz / s}'
  rm -f "$log"
}
arguments=("$@")
build="$root/build/release"
launches=""
cases=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --launches) launches="$2"; shift 2 ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --framed) shift; framed "$@"; exit ;;
    --at-rest) shift; at_rest "$@"; exit ;;
    *) cases+=("$1"); shift ;;
  esac
done
[ ${#cases[@]} -gt 0 ] || { echo "usage: bench/compare.sh [--build DIR] [--launches N] CASE... (board, menu, render, frames)" >&2; exit 2; }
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

# [SECTION] frames: the whole picture in one table. At rest: the game itself (its menu with "Reduce motion" on) and
# the board probe left alone after a game's first guesses; the reference draws every frame by design. Frame
# p50/p95 from frame_log: the reference, a pin dragged, the menu; then the same paced (vsync asked for, refused on
# this display: the game paces itself to 60 Hz) with the menu -> board switch. Start to first frame and peak memory
# (the board probe: menu, board, six guesses, a drag) against the reference.
frames_launches() {
  local board="$build/bench/board/board_scene_probe" menu="$build/bench/menu/menu_probe" game="$build/app/vaskor"
  local times self="$root/bench/compare.sh"
  need "$board" "$menu" "$game" "$reference" "$frame_log"
  times="$(count 3)"
  launch frames/reference "$times" "$self" --framed 10 "$reference" --frames 400
  launch frames/reference-first "$times" "$reference" --frames 1
  launch frames/menu-first "$times" "$menu" --frames 1
  launch frames/drag "$times" env LAST=290 "$self" --framed 0 "$board" --frames 300 --dragging
  launch frames/menu "$times" "$self" --framed 10 "$menu" --frames 400
  launch frames/game-rest "$times" "$self" --at-rest 10 "$game"
  launch frames/board-rest "$times" "$board" --frames 20 --rest 10
  launch frames/reference-paced "$times" "$self" --framed 10 "$reference" --frames 300 --paced
  launch frames/drag-paced "$times" env LAST=290 "$self" --framed 0 "$board" --frames 300 --dragging --paced
  launch frames/menu-paced "$times" "$self" --framed 10 "$menu" --frames 300 --paced
  launch frames/switch-paced "$times" env LAST=40 "$self" --framed 0 "$menu" --frames 60 --to-board --paced
}

# or_dash NAME KEY: the median, or "-" when the build does not report it (an older probe).
or_dash() { if [ -n "${samples[$1/$2]:-}" ]; then median "$1" "$2"; else echo "-"; fi; }

frames_table() {
  awk -v r50="$(median frames/reference frame_p50_ms)" -v r95="$(median frames/reference frame_p95_ms)" \
      -v d50="$(median frames/drag frame_p50_ms)" -v d95="$(median frames/drag frame_p95_ms)" \
      -v m50="$(median frames/menu frame_p50_ms)" -v m95="$(median frames/menu frame_p95_ms)" \
      -v pd50="$(median frames/drag-paced frame_p50_ms)" -v pd95="$(median frames/drag-paced frame_p95_ms)" \
      -v pm50="$(median frames/menu-paced frame_p50_ms)" -v pm95="$(median frames/menu-paced frame_p95_ms)" \
      -v ps95="$(median frames/switch-paced frame_p95_ms)" \
      -v rp50="$(median frames/reference-paced frame_p50_ms)" -v rp95="$(median frames/reference-paced frame_p95_ms)" \
      -v gf="$(median frames/game-rest rest_frames)" -v gc="$(median frames/game-rest rest_cpu_pct)" \
      -v bf="$(or_dash frames/board-rest rest_frames)" -v bc="$(or_dash frames/board-rest rest_cpu_pct)" \
      -v rf="$(median frames/reference-first first_frame_ms)" -v mf="$(median frames/menu-first first_frame_ms)" \
      -v rm="$(median frames/reference peak_rss_kib)" -v dm="$(median frames/drag peak_rss_kib)" \
      -v rw50="$(or_dash frames/reference work_p50_ms)" -v rw95="$(or_dash frames/reference work_p95_ms)" \
      -v dw50="$(or_dash frames/drag-paced work_p50_ms)" -v dw95="$(or_dash frames/drag-paced work_p95_ms)" \
      -v rpw50="$(or_dash frames/reference-paced work_p50_ms)" -v rc="$(or_dash frames/reference-paced cpu_frame_ms)" -v dc="$(or_dash frames/drag-paced cpu_frame_ms)" \
      -v rs="$(or_dash frames/reference samples)" -v ds="$(or_dash frames/drag samples)" \
      -v cores="$(nproc)" -v launches="$(count 3)" -v build="$build" 'BEGIN {
    printf "Frames against the reference (%d cores, 540 x 960, medians of %d launches; %s)\n", cores, launches, build
    # GL_SAMPLES reads 0 or 1 for a window without multisampling.
    printf "multisampling: the game %s, the reference %s%s\n", (ds <= 1) ? "none" : ds "x", (rs <= 1) ? "none" : rs "x",
           ((ds <= 1) == (rs <= 1)) ? "" : "  (NOT ALIKE: the ratios compare unlike windows)"
    printf "%-46s %12s %12s %8s %12s %s\n", "measure", "reference", "game", "ratio", "goal", ""
    v = (gf == 0 && gc <= 1) ? "met" : "MISSED"
    printf "%-46s %12s %12d %8s %12s %s\n", "menu at rest (Reduce motion): frames in 10 s", "", gf, "", "0", v
    printf "%-46s %12s %10.2f %% %8s %12s %s\n", "menu at rest (Reduce motion): CPU", "", gc, "", "<= 1 %", (gc <= 1) ? "met" : "MISSED"
    if (bf == "-") { printf "%-46s %12s %12s\n", "board at rest: frames in 10 s, CPU", "", "(no rest)" }
    else {
      printf "%-46s %12s %12d %8s %12s %s\n", "board at rest: frames in 10 s", "", bf, "", "0", (bf == 0) ? "met" : "MISSED"
      printf "%-46s %12s %10.2f %% %8s %12s %s\n", "board at rest: CPU", "", bc, "", "<= 1 %", (bc <= 1) ? "met" : "MISSED"
    }
    printf "%-46s %9.3f ms %9.3f ms %7.2fx %12s %s\n", "frame p50, a pin dragged (vsync off)", r50, d50, d50 / r50, "<= 1.5x", (d50 <= 1.5 * r50) ? "met" : "MISSED"
    printf "%-46s %9.3f ms %9.3f ms %7.2fx %12s %s\n", "frame p95, a pin dragged (vsync off)", r95, d95, d95 / r95, "<= 1.5x", (d95 <= 1.5 * r95) ? "met" : "MISSED"
    printf "%-46s %9.3f ms %9.3f ms %7.2fx %12s %s\n", "frame p50, menu (vsync off)", r50, m50, m50 / r50, "<= 1.2x", (m50 <= 1.2 * r50) ? "met" : "MISSED"
    printf "%-46s %9.3f ms %9.3f ms %7.2fx %12s %s\n", "frame p95, menu (vsync off)", r95, m95, m95 / r95, "<= 1.2x", (m95 <= 1.2 * r95) ? "met" : "MISSED"
    # A frame'"'"'s work: from the last swap'"'"'s return to its own, less the wait for the grid (the game paced, as a
    # player sees it; the reference drawing back to back). CPU: all threads, both paced, per frame shown.
    if (dw50 != "-" && rw50 != "-") {
      printf "%-46s %9.3f ms %9.3f ms %7.2fx %12s %s\n", "drag frame work p50 (game paced)", rw50, dw50, dw50 / rw50, "<= 1.5x", (dw50 <= 1.5 * rw50) ? "met" : "MISSED"
      printf "%-46s %9.3f ms %9.3f ms %7.2fx %12s %s\n", "drag frame work p95 (game paced)", rw95, dw95, dw95 / rw95, "<= 1.5x", (dw95 <= 1.5 * rw95) ? "met" : "MISSED"
      # For a look at what pacing itself costs (a frame drawn after a rest, on cold caches and woken threads):
      # the reference paced too.
      if (rpw50 != "-") printf "%-46s %9.3f ms %9.3f ms %7.2fx\n", "drag frame work p50, both paced", rpw50, dw50, dw50 / rpw50
      printf "%-46s %9.3f ms %9.3f ms %7.2fx %12s %s\n", "drag CPU per frame (both paced 60 Hz)", rc, dc, dc / rc, "<= 1.5x", (dc <= 1.5 * rc) ? "met" : "MISSED"
    }
    # The reference column of the paced rows: the reference program shown on the same grid, which is as
    # steady as this display lets the frames of any program be; the game is judged against it, give or take
    # 0.05 ms (how far the reference'"'"'s own p95 moves between runs on a quiet machine), or 16.7 ms where the display
    # is steadier than that.
    rp = sprintf("%6.2f/%5.2f", rp50, rp95)
    floor = (rp95 + 0.05 > 16.7) ? rp95 + 0.05 : 16.7
    goal = sprintf("p95 <= %.2f", floor)
    printf "%-46s %12s %6.2f/%5.2f %8s %12s %s\n", "paced 60 Hz, dragged: p50/p95 ms", rp, pd50, pd95, "", goal, (pd95 <= floor) ? "met" : "MISSED"
    printf "%-46s %12s %6.2f/%5.2f %8s %12s %s\n", "paced 60 Hz, menu: p50/p95 ms", rp, pm50, pm95, "", goal, (pm95 <= floor) ? "met" : "MISSED"
    printf "%-46s %9.2f ms %9.2f ms %8s %12s %s\n", "paced 60 Hz, menu -> board switch: p95", rp95, ps95, "", sprintf("<= %.2f", floor), (ps95 <= floor) ? "met" : "MISSED"
    printf "%-46s %9.1f ms %9.1f ms %7.2fx %12s %s\n", "start to first menu frame", rf, mf, mf / rf, "<= 1.2x", (mf <= 1.2 * rf) ? "met" : "MISSED"
    printf "%-46s %8.1f MiB %8.1f MiB %+6.1f MiB %9s %s\n", "peak memory (a session: menu, board, drag)", rm / 1024, dm / 1024, (dm - rm) / 1024, "<= +20 MiB", (dm - rm <= 20 * 1024) ? "met" : "MISSED"
  }'
}

# [SECTION] The run
for name in "${cases[@]}"; do
  declare -F "${name}_launches" >/dev/null || { echo "unknown case: $name (board, menu, render, frames)" >&2; exit 2; }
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
