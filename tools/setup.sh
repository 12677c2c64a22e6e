#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, and makes
# 32-bit Linux programs (the 32-bit Wine loader) runnable on kernels that
# cannot run them natively. Safe to run again: it only does what is missing.
# It says what it does in a line; what the package manager says goes to
# $STEP_LOG (build/setup.log unless the caller names another).
set -euo pipefail
cd "$(dirname "$0")/.."
STEP_LOG=${STEP_LOG:-build/setup.log}
. tools/steps.sh

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  cmake make g++ python3 git
  g++-mingw-w64-i686-posix g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32 wine32-preloader
  xvfb xauth x11-utils imagemagick
  locales
  googletest
  libstb-dev
  osslsigncode openssl
  qemu-user-static
  shellcheck flake8
  dpkg-dev lintian man-db unzip
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
new_arch=
dpkg --print-foreign-architectures | grep -qx i386 || { new_arch=1; missing+=(wine32); }
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing build tools and Wine (first run only, a few minutes)"
  echo "setup: missing: ${missing[*]}" >>"$STEP_LOG"
  if [ -n "$new_arch" ]; then
    quietly $SUDO dpkg --add-architecture i386 || fail "setup: could not add the i386 architecture"
  fi
  quietly $SUDO apt-get update || fail "setup: apt-get update failed"
  quietly $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${PACKAGES[@]}" || fail "setup: installing the packages failed"
fi

# Some kernels have 32-bit emulation switched off; the 32-bit Wine loader then
# fails with "Exec format error". Run such binaries through qemu's user-mode
# emulator, registered with binfmt_misc.
misc=/proc/sys/fs/binfmt_misc
if ! /usr/lib/i386-linux-gnu/ld-linux.so.2 --version >/dev/null 2>&1; then
  [ -e "$misc/register" ] || quietly $SUDO mount -t binfmt_misc binfmt_misc "$misc" ||
    fail "setup: could not mount $misc"
  if [ ! -e "$misc/qemu-i386" ]; then
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
      | quietly $SUDO tee "$misc/register" || fail "setup: could not register qemu-i386"
  fi
  quietly /usr/lib/i386-linux-gnu/ld-linux.so.2 --version ||
    fail "setup: this machine cannot run 32-bit programs"
fi
# Said on every run: it is why Wine is slow here and why the emulator's own
# messages may turn up in the logs.
if grep -qx enabled "$misc/qemu-i386" 2>/dev/null; then
  echo "setup: 32-bit programs run through qemu on this kernel"
fi
