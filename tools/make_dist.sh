#!/usr/bin/env bash
# make dist: the package for DOS users, in the layout of the FreeDOS package archives:
#   APPINFO/VRATESET.LSM   BIN/VRATESET.COM   DOC/VRATESET/VRATESET.TXT
# Text files with CR LF line ends. Usage: tools/make_dist.sh BUILD_DIR [ZIP]
set -euo pipefail
build=${1:-build}
zip_file=$(realpath -m "${2:-$build/vrateset-dos.zip}")
source_dir=$(cd "$(dirname "$0")" && pwd)/dist
[ -s "$build/VRATESET.COM" ] || { echo "make_dist: no $build/VRATESET.COM (run make build)" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/APPINFO" "$stage/BIN" "$stage/DOC/VRATESET"
dos_text() { sed -e 's/\r$//' -e 's/$/\r/' "$1" > "$2"; }
sed "s/@DATE@/$(date -u +%Y-%m-%d)/" "$source_dir/VRATESET.LSM" > "$stage/VRATESET.LSM"
dos_text "$stage/VRATESET.LSM" "$stage/APPINFO/VRATESET.LSM"
rm "$stage/VRATESET.LSM"
dos_text "$source_dir/VRATESET.TXT" "$stage/DOC/VRATESET/VRATESET.TXT"
cp "$build/VRATESET.COM" "$stage/BIN/VRATESET.COM"

rm -f "$zip_file"
(cd "$stage" && zip -q -X -r "$zip_file" APPINFO BIN DOC)
echo "$zip_file"
