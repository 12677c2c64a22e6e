#!/usr/bin/env bash
# The layers as drawn: an include that runs upward, or reaches a layer that
# the layer below uses privately, does not build; one downward does.
#   layers_test.sh BUILD_DIR
set -uo pipefail
build=$1
status=0
probe() {  # target, expected outcome (builds|fails), header a failure names
  local out
  out=$(cmake --build "$build" --target "$1" 2>&1)
  local built=$?
  if [ "$2" = builds ] && [ $built -ne 0 ]; then
    echo "FAIL: $1 did not build:"; echo "$out" | tail -n 20; status=1
  elif [ "$2" = fails ] && [ $built -eq 0 ]; then
    echo "FAIL: $1 built, yet it includes $3 from a layer it may not see"; status=1
  elif [ "$2" = fails ] && ! grep -q "$3: No such file or directory" <<<"$out"; then
    echo "FAIL: $1 failed for another reason than $3:"; echo "$out" | tail -n 20; status=1
  else
    echo "ok: $1 $2"
  fi
}
probe layer_probe_include_below builds
probe layer_probe_include_above fails install/pack_names.h
probe layer_probe_include_through fails store/reg_store_win.h
exit $status
