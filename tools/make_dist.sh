#!/usr/bin/env bash
# make dist: the package for DOS users, in the layout of the FreeDOS package archives:
#   APPINFO/VRATESET.LSM   BIN/VRATESET.COM   BIN/VRATETST.COM
#   DOC/VRATESET/VRATESET.TXT   DOC/VRATESET/VRATETST.TXT   DOC/VRATESET/LICENSE.TXT
#   SOURCE/VRATESET/SOURCES.ZIP   (the tracked files of the source tree)
# Text files with CR LF line ends; the version is the program's (refresh/version.h). The same
# tree gives the same bytes: file times and the LSM's date are those of SOURCE_DATE_EPOCH where
# it is set, else of the last commit; names are stored in sorted order without extra fields.
# Usage: tools/make_dist.sh BUILD_DIR [ZIP]
set -euo pipefail
build=${1:-build}
zip_file=$(realpath -m "${2:-$build/vrateset-dos.zip}")
root=$(cd "$(dirname "$0")/.." && pwd)
manual="$root/docs/manual"
fail() { echo "make_dist: $*" >&2; exit 1; }
for program in VRATESET VRATETST; do
  [ -s "$build/$program.COM" ] || fail "no $build/$program.COM (run make build)"
done
git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  fail "$root is no git checkout: the source package holds its tracked files"
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)}
[[ "$epoch" =~ ^[0-9]+$ ]] || fail "no time for the files: set SOURCE_DATE_EPOCH, or commit first"
version=$(sed -n 's/^#define VRATESET_VERSION "\(.*\)"$/\1/p' "$root/refresh/version.h")
[ -n "$version" ] || fail "no version in refresh/version.h"
for text in VRATESET.TXT VRATETST.TXT; do
  head -n 1 "$manual/$text" | grep -q "^${text%.TXT} $version - " ||
    fail "docs/manual/$text does not begin with its program's version $version"
done

export TZ=UTC LC_ALL=C   # zip stores local times; sorting by bytes
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
package="$stage/package" sources="$stage/sources"
mkdir -p "$package/APPINFO" "$package/BIN" "$package/DOC/VRATESET" "$package/SOURCE/VRATESET" "$sources"
dos_text() { sed -e 's/\r$//' -e 's/$/\r/' "$1" > "$2"; }

# Same bytes every time: fixed times and modes, names in sorted order, no extra fields.
zip_folder() {   # FOLDER ZIP
  find "$1" -exec touch -h -d "@$epoch" {} +
  (cd "$1" && find . -mindepth 1 | sed 's|^\./||' | sort | zip -q -X -@ "$2")
}

# The sources: every tracked file as it stands in the tree (one deleted but not yet committed
# left out), with git's mode.
(cd "$root" && git ls-files -z | tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$sources"
find "$sources" -type f -exec chmod 644 {} +
(cd "$root" && git ls-files -s -z) | tr '\0' '\n' | sed -n 's/^100755 [0-9a-f]* [0-9]*\t//p' |
  while IFS= read -r path; do [ -f "$sources/$path" ] && chmod 755 "$sources/$path"; done
find "$sources" -type d -exec chmod 755 {} +
find "$sources" -exec touch -h -d "@$epoch" {} +
(cd "$sources" && find . -type f | sed 's|^\./||' | sort | zip -q -X -D -@ "$package/SOURCE/VRATESET/SOURCES.ZIP")

date=$(date -u -d "@$epoch" +%Y-%m-%d)
sed -e "s/@DATE@/$date/" -e "s/@VERSION@/$version/" "$root/tools/dist/VRATESET.LSM" > "$stage/VRATESET.LSM"
dos_text "$stage/VRATESET.LSM" "$package/APPINFO/VRATESET.LSM"
dos_text "$manual/VRATESET.TXT" "$package/DOC/VRATESET/VRATESET.TXT"
dos_text "$manual/VRATETST.TXT" "$package/DOC/VRATESET/VRATETST.TXT"
dos_text "$root/LICENSE" "$package/DOC/VRATESET/LICENSE.TXT"
cp "$build/VRATESET.COM" "$build/VRATETST.COM" "$package/BIN/"
find "$package" -type f -exec chmod 644 {} +
find "$package" -type d -exec chmod 755 {} +

rm -f "$zip_file"
zip_folder "$package" "$zip_file"
echo "$zip_file"
