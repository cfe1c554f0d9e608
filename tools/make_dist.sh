#!/usr/bin/env bash
# make dist: the package for DOS users, in the layout of the FreeDOS package archives:
#   APPINFO/VRATESET.LSM   BIN/VRATESET.COM   DOC/VRATESET/VRATESET.TXT   DOC/VRATESET/LICENSE.TXT
# Text files with CR LF line ends; the version is the program's (vrateset/version.h).
# Usage: tools/make_dist.sh BUILD_DIR [ZIP]
set -euo pipefail
build=${1:-build}
zip_file=$(realpath -m "${2:-$build/vrateset-dos.zip}")
source_dir=$(cd "$(dirname "$0")" && pwd)/dist
[ -s "$build/VRATESET.COM" ] || { echo "make_dist: no $build/VRATESET.COM (run make build)" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/APPINFO" "$stage/BIN" "$stage/DOC/VRATESET"
dos_text() { sed -e 's/\r$//' -e 's/$/\r/' "$1" > "$2"; }
version=$(sed -n 's/^#define VRATESET_VERSION "\(.*\)"$/\1/p' "$source_dir/../../vrateset/version.h")
[ -n "$version" ] || { echo "make_dist: no version in vrateset/version.h" >&2; exit 1; }
for text in VRATESET.LSM VRATESET.TXT; do
  sed -e "s/@DATE@/$(date -u +%Y-%m-%d)/" -e "s/@VERSION@/$version/" "$source_dir/$text" > "$stage/$text"
done
dos_text "$stage/VRATESET.LSM" "$stage/APPINFO/VRATESET.LSM"
dos_text "$stage/VRATESET.TXT" "$stage/DOC/VRATESET/VRATESET.TXT"
rm "$stage/VRATESET.LSM" "$stage/VRATESET.TXT"
dos_text "$source_dir/../../LICENSE" "$stage/DOC/VRATESET/LICENSE.TXT"
cp "$build/VRATESET.COM" "$stage/BIN/VRATESET.COM"

rm -f "$zip_file"
(cd "$stage" && zip -q -X -r "$zip_file" APPINFO BIN DOC)
echo "$zip_file"
