"""Suit symbols and rank glyphs as vector contours.

Suits live in a unit box centred on (0, 0), one unit high. Rank glyphs are
stroke paths in a box one unit high whose width each glyph states.
"""
import math

from raster import Path, circle, ellipse, mirror_x


def _symmetric(left_half):
    """left_half runs from a point on the axis x=0 round the left side back
    to the axis; the right side is its mirror image."""
    return left_half + mirror_x(left_half, 0.0)[1:-1]


def heart():
    p = (Path(0.0, 0.48)
         .curve(-0.12, 0.34, -0.5, 0.1, -0.5, -0.18)
         .curve(-0.5, -0.4, -0.36, -0.5, -0.24, -0.5)
         .curve(-0.1, -0.5, -0.02, -0.4, 0.0, -0.3))
    return [_symmetric(p.pts)]


def diamond():
    p = (Path(0.0, 0.5)
         .curve(-0.13, 0.32, -0.28, 0.14, -0.41, 0.0)
         .curve(-0.28, -0.14, -0.13, -0.32, 0.0, -0.5))
    return [_symmetric(p.pts)]


def _stem():
    p = (Path(0.0, 0.12)
         .line(-0.035, 0.12)
         .curve(-0.04, 0.3, -0.1, 0.42, -0.22, 0.5)
         .line(0.0, 0.5))
    return _symmetric(p.pts)


def spade():
    p = (Path(0.0, -0.5)
         .curve(-0.1, -0.34, -0.5, -0.14, -0.48, 0.12)
         .curve(-0.47, 0.3, -0.34, 0.36, -0.24, 0.36)
         .curve(-0.12, 0.36, -0.04, 0.3, 0.0, 0.22))
    return [_symmetric(p.pts), _stem()]


def club():
    r = 0.215
    body = (Path(0.0, -0.1).line(-0.14, 0.14).line(0.0, 0.24)).pts
    return [circle(0.0, -0.27, r), circle(-0.25, 0.08, r), circle(0.25, 0.08, r),
            _symmetric(body), _stem()]


SUITS = {"spades": spade, "clubs": club, "diamonds": diamond, "hearts": heart}


# -- rank glyphs: (width, [stroke polylines]) in a 1-unit-high box ------------
def _arc(cx, cy, rx, ry, a0, a1):
    return ellipse(cx, cy, rx, ry, a0, a1, steps=max(8, int(abs(a1 - a0) / 10)))


def _glyph_7():
    return 0.62, [[(0.0, 0.06), (0.62, 0.06)] + (Path(0.62, 0.06)
                  .curve(0.42, 0.32, 0.26, 0.62, 0.24, 0.97).pts)]


def _glyph_8():
    return 0.6, [_arc(0.3, 0.27, 0.23, 0.21, 0, 360) + [(0.53, 0.27)],
                 _arc(0.3, 0.72, 0.28, 0.25, 0, 360) + [(0.58, 0.72)]]


def _glyph_9():
    loop = _arc(0.3, 0.32, 0.27, 0.27, 0, 360) + [(0.57, 0.32)]
    tail = (Path(0.57, 0.32).curve(0.57, 0.62, 0.46, 0.95, 0.06, 0.95).pts)
    return 0.6, [loop, [(0.57, 0.32)] + tail]


def _glyph_10():
    one = [(0.0, 0.2), (0.16, 0.05), (0.16, 0.97)]
    zero = _arc(0.68, 0.51, 0.26, 0.44, 0, 360) + [(0.94, 0.51)]
    return 0.94, [one, zero]


def _glyph_j():
    return 0.52, [[(0.16, 0.05), (0.52, 0.05)],
                  [(0.42, 0.05)] + (Path(0.42, 0.05).line(0.42, 0.7)
                                    .curve(0.42, 0.9, 0.3, 0.97, 0.18, 0.97)
                                    .curve(0.07, 0.97, 0.0, 0.9, 0.0, 0.78).pts)]


def _glyph_q():
    ring = _arc(0.34, 0.49, 0.33, 0.45, 0, 360) + [(0.67, 0.49)]
    return 0.72, [ring, [(0.42, 0.72), (0.72, 1.02)]]


def _glyph_k():
    return 0.62, [[(0.05, 0.05), (0.05, 0.97)],
                  [(0.62, 0.05), (0.06, 0.62)],
                  [(0.25, 0.45), (0.62, 0.97)]]


def _glyph_a():
    return 0.72, [[(0.0, 0.97), (0.36, 0.04), (0.72, 0.97)],
                  [(0.14, 0.66), (0.58, 0.66)]]


GLYPHS = {"7": _glyph_7, "8": _glyph_8, "9": _glyph_9, "10": _glyph_10,
          "J": _glyph_j, "Q": _glyph_q, "K": _glyph_k, "A": _glyph_a}


def glyph_strokes(rank, left, top, height):
    """The rank's stroke polylines placed with its box at (left, top)."""
    width, lines = GLYPHS[rank]()
    placed = [[(left + x * height, top + y * height) for x, y in line]
              for line in lines]
    return width * height, placed


def glyph_width(rank, height):
    return GLYPHS[rank]()[0] * height


def transformed(contours, cx, cy, size, upside_down=False):
    """Suit contours scaled to `size` and centred on (cx, cy)."""
    k = -size if upside_down else size
    return [[(cx + x * k, cy + y * k) for x, y in c] for c in contours]


def star(cx, cy, r_outer, r_inner, points=5, phase=-90.0):
    pts = []
    for i in range(points * 2):
        r = r_outer if i % 2 == 0 else r_inner
        a = math.radians(phase + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
