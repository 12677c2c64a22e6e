#!/usr/bin/env bash
# A second build of the shipped pieces (the setup program, packmaker and
# packcheck for Windows and Linux, every pack's installer, the checksum list
# and the release: the kit's zip and .deb, the installers, SHA256SUMS) from a
# copy of the sources in another folder, at another SOURCE_DATE_EPOCH,
# time zone, locale, user name and umask, compared byte for byte with the
# first build's. A difference names the file, the first differing offset
# and the section it lies in.
#   second_build.sh SOURCE_DIR FIRST_BUILD_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
first=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
start=$(date +%s)

work=$(mktemp -d "${TMPDIR:-/tmp}/zpk-second-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/sources" "$work/home"

# The sources as a clone has them, with what is changed and new here.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -C "$work/sources" -xf -
else
  tar -C "$src" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/sources" -xf -
fi

cache() { sed -n "s/^$1:[A-Z]*=//p" "$first/CMakeCache.txt"; }
build_type=$(cache CMAKE_BUILD_TYPE)
default_pack=$(cache DEFAULT_PACK)
epoch=1000000000
[ "${SOURCE_DATE_EPOCH:-}" != "$epoch" ] || epoch=1500000000

log=$work/build.log
echo "second build in $work (SOURCE_DATE_EPOCH=$epoch)"
status=0
(
  umask 0027
  # The inner shell expands its own arguments.
  # shellcheck disable=SC2016
  exec env -i PATH="$PATH" HOME="$work/home" USER=zpk-second-builder LOGNAME=zpk-second-builder \
    LC_ALL=C TZ=Pacific/Kiritimati SOURCE_DATE_EPOCH=$epoch \
    bash -c '
      set -e
      cmake -S "$1/sources" -B "$1/build" --preset shipped -DCMAKE_BUILD_TYPE="$2" -DDEFAULT_PACK="$3"
      cmake --build "$1/build" -j2 --target installers packmaker packcheck release' _ "$work" "$build_type" \
        "$default_pack"
) >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "the second build failed; the end of its log:"
  tail -n 40 "$log"
  exit 1
fi
echo "second build: $(( $(date +%s) - start )) s"

# The first build's release (the test release.make makes it first).
[ -f "$first/release/SHA256SUMS" ] || bash "$src/tools/release.sh" "$first" >/dev/null
shipped=(stub/ZorvanelPackSetup.exe bin/packmaker.exe bin/packcheck.exe host/packmaker host/packcheck
  installers.sha256 'release/*')
for ini in "$src"/packs/*/pack.ini; do
  shipped+=("packs/$(basename "$(dirname "$ini")")/installer.exe")
done
python3 "$here/compare_builds.py" "$first" "$work/build" "${shipped[@]}"
