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

# Under emulation a prefix's first boot now and then hangs, and Wine's server
# has been seen to crash under it ("wineserver crashed", "wine client error");
# a prefix is therefore made once, every Wine call with a time limit, retried
# as a whole, and copied for each run. Each attempt's output is kept in the
# session folder and shown when it fails, so a breakdown is told by what Wine
# printed.
make_template() {
  local template=$1 work=$1.tmp attempt log
  [ -f "$template/.complete" ] && return 0
  for attempt in 1 2 3; do
    # An attempt's limits add up to under 700 s; none starts after 600 s, so
    # the whole start stays within the fixture's limit (1500 s).
    if [ "$attempt" -gt 1 ] && [ "$SECONDS" -gt 600 ]; then break; fi
    log=$session/prefix-attempt-$attempt.log
    rm -rf "$work"
    if set_up_prefix "$work" >"$log" 2>&1; then
      touch "$work/.complete"
      rm -rf "$template"
      mv "$work" "$template"
      return 0
    fi
    echo "wine session: prefix set-up attempt $attempt failed at the $(grep '^step: ' "$log" | tail -n 1 | cut -c7-)" >&2
    grep -m3 -E 'wineserver crashed|wine client error' "$log" >&2 || true
    # Its server, and whatever of its processes outlived the limits.
    WINEPREFIX=$work stop_wine_server
  done
  echo "wine session: could not set up a Wine prefix" >&2
  exit 1
}

# Boots a new prefix in $1 and configures it; its last "step:" line names
# the step it was at, for make_template's message.
set_up_prefix() (
  export WINEPREFIX=$1
  echo "step: first boot" && timeout 240 wineboot -i &&
    echo "step: waiting for the first boot's server" && timeout 120 wineserver -w &&
    echo "step: settings" && configure_prefix &&
    echo "step: stopping the server" && { timeout 30 wineserver -k 2>/dev/null || true; } &&
    timeout 60 wineserver -w
)

# No crash dialog (a crash fails the test instead of hanging it), and Wine
# manages the windows itself: with no window manager on the display it then
# maximises, places and frames them as Windows would.
configure_prefix() {
  local reg=$session/session.reg windows_reg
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
  windows_reg=$(timeout 60 winepath -w "$reg") &&
    timeout 120 wine regedit /S "$windows_reg" &&
    timeout 60 wineserver -w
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
