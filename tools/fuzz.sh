#!/usr/bin/env bash
# Builds the dictionary and message fuzzer with clang (libFuzzer, ASan,
# UBSan) into build/fuzz and runs it for the given number of seconds.
#   tools/fuzz.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out/corpus"

sources=()
for layer in platform text; do
  for src in "$layer"/*.cpp; do
    case $src in *_win.cpp) ;; *) sources+=("$src") ;; esac
  done
done

clang++ -std=c++17 -g -O1 -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  tests/fuzz/dictionary_fuzz.cpp "${sources[@]}" -o "$out/dictionary_fuzz"

cp -n tests/fuzz/corpus/dictionary/* "$out/corpus/" 2>/dev/null || true
"$out/dictionary_fuzz" "$out/corpus" -dict=tests/fuzz/dictionary.dict \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 -artifact_prefix="$out/"
