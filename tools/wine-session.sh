#!/usr/bin/env bash
# Starts or stops the Wine session that tests and benchmarks use (and makes
# the run script's prefix): a private Xvfb display and a fresh Wine prefix
# with a persistent wineserver.
#   wine-session.sh start PREFIX SESSION_DIR [WINCTL]
#     (with winctl.exe, a program of ours holds Wine's desktop for the whole
#     session, and Wine's background processes write to
#     SESSION_DIR/wine-background.log; see start_wine_server. The session
#     folder keeps the display and the holder's path for the runner.)
#   wine-session.sh stop  PREFIX SESSION_DIR
#   wine-session.sh prepare PREFIX SESSION_DIR
set -euo pipefail
action=$1 prefix=$2 session=$3
# shellcheck source=tools/wine-env.sh
. "$(dirname "$0")/wine-env.sh"
use_wine_prefix "$prefix"
if [ "$action" = start ] && [ -n "${4:-}" ]; then
  export WINE_DESKTOP_HOLDER=$4 WINE_BACKGROUND_LOG=$session/wine-background.log
fi

stop() {
  if [ -d "$prefix" ]; then stop_wine_server; fi
  stop_private_display "$session"
  rm -f "$session/desktop-holder"
}

# Under emulation a prefix's first boot now and then hangs; a prefix is
# therefore made once, with a time limit and retries, and copied for each run.
make_template() {
  local template=$1 attempt
  [ -f "$template/.complete" ] && return 0
  for attempt in 1 2 3 4; do
    local work=$template.tmp
    rm -rf "$work"
    if WINEPREFIX=$work timeout 240 wineboot -i >/dev/null 2>&1 &&
       WINEPREFIX=$work timeout 120 wineserver -w; then
      configure_prefix "$work"
      WINEPREFIX=$work wineserver -k 2>/dev/null || true
      WINEPREFIX=$work timeout 60 wineserver -w || true
      touch "$work/.complete"
      rm -rf "$template"
      mv "$work" "$template"
      return 0
    fi
    echo "wine session: prefix set-up attempt $attempt timed out" >&2
    WINEPREFIX=$work wineserver -k 2>/dev/null || true
    sleep 2
  done
  echo "wine session: could not set up a Wine prefix" >&2
  exit 1
}

# No crash dialog (a crash fails the test instead of hanging it), and Wine
# manages the windows itself: with no window manager on the display it then
# maximises, places and frames them as Windows would.
configure_prefix() {
  local reg=$session/session.reg
  {
    echo 'REGEDIT4'
    echo '[HKEY_CURRENT_USER\Software\Wine\WineDbg]'
    echo '"ShowCrashDialog"=dword:00000000'
    echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]'
    echo '"Auto"="0"'
    echo '"Debugger"=""'
    echo '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]'
    echo '"Managed"="N"'
  } >"$reg"
  WINEPREFIX=$1 timeout 120 wine regedit /S "$(WINEPREFIX=$1 winepath -w "$reg")" >/dev/null 2>&1
  WINEPREFIX=$1 timeout 60 wineserver -w || true
}

case $action in
  start)
    stop
    start_private_display "$session"
    make_template "$(dirname "$prefix")/wine-template"
    rm -rf "$prefix"
    cp -a "$(dirname "$prefix")/wine-template" "$prefix"
    # The first program starts Wine's own background processes; started here
    # they hold no test's output open.
    [ -z "${WINE_BACKGROUND_LOG:-}" ] || : >"$WINE_BACKGROUND_LOG"
    start_wine_server 120 || true
    # The runner restarts the server as it was started.
    [ -z "${WINE_DESKTOP_HOLDER:-}" ] || echo "$WINE_DESKTOP_HOLDER" >"$session/desktop-holder"
    echo "wine session: prefix $prefix, display $DISPLAY"
    ;;
  stop)
    stop
    ;;
  prepare)
    # A prefix for the run script, made like the test prefix; an existing
    # prefix is left alone.
    if [ ! -d "$prefix" ]; then
      mkdir -p "$session"
      make_template "$(dirname "$prefix")/wine-template"
      cp -a "$(dirname "$prefix")/wine-template" "$prefix"
    fi
    ;;
  *)
    echo "usage: $0 start|stop PREFIX SESSION_DIR" >&2; exit 2 ;;
esac
