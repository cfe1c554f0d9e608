#!/usr/bin/env bash
# Benchmarks of both programs. Usage: bench/run.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
runs=${RUNS:-300}
machine=$(mktemp -d)
trap 'rm -rf "$machine"' EXIT

median() { sed -n 's/.*median \([0-9.]*\) ms.*/\1/p'; }

"$build/vrateset" --machine="$machine" /? >/dev/null
echo "process floor (/bin/true):"
"$build/bench/process_time" "$runs" /bin/true
echo "vrateset 800 3 (whole process):"
native=$("$build/bench/process_time" "$runs" "$build/vrateset" --machine="$machine" 800 3 | tee /dev/stderr | median)
echo "vrateset --com 800 3 (whole process, VRATESET.COM on the emulated CPU):"
com=$("$build/bench/process_time" "$runs" "$build/vrateset" --machine="$machine" --com 800 3 | tee /dev/stderr | median)
echo "ratio --com / native: $(echo "scale=1; $com / $native" | bc)"
echo "start to the display switched on (headless, whole process up to its first wait for input):"
"$build/bench/process_time" "$runs" "$build/vrateset" --machine="$machine" --headless --events=
echo "VRATESET.COM: $(stat -c %s "$build/VRATESET.COM") bytes (goal: 20480 or less)"
echo "VRATETST.COM: $(stat -c %s "$build/VRATETST.COM") bytes (goal: 16384 or less)"
echo "vratetst 1024 (whole process, virtual time: measuring and 10 s of waiting included):"
"$build/bench/process_time" "$runs" "$build/vratetst" --machine="$machine" 1024
echo "what VRATESET.COM and VRATETST.COM make the CPU do:"
"$build/bench/com_counts" "$build"
if command -v Xvfb >/dev/null; then
  "$(dirname "$0")/idle_cpu.sh" "$build" 10
fi
