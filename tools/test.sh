#!/usr/bin/env bash
# Set-up, build, then every test (host tests natively, the rest under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
