#!/usr/bin/env bash
# Set-up, build, and start the installer under Wine. With a display it shows
# the window; without one it runs on a private Xvfb, saves a screenshot of
# the whole screen to build/screenshot.png and closes the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh >/dev/null
root=$PWD
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$root/build/wineprefix
  bash tools/wine-session.sh prepare "$WINEPREFIX" "$root/build/run-session"
fi

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$root/build/bin/VelmorineSetup.exe"
fi

session=$root/build/run-session
mkdir -p "$session"
n=90
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$session/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
export DISPLAY=":$n"

wine "$root/build/bin/VelmorineSetup.exe" &
app=$!
if ! wine "$root/build/bin/winctl.exe" wait Velmorine 180; then
  echo "run: the window did not appear" >&2
  exit 1
fi
sleep 3
import -window root "$root/build/screenshot.png"
wine "$root/build/bin/winctl.exe" close Velmorine
wait $app || true
wineserver -w
echo "run: screenshot saved to build/screenshot.png"
