#!/usr/bin/env bash
# Sets up, builds and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
# The gcc build in ./build fails on any warning here (scripts/setup.sh alone does not).
ATACOR_WERROR=ON scripts/setup.sh
# The sample data set is checked by the tests too.
cmake --build build --target sample_data
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The whole tree again under clang, warnings as errors; built only, the tests
# ran above. Then the fuzz targets, which only clang builds, in the build
# scripts/fuzz.sh uses.
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DATACOR_WERROR=ON >/dev/null
cmake --build build-clang -j "$(nproc)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DATACOR_FUZZ=ON \
  -DATACOR_TESTS=OFF -DATACOR_BENCH=OFF -DATACOR_GUI=OFF -DATACOR_IMPORT=OFF -DATACOR_WERROR=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_targets
# The Debian package: built, unpacked into a scratch root and run from there, lintian.
packaging/check-package.sh build
