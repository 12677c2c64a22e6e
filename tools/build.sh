#!/usr/bin/env bash
# Set-up and build: the installer, the tests, the benchmarks (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset cross >/dev/null
cmake --build build -j"$(nproc)"
