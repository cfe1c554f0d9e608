#!/usr/bin/env bash
# make run: the program in a window where a display is available, else headless with a
# screenshot of the selection screen. Shows what the program said and how it ended; fails
# only when the host failed (the program's own endings, 0 to 3, are not failures).
set -uo pipefail
build=${1:-build}
shift || true

meaning() {
  case $1 in
    0) echo "done, nothing saved" ;;
    1) echo "invalid rate" ;;
    2) echo "new refresh rate set" ;;
    3) echo "no Q7 chip, or input that is not valid" ;;
    64) echo "the host could not run it" ;;
    125) echo "the event script ran out" ;;
    130) echo "the window was closed" ;;
    *) echo "failed" ;;
  esac
}

if [ $# -gt 0 ] || [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$build/vrateset" "$@"
  code=$?
  echo "(vrateset ended with exit code $code: $(meaning $code))"
  case $code in 0|1|2|3|130) exit 0 ;; *) exit "$code" ;; esac
fi

shot="$build/screen.png"
said=$(mktemp)
trap 'rm -f "$said"' EXIT
rm -f "$shot"
"$build/vrateset" --events="shot $shot" 2>"$said"
code=$?
if [ "$code" -ne 125 ] || [ ! -s "$shot" ]; then
  cat "$said" >&2
  echo "(vrateset ended with exit code $code: $(meaning $code); no screenshot was made)"
  [ "$code" -le 3 ] && exit 0
  exit "$code"
fi
echo "No display here, so vrateset ran headless on the default machine."
echo "The selection screen is in $shot"
echo "In a window:        DISPLAY=:0 $build/vrateset   (or any X or Wayland display)"
echo "With scripted input: $build/vrateset --events=\"click 90 165; click 20 20; click 210 250\""
echo "From the command line: $build/vrateset 800 3     (see $build/vrateset --help)"
