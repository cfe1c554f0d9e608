#!/usr/bin/env bash
# CPU use of the selection screen while it waits for input, in a real SDL window under Xvfb.
# Usage: bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-5}
display=":$((120 + $$ % 100))"
machine=$(mktemp -d)
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; kill $program 2>/dev/null; rm -rf "$machine"' EXIT
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=${AUDIO:-dummy} "$build/vrateset" --machine="$machine" >/dev/null 2>&1 &
program=$!
sleep 2   # start-up and the first frames

ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle CPU of the waiting screen: %.2f %% of one core over %d s\n", 100 * t / hz / s, s }'
