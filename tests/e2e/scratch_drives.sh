#!/usr/bin/env bash
# Drives for the install failure tests, mapped into a Wine prefix:
#   F:  a disk too small for the pack file (a 256 KiB tmpfs)
#   G:  a read-only disk (a read-only bind of a tmpfs, which refuses writes
#       even to root, unlike a directory without write permission)
#   H:  the same disk, writable: where the test lays the old pack file that
#       G: then holds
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
  rm -f "$prefix/dosdevices/f:" "$prefix/dosdevices/g:" "$prefix/dosdevices/h:"
  for m in "$dir/full" "$dir/readonly" "$dir/writable"; do
    if mountpoint -q "$m" 2>/dev/null; then
      # A file left open by a killed test must not keep the mount alive.
      umount "$m" 2>/dev/null || umount -l "$m"
    fi
  done
  rm -rf "$dir"
}

start() {
  stop
  mkdir -p "$dir/full" "$dir/readonly" "$dir/writable" "$prefix/dosdevices" || return 0
  if ! mount -t tmpfs -o size=256k,mode=0755 velmorine-full "$dir/full" 2>/dev/null; then
    echo "scratch drives: cannot mount a tmpfs here; the tests that need F: and G: skip"
    return 0
  fi
  if mount -t tmpfs -o size=256k,mode=0755 velmorine-readonly "$dir/writable" 2>/dev/null; then
    if ! { mount --bind "$dir/writable" "$dir/readonly" && mount -o remount,bind,ro "$dir/readonly"; }; then
      mountpoint -q "$dir/readonly" && umount "$dir/readonly"
      umount "$dir/writable"
    fi
  fi
  ln -sfn "$dir/full" "$prefix/dosdevices/f:"
  if mountpoint -q "$dir/readonly"; then
    ln -sfn "$dir/readonly" "$prefix/dosdevices/g:"
    ln -sfn "$dir/writable" "$prefix/dosdevices/h:"
  fi
  echo "scratch drives: F: $dir/full (256 KiB), G: $dir/readonly (read-only), H: $dir/writable (G: writable)"
}

case $action in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop PREFIX DIR" >&2; exit 2 ;;
esac
