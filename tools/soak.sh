#!/usr/bin/env bash
# The 200-level soak: the first mission's levels back to back in one process (load, play, a
# result, Next or Restart), twice:
#  - in an AddressSanitizer build with LeakSanitizer on: any leak fails the run;
#  - in a plain build, where resident size and malloc's heap in use are the process's own.
# Each run prints "figure:" lines with the memory after level 10 and after the last level.
#   tools/soak.sh [LEVELS]          (default 200)
# Build folders: build/soak-asan and build/soak (override with SOAK_ASAN_DIR / SOAK_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-200}"
asan_dir="${SOAK_ASAN_DIR:-build/soak-asan}"
plain_dir="${SOAK_DIR:-build/soak}"
jobs="${SOAK_JOBS:-3}"

build() {  # DIR SANITIZE
  if [ ! -f "$1/CMakeCache.txt" ]; then
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIRONVALE_SANITIZE="$2" >/dev/null
  fi
  cmake --build "$1" -j "$jobs" --target ironvale_tests
}

run() {  # DIR
  local start=$SECONDS
  IRONVALE_SOAK_LEVELS="$levels" "$1/ironvale_tests" --gtest_filter='Soak.*' --gtest_brief=1
  echo "soak in $1: $((SECONDS - start)) s"
}

build "$asan_dir" ON
ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" run "$asan_dir"
echo "figure: soak under LeakSanitizer: no leak reported"
build "$plain_dir" OFF
run "$plain_dir"
