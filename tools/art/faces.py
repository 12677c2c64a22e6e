"""Number cards and aces: corner indices, pip layouts, the big ace pip."""
from inks import INK
from raster import circle
import shapes

CELL_W, CELL_H = 71, 96
PIP = 13.5           # pip height on number cards
COL_X = (20.5, 35.5, 50.5)
TOP_Y, BOTTOM_Y = 15.5, 80.5
INDEX_H = 9.0        # rank glyph height in the corners
INDEX_PIP = 7.2
INDEX_CX = 7.2


def suit_ink(suit):
    return INK["red"] if suit in ("hearts", "diamonds") else INK["black"]


def pip(canvas, suit, cx, cy, size, upside_down=False, ink=None):
    contours = shapes.transformed(shapes.SUITS[suit](), cx, cy, size, upside_down)
    fill_ink = suit_ink(suit) if ink is None else ink
    for contour in contours:
        canvas.fill([contour], fill_ink)


def index(canvas, suit, rank):
    """Rank over suit at the top left; the same turned round at the bottom
    right."""
    ink = suit_ink(suit)
    for turned in (False, True):
        with canvas.saved():
            if turned:
                canvas.translate(CELL_W, CELL_H)
                canvas.rotate(180)
            width = shapes.glyph_width(rank, INDEX_H)
            _, lines = shapes.glyph_strokes(rank, INDEX_CX - width / 2, 4.0, INDEX_H)
            for line in lines:
                canvas.stroke(line, 1.65, ink)
            pip(canvas, suit, INDEX_CX, 19.6, INDEX_PIP)


def _pip_positions(rank):
    mid = (TOP_Y + BOTTOM_Y) / 2
    step = (BOTTOM_Y - TOP_Y) / 3
    left, centre, right = COL_X
    sides3 = [(x, y) for x in (left, right) for y in (TOP_Y, mid, BOTTOM_Y)]
    sides4 = [(x, TOP_Y + k * step) for x in (left, right) for k in range(4)]
    upper, lower = (TOP_Y + mid) / 2, (mid + BOTTOM_Y) / 2
    if rank == "7":
        return sides3 + [(centre, upper)]
    if rank == "8":
        return sides3 + [(centre, upper), (centre, lower)]
    if rank == "9":
        return sides4 + [(centre, mid)]
    if rank == "10":
        return sides4 + [(centre, TOP_Y + step / 2), (centre, BOTTOM_Y - step / 2)]
    raise ValueError(rank)


def ace(canvas, suit):
    cx, cy = CELL_W / 2, CELL_H / 2
    if suit == "spades":
        # The spade ace carries the pack's ornament: a ringed, larger pip.
        canvas.fill([circle(cx, cy, 23.0), circle(cx, cy, 22.2)], INK["black"], evenodd=True)
        canvas.fill([circle(cx, cy, 20.6), circle(cx, cy, 20.0)], INK["black"], evenodd=True)
        pip(canvas, suit, cx, cy - 0.5, 31.0)
        pip(canvas, "spades", cx, cy - 3.0, 8.0, ink=INK["white"])
    else:
        pip(canvas, suit, cx, cy, 30.0)


def draw(canvas, suit, rank):
    index(canvas, suit, rank)
    if rank == "A":
        ace(canvas, suit)
        return
    mid = CELL_H / 2
    for x, y in _pip_positions(rank):
        pip(canvas, suit, x, y, PIP, upside_down=y > mid + 0.5)
