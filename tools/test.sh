#!/usr/bin/env bash
# Set-up, build, then every test (host tests natively, the rest under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
# The Wine runner notes here each test it had to run again, and why.
retries=build/wine-run-retries.log
: >"$retries"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@" | tee "$out" || status=$?
# Test cases that skipped themselves, with the reason they gave: CTest
# counts their test as passed.
skipped=$(awk '/: Skipped$/ { getline reason; next_reason = reason; next }
               /^\[  SKIPPED \] [^ ]+ \(/ { print "  " $4 ": " next_reason; next_reason = "" }' \
  build/Testing/Temporary/LastTest.log 2>/dev/null | sort -u || true)
if [ -s "$retries" ] || [ -n "$skipped" ]; then
  if [ -s "$retries" ]; then
    echo
    echo "Runs the Wine runner repeated after the emulated Wine broke down:"
    sed 's/^/  /' "$retries"
  fi
  if [ -n "$skipped" ]; then
    echo
    echo "Test cases that skipped themselves here:"
    echo "$skipped"
  fi
  # ctest's summary stays the last line.
  grep -E '^[0-9]+% tests passed' "$out" | tail -n 1
fi
exit "$status"
