#!/usr/bin/env bash
# make run: the program in a window where a display is available, else headless with a
# screenshot of the selection screen.
set -uo pipefail
build=${1:-build}
shift || true
if [ $# -gt 0 ] || [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/vrateset" "$@"
fi
shot="$build/screen.png"
"$build/vrateset" --headless --events="shot $shot" 2>/dev/null
echo "No display here, so vrateset ran headless on the default machine."
echo "The selection screen is in $shot"
echo "In a window:        DISPLAY=:0 $build/vrateset   (or any X or Wayland display)"
echo "With scripted input: $build/vrateset --events=\"click 90 165; click 20 20; click 210 250\""
echo "From the command line: $build/vrateset 800 3     (see $build/vrateset --help)"
