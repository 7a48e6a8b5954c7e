#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with AddressSanitizer and UndefinedBehaviorSanitizer) into
# build/fuzz and runs each over its corpus (tests/fuzz/corpus/<target>) for FUZZ_SECONDS seconds
# (default 20). Prints per target the executions and the time. Exits non-zero when a target finds
# a crash, a leak, undefined behaviour or a broken property; the input is kept in
# build/fuzz/artifacts/ and the run's output in build/fuzz/logs/<target>.log.
# Arguments: the targets to run (default all): store scene scenario decrypt picture push model.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
seconds="${FUZZ_SECONDS:-20}"
build=build/fuzz  # the `fuzz` preset's folder
targets=(store scene scenario decrypt picture push model)
if [ $# -gt 0 ]; then targets=("$@"); fi

cmake --preset fuzz >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

mkdir -p "$build/artifacts" "$build/logs"
# AddressSanitizer keeps freed memory in a 256 MB quarantine by default: the push target,
# which builds a whole engine per input, filled it and ran at 449 of its 512 MB. A smaller
# quarantine leaves the limit to show what the readers themselves take.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}"
failed=0
printf '%-10s %12s %8s  %s\n' target executions seconds result
for t in "${targets[@]}"; do
  # New inputs go to the build folder; the committed corpus is only read.
  work="$build/corpus/$t"
  log="$build/logs/$t.log"
  mkdir -p "$work"
  start=$(date +%s)
  result=ok
  if ! "$build/fuzz_$t" "$work" "tests/fuzz/corpus/$t" -max_total_time="$seconds" \
      -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=30 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$t-" >"$log" 2>&1; then
    result="FINDING: see $log"
    failed=1
  fi
  took=$(( $(date +%s) - start ))
  execs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  printf '%-10s %12s %8s  %s\n' "$t" "${execs:-?}" "$took" "$result"
  if [ "$result" != ok ]; then grep -E 'ERROR|SUMMARY|fuzz finding|artifact' "$log" | head -n 20; fi
done
exit "$failed"
