#!/usr/bin/env bash
# Runs every libFuzzer target (fuzz/, the fuzz preset: clang, ASan+UBSan) for the given seconds each, from its seed
# corpus in fuzz/corpus/<target>/ (new inputs go to a scratch corpus, the repository's stays as it is).
#   scripts/fuzz.sh [seconds=20] [target...]
# Prints one line per target with its executions; exits non-zero if any target found a failing input (saved as
# build/fuzz/findings/<target>/crash-*).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-20}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for target in "${targets[@]}"; do
  scratch="build/fuzz/corpus/$target"
  findings="build/fuzz/findings/$target"
  mkdir -p "$scratch" "$findings"
  log="build/fuzz/findings/$target.log"
  if "build/fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" "$scratch" "fuzz/corpus/$target" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
  printf '%-24s %-6s %10s execs in %ss\n' "$target" "$result" "$execs" "$seconds"
  [ "$result" = ok ] || tail -30 "$log"
done
exit $status
