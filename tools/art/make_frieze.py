#!/usr/bin/env python3
"""Draw the header pictures: ui/art/frieze_left.bmp and its mirror image
ui/art/frieze_right.bmp (130 x 34, 16 colours, only black and white used),
with 4x PNG previews.

A silhouette frieze: a walking man with a cane, two figures at a candle-lit
table, a man in a top hat.
"""
import os

import artio
from raster import SS, Canvas, Path, circle, ellipse, rect

WIDTH, HEIGHT = 130, 34
GROUND = 31.0  # feet stand on this line
PAPER, INK = 0, 1


def limb(canvas, points, width):
    canvas.stroke(points, width, INK)


def walking_man(c):
    """Facing right, mid-stride, cane planted ahead."""
    c.fill([circle(13.8, 8.2, 2.3)], INK)                       # head
    c.fill([ellipse(13.6, 5.6, 2.5, 1.9, 180, 360)], INK)          # bowler crown
    c.fill([rect(10.6, 5.4, 17.2, 6.3)], INK)                      # brim
    c.fill([[(12.4, 10.4), (15.4, 10.4), (16.6, 12.5), (17.2, 20.5),
             (10.4, 20.5), (11.0, 12.5)]], INK)                    # coat
    c.fill([rect(13.0, 9.8, 14.8, 11.0)], INK)                     # neck
    limb(c, [(15.2, 19.0), (16.8, 24.5), (19.0, 30.0)], 2.2)       # front leg
    limb(c, [(12.2, 19.0), (10.8, 24.8), (8.2, 29.4)], 2.2)        # back leg
    c.fill([ellipse(20.0, 30.2, 2.2, 0.9)], INK)                   # shoes
    c.fill([ellipse(8.0, 30.0, 2.0, 0.9)], INK)
    limb(c, [(15.8, 11.6), (18.2, 15.0), (20.6, 17.2)], 1.6)       # cane arm
    limb(c, [(12.0, 11.8), (10.4, 15.6), (9.0, 18.4)], 1.5)        # swinging arm
    limb(c, [(21.2, 16.4), (23.6, 31.0)], 1.0)                     # cane
    limb(c, ellipse(20.4, 16.6, 1.0, 1.0, 180, 350, steps=6), 0.9)  # crook


def lady_at_table(c):
    """Seated at the left of the table, facing right, holding cards."""
    limb(c, [(42.0, 13.0), (42.0, 31.0)], 1.2)                     # chair back
    limb(c, [(42.0, 23.0), (48.0, 23.0)], 1.2)                     # seat
    limb(c, [(47.4, 23.0), (47.6, 31.0)], 1.0)                     # chair leg
    c.fill([circle(47.6, 9.2, 2.3)], INK)                          # head
    c.fill([circle(45.6, 7.6, 1.5)], INK)                          # hair bun
    c.fill([[(46.2, 11.0), (49.0, 11.0), (50.0, 16.0), (49.2, 20.5),
             (45.4, 20.5), (45.2, 15.0)]], INK)                    # bodice
    c.fill([(Path(44.6, 19.6).line(50.4, 19.6).line(54.0, 22.0)
             .curve(54.5, 26.0, 55.6, 29.0, 56.4, 31.0).line(44.0, 31.0)
             .curve(44.0, 26.0, 44.2, 22.0, 44.6, 19.6)).pts], INK)  # skirt
    limb(c, [(48.6, 12.4), (51.0, 15.8), (54.6, 16.6)], 1.4)       # arm
    c.fill([[(54.2, 14.0), (56.6, 14.6), (56.0, 17.6), (53.8, 17.0)]], INK)  # cards


def gentleman_at_table(c):
    """Seated at the right of the table, facing left, holding cards."""
    limb(c, [(86.0, 13.0), (86.0, 31.0)], 1.2)                     # chair back
    limb(c, [(80.0, 23.0), (86.0, 23.0)], 1.2)                     # seat
    limb(c, [(80.6, 23.0), (80.4, 31.0)], 1.0)                     # chair leg
    c.fill([circle(80.6, 9.0, 2.3)], INK)                          # head
    c.fill([[(82.4, 8.0), (84.0, 10.6), (82.8, 11.6)]], INK)       # queue of hair
    c.fill([[(79.2, 11.0), (82.4, 11.0), (83.4, 16.0), (83.0, 22.4),
             (78.6, 22.4), (78.4, 15.0)]], INK)                    # coat
    limb(c, [(82.0, 22.0), (76.2, 22.2)], 2.4)                     # thigh
    limb(c, [(76.2, 22.2), (75.6, 29.6)], 2.0)                     # shin
    c.fill([ellipse(74.6, 30.3, 1.9, 0.8)], INK)                   # shoe
    limb(c, [(79.6, 12.6), (77.2, 16.0), (73.8, 16.8)], 1.4)       # arm
    c.fill([[(74.4, 14.0), (72.0, 14.6), (72.6, 17.6), (74.8, 17.0)]], INK)  # cards


