#!/usr/bin/env python3
"""Draw the card sheet: ui/art/pack.dib (bitmap resource bytes) and
ui/art/pack_preview.png.

9 columns x 4 rows of 71 x 96 cells; rows spades, clubs, diamonds, hearts;
columns 7, 8, 9, 10, jack, queen, king, ace, then a card back.
"""
import os
import sys

import artio
from inks import INK, INKS
from palette import Palette, canvas_mixtures
from raster import Canvas
import backs
import court
import faces

CELL_W, CELL_H = 71, 96
COLUMNS, ROWS = 9, 4
SHEET_W, SHEET_H = CELL_W * COLUMNS, CELL_H * ROWS
SUIT_ROWS = ["spades", "clubs", "diamonds", "hearts"]
RANKS = ["7", "8", "9", "10", "J", "Q", "K", "A"]
TRAILER = bytes(14)  # nothing reads these; the sheet resource carries them


def draw_cell(row, column):
    canvas = Canvas(CELL_W, CELL_H, INK["white"])
    suit = SUIT_ROWS[row]
    if column == 8:
        backs.draw(canvas, row)
    elif RANKS[column] in ("J", "Q", "K"):
        court.draw(canvas, suit, RANKS[column])
    else:
        faces.draw(canvas, suit, RANKS[column])
    return canvas


def main(argv):
    repo = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out_dir = os.path.join(repo, "ui", "art")
    only = argv[1] if len(argv) > 1 else None  # e.g. "2,5" to redraw one cell

    cache = {}
    sheet = [[None] * SHEET_W for _ in range(SHEET_H)]
    for r in range(ROWS):
        for c in range(COLUMNS):
            if only and only != "%d,%d" % (r, c):
                continue
            mixes = canvas_mixtures(draw_cell(r, c), cache)
            for y, line in enumerate(mixes):
                sheet[r * CELL_H + y][c * CELL_W:(c + 1) * CELL_W] = line
    if only:
        blank = ((INK["white"], 16),)
        sheet = [[k or blank for k in line] for line in sheet]

    palette = Palette(INKS, sheet)
    indices = [[palette.index(k) for k in line] for line in sheet]
    dib = artio.dib_bytes(indices, SHEET_W, palette.colours, 8, TRAILER)
    os.makedirs(out_dir, exist_ok=True)
    if not only:
        artio.write_file(os.path.join(out_dir, "pack.dib"), dib)
    rgb = [[palette.colours[i] for i in line] for line in indices]
    preview = os.path.join(out_dir, "pack_preview.png") if not only else "/tmp/cell.png"
    artio.write_png(preview, SHEET_W, SHEET_H, rgb)
    print("pack.dib: %d bytes, %d palette entries in use"
          % (len(dib), len({i for line in indices for i in line})))


if __name__ == "__main__":
    main(sys.argv)
