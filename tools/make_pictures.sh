#!/usr/bin/env bash
# make pictures: the two pictures of README.md, made by the programs themselves on a fresh
# emulated PC (the default chip and monitor): VRATESET's selection screen and VRATETST's
# pattern at 640x480. A test makes them again and compares them with these.
# Usage: tools/make_pictures.sh BUILD_DIR FOLDER
set -euo pipefail
build=${1:-build}
folder=$(realpath -m "${2:-docs}")
machine=$(mktemp -d)
trap 'rm -rf "$machine"' EXIT
mkdir -p "$folder"
# The selection screen as it opens; the script then runs out (exit code 125), changing nothing.
"$build/vrateset" --machine="$machine/pc" --events="shot $folder/selection-screen.png" 2>/dev/null || [ $? -eq 125 ]
"$build/vratetst" --machine="$machine/pc" --events="shot $folder/vratetst-pattern.png; key x" 640 >/dev/null
for picture in selection-screen vratetst-pattern; do
  [ -s "$folder/$picture.png" ] || { echo "make_pictures: no $picture.png" >&2; exit 1; }
done
echo "$folder/selection-screen.png $folder/vratetst-pattern.png"
