#!/usr/bin/env bash
# The Windows kit as an author receives it: the zip unpacked into a folder
# whose name has Cyrillic letters, its programs run from there under Wine.
# packmaker.exe and packcheck.exe answer --version and --help as the Linux
# tools do; packmaker.exe makes the example pack's installer and the
# template, given paths relative to the kit's folder (an author who changed
# into it) and full paths through the Cyrillic name, and each is the same
# bytes as the Linux packmaker makes from the same folder, as are its
# previews at the design size and another; packcheck.exe passes the
# installer.
#   kit_windows_test.sh RELEASE_DIR VERSION WINE_RUNNER LINUX_TOOLS_DIR
set -euo pipefail
release=$(cd "$1" && pwd)
version=$2
wine_run=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
linux=$(cd "$4" && pwd)
native=$linux/packmaker
work=$(mktemp -d "${TMPDIR:-/tmp}/kit-windows.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
bad() {
  echo "FAILED: $*"
  failed=1
}

parent="$work/Набор автора"
kit="$parent/zorvanel-pack-kit-$version"
mkdir -p "$parent"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$release/zorvanel-pack-kit-$version-windows.zip" "$parent"
[ -f "$kit/packmaker.exe" ] || { echo "FAILED: the zip holds no zorvanel-pack-kit-$version/packmaker.exe"; exit 1; }

# What a program printed, its CR LF line ends as LF.
windows() { "$wine_run" "$@" | tr -d '\r'; }

for tool in packmaker packcheck; do
  said=$(cd "$kit" && windows "$tool.exe" --version) || bad "$tool.exe --version failed"
  [ "$said" = "$tool $version" ] || bad "$tool.exe --version says \"$said\""
  helped=$(cd "$kit" && windows "$tool.exe" --help) || bad "$tool.exe --help failed"
  [ "$helped" = "$("$linux/$tool" --help)" ] || bad "$tool.exe --help is not the Linux $tool's: $helped"
done

# The Linux packmaker on the same folder.
mkdir "$work/linux"
(cd "$work/linux" && "$native" "$kit/example" -o example.exe >/dev/null && "$native" --template template.png >/dev/null &&
  "$native" --preview design.png "$kit/example" >/dev/null &&
  "$native" --preview other.png --size 1000x700 "$kit/example" >/dev/null) ||
  bad "the Linux packmaker refused the kit's example, template or preview"
cmp -s "$work/linux/template.png" "$kit/template.png" || bad "the kit's template.png is not what packmaker --template writes"

# From inside the kit's folder, as an author who changed into it.
if (cd "$kit" && windows packmaker.exe example -o example.exe && windows packmaker.exe --template again.png) >/dev/null; then
  cmp -s "$kit/example.exe" "$work/linux/example.exe" || bad "packmaker.exe's example installer differs from the Linux one's"
  cmp -s "$kit/again.png" "$work/linux/template.png" || bad "packmaker.exe's template differs from the Linux one's"
  (cd "$kit" && windows packmaker.exe --preview design.png example &&
    windows packmaker.exe --preview other.png --size 1000x700 example) >/dev/null || bad "packmaker.exe --preview failed"
  for name in design.png other.png; do
    cmp -s "$kit/$name" "$work/linux/$name" || bad "packmaker.exe's preview $name differs from the Linux one's"
  done
  checked=$(cd "$kit" && windows packcheck.exe example.exe) || bad "packcheck.exe refused the example's installer: $checked"
  [ "$checked" = "example.exe: ok, not signed" ] || bad "packcheck.exe said: $checked"
else
  bad "packmaker.exe in the kit's folder failed"
fi

# Full paths, through the folder's Cyrillic name.
if said=$(windows "$kit/packmaker.exe" "Z:$kit/example" -o "Z:$kit/full.exe" 2>&1 &&
  windows "$kit/packmaker.exe" --template "Z:$kit/full.png" 2>&1); then
  cmp -s "$kit/full.exe" "$work/linux/example.exe" || bad "packmaker.exe given full paths made another installer"
  cmp -s "$kit/full.png" "$work/linux/template.png" || bad "packmaker.exe given full paths made another template"
else
  bad "packmaker.exe given full paths through a Cyrillic folder name failed: $said"
fi
exit "$failed"
