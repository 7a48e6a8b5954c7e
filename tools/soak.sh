#!/usr/bin/env bash
# The 200-level soak: the first mission's levels back to back in one process (load, play, a
# result, Next or Restart; after the tenth level, the mission screen and its Level1).
#  1. A plain build runs the soak test, which prints the resident size and malloc's heap in use
#     after level 10 and after the last level ("figure:" lines) and fails if they grew by more
#     than a few percent. It also writes the run as a scenario.
#  2. An AddressSanitizer build of the game plays that scenario with LeakSanitizer on: any leak,
#     or any memory error, fails the run.
#   tools/soak.sh [LEVELS]          (default 200)
# Build folders: build/soak and build/soak-asan (override with SOAK_DIR / SOAK_ASAN_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-200}"
plain_dir="${SOAK_DIR:-build/soak}"
asan_dir="${SOAK_ASAN_DIR:-build/soak-asan}"
jobs="${SOAK_JOBS:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ ! -f "$plain_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$plain_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$plain_dir" -j "$jobs" --target ironvale_tests
start=$SECONDS
IRONVALE_SOAK_LEVELS="$levels" IRONVALE_SOAK_SCRIPT="$work/soak.scn" \
  "$plain_dir/ironvale_tests" --gtest_filter='Soak.*' --gtest_brief=1
echo "soak, plain build: $((SECONDS - start)) s"

# No debug information: the sanitizer build of the whole game stays small and quick to make.
if [ ! -f "$asan_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE= -DIRONVALE_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS="-O1 -fno-omit-frame-pointer" >/dev/null
fi
cmake --build "$asan_dir" -j "$jobs" --target ironvale
start=$SECONDS
ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" "$asan_dir/ironvale" --script "$work/soak.scn" \
  --data-dir "$work/data" 2>"$work/stderr.txt" || {
  grep -v '^\[info\]' "$work/stderr.txt" | tail -40
  echo "soak under AddressSanitizer: failed" >&2
  exit 1
}
if grep -q '^\[error\]' "$work/stderr.txt"; then
  grep '^\[error\]' "$work/stderr.txt" | head -20
  echo "soak under AddressSanitizer: error lines" >&2
  exit 1
fi
echo "soak under AddressSanitizer: $((SECONDS - start)) s"
echo "figure: soak of $levels levels under LeakSanitizer: no leak, no memory error, no error line"
