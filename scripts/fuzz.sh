#!/usr/bin/env bash
# Runs one libFuzzer target: scripts/fuzz.sh TARGET SECONDS [RUNS]
# Builds the targets with clang in build-fuzz/ when needed, starts from the
# committed seeds in fuzz/corpus/TARGET plus what earlier runs found (kept
# in build-fuzz/corpus/TARGET), stops after SECONDS or RUNS inputs, whichever
# comes first, and prints libFuzzer's final figures. A crash leaves its input
# in build-fuzz/artifacts/ and makes the script exit non-zero.
#   scripts/fuzz.sh list        names the targets
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DATACOR_FUZZ=ON \
    -DATACOR_TESTS=OFF -DATACOR_BENCH=OFF -DATACOR_GUI=OFF -DATACOR_IMPORT=OFF >/dev/null
fi
cmake --build "$dir" -j "${JOBS:-8}" --target fuzz_targets >/dev/null
if [ "${1:-}" = list ]; then
  for t in "$dir"/fuzz/*_fuzz; do basename "$t" _fuzz; done
  exit 0
fi
[ $# -ge 2 ] || { echo "usage: scripts/fuzz.sh TARGET SECONDS [RUNS] | list" >&2; exit 2; }
target=$1 seconds=$2 runs=${3:--1}
binary=$dir/fuzz/${target}_fuzz
[ -x "$binary" ] || { echo "no fuzz target $target (scripts/fuzz.sh list)" >&2; exit 2; }
work=$dir/corpus/$target
mkdir -p "$work" "$dir/artifacts"
[ -d "fuzz/corpus/$target" ] && cp -n "fuzz/corpus/$target"/* "$work"/ 2>/dev/null || true
exec "$binary" -max_total_time="$seconds" -runs="$runs" -print_final_stats=1 \
  -artifact_prefix="$dir/artifacts/$target-" "$work"
