#!/usr/bin/env bash
# Builds the batch tests and the atacor-fields tests, with the programs they
# run (atacor-cli, whose batch shares large inputs out among threads, and
# atacor-fields), with ThreadSanitizer in build-tsan/ and runs them. A data
# race or a lock-order problem in a test or in a program it starts fails
# the run.
#   scripts/thread-sanitize.sh [JOBS]     (JOBS defaults to 8)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-8}
dir=build-tsan
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DATACOR_TSAN=ON -DATACOR_BENCH=OFF >/dev/null
targets=(batch_tests fields_tests)
# batch --lonlat runs in atacor-cli-full where the GUI is built.
if cmake --build "$dir" --target help | grep -q '^atacor-cli-full:'; then targets+=(atacor-cli-full); fi
cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
"$dir/tests/viewer/batch/batch_tests"
"$dir/tests/tools/fields/fields_tests"
