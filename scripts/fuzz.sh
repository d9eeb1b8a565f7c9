#!/usr/bin/env bash
# Runs each libFuzzer target for the given number of seconds (default 60), starting from a scratch copy of
# its seed corpus so the committed corpus stays as it is. The targets come from a build folder that has
# them (the asan preset builds them beside the tests); without one, the fuzz preset builds them alone.
# A target fuzzes on one core, so as many run side by side as there are cores (VELKARO_FUZZ_JOBS sets
# another number): each still gets its full time on a core of its own.
# Usage: scripts/fuzz.sh [SECONDS] [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${2:-}"
if [[ -z $build ]]; then
  build=build/fuzz
  cmake --preset fuzz
  cmake --build "$build"
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
parallel="${VELKARO_FUZZ_JOBS:-$(nproc)}"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

fuzz_one() {
  local target=$1 name work status=0
  name=$(basename "$target")
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" > "$logs/$name.log" 2>&1 || status=$?
  rm -rf "$work"
  # A crash's report is the part worth reading; a clean run's last lines say how far it got. Each target's
  # lines go out in one write, so that targets ending together do not interleave them.
  local report
  if [ "$status" -ne 0 ]; then report=$(cat "$logs/$name.log"); else report=$(tail -n 2 "$logs/$name.log"); fi
  printf '== %s (%ss)\n%s\n' "$name" "$seconds" "$report"
  return "$status"
}

failed=0
running=0
for target in "$build"/fuzz/*Fuzzer; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
