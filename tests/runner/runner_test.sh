#!/usr/bin/env bash
# The Wine runner against a program that fails on purpose:
#   runner_test.sh RUNNER FIXTURE MODE
# A crash fails on the first run, with its log, and is never run again; a
# broken-down emulator is run again, visibly. A hang is reported by name with
# what the program printed last, and runs once: only a hang after a sign of
# the emulator breaking down (its message, or the program's passing summary)
# is run again.
set -uo pipefail
runner=$1 fixture=$2 mode=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINE_RUN_RETRY_LOG=$work/retries.log

fail() { echo "FAIL: $*"; echo "--- runner output:"; cat "$work/out"; exit 1; }
# The program's own lines, not the runner's quotes of them.
runs() { grep -c "^crash fixture: run" "$work/out"; }

case $mode in
  abort|throw|fault)
    "$runner" "$fixture" "$mode" >"$work/out" 2>&1
    status=$?
    [ "$status" -ne 0 ] || fail "the runner reported success"
    [ "$(runs)" -eq 1 ] || fail "the program ran $(runs) times"
    grep -q "running it again" "$work/out" && fail "the runner ran it again"
    [ -s "$WINE_RUN_RETRY_LOG" ] && fail "a retry was recorded"
    grep -qE "wine-run: crash_fixture.exe (crashed|failed) on run 1" "$work/out" || fail "the failure was not named"
    ;;
  breakdown)
    "$runner" "$fixture" breakdown "Z:$work/marker" \
      >"$work/out" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "the second run did not pass (status $status)"
    [ "$(runs)" -eq 2 ] || fail "the program ran $(runs) times, not twice"
    grep -q "qemu: uncaught target signal" "$work/out" || fail "the first run's log was not printed"
    grep -q "crash_fixture.exe run 1: the emulated Wine broke down" "$work/out" || fail "the retry was not shown"
    [ "$(wc -l <"$WINE_RUN_RETRY_LOG")" -eq 1 ] || fail "the retry log does not hold one line"
    grep -q "^crash_fixture.exe run 1: the emulated Wine broke down" "$WINE_RUN_RETRY_LOG" ||
      fail "the retry log does not name the program and the reason"
    ;;
  hang)
    begin=$SECONDS
    WINE_RUN_BUDGET=100 WINE_RUN_TRY_LIMIT=30 "$runner" "$fixture" hang >"$work/out" 2>&1
    status=$?
    [ "$status" -ne 0 ] || fail "the runner reported success"
    [ $((SECONDS - begin)) -le 110 ] || fail "the runner took $((SECONDS - begin)) s of its 100"
    grep -q "wine-run: crash_fixture.exe did not end within 30 s" "$work/out" || fail "the hang was not named"
    grep -q "wine-run:   | crash fixture: hanging" "$work/out" || fail "its last output was not shown"
    [ "$(runs)" -eq 1 ] || fail "the program ran $(runs) times, not once"
    grep -q "running it again" "$work/out" && fail "the runner ran it again"
    [ -s "$WINE_RUN_RETRY_LOG" ] && fail "a retry was recorded"
    grep -q "wine-run: crash_fixture.exe hung on run 1 with no sign of the emulator breaking down; not run again" \
      "$work/out" || fail "the runner did not say why it ran it only once"
    grep -q "wine-run: the session's probe (.*winctl.exe probe) ended with status 0" "$work/out" ||
      fail "the session was not probed, or did not answer"
    ;;
  hang-in-stopped-session)
    # The probe hangs too: the session stopped answering, so the hang is a
    # breakdown and runs again, visibly, until the budget ends.
    begin=$SECONDS
    WINE_RUN_BUDGET=250 WINE_RUN_TRY_LIMIT=30 WINE_RUN_PROBE="$fixture hang" WINE_RUN_PROBE_LIMIT=10 \
      "$runner" "$fixture" hang >"$work/out" 2>&1
    status=$?
    [ "$status" -ne 0 ] || fail "the runner reported success"
    [ $((SECONDS - begin)) -le 260 ] || fail "the runner took $((SECONDS - begin)) s of its 250"
    [ "$(runs)" -eq 2 ] || fail "the program ran $(runs) times, not twice"
    grep -q "wine-run: the session's probe (.*hang) ended with status 124" "$work/out" ||
      fail "the probe's end was not reported"
    [ "$(wc -l <"$WINE_RUN_RETRY_LOG")" -eq 1 ] || fail "the retry log does not hold one line"
    grep -qF "crash_fixture.exe run 1: it hung, and a new program asking the session (the probe) did not end" \
      "$WINE_RUN_RETRY_LOG" || fail "the retry log does not name the program and the reason"
    ;;
  hang-after-breakdown|hang-after-pass)
    case $mode in
      hang-after-breakdown) reason="the emulated Wine broke down, then the run hung: wine client error" ;;
      hang-after-pass) reason="its tests passed, then its process did not end within 30 s" ;;
    esac
    begin=$SECONDS
    WINE_RUN_BUDGET=250 WINE_RUN_TRY_LIMIT=30 "$runner" "$fixture" "$mode" "Z:$work/marker" >"$work/out" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "the second run did not pass (status $status)"
    [ $((SECONDS - begin)) -le 260 ] || fail "the runner took $((SECONDS - begin)) s of its 250"
    [ "$(runs)" -eq 2 ] || fail "the program ran $(runs) times, not twice"
    grep -q "wine-run:   | crash fixture: hanging" "$work/out" || fail "the first run's last output was not shown"
    [ "$(wc -l <"$WINE_RUN_RETRY_LOG")" -eq 1 ] || fail "the retry log does not hold one line"
    grep -qF "crash_fixture.exe run 1: $reason" "$WINE_RUN_RETRY_LOG" ||
      fail "the retry log does not name the program and the reason ($reason)"
    ;;
  *) echo "usage: $0 RUNNER FIXTURE abort|throw|fault|breakdown|hang|hang-in-stopped-session|hang-after-breakdown|hang-after-pass" >&2
     exit 2 ;;
esac
cat "$work/out"
echo "ok: $mode"
