#!/usr/bin/env bash
# Fresh machine to green tests: install packages, configure, build, run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
