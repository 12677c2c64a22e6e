#!/usr/bin/env bash
# The Linux kit as an author receives it, nothing of the build tree on the
# path: the .deb unpacked into a scratch root, its packmaker and packcheck
# answer --version, write the template the package carries, preview and make the
# example pack's installer and pass it; each manual page names every option
# its tool's --help lists, and its exit codes. Then installed and removed
# with dpkg in a scratch root of its own, which keeps nothing behind.
#   kit_linux_test.sh RELEASE_DIR VERSION
set -euo pipefail
release=$(cd "$1" && pwd)
version=$2
package=zorvanel-pack-kit
deb=$release/${package}_${version}_$(dpkg --print-architecture).deb
work=$(mktemp -d "${TMPDIR:-/tmp}/kit-linux.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
bad() {
  echo "FAILED: $*"
  failed=1
}

root=$work/unpacked
dpkg-deb -x "$deb" "$root"
share=$root/usr/share/$package
mkdir "$work/home" "$work/author"
# An author's shell: the package's programs and the system's, no more.
as_author() {
  (cd "$work/author" && env -i HOME="$work/home" LC_ALL=C.UTF-8 PATH="$root/usr/bin:/usr/bin:/bin" "$@")
}

for tool in packmaker packcheck; do
  said=$(as_author "$tool" --version) || bad "$tool --version failed"
  [ "$said" = "$tool $version" ] || bad "$tool --version says \"$said\""
done

as_author packmaker --template template.png >/dev/null || bad "packmaker --template failed"
cmp -s "$work/author/template.png" "$share/template.png" || bad "the template is not the one the package carries"

cp -r "$share/example" "$work/author/mypack"
made=$(as_author packmaker mypack 2>&1) || bad "packmaker on the example: $made"
checked=$(as_author packcheck ExampleSetup.exe 2>&1) || bad "packcheck on the example's installer: $checked"
[ "$checked" = "ExampleSetup.exe: ok, not signed" ] || bad "packcheck said: $checked"

# The preview: a PNG of the window's client area, at its design size or
# the one asked for.
png_size() { python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "no PNG")' "$1"; }
for size in "" 1000x700; do
  args=(--preview preview.png)
  [ -z "$size" ] || args+=(--size "$size")
  said=$(as_author packmaker "${args[@]}" mypack 2>&1) || bad "packmaker ${args[*]} mypack: $said"
  [ "$(png_size "$work/author/preview.png")" = "${size:-688x453}" ] ||
    bad "packmaker ${args[*]} drew $(png_size "$work/author/preview.png")"
done

for tool in packmaker packcheck; do
  page=$(MANWIDTH=100 MANPATH="$root/usr/share/man" man "$tool" 2>/dev/null) || { bad "man $tool"; continue; }
  for option in $(as_author "$tool" --help | grep -oE -- '(^|[ [|])--?[a-z][a-z-]*' | tr -d ' [|' | sort -u); do
    grep -qe "$option" <<<"$page" || bad "man $tool does not name $option, which --help lists"
  done
  grep -q "EXIT STATUS" <<<"$page" || bad "man $tool tells no exit status"
done

# dpkg in a root of its own: the package's files come and go, and dpkg's
# own record of them with them. The libraries it depends on are the
# machine's, not the scratch root's.
sysroot=$work/sysroot
mkdir -p "$sysroot/var/lib/dpkg/info" "$sysroot/var/lib/dpkg/updates"
touch "$sysroot/var/lib/dpkg/status" "$sysroot/var/lib/dpkg/available"
dpkg_here() { dpkg --root="$sysroot" --force-depends --force-script-chrootless "$@"; }
if out=$(dpkg_here -i "$deb" 2>&1); then
  for f in usr/bin/packmaker usr/bin/packcheck usr/share/man/man1/packmaker.1.gz \
    usr/share/doc/$package/copyright usr/share/$package/template.png; do
    [ -f "$sysroot/$f" ] || bad "dpkg -i put no /$f"
  done
  state=$(dpkg-query --admindir="$sysroot/var/lib/dpkg" -W -f='${Status} ${Version}' "$package")
  [ "$state" = "install ok installed $version" ] || bad "after dpkg -i: $state"
  out=$(dpkg_here --purge "$package" 2>&1) || bad "dpkg --purge: $out"
  left=$(find "$sysroot" -path "$sysroot/var/lib/dpkg" -prune -o -type f -print)
  [ -z "$left" ] || bad "dpkg --purge left files: $left"
  ! dpkg-query --admindir="$sysroot/var/lib/dpkg" -W "$package" >/dev/null 2>&1 ||
    bad "dpkg still knows the package: $(dpkg-query --admindir="$sysroot/var/lib/dpkg" -W "$package")"
else
  bad "dpkg -i in a scratch root: $out"
fi
exit "$failed"
