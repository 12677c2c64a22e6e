#!/usr/bin/env bash
# The release pack authors and players download, made from a build (run
# bash tools/build.sh first) into BUILD/release:
#   zorvanel-pack-kit-<version>-windows.zip  packmaker.exe, packcheck.exe, the
#                                            guide as README.txt, the sheet
#                                            template and an example pack
#   zorvanel-pack-kit_<version>_<arch>.deb   packmaker and packcheck for Linux,
#                                            their manual pages, the same guide,
#                                            template and example
#   <Title>Setup.exe                         each pack's installer
#   SHA256SUMS                               every file above
# The version is the top CMakeLists.txt's; every file inside the zip and the
# .deb carries the date of that version's CHANGELOG.md heading, whatever
# SOURCE_DATE_EPOCH says, so two builds of the same sources give the same
# bytes (the test release.second_build compares them).
#   release.sh [BUILD_DIR]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
kit=$src/tools/release/kit_files.py
package=zorvanel-pack-kit
maintainer="Zorvanel pack kit maintainers <pack-kit@zorvanel.example>"
export LC_ALL=C TZ=UTC

fail() { echo "release: $*" >&2; exit 1; }

version=$(sed -n 's/^project([^)]*VERSION \([0-9][0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] || fail "no VERSION in the project() line of $src/CMakeLists.txt"
epoch=$(python3 "$kit" epoch "$src/CHANGELOG.md" "$version")
date=$(date -u -d "@$epoch" +%Y-%m-%d)

for piece in bin/packmaker.exe bin/packcheck.exe host/packmaker host/packcheck installers.sha256 \
  packs/frostmere/sheet.dib; do
  [ -f "$build/$piece" ] || fail "$build/$piece is missing; build first (bash tools/build.sh)"
done
for tool in packmaker packcheck; do
  said=$("$build/host/$tool" --version)
  [ "$said" = "$tool $version" ] ||
    fail "$build/host/$tool says \"$said\", not \"$tool $version\"; build again (bash tools/build.sh)"
done
(cd "$build/bin" && sha256sum --quiet -c ../installers.sha256) ||
  fail "the installers in $build/bin are not the ones installers.sha256 lists; build again"

out=$build/release
stage=$build/release-stage
rm -rf "$stage" "$out.partial"
mkdir -p "$stage" "$out.partial"
umask 022

# What both kits hold besides the programs: the template, the example pack
# (its picture is Frostmere's card sheet, which the build's art generator
# drew) and the guide.
common=$stage/common
mkdir -p "$common/example"
"$build/host/packmaker" --template "$common/template.png" >/dev/null
python3 "$kit" sheet-png "$build/packs/frostmere/sheet.dib" "$common/example/sheet.png"
cp "$src/tools/release/example/pack.ini" "$common/example/pack.ini"

# The Windows kit: one folder named after the release, in a zip.
name=$package-$version
folder=$stage/zip/$name
mkdir -p "$folder"
cp "$build/bin/packmaker.exe" "$build/bin/packcheck.exe" "$common/template.png" "$folder/"
cp -r "$common/example" "$folder/"
sed 's/$/\r/' "$common/example/pack.ini" >"$folder/example/pack.ini"
python3 "$kit" text "$src/docs/pack-authors.md" "$folder/README.txt" --crlf
python3 "$kit" zip "$out.partial/$name-windows.zip" "$stage/zip" "$epoch"

# The Linux kit: a .deb built from a tree of its own, files in Debian's
# places, owned by root, every mode and date fixed.
arch=$(dpkg --print-architecture)
root=$stage/debian/$package
doc=$root/usr/share/doc/$package
share=$root/usr/share/$package
mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/man/man1" "$doc" "$share"
for tool in packmaker packcheck; do
  strip --remove-section=.comment --remove-section=.note -o "$root/usr/bin/$tool" "$build/host/$tool"
  sed "s/@VERSION@/$version/g; s/@DATE@/$date/g" "$src/docs/man/$tool.1" | gzip -9n >"$root/usr/share/man/man1/$tool.1.gz"
done
cp "$common/template.png" "$share/"
cp -r "$common/example" "$share/"
python3 "$kit" text "$src/docs/pack-authors.md" "$doc/README.txt"
python3 "$kit" debian-changelog "$src/CHANGELOG.md" "$package" "$maintainer" "$stage/changelog"
gzip -9n <"$stage/changelog" >"$doc/changelog.gz"
sed "s/@YEAR@/${date%%-*}/g" "$src/tools/release/copyright" >"$doc/copyright"
mkdir -p "$root/usr/share/lintian/overrides"
cp "$src/tools/release/lintian-overrides" "$root/usr/share/lintian/overrides/$package"

printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$stage/debian/control"
depends=$(cd "$stage" && dpkg-shlibdeps -O "$root/usr/bin/packmaker" "$root/usr/bin/packcheck" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || fail "dpkg-shlibdeps found no dependencies of the Linux tools"
# As dpkg-gencontrol counts it: each file in whole KiB, each folder one.
size=$(find "$root" -path "$root/DEBIAN" -prune -o -mindepth 1 -printf '%y %s\n' |
  awk '{ n += ($1 == "d") ? 1 : int(($2 + 1023) / 1024) } END { print n }')
cat >"$root/DEBIAN/control" <<EOF
Package: $package
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $size
Depends: $depends
Section: devel
Priority: optional
Description: tools to make card pack installers for Zorvanel
 packmaker turns a card pack's description (pack.ini) and its card sheet
 picture into the pack's Windows installer, and draws the template a card
 sheet starts from; packcheck checks an installer or an installed pack file
 the way the game reads it.
 .
 The package also holds the pack authors' guide, the sheet template and an
 example pack to copy.
EOF
(cd "$root" && find usr -type f | sort | xargs md5sum >DEBIAN/md5sums)
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/packmaker" "$root/usr/bin/packcheck"
find "$root" -exec touch -h -d "@$epoch" {} +
SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$root" \
  "$out.partial/${package}_${version}_$arch.deb" >/dev/null

# The players' installers, by the names the build's checksum list gives.
while read -r _ installer; do
  cp "$build/bin/$installer" "$out.partial/"
done <"$build/installers.sha256"

chmod 0644 "$out.partial"/*
(cd "$out.partial" && find . -maxdepth 1 -type f -printf '%f\n' | sort | xargs sha256sum >"$stage/SHA256SUMS")
install -m 0644 "$stage/SHA256SUMS" "$out.partial/SHA256SUMS"
rm -rf "$out" "$stage"
mv "$out.partial" "$out"
for f in "$out"/*; do echo "release: $f, $(stat -c %s "$f") bytes"; done
