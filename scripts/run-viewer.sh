#!/usr/bin/env bash
# Sets up, builds the viewer and the sample data set, and starts the viewer
# with the generated data directory as its working directory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --build build --target sample_data
cd build/data/sample
exec ../../viewer/shell/atacor
