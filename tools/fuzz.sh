#!/usr/bin/env bash
# Builds a fuzzer with clang (libFuzzer, ASan, UBSan) into build/fuzz and
# runs it for the given number of seconds.
#   tools/fuzz.sh [seconds] [target]   (default 60, dictionary)
# Targets: dictionary (dictionary and messages), packcheck (pack files).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
target=${2:-dictionary}
out=build/fuzz
corpus=$out/corpus-$target
mkdir -p "$corpus"
flags=(-std=c++17 -g -O1 -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)

case $target in
  dictionary)
    sources=()
    for layer in platform text; do
      for src in "$layer"/*.cpp; do
        case $src in *_win.cpp) ;; *) sources+=("$src") ;; esac
      done
    done
    clang++ "${flags[@]}" tests/fuzz/dictionary_fuzz.cpp "${sources[@]}" -o "$out/dictionary_fuzz"
    # The corpus of earlier runs of the one-target script.
    [ -d "$out/corpus" ] && cp -n "$out/corpus"/* "$corpus/" 2>/dev/null || true
    options=(-dict=tests/fuzz/dictionary.dict -max_len=4096)
    ;;
  packcheck)
    clang++ "${flags[@]}" tests/fuzz/packcheck_fuzz.cpp tools/packcheck/pe_data_file.cpp tools/packcheck/pack_image.cpp -o "$out/packcheck_fuzz"
    # Real pack files seed it too: every installer the build made.
    for exe in build/bin/*Setup.exe; do [ -f "$exe" ] && cp -n "$exe" "$corpus/"; done
    options=(-max_len=1000000)
    ;;
  *)
    echo "fuzz: unknown target $target (dictionary or packcheck)" >&2
    exit 2
    ;;
esac

cp -n tests/fuzz/corpus/"$target"/* "$corpus/" 2>/dev/null || true
"$out/${target}_fuzz" "$corpus" "${options[@]}" \
  -max_total_time="$seconds" -timeout=10 -artifact_prefix="$out/$target-"
