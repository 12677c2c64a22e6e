#!/usr/bin/env bash
# Set-up, build, and start the installer under Wine. With a display it shows
# the window there and returns the installer's exit code when it is closed;
# without one it runs on a private Xvfb, saves a screenshot of the screen to
# build/screenshot.png once the window is drawn, and closes the program.
#   run.sh          as above
#   run.sh --docs   also presses Browse and saves the pictures the README
#                   shows (docs/main-window.png, docs/browse-dialog.png),
#                   then starts the installer again at 144 dpi for
#                   docs/main-window-144dpi.png; the prefix's own dpi
#                   setting is put back at the end
# One line a step; what the tools say goes to build/run.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
docs=
case "${1:-}" in
  --docs) docs=1 ;;
  "") ;;
  *) echo "usage: $0 [--docs]" >&2; exit 2 ;;
esac

STEP_LOG=build/run.log
mkdir -p build
: >"$STEP_LOG"
. tools/steps.sh
. tools/wine-env.sh

STEP_LOG=$STEP_LOG bash tools/setup.sh || exit 1

echo "build: build/bin/VelmorineSetup.exe"
quietly cmake --preset cross ||
  fail "build: configuring the build failed"
quietly cmake --build build -j"$(nproc)" --target installers winctl ||
  fail "build: compiling the installer failed"

# The installer to run; another one (or a path to nothing) tries the
# failure paths.
exe=${VELMORINE_RUN_EXE:-$root/build/bin/VelmorineSetup.exe}
winctl=$root/build/bin/winctl.exe
# How long the window may take to be drawn; the emulated Wine is slow.
window_timeout=${VELMORINE_RUN_TIMEOUT:-180}

# The session folder keeps the private display.
session=$root/build/run-session
own_prefix=
if [ -n "${WINEPREFIX:-}" ]; then
  use_wine_prefix "$WINEPREFIX" keep
else
  use_wine_prefix "$root/build/wineprefix" keep
  own_prefix=1
  if [ ! -d "$WINEPREFIX" ]; then
    echo "wine: preparing a Wine prefix (first run only)"
    quietly bash tools/wine-session.sh prepare "$WINEPREFIX" "$session" ||
      fail "wine: preparing the Wine prefix failed"
  fi
fi

if [ -n "${DISPLAY:-}" ]; then
  xdpyinfo >/dev/null 2>>"$STEP_LOG" || fail "run: cannot open the display $DISPLAY"
  echo "run: starting the installer on display $DISPLAY; close its window to return"
  status=0
  quietly wine "$exe" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "run: the installer exited with code $status" >&2
    log_tail
  fi
  exit "$status"
fi

# The display setting a Windows user changes (Wine reads it when a program
# starts); for --docs the pictures are taken at 96 and at 144 dpi, and the
# prefix gets its own value, or none, back.
dpi_key='HKCU\Control Panel\Desktop'
saved_dpi=
save_dpi() {
  local line
  line=$(wine reg query "$dpi_key" /v LogPixels 2>>"$STEP_LOG" | tr -d '\r' | grep -i 'LogPixels' || true)
  if [ -n "$line" ]; then saved_dpi=$(($(echo "$line" | awk '{print $3}'))); else saved_dpi=none; fi
}
set_dpi() {
  quietly wine reg add "$dpi_key" /v LogPixels /t REG_DWORD /d "$1" /f || fail "run: setting $1 dpi failed"
}
restore_dpi() {
  case $saved_dpi in
    "") ;;
    none) quietly wine reg delete "$dpi_key" /v LogPixels /f || true ;;
    *) quietly wine reg add "$dpi_key" /v LogPixels /t REG_DWORD /d "$saved_dpi" /f || true ;;
  esac
  saved_dpi=
}

# No display: a private one, stopped whatever happens. The installer is
# ended if anything fails while it runs.
private_display='' app=''
cleanup() {
  if [ -n "$app" ] && kill -0 "$app" 2>/dev/null; then
    kill "$app" 2>/dev/null || true
    sleep 1
    kill -9 "$app" 2>/dev/null || true
  fi
  restore_dpi
  # Wine's helper processes hold the display; in our own prefix they go too.
  if [ -n "$own_prefix" ]; then quietly stop_wine_server; fi
  if [ -n "$private_display" ]; then stop_private_display "$session"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

private_display=1
quietly start_private_display "$session" || fail "run: the private X display (Xvfb) did not start"
xdpyinfo >/dev/null 2>>"$STEP_LOG" || fail "run: the private X display (Xvfb) does not answer"

# Runs winctl; fails the run when the installer ends first.
winctl() {
  local waiter status
  wine "$winctl" "$@" >>"$STEP_LOG" 2>&1 &
  waiter=$!
  while kill -0 "$waiter" 2>/dev/null; do
    if ! kill -0 "$app" 2>/dev/null; then
      kill "$waiter" 2>/dev/null || true
      status=0
      wait "$app" || status=$?
      app=
      fail "run: the installer ended (exit code $status) before its window was drawn"
    fi
    sleep 0.5
  done
  wait "$waiter"
}

screenshot() {
  local shot=$1
  # Drawn on the X display too: two looks a moment apart agree.
  quietly import -window root "$shot.1.ppm" || fail "run: taking the screenshot failed"
  for _ in $(seq 20); do
    sleep 0.5
    quietly import -window root "$shot.2.ppm" || fail "run: taking the screenshot failed"
    cmp -s "$shot.1.ppm" "$shot.2.ppm" && break
    mv "$shot.2.ppm" "$shot.1.ppm"
  done
  quietly convert "$shot.1.ppm" -strip "$shot" || fail "run: saving the screenshot failed"
  rm -f "$shot.1.ppm" "$shot.2.ppm"
}

start_installer() {
  wine "$exe" >>"$STEP_LOG" 2>&1 &
  app=$!
  winctl wait Velmorine "$window_timeout" ||
    fail "run: the installer's window was not drawn within $window_timeout s"
}

# Closes the window; the installer must end with exit code 0.
close_installer() {
  local status
  winctl close Velmorine || fail "run: closing the installer failed"
  for _ in $(seq 120); do kill -0 "$app" 2>/dev/null || break; sleep 0.5; done
  kill -0 "$app" 2>/dev/null && fail "run: the installer did not end within 60 s of being closed"
  status=0
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "run: the installer exited with code $status"
}

if [ -n "$docs" ]; then
  save_dpi
  set_dpi 96
fi
start_installer
screenshot "$root/build/screenshot.png"

if [ -n "$docs" ]; then
  mkdir -p docs
  cp "$root/build/screenshot.png" docs/main-window.png
  winctl press Velmorine "Browse.." || fail "run: pressing Browse failed"
  winctl wait "Select Directory" "$window_timeout" ||
    fail "run: the Browse dialog was not drawn within $window_timeout s"
  screenshot docs/browse-dialog.png
  winctl close "Select Directory" || fail "run: closing the Browse dialog failed"
fi

close_installer
if [ -n "$docs" ]; then
  set_dpi 144
  start_installer
  screenshot docs/main-window-144dpi.png
  close_installer
  restore_dpi
fi
echo "run: screenshot saved to build/screenshot.png"
if [ -n "$docs" ]; then
  echo "run: pictures saved to docs/main-window.png, docs/browse-dialog.png and docs/main-window-144dpi.png"
fi
