#!/usr/bin/env bash
# Drives for the install failure tests, mapped into a Wine prefix:
#   F:  a disk too small for the pack file (a 256 KiB tmpfs)
#   G:  a read-only disk holding an old pack file (a tmpfs remounted read-only,
#       which refuses writes even to root, unlike a directory without write
#       permission)
#   scratch_drives.sh start PREFIX DIR
#   scratch_drives.sh stop  PREFIX DIR
# Mounting needs root. Where it is refused the drives are left out and the
# tests that need them skip; start still succeeds.
set -uo pipefail
action=${1:-} prefix=${2:-} dir=${3:-}
if [ -z "$prefix" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop PREFIX DIR" >&2
  exit 2
fi

stop() {
  rm -f "$prefix/dosdevices/f:" "$prefix/dosdevices/g:"
  for m in "$dir/full" "$dir/readonly"; do
    if mountpoint -q "$m" 2>/dev/null; then
      # A file left open by a killed test must not keep the mount alive.
      umount "$m" 2>/dev/null || umount -l "$m"
    fi
  done
  rm -rf "$dir"
}

start() {
  stop
  mkdir -p "$dir/full" "$dir/readonly" "$prefix/dosdevices" || return 0
  if ! mount -t tmpfs -o size=256k,mode=0755 velmorine-full "$dir/full" 2>/dev/null; then
    echo "scratch drives: cannot mount a tmpfs here; the tests that need F: and G: skip"
    return 0
  fi
  if mount -t tmpfs -o size=256k,mode=0755 velmorine-readonly "$dir/readonly" 2>/dev/null; then
    head -c 20000 /dev/urandom >"$dir/readonly/Velmorine.zpk"
    mount -o remount,ro "$dir/readonly" || umount "$dir/readonly"
  fi
  ln -sfn "$dir/full" "$prefix/dosdevices/f:"
  mountpoint -q "$dir/readonly" && ln -sfn "$dir/readonly" "$prefix/dosdevices/g:"
  echo "scratch drives: F: $dir/full (256 KiB), G: $dir/readonly (read-only)"
}

case $action in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop PREFIX DIR" >&2; exit 2 ;;
esac
