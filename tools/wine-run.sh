#!/usr/bin/env bash
# Runs a Windows program in a Wine session that tools/wine-session.sh
# started:
#   WINE_RUN_PREFIX=PREFIX WINE_RUN_SESSION=SESSION_DIR wine-run.sh PROGRAM [ARGS]
# The build's runner (build/wine-run, CTest's emulator) is this with the
# build's test prefix and session. Optional: WINE_RUN_BUDGET, seconds for the
# whole run (540); WINE_RUN_TRY_LIMIT, seconds for one run (240);
# WINE_RUN_RETRY_LOG, where each retry is noted (SESSION_DIR/retries.log).
#
# The 32-bit Wine may run under a user-mode emulator, which now and then
# breaks down on its own: the emulator dies on a signal, the X connection or
# the Wine server goes away. Only such a run is run again, on a restarted
# Wine server, and never silently: the first run's log is printed, and each
# retry is written to the retry log, which tools/test.sh lists after the
# tests.
#
# A crash of our own program (an unhandled exception, a fault, an abort) or
# any other non-zero exit fails at once, on the first run, with its log.
# "stack smashing detected" is the C library of Wine's own Linux side: our
# programs carry no stack protector, and one that did would end in the
# runtime's abort message, which counts as a crash.
#
# A hang is ours unless the emulator left a sign; it is then reported on its
# first run and never run again: a deadlock of ours costs one time limit, not
# three. Looked at on this machine: binfmt_misc hands every 32-bit program to
# /usr/bin/qemu-i386-static (flag F), so each Wine process shows in ps as
# qemu-i386-static running Wine's loader. A program of ours blocked for good
# (the hang fixture) sits in state S using no CPU, one thread polling the
# server's pipe, one on a futex: where any blocked Wine program waits, a
# wedged emulator's too, so the state tells the two apart no better than the
# time limit does (a hang's report shows it all the same). What does tell
# them apart: an emulator or Wine client message in the run's output or in
# Wine's background log during the run (a session whose server had gone
# printed "qemu: uncaught target signal" and "wine client error", then
# hung), and a googletest program that printed its passing summary and then
# did not end (our code had finished; the emulator has been seen to wedge a
# process on its way out). Such a hang is a breakdown and may run again.
#
# A hang with no such sign is looked at once more: a new program (the probe,
# `winctl probe`) asks the session what a dialog asks first, the drives'
# types and a window shown and painted. Dialog tests have been seen to hang
# with no sign while a second dialog program hung as well and a later one,
# minutes on, did not; a probe that does not end either is the sign that the
# session itself stopped answering, and the hang is a breakdown. A probe that
# ends leaves the hang ours. WINE_RUN_PROBE names another probe program (with
# its arguments), WINE_RUN_PROBE_LIMIT its seconds (60).
#
# Everything, retries and restarts included, stays within the time budget,
# which is below the test's CTest timeout: a hang is reported here, with the
# program's name and what it printed last.
prefix=${WINE_RUN_PREFIX:?the Wine prefix to run in}
session=${WINE_RUN_SESSION:?the Wine session folder (tools/wine-session.sh)}
budget=${WINE_RUN_BUDGET:-540}          # seconds for the whole run
try_limit=${WINE_RUN_TRY_LIMIT:-240}    # seconds for one run
retry_log=${WINE_RUN_RETRY_LOG:-$session/retries.log}
probe_limit=${WINE_RUN_PROBE_LIMIT:-60}
name=$(basename "$1")
restart_reserve=110  # the most a restart of the Wine server takes (two tries)
max_runs=3

# shellcheck source=tools/wine-env.sh
. "$(dirname "$0")/wine-env.sh"
use_wine_prefix "$prefix"
if [ -f "$session/display" ]; then DISPLAY="$(cat "$session/display")"; export DISPLAY; fi
# Wine's desktop is held for the whole session (tools/wine-env.sh); its
# processes write to their own log, whose lines from this run are shown after
# the program's.
if [ -f "$session/desktop-holder" ]; then
  WINE_DESKTOP_HOLDER=$(cat "$session/desktop-holder")
  export WINE_DESKTOP_HOLDER
fi
export WINE_BACKGROUND_LOG="$session/wine-background.log"
probe=${WINE_RUN_PROBE:-${WINE_DESKTOP_HOLDER:+$WINE_DESKTOP_HOLDER probe}}

breakdown='qemu: uncaught target signal|X Error of failed request|wine client error|stack smashing detected'
crash='Unhandled (exception|page fault|illegal|stack overflow)|terminate called|requested the Runtime to terminate|Assertion failed'
# googletest's last lines when every test passed.
passed_summary='^\[  PASSED  \] [0-9]+ tests?\.'
failed_mark='^\[  FAILED  \]'

start=$SECONDS
left() { echo $((budget - (SECONDS - start))); }
cap() { local l; l=$(left); [ "$l" -lt "$1" ] && echo $((l > 1 ? l : 1)) || echo "$1"; }

