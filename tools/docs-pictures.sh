#!/usr/bin/env bash
# The pictures of the pack authors' guide (docs/pack-authors.md), made
# again from a build (run bash tools/build.sh first) so they stay true:
#   docs/pack-kit-template.png   what packmaker --template writes
# The guide keeps a place for a preview of each pack beside its installer's
# window (between its PREVIEWS marks), for when packmaker draws previews.
# The test kit.commands fails when the committed template picture is not
# what packmaker writes.
#   docs-pictures.sh [BUILD_DIR]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
packmaker=$build/host/packmaker
[ -x "$packmaker" ] || { echo "docs-pictures: $packmaker is missing; build first (bash tools/build.sh)" >&2; exit 1; }
"$packmaker" --template "$src/docs/pack-kit-template.png" >/dev/null
chmod 0644 "$src/docs/pack-kit-template.png"
echo "docs-pictures: docs/pack-kit-template.png"
