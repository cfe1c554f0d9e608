#!/usr/bin/env bash
# make fuzz: each fuzz target with libFuzzer for FUZZ_SECONDS (default 60), growing its corpus
# in fuzz/corpus/TARGET (merged down to the inputs that add coverage). A finding is kept as
# fuzz/findings/TARGET-*; once it is mended, move it to fuzz/regressions/TARGET/, where make test
# replays it for good.
#   fuzz/run.sh BUILD_DIR [SECONDS]
set -uo pipefail
build=${1:-build-fuzz}
seconds=${2:-${FUZZ_SECONDS:-60}}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$here/findings"
status=0
printf '%-14s %12s %10s %8s  %s\n' target executions exec/s corpus findings   # corpus: before the merge
for source in "$here"/*_fuzzer.cpp; do   # every target CMake builds
  target=$(basename "$source" _fuzzer.cpp)
  corpus="$here/corpus/$target"
  mkdir -p "$corpus"
  log=$(mktemp)
  "$build/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 \
    -artifact_prefix="$here/findings/$target-" "$corpus" >"$log" 2>&1
  code=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  files=$(ls "$corpus" | wc -l)
  found=$(ls "$here/findings" | grep -c "^$target-" || true)
  printf '%-14s %12s %10s %8s  %s\n' "$target" "${runs:-?}" "${speed:-?}" "$files" "$found"
  if [ "$code" -ne 0 ]; then
    status=1
    grep -E "finding:|ERROR|SUMMARY" "$log" | head -5
  fi
  rm -f "$log"
  # Keep the corpus small: only inputs that reach coverage no other input reaches.
  merged=$(mktemp -d)
  if "$build/${target}_fuzzer" -merge=1 "$merged" "$corpus" >/dev/null 2>&1; then
    rm -f "$corpus"/*
    cp "$merged"/* "$corpus"/ 2>/dev/null || true
  fi
  rm -rf "$merged"
done
exit $status
