#!/usr/bin/env bash
# Runs each test program of a build whole, as one process, in a shuffled order. ctest starts every test
# in a process of its own, so a test that leans on what another left behind (a hook, a cache, a static)
# or on running first passes there and fails here. Each program prints its seed; repeat an order with
#   build/dev/tests/game_tests --gtest_shuffle --gtest_random_seed=N
# The programs run side by side: much of their time is spent waiting on the runner processes the
# end-to-end tests start, so one program's waits are another's turn on the cores.
# Usage: scripts/shuffled-tests.sh build/dev
set -euo pipefail
build=$(realpath "${1:?usage: scripts/shuffled-tests.sh BUILD_FOLDER}")
# A sanitizer build leaves the GL driver's own leaks out, as ctest does.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(realpath "$(dirname "$0")/../tests/lsan.supp"):print_suppressions=0}
cd "$build/tests"
declare -A running=()
for program in engine_tests game_tests e2e_tests screenshot_tests; do
  [[ -x $program ]] || continue
  echo "== $program, whole and shuffled"
  "./$program" --gtest_shuffle > "$program.shuffled.log" 2>&1 &
  running[$program]=$!
done
failed=()
for program in "${!running[@]}"; do
  if ! wait "${running[$program]}"; then
    echo "== $program failed:"
    grep -E "Randomizing|FAILED|Failure|ERROR|Sanitizer" "$program.shuffled.log" | head -40 || true
    tail -20 "$program.shuffled.log"
    failed+=("$program")
  fi
done
if ((${#failed[@]})); then
  echo "Failed whole and shuffled: ${failed[*]} (logs in $build/tests/*.shuffled.log)"
  exit 1
fi
