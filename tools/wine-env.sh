# shellcheck shell=bash
# Wine for our scripts, in one place: its environment, a private X display,
# and starting and stopping the server of the prefix in WINEPREFIX. Sourced
# by tools/run.sh, tools/bench.sh, tools/wine-session.sh and the tests' Wine
# runner (tools/wine-run.sh).

# Quiet, with no Mono or Gecko download offered and no debugger started on a
# crash (a crash then fails a test instead of waiting on a dialog).
WINE_QUIET_DEBUG=-all
WINE_QUIET_OVERRIDES="mscoree,mshtml=;winedbg.exe=d"

# Wine's environment for the prefix $1. With "keep" as $2 a WINEDEBUG or
# WINEDLLOVERRIDES the user set stays: the run script works in the user's own
# Wine.
use_wine_prefix() {
  export WINEPREFIX=$1
  if [ "${2:-}" = keep ]; then
    export WINEDEBUG=${WINEDEBUG:-$WINE_QUIET_DEBUG} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-$WINE_QUIET_OVERRIDES}
  else
    export WINEDEBUG=$WINE_QUIET_DEBUG WINEDLLOVERRIDES=$WINE_QUIET_OVERRIDES
  fi
}

# Starts a private Xvfb for the session folder $1 and exports its DISPLAY.
# Xvfb picks a free display number itself and writes it once it accepts
# connections; the folder keeps it (display, as ":N"), its pid (xvfb.pid) and
# its log (xvfb.log). Fails if it has not answered within $2 seconds.
start_private_display() {
  local dir=$1 limit=${2:-30} waited=0 pid
  mkdir -p "$dir"
  stop_private_display "$dir"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display.fd" >"$dir/xvfb.log" 2>&1 &
  pid=$!
  echo "$pid" >"$dir/xvfb.pid"
  until [ -s "$dir/display.fd" ]; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge $((limit * 10)) ]; then
      echo "wine: the private X display (Xvfb) did not start within $limit s; it said:" >&2
      tail -n 5 "$dir/xvfb.log" >&2
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  echo ":$(head -n 1 "$dir/display.fd")" >"$dir/display"
  rm -f "$dir/display.fd"
  DISPLAY=$(cat "$dir/display")
  export DISPLAY
}

# Stops the display start_private_display started in the folder $1, if any.
stop_private_display() {
  local dir=$1
  if [ -f "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
  fi
  rm -f "$dir/xvfb.pid" "$dir/display" "$dir/display.fd"
}

# This prefix's Wine processes (server, services, programs), found by their
# environment. pgrep narrows the search first: read one by one, the whole of
# /proc took seconds on a busy machine.
wine_processes() {
  local pattern='wine-preloader|wineserver|qemu-i386' p
  for p in $(pgrep -f "$pattern"); do
    tr '\0' '\n' 2>/dev/null <"/proc/$p/cmdline" | head -n 2 | grep -qE "$pattern" || continue
    tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
  return 0
}

# Stops the server, then lists and kills what outlived it: under the
# emulator a process of the prefix (services.exe, say) has been seen to
# survive its server and hang the programs of the next one.
stop_wine_server() {
  local pids list
  timeout 30 wineserver -k 2>/dev/null || true
  timeout 20 wineserver -w 2>/dev/null || true
  mapfile -t pids < <(wine_processes)
  if [ "${#pids[@]}" -gt 0 ]; then
    echo "wine: processes of $WINEPREFIX left after its server was stopped (killed):" >&2
    list=$(IFS=,; echo "${pids[*]}")
    ps -o pid,stat,etime,args -p "$list" >&2 || true
    kill -9 "${pids[@]}" 2>/dev/null || true
    sleep 1
  fi
}

# Starts a persistent server and a first program, which starts Wine's own
# background processes; fails if that program has not ended within $1
# seconds.
#
# With WINE_DESKTOP_HOLDER (winctl.exe) and WINE_BACKGROUND_LOG set, the
# first program is `winctl hold`, which stays on Wine's desktop until the
# server stops. Without it the desktop's process closes after each program
# and the next one starts it again, sharing that program's output: a crash of
# Wine's desktop then read as a crash of the program, and a window made while
# the desktop was closing could fail. Wine's background processes write to
# the log instead, which the runner shows beside each program's output.
start_wine_server() {
  timeout 60 wineserver -p </dev/null >/dev/null 2>&1 || true
  if [ -n "${WINE_DESKTOP_HOLDER:-}" ] && [ -n "${WINE_BACKGROUND_LOG:-}" ]; then
    local from waited=0
    from=$(wc -l <"$WINE_BACKGROUND_LOG" 2>/dev/null || echo 0)
    wine "$WINE_DESKTOP_HOLDER" hold </dev/null >>"$WINE_BACKGROUND_LOG" 2>&1 &
    until tail -n +"$((from + 1))" "$WINE_BACKGROUND_LOG" | grep -q "winctl: holding the desktop"; do
      if [ "$waited" -ge $(($1 * 10)) ]; then
        echo "wine: the desktop holder did not reach Wine's desktop within $1 s" >&2
        return 1
      fi
      sleep 0.1
      waited=$((waited + 1))
    done
  fi
  timeout "$1" wine cmd /c exit </dev/null >/dev/null 2>&1
}
