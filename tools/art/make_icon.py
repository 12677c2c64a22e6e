#!/usr/bin/env python3
"""Draw the program icon: ui/art/velmorine.ico (one 32 x 32 image, 16
colours, with an AND mask) and a 4x PNG preview.

A computer - monitor over a desktop case, keyboard in front - beside an
opened software box with a floppy disk standing in it.
"""
import os

import artio

SIZE = 32
CLEAR = None  # transparent: AND mask set, colour black

# palette letters -> indices of the 16-colour palette
C = {"k": 0, "r": 1, "g": 2, "o": 3, "n": 4, "p": 5, "t": 6, "s": 7, "d": 8,
     "R": 9, "G": 10, "Y": 11, "B": 12, "M": 13, "C": 14, "w": 15}


# A playing card with a heart: on the screen and on the box.
HEART_CARD = [
    "wwwwwww",
    "wRRwRRw",
    "wRRRRRw",
    "wwRRRww",
    "wwwRwww",
    "wwwwwww",
]


class Icon:
    def __init__(self):
        self.px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def fill(self, x0, y0, x1, y1, colour):
        """Inclusive rectangle."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.px[y][x] = C[colour]

    def box(self, x0, y0, x1, y1, fill, edge="k"):
        self.fill(x0, y0, x1, y1, edge)
        self.fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)

    def bevel(self, x0, y0, x1, y1, fill, light="w", dark="d"):
        """Outlined, raised panel: light top-left, dark bottom-right."""
        self.box(x0, y0, x1, y1, fill)
        self.fill(x0 + 1, y0 + 1, x1 - 1, y0 + 1, light)
        self.fill(x0 + 1, y0 + 1, x0 + 1, y1 - 1, light)
        self.fill(x0 + 1, y1 - 1, x1 - 1, y1 - 1, dark)
        self.fill(x1 - 1, y0 + 2, x1 - 1, y1 - 1, dark)

    def poly(self, points, fill, edge="k"):
        """Fill the pixels whose centres lie inside, then outline."""
        n = len(points)
        for y in range(SIZE):
            yc = y + 0.5
            xs = []
            for i in range(n):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / float(y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(SIZE):
                    if a <= x + 0.5 < b:
                        self.px[y][x] = C[fill]
        for i in range(n):
            self.line(points[i], points[(i + 1) % n], edge)

    def line(self, p0, p1, colour):
        (x0, y0), (x1, y1) = p0, p1
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for k in range(steps + 1):
            t = k / float(steps) if steps else 0.0
            self.px[int(round(y0 + (y1 - y0) * t))][int(round(x0 + (x1 - x0) * t))] = C[colour]

    def sprite(self, left, top, lines):
        """Letters set pixels; '.' leaves them as they are."""
        for dy, line in enumerate(lines):
            for dx, ch in enumerate(line):
                if ch != ".":
                    self.px[top + dy][left + dx] = C[ch]


def draw():
    icon = Icon()
    # Monitor with a card on its screen.
    icon.bevel(1, 1, 19, 16, "s")
    icon.box(4, 4, 16, 13, "B")
    icon.fill(5, 5, 5, 5, "C")  # glare
    icon.sprite(8, 6, HEART_CARD)
    icon.fill(16, 14, 16, 14, "G")  # power light
    # Stand and desktop case.
    icon.fill(7, 17, 13, 17, "d")
    icon.fill(7, 17, 7, 17, "k")
    icon.fill(13, 17, 13, 17, "k")
    icon.bevel(0, 18, 20, 23, "s")
    icon.fill(3, 20, 9, 20, "k")   # drive slot
    icon.fill(3, 21, 9, 21, "w")
    icon.fill(16, 20, 17, 20, "G")
    # Keyboard.
    icon.sprite(0, 25, [
        "..kkkkkkkkkkkkkkkkk",
        ".kwswswswswswswswsk",
        ".kswswswswswswswswk",
        "kswswwwwwwwwwswswsk",
        "kkkkkkkkkkkkkkkkkkk",
    ])
    # Opened software box in front at the right: its flaps folded out, a
    # floppy disk standing in it.
    icon.poly([(19, 18), (24, 18), (21, 12), (16, 13)], "Y")
    icon.poly([(25, 18), (30, 18), (31, 13), (28, 12)], "Y")
    icon.box(21, 9, 28, 19, "n")
    icon.fill(23, 10, 26, 12, "s")
    icon.fill(25, 10, 25, 11, "n")
    icon.fill(22, 15, 27, 18, "w")
    icon.box(19, 19, 30, 31, "R")
    icon.fill(28, 20, 29, 30, "r")
    icon.fill(20, 28, 27, 29, "Y")
    icon.sprite(20, 21, HEART_CARD)
    return icon


def main():
    repo = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out_dir = os.path.join(repo, "ui", "art")
    icon = draw()
    colours = [[0 if p is CLEAR else p for p in row] for row in icon.px]
    clear = [[p is CLEAR for p in row] for row in icon.px]
    artio.write_file(os.path.join(out_dir, "velmorine.ico"), artio.ico_bytes_4bpp(colours, clear))
    # Preview on a light grey ground so the transparent parts show.
    rgb = [[(236, 236, 236) if p is CLEAR else artio.VGA16[p] for p in row] for row in icon.px]
    artio.write_png(os.path.join(out_dir, "velmorine_preview.png"), SIZE, SIZE, rgb, scale=4)


if __name__ == "__main__":
    main()
