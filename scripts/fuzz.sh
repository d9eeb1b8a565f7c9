#!/usr/bin/env bash
# Runs each libFuzzer target for the given number of seconds (default 60), starting from a scratch copy of
# its seed corpus so the committed corpus stays as it is. The targets come from a build folder that has
# them (the asan preset builds them beside the tests); without one, the fuzz preset builds them alone.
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
for target in "$build"/fuzz/*Fuzzer; do
  name=$(basename "$target")
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  echo "== $name (${seconds}s)"
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" 2>&1 | tail -n 2
  rm -rf "$work"
done
