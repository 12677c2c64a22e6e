#!/usr/bin/env bash
# Set-up, build, then every benchmark (bench/*_bench_win.cpp) in one Wine
# session of its own. Each benchmark prints its figures as ratios against a
# baseline measured in the same run; what the tools and the benchmarks say
# besides goes to build/bench.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
STEP_LOG=build/bench.log
mkdir -p build
: >"$STEP_LOG"
. tools/steps.sh
. tools/wine-env.sh

STEP_LOG=$STEP_LOG bash tools/setup.sh || exit 1

# Every program in bench/ is built (a benchmark may start another one built
# beside it); the *_bench ones are run.
programs=() benches=()
for src in bench/*_win.cpp; do
  name=$(basename "$src" _win.cpp)
  programs+=("$name")
  case $name in *_bench) benches+=("$name") ;; esac
done
echo "build: build/bin/VelmorineSetup.exe and ${#benches[@]} benchmarks"
quietly cmake --preset cross ||
  fail "build: configuring the build failed"
quietly cmake --build build -j"$(nproc)" --target installers "${programs[@]}" ||
  fail "build: compiling the benchmarks failed"

prefix=$root/build/bench-prefix session=$root/build/bench-session
trap 'bash tools/wine-session.sh stop "$prefix" "$session" >>"$STEP_LOG" 2>&1 || true' EXIT
echo "wine: starting a Wine session"
quietly bash tools/wine-session.sh start "$prefix" "$session" || fail "wine: starting the Wine session failed"
use_wine_prefix "$prefix"
DISPLAY=$(cat "$session/display")
export DISPLAY

# Share of the machine's CPU time spent busy over one second: a process
# left spinning (a Wine service under the emulator has been seen to) skews
# every figure, and the reader should know.
busy_percent() {
  local a b
  read -r -a a < <(grep '^cpu ' /proc/stat)
  sleep 1
  read -r -a b < <(grep '^cpu ' /proc/stat)
  local total=0 idle i
  for i in 1 2 3 4 5 6 7 8; do total=$((total + b[i] - a[i])); done
  idle=$((b[4] - a[4] + b[5] - a[5]))
  [ "$total" -gt 0 ] && echo $(((total - idle) * 100 / total)) || echo 0
}

failed=0
out=$root/build/bench.out
for name in "${benches[@]}"; do
  echo "== $name" >>"$STEP_LOG"
  busy=$(busy_percent)
  if [ "$busy" -gt 25 ]; then
    echo "bench: the machine was ${busy}% busy just before $name; its figures may be off"
  fi
  status=0
  timeout -k 10 900 wine "$root/build/bin/$name.exe" >"$out" 2>>"$STEP_LOG" || status=$?
  cat "$out" >>"$STEP_LOG"
  cat "$out"
  if [ "$status" -ne 0 ]; then
    echo "bench: $name failed (exit code $status); see $STEP_LOG" >&2
    failed=1
  fi
done
rm -f "$out"
[ "$failed" -eq 0 ] || fail "bench: not every benchmark ran"
