#!/usr/bin/env bash
# Sets up, builds and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The sample data set is checked by the tests too.
cmake --build build --target sample_data
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The Debian package: built, unpacked into a scratch root and run from there, lintian.
packaging/check-package.sh build
