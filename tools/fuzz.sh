#!/usr/bin/env bash
# Builds a fuzzer with clang (libFuzzer, ASan, UBSan) into build/fuzz and
# runs it for the given number of seconds.
#   tools/fuzz.sh [seconds] [target]   (default 60, dictionary)
# Targets: dictionary (dictionary and messages), packcheck (pack files),
# packmaker (pack descriptions and card sheet pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
target=${2:-dictionary}
out=build/fuzz
corpus=$out/corpus-$target
mkdir -p "$corpus"
sanitizers=fuzzer,address,undefined
flags=(-std=c++17 -g -O1 -I. "-fsanitize=$sanitizers" -fno-sanitize-recover=all)
# The kit's file formats, which both tools read with.
pe_format=(tools/pe/*.cpp)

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
    if [ -d "$out/corpus" ]; then cp -n "$out/corpus"/* "$corpus/" 2>/dev/null || true; fi
    options=(-dict=tests/fuzz/dictionary.dict -max_len=4096)
    ;;
  packcheck)
    clang++ "${flags[@]}" tests/fuzz/packcheck_fuzz.cpp "${pe_format[@]}" tools/packcheck/signature_table.cpp \
      -o "$out/packcheck_fuzz"
    # Real pack files seed it too: every installer the build made.
    for exe in build/bin/*Setup.exe; do [ -f "$exe" ] && cp -n "$exe" "$corpus/"; done
    options=(-max_len=1000000)
    ;;
  packmaker)
    mkdir -p "$out/stb/stb"
    ln -sfn /usr/include/stb/stb_image.h "$out/stb/stb/stb_image.h"
    # stb_image is not ours: built plain, its locals zeroed as in the build.
    zero_init=(-ftrivial-auto-var-init=zero)
    # Clang before 16 asks to be told that it knows the flag's future.
    clang++ -ftrivial-auto-var-init=zero -x c++ -fsyntax-only /dev/null 2>/dev/null ||
      zero_init+=(-enable-trivial-auto-var-init-zero-knowing-it-will-be-removed-from-clang)
    clang++ -std=c++17 -g -O1 -w "${zero_init[@]}" -fsanitize=fuzzer-no-link -I"$out/stb" \
      -c tools/packmaker/stb_image_impl.cpp -o "$out/stb_image.o"
    clang++ "${flags[@]}" -I"$out/stb" tests/fuzz/packmaker_fuzz.cpp tools/packmaker/description.cpp \
      tools/packmaker/text_codes.cpp tools/packmaker/picture.cpp "${pe_format[@]}" identity/identity_record.cpp \
      "$out/stb_image.o" -o "$out/packmaker_fuzz"
    # Seeds: a description and the committed sheet as PNG and as BMP.
    printf '\001[Pack]\nNumber=9\nTitle=Frost\nTitleCyr=\320\244\nSheet=s.png\n' >"$corpus/description"
    { printf '\000'; cat ui/art/pack_preview.png; } >"$corpus/png"
    { printf '\000BM\104\304\003\000\000\000\000\000\066\004\000\000'; cat ui/art/pack.dib; } >"$corpus/bmp"
    options=(-max_len=300000)
    ;;
  *)
    echo "fuzz: unknown target $target (dictionary, packcheck or packmaker)" >&2
    exit 2
    ;;
esac

cp -n tests/fuzz/corpus/"$target"/* "$corpus/" 2>/dev/null || true
"$out/${target}_fuzz" "$corpus" "${options[@]}" \
  -max_total_time="$seconds" -timeout=10 -artifact_prefix="$out/$target-"
