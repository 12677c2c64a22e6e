#!/usr/bin/env bash
# What the release folder holds: SHA256SUMS lists every other file there and
# passes sha256sum -c; the zip holds the kit in one folder, its entries in
# order and all of one date; the .deb's files are in order, owned by root,
# all of one date, and lintian finds no error in it (its other findings
# are printed).
#   release_contents_test.sh RELEASE_DIR VERSION
set -euo pipefail
release=$1 version=$2
arch=$(dpkg --print-architecture)
zip=zorvanel-pack-kit-$version-windows.zip
deb=zorvanel-pack-kit_${version}_$arch.deb
failed=0
bad() {
  echo "FAILED: $*"
  failed=1
}
cd "$release"

sha256sum --quiet -c SHA256SUMS || bad "sha256sum -c SHA256SUMS"
listed=$(awk '{ print $2 }' SHA256SUMS | sort)
present=$(find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | sort)
[ "$listed" = "$present" ] || bad "SHA256SUMS lists $(echo "$listed" | paste -sd' ') but the folder has $(echo "$present" | paste -sd' ')"
for f in "$zip" "$deb"; do
  [ -f "$f" ] || bad "no $f"
done
ls ./*Setup.exe >/dev/null 2>&1 || bad "no installer"

python3 - "$zip" "zorvanel-pack-kit-$version" <<'PY' || failed=1
import sys
import zipfile

path, top = sys.argv[1:]
want = [top + "/" + n for n in ("", "README.txt", "example/", "example/pack.ini", "example/sheet.png",
                                "packcheck.exe", "packmaker.exe", "template.png")]
with zipfile.ZipFile(path) as z:
    infos = z.infolist()
    names = [i.filename for i in infos]
    ok = True
    if names != want:
        print("FAILED: the zip holds %s, not %s" % (names, want))
        ok = False
    if len({i.date_time for i in infos}) != 1:
        print("FAILED: the zip's entries carry more than one date: %s" % sorted({i.date_time for i in infos}))
        ok = False
    with z.open(top + "/README.txt") as f:
        text = f.read()
    if b"\n" in text.replace(b"\r\n", b"") or not text.endswith(b"\r\n"):
        print("FAILED: README.txt's lines do not all end in CR LF")
        ok = False
sys.exit(0 if ok else 1)
PY

for part in ctrl fsys; do
  listing=$(dpkg-deb "--$part-tarfile" "$deb" | tar -tv --numeric-owner --full-time)
  names=$(awk '{ print $NF }' <<<"$listing")
  [ "$names" = "$(LC_ALL=C sort <<<"$names")" ] || bad "the .deb's $part tar's files are not in order: $names"
  owners=$(awk '{ print $2 }' <<<"$listing" | sort -u)
  [ "$owners" = "0/0" ] || bad "the .deb's $part tar's files are owned by $owners, not root"
  dates=$(awk '{ print $4, $5 }' <<<"$listing" | sort -u)
  [ "$(wc -l <<<"$dates")" -eq 1 ] || bad "the .deb's $part tar's files carry more than one date: $dates"
done

# Errors fail; warnings and the rest are shown.
if ! found=$(lintian --fail-on error --display-info "$deb" 2>&1); then
  bad "lintian found errors"
fi
echo "lintian on $deb:"
while IFS= read -r line; do echo "  $line"; done <<<"${found:-nothing}"
exit "$failed"