# Once a broken-down run left Wine unable to start any program for the next
# three runs: a restart that does not start a program is tried once more.
restart_wine() {
  local attempt
  for attempt in 1 2; do
    stop_wine_server
    start_wine_server 30 && return 0
    echo "wine-run: restart $attempt of Wine could not start a program" >&2
  done
}

# Runs the program into $log within $1 seconds; its exit status in $status.
# Just before the limit the prefix's processes are noted in $states, for the
# report of a hang.
run_program() {
  local limit=$1 noted=
  shift
  states=""
  # A process the emulator wedged (often on its way out) is stopped too.
  # Into a file, not a pipe: processes Wine starts may keep a pipe open.
  # exec: $! is timeout itself, whatever traps this shell has.
  (exec timeout -k 5 "$limit" wine "$@" >"$log" 2>&1) &
  runner=$!
  local note_at=$((SECONDS + limit - 3))
  while kill -0 "$runner" 2>/dev/null; do
    if [ -z "$noted" ] && [ "$SECONDS" -ge "$note_at" ]; then
      noted=1
      local pids
      # The program's own group, and the rest of the prefix.
      pids=$({ pgrep -g "$runner"; wine_processes; } | sort -un | paste -sd, -)
      [ -z "$pids" ] ||
        states=$(ps -o pid,stat,wchan:24,pcpu,etime,args -p "$pids" 2>/dev/null | sed 's/^/wine-run:   ps | /')
    fi
    sleep 0.2
  done
  wait "$runner"
  status=$?
}

# True when the probe did not end within its limit: the session no longer
# answers a new program. What it printed goes to the report either way.
session_stopped() {
  [ -n "$probe" ] || return 1
  local probe_status
  # shellcheck disable=SC2086 # the probe is a program and its arguments
  timeout -k 5 "$probe_limit" wine $probe </dev/null >"$probe_log" 2>&1
  probe_status=$?
  echo "wine-run: the session's probe ($probe) ended with status $probe_status; it printed:" >&2
  tail -n 5 "$probe_log" | sed 's/^/wine-run:   probe | /' >&2
  [ "$probe_status" -eq 124 ] || [ "$probe_status" -eq 137 ]
}

# The first breakdown message of this run, in its log or Wine's background
# log; nothing if there is none.
breakdown_sign() {
  grep -m1 -E "$breakdown" "$log" ||
    grep -m1 -E "$breakdown" "$background" || true
}

log=$(mktemp)
background=$(mktemp)
probe_log=$(mktemp)
trap 'rm -f "$log" "$background" "$probe_log"' EXIT
# Stopped from outside (CTest's timeout), the program goes too: timeout
# passes the signal on to its group.
runner=""
trap '[ -z "$runner" ] || kill "$runner" 2>/dev/null; exit 143' TERM INT
for run in $(seq 1 $max_runs); do
  limit=$(cap "$try_limit")
  background_from=$(wc -l <"$WINE_BACKGROUND_LOG" 2>/dev/null || echo 0)
  run_program "$limit" "$@"
  cat "$log"
  : >"$background"
  if [ -f "$WINE_BACKGROUND_LOG" ]; then
    tail -n +"$((background_from + 1))" "$WINE_BACKGROUND_LOG" >"$background"
  fi
  if [ -s "$background" ]; then
    echo "wine-run: Wine's background processes printed, during run $run:" >&2
    sed 's/^/wine-run:   background | /' "$background" >&2
  fi

  reason=""
  if grep -qE "$crash" "$log"; then
    line=$(grep -m1 -E "$crash" "$log")
    echo "wine-run: $name crashed on run $run: $line" >&2
    [ "$status" -eq 0 ] && status=1
    exit "$status"
  elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "wine-run: $name did not end within ${limit} s (run $run); what it printed last:" >&2
    tail -n 15 "$log" | sed 's/^/wine-run:   | /' >&2
    if [ -n "$states" ]; then
      echo "wine-run: the prefix's processes just before the limit:" >&2
      echo "$states" >&2
    fi
    line=$(breakdown_sign)
    if [ -n "$line" ]; then
      reason="the emulated Wine broke down, then the run hung: $line"
    elif grep -qE "$passed_summary" "$log" && ! grep -qE "$failed_mark" "$log"; then
      reason="its tests passed, then its process did not end within ${limit} s"
    elif session_stopped; then
      reason="it hung, and a new program asking the session (the probe) did not end within ${probe_limit} s either"
    else
      echo "wine-run: $name hung on run $run with no sign of the emulator breaking down; not run again" >&2
      exit "$status"
    fi
  elif [ "$status" -eq 0 ]; then
    exit 0
  elif line=$(grep -m1 -E "$breakdown" "$log"); then
    reason="the emulated Wine broke down: $line"
  else
    echo "wine-run: $name failed on run $run (exit status $status)" >&2
    exit "$status"
  fi

  if [ "$run" -eq "$max_runs" ] || [ "$(left)" -lt $((restart_reserve + 60)) ]; then
    echo "wine-run: $name failed on run $run ($reason); no time or runs left for another" >&2
    exit "$status"
  fi
  echo "wine-run: $name run $run: $reason; restarting Wine and running it again" >&2
  echo "$name run $run: $reason" >>"$retry_log"
  restart_wine
done
