#!/usr/bin/env bash
# Benchmarks of the Linux program. Usage: bench/run.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
runs=${RUNS:-300}
machine=$(mktemp -d)
trap 'rm -rf "$machine"' EXIT

"$build/vrateset" --machine="$machine" /? >/dev/null
echo "process floor (/bin/true):"
"$build/bench/process_time" "$runs" /bin/true
echo "vrateset 800 3 (whole process):"
"$build/bench/process_time" "$runs" "$build/vrateset" --machine="$machine" 800 3
echo "start to the display switched on (headless, whole process up to its first wait for input):"
"$build/bench/process_time" "$runs" "$build/vrateset" --machine="$machine" --headless --events=
if command -v Xvfb >/dev/null; then
  "$(dirname "$0")/idle_cpu.sh" "$build" 10
fi
