#!/usr/bin/env bash
# Fresh machine to the benchmark figures: install packages, build optimised, run
# the suite; it prints every figure as a ratio against its baseline from the same
# run, with its goal. Arguments go to the benchmark program (e.g.
# --benchmark_filter=Routines).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ironvale_bench
exec ./build/release/ironvale_bench "$@"
