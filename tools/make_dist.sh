#!/usr/bin/env bash
# make dist: the package for DOS users, in the layout of the FreeDOS package archives:
#   APPINFO/VRATESET.LSM   BIN/VRATESET.COM   BIN/VRATETST.COM
#   DOC/VRATESET/VRATESET.TXT   DOC/VRATESET/VRATETST.TXT   DOC/VRATESET/LICENSE.TXT
# Text files with CR LF line ends; the version is the program's (refresh/version.h).
# Usage: tools/make_dist.sh BUILD_DIR [ZIP]
set -euo pipefail
build=${1:-build}
zip_file=$(realpath -m "${2:-$build/vrateset-dos.zip}")
source_dir=$(cd "$(dirname "$0")" && pwd)/dist
for program in VRATESET VRATETST; do
  [ -s "$build/$program.COM" ] || { echo "make_dist: no $build/$program.COM (run make build)" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/APPINFO" "$stage/BIN" "$stage/DOC/VRATESET"
dos_text() { sed -e 's/\r$//' -e 's/$/\r/' "$1" > "$2"; }
version=$(sed -n 's/^#define VRATESET_VERSION "\(.*\)"$/\1/p' "$source_dir/../../refresh/version.h")
[ -n "$version" ] || { echo "make_dist: no version in refresh/version.h" >&2; exit 1; }
for text in VRATESET.LSM VRATESET.TXT VRATETST.TXT; do
  sed -e "s/@DATE@/$(date -u +%Y-%m-%d)/" -e "s/@VERSION@/$version/" "$source_dir/$text" > "$stage/$text"
done
dos_text "$stage/VRATESET.LSM" "$stage/APPINFO/VRATESET.LSM"
dos_text "$stage/VRATESET.TXT" "$stage/DOC/VRATESET/VRATESET.TXT"
dos_text "$stage/VRATETST.TXT" "$stage/DOC/VRATESET/VRATETST.TXT"
rm "$stage/VRATESET.LSM" "$stage/VRATESET.TXT" "$stage/VRATETST.TXT"
dos_text "$source_dir/../../LICENSE" "$stage/DOC/VRATESET/LICENSE.TXT"
cp "$build/VRATESET.COM" "$build/VRATETST.COM" "$stage/BIN/"

rm -f "$zip_file"
(cd "$stage" && zip -q -X -r "$zip_file" APPINFO BIN DOC)
echo "$zip_file"
