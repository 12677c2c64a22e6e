#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, and makes
# 32-bit Linux programs (the 32-bit Wine loader) runnable on kernels that
# cannot run them natively. Safe to run again: it only does what is missing.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  cmake make g++ python3 git
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32 wine32-preloader
  xvfb xauth x11-utils imagemagick
  googletest
  qemu-user-static
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  missing+=(wine32)
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    "${PACKAGES[@]}" >/dev/null
fi

# Some kernels have 32-bit emulation switched off; the 32-bit Wine loader then
# fails with "Exec format error". Run such binaries through qemu's user-mode
# emulator, registered with binfmt_misc.
if ! /usr/lib/i386-linux-gnu/ld-linux.so.2 --version >/dev/null 2>&1; then
  misc=/proc/sys/fs/binfmt_misc
  [ -e "$misc/register" ] || $SUDO mount -t binfmt_misc binfmt_misc "$misc"
  if [ ! -e "$misc/qemu-i386" ]; then
    echo "setup: running 32-bit programs through qemu-i386"
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
      | $SUDO tee "$misc/register" >/dev/null
  fi
  /usr/lib/i386-linux-gnu/ld-linux.so.2 --version >/dev/null 2>&1 || {
    echo "setup: this machine cannot run 32-bit programs" >&2
    exit 1
  }
fi
