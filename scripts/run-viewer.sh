#!/usr/bin/env bash
# Sets up, builds and starts the viewer on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd data/sample
exec ../../build/viewer/shell/atacor
