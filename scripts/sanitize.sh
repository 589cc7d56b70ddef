#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer in build-sanitize/ and runs every test under them. Any
# report fails the test that produced it, so the script exits non-zero.
#   scripts/sanitize.sh [JOBS]     (JOBS defaults to 8)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-8}
dir=build-sanitize
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DATACOR_SANITIZE=ON -DATACOR_BENCH=OFF
cmake --build "$dir" -j "$jobs"
cmake --build "$dir" --target sample_data
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" --output-on-failure -j "$jobs"
