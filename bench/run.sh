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
