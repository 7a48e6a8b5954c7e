#!/usr/bin/env bash
# The sanitizer job: the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (the `asan` preset, build/asan). Any report ends the test that made it, so any report fails.
# The tests that draw into a virtual display (RenderCheck, WindowScenario, WindowPlay) are left to the default
# build's run: under the sanitizers they are the slowest and Mesa's software drawing is not ours.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# Reports come with their call stacks; a second undefined-behaviour report is never waited for.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cmake --preset asan
# Only what the tests run: the test program, the game and the content tool.
cmake --build --preset asan --target ironvale_tests
ctest --preset asan -E '^(RenderCheck|WindowScenario|WindowPlay)\.'
