#!/usr/bin/env python3
"""Draw the card sheet: ui/art/pack.dib (bitmap resource bytes) and
ui/art/pack_preview.png.

9 columns x 4 rows of 71 x 96 cells; rows spades, clubs, diamonds, hearts;
columns 7, 8, 9, 10, jack, queen, king, ace, then a card back.

    make_cards.py                       the Velmorine sheet into ui/art
    make_cards.py ROW,COL               one cell only, into /tmp/cell.png
    make_cards.py --style NAME --out FILE.dib [--preview FILE.png]
                                        a sheet in another style (styles.py)
"""
import argparse
import os
import sys

import artio
from inks import INK
from palette import Palette, canvas_mixtures
from raster import Canvas
from styles import STYLES
import court
import faces

CELL_W, CELL_H = 71, 96
COLUMNS, ROWS = 9, 4
SHEET_W, SHEET_H = CELL_W * COLUMNS, CELL_H * ROWS
SUIT_ROWS = ["spades", "clubs", "diamonds", "hearts"]
RANKS = ["7", "8", "9", "10", "J", "Q", "K", "A"]
TRAILER = bytes(14)  # nothing reads these; the sheet resource carries them


def draw_cell(row, column, style):
    canvas = Canvas(CELL_W, CELL_H, INK["white"])
    suit = SUIT_ROWS[row]
    if column == 8:
        with canvas.saved():
            style.designs[row](canvas)
    elif RANKS[column] in ("J", "Q", "K"):
        court.draw(canvas, suit, RANKS[column])
    else:
        faces.draw(canvas, suit, RANKS[column])
    return canvas


def make_sheet(style_name="velmorine", only=None):
    """(the resource bytes, top-down rows of (r, g, b)) of the sheet; with
    `only` ("ROW,COL") every other cell stays blank."""
    style = STYLES[style_name]
    cache = {}
    sheet = [[None] * SHEET_W for _ in range(SHEET_H)]
    for r in range(ROWS):
        for c in range(COLUMNS):
            if only and only != "%d,%d" % (r, c):
                continue
            mixes = canvas_mixtures(draw_cell(r, c, style), cache)
            for y, line in enumerate(mixes):
                sheet[r * CELL_H + y][c * CELL_W:(c + 1) * CELL_W] = line
    if only:
        blank = ((INK["white"], 16),)
        sheet = [[k or blank for k in line] for line in sheet]

    palette = Palette(style.inks, sheet)
    indices = [[palette.index(k) for k in line] for line in sheet]
    dib = artio.dib_bytes(indices, SHEET_W, palette.colours, 8, TRAILER)
    rgb = [[palette.colours[i] for i in line] for line in indices]
    return dib, rgb


def main(argv):
    repo = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    parser = argparse.ArgumentParser(description="Draw the card sheet.")
    parser.add_argument("cell", nargs="?", help="ROW,COL: redraw one cell into /tmp/cell.png")
    parser.add_argument("--style", default="velmorine", choices=sorted(STYLES))
    parser.add_argument("--out", help="the sheet's resource bytes (default ui/art/pack.dib)")
    parser.add_argument("--preview", help="a PNG at real size (default ui/art/pack_preview.png)")
    args = parser.parse_args(argv[1:])

    dib, rgb = make_sheet(args.style, args.cell)
    if args.cell:
        artio.write_png("/tmp/cell.png", SHEET_W, SHEET_H, rgb)
        return
    default = not args.out
    out = args.out or os.path.join(repo, "ui", "art", "pack.dib")
    preview = args.preview or (os.path.join(repo, "ui", "art", "pack_preview.png") if default else None)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    artio.write_file(out, dib)
    if preview:
        artio.write_png(preview, SHEET_W, SHEET_H, rgb)
    print("%s: %d bytes, %d palette entries in use"
          % (os.path.basename(out), len(dib), len({i for line in rgb for i in line})))


if __name__ == "__main__":
    main(sys.argv)