def table_with_candle(c):
    c.fill([rect(57.0, 19.0, 72.0, 20.4)], INK)                    # table top
    c.fill([rect(58.0, 20.4, 71.0, 21.4)], INK)                    # apron
    limb(c, [(59.0, 21.0), (58.6, 31.0)], 1.2)                     # legs
    limb(c, [(70.0, 21.0), (70.4, 31.0)], 1.2)
    c.fill([rect(63.0, 10.0, 66.0, 17.0)], INK)                    # candle
    c.fill([rect(62.0, 17.0, 67.0, 18.0)], INK)                    # dish
    c.fill([rect(63.0, 18.0, 66.0, 19.0)], INK)                    # foot


# The flame is too small to survive thresholding, so it is set pixel by
# pixel: '#' black, '.' white, anything else leaves the pixel alone.
FLAME = (60, 2, [
    "#.......#",
    "....#....",
    "....#....",
    "...###...",
    "#..###..#",
    "...###...",
    "....#....",
    "#...#...#",
])


def stamp(rows, left, top, lines):
    for dy, line in enumerate(lines):
        for dx, ch in enumerate(line):
            if ch in "#.":
                rows[top + dy][left + dx] = 1 if ch == "#" else 0


def top_hat_man(c):
    """Standing, facing left, hand raised in greeting."""
    c.fill([circle(115.2, 9.6, 2.3)], INK)                         # head
    c.fill([rect(113.0, 1.8, 117.6, 7.4)], INK)                    # hat crown
    c.fill([rect(111.6, 6.8, 119.0, 7.8)], INK)                    # brim
    c.fill([rect(114.4, 11.2, 116.2, 12.6)], INK)                  # neck
    c.fill([[(113.4, 12.0), (117.4, 12.0), (118.4, 16.0), (118.0, 20.0),
             (120.6, 24.6), (118.4, 24.6), (116.8, 21.0), (113.2, 21.0),
             (112.6, 16.0)]], INK)                                 # tailcoat
    limb(c, [(114.2, 20.2), (113.8, 25.5), (113.6, 30.0)], 2.1)    # legs
    limb(c, [(116.4, 20.2), (116.4, 25.5), (116.6, 30.0)], 2.1)
    c.fill([ellipse(112.6, 30.3, 1.9, 0.8), ellipse(115.6, 30.3, 1.9, 0.8)], INK)
    limb(c, [(113.6, 13.0), (110.6, 12.0), (108.6, 8.6)], 1.5)      # raised arm
    c.fill([circle(108.4, 8.0, 0.9)], INK)                          # hand
    limb(c, [(117.0, 13.0), (118.4, 17.0), (117.6, 20.0)], 1.5)     # arm at side


def draw_left():
    c = Canvas(WIDTH, HEIGHT, PAPER)
    walking_man(c)
    lady_at_table(c)
    table_with_candle(c)
    gentleman_at_table(c)
    top_hat_man(c)
    c.fill([rect(1, GROUND, WIDTH - 1, GROUND + 1)], INK)          # ground
    # A sample block counts as black when at least half of it is inked.
    rows = [[1 if b.count(INK) * 2 >= SS * SS else 0 for b in line] for line in c.blocks()]
    stamp(rows, *FLAME)
    for x in range(WIDTH):
        rows[0][x] = rows[HEIGHT - 1][x] = 1
    for row in rows:
        row[0] = row[WIDTH - 1] = 1
    return [[artio.BLACK if v else artio.WHITE for v in row] for row in rows]


def main():
    repo = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out_dir = os.path.join(repo, "ui", "art")
    left = draw_left()
    right = [row[::-1] for row in left]
    for name, rows in (("frieze_left", left), ("frieze_right", right)):
        artio.write_file(os.path.join(out_dir, name + ".bmp"),
                         artio.bmp_file_bytes(rows, WIDTH, artio.VGA16, 4))
        artio.write_png(os.path.join(out_dir, name + "_preview.png"), WIDTH, HEIGHT,
                        artio.indices_to_rgb(rows, artio.VGA16), scale=4)


if __name__ == "__main__":
    main()
