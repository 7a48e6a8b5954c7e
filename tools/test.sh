#!/usr/bin/env bash
# Fresh machine to green tests: install the packages and the test tools, configure, build,
# run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh test
cmake --preset default
cmake --build --preset default
ctest --preset default
