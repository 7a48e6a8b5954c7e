#!/usr/bin/env bash
# The sanitizer job: the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (the `asan` preset, build/asan). Any report ends the test that made it, so any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# Reports come with their call stacks; a second undefined-behaviour report is never waited for.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
