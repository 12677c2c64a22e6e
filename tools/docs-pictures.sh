#!/usr/bin/env bash
# The pictures of the pack authors' guide (docs/pack-authors.md), made
# again from a build (run bash tools/build.sh first) so they stay true:
#   docs/pack-kit-template.png      what packmaker --template writes
#   docs/pack-<name>-preview.png    what packmaker --preview draws of each
#                                   pack under packs/, at the window's
#                                   design size
#   docs/pack-<name>-window.png     that pack's installer's window at the
#                                   same size, as the preview test read it
#                                   from the screen under Wine
# and the guide's section between its PREVIEWS marks, which shows them side
# by side. The test kit.commands fails when the committed template picture
# is not what packmaker writes.
#   docs-pictures.sh [BUILD_DIR]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
packmaker=$build/host/packmaker
[ -x "$packmaker" ] || { echo "docs-pictures: $packmaker is missing; build first (bash tools/build.sh)" >&2; exit 1; }
"$packmaker" --template "$src/docs/pack-kit-template.png" >/dev/null
chmod 0644 "$src/docs/pack-kit-template.png"
echo "docs-pictures: docs/pack-kit-template.png"

# The previews and the windows they are held against: the preview test
# draws both, in its own Wine session.
echo "docs-pictures: the preview test, for each pack's preview and window"
ctest --test-dir "$build" -R '^(packmaker\.preview\..*\.design|e2e\.preview_e2e_test)$' --output-on-failure >/dev/null ||
  { echo "docs-pictures: the preview test failed; run it for the details:" \
      "ctest --test-dir $build -R preview --output-on-failure" >&2; exit 1; }
rows=
for dir in "$src"/packs/*/; do
  name=$(basename "$dir")
  title=$(sed -n 's/^Title=\([^;]*[^; ]\).*/\1/p' "$dir/pack.ini" | head -n 1)
  for kind in preview window; do
    cp "$build/packs/$name/$kind-design.png" "$src/docs/pack-$name-$kind.png"
    chmod 0644 "$src/docs/pack-$name-$kind.png"
    echo "docs-pictures: docs/pack-$name-$kind.png"
  done
  rows+="| ![$title as packmaker previews it](pack-$name-preview.png) | ![$title's installer under Wine](pack-$name-window.png) |"$'\n'
done

section="## Previews of the packs

Each pack of this project as \`packmaker --preview\` draws it (left) and as
its installer's window shows it (right), both at the window's design size.
The panel of controls is a plain frame in the preview; everything else is
the same, pixel for pixel, which the test \`e2e.preview_e2e_test\` holds.

| packmaker --preview | the installer's window |
|---|---|
$rows"
guide=$src/docs/pack-authors.md
SECTION=$section python3 - "$guide" <<'PY'
import os
import sys
path = sys.argv[1]
text = open(path, encoding='utf-8').read()
start = text.index('<!-- PREVIEWS start')
start = text.index('\n', start) + 1
end = text.index('<!-- PREVIEWS end')
open(path, 'w', encoding='utf-8').write(text[:start] + os.environ['SECTION'] + text[end:])
PY
echo "docs-pictures: docs/pack-authors.md (its previews)"
