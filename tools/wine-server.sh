# shellcheck shell=bash
# Stopping and starting the Wine server of the prefix in WINEPREFIX; sourced
# by tools/wine-session.sh and by the tests' Wine runner (cmake/wine-run.in).

# This prefix's Wine processes (server, services, programs), found by their
# environment.
wine_processes() {
  local p
  for p in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$p/cmdline" | head -n 2 | grep -qE 'wine-preloader|wineserver|qemu-i386' || continue
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "${p#/proc/}"
  done
  return 0
}

# Stops the server, then lists and kills what outlived it: under the
# emulator a process of the prefix (services.exe, say) has been seen to
# survive its server and hang the programs of the next one.
stop_wine_server() {
  local pids list
  wineserver -k 2>/dev/null || true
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
  wineserver -p </dev/null >/dev/null 2>&1 || true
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
