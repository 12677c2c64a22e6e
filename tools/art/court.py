"""Jack, queen and king: framed, double-ended figures.

The upper figure is drawn, then copied turned round onto the other side of
a slanting cut through the card's centre, as on printed court cards.
"""
from inks import INK
from raster import Path, circle, ellipse, mirror_x, rect
import faces

CELL_W, CELL_H = 71, 96
CX, CY = CELL_W / 2, CELL_H / 2
FRAME = (13.5, 10.5, 57.5, 85.5)
CUT_RISE = 7.0  # the cut runs from (left, CY + rise) to (right, CY - rise)
LINE = 0.6

# robe colour and trim/accent colour per suit
SUIT_COLOURS = {
    "spades": ("blue", "court red"),
    "clubs": ("green", "court red"),
    "diamonds": ("court red", "blue"),
    "hearts": ("court red", "green"),
}


def outlined(canvas, contour, ink, line=LINE):
    canvas.fill([contour], INK[ink])
    canvas.stroke(contour, line, INK["black"], closed=True)


def sym(half):
    """A contour symmetric about the card's centre line, from its left half
    running from the axis round the left side back to the axis."""
    return half + mirror_x(half, CX)[1:-1]


def dots(canvas, points, r, ink):
    for x, y in points:
        canvas.fill([circle(x, y, r)], INK[ink])


# -- pieces shared by the figures -------------------------------------------------
def face(canvas, cy, rx=4.7, ry=5.6, mouth=True):
    outlined(canvas, ellipse(CX, cy, rx, ry), "skin")
    for dx in (-1.8, 1.8):
        canvas.fill([ellipse(CX + dx, cy - 0.7, 0.8, 0.55)], INK["black"])
        canvas.stroke([(CX + dx - 1.1, cy - 2.0), (CX + dx + 1.0, cy - 2.1)], 0.45, INK["hair"])
    canvas.stroke([(CX + 0.1, cy - 0.4), (CX - 0.5, cy + 1.5), (CX + 0.4, cy + 1.8)],
                  0.5, INK["skin shade"])
    if mouth:
        canvas.fill([ellipse(CX, cy + 3.2, 1.4, 0.55)], INK["court red"])


def robe(canvas, main, neck_y, half_width=19.0, bottom=CY + CUT_RISE + 2):
    """Shoulders and body down past the cut."""
    body = sym((Path(CX, neck_y).line(CX - 5.0, neck_y)
                .curve(CX - 11.0, neck_y + 0.2, CX - half_width + 1, neck_y + 1.5,
                       CX - half_width, neck_y + 6.0)
                .line(CX - half_width - 1, bottom).line(CX, bottom)).pts[::-1])
    outlined(canvas, body, main)


def front_panel(canvas, accent, top, bottom=CY + CUT_RISE + 2, w0=4.5, w1=8.0):
    panel = sym([(CX, top), (CX - w0, top), (CX - w1, bottom), (CX, bottom)][::-1])
    outlined(canvas, panel, accent)
    for sign in (-1, 1):
        edge = [(CX + sign * w0, top), (CX + sign * w1, bottom)]
        canvas.stroke(edge, 1.4, INK["gold"])
        canvas.stroke(edge, 0.35, INK["dark gold"])


def neck(canvas, top, bottom):
    outlined(canvas, rect(CX - 2.3, top, CX + 2.3, bottom), "skin")


def sleeve(canvas, ink, shoulder, hand, width=4.6):
    (sx, sy), (hx, hy) = shoulder, hand
    canvas.stroke([shoulder, hand], width + 2 * LINE, INK["black"])
    canvas.stroke([shoulder, hand], width, INK[ink])
    # gold band at the elbow, lace at the wrist
    ex, ey = hx + (sx - hx) * 0.55, hy + (sy - hy) * 0.55
    canvas.stroke([(ex + (sx - hx) * 0.06, ey + (sy - hy) * 0.06), (ex, ey)], width, INK["gold"])
    cuff = (hx + (sx - hx) * 0.22, hy + (sy - hy) * 0.22)
    canvas.stroke([cuff, hand], width + 2 * LINE, INK["black"])
    canvas.stroke([cuff, hand], width, INK["white"])


def hand(canvas, x, y, r=1.9):
    outlined(canvas, ellipse(x, y, r, r * 1.1), "skin")


def frame_pip(canvas, suit, left):
    x = FRAME[0] + 4.4 if left else FRAME[2] - 4.4
    faces.pip(canvas, suit, x, FRAME[1] + 5.0, 6.4)


# -- the three figures ------------------------------------------------------------
def king(canvas, suit):
    main, accent = SUIT_COLOURS[suit]
    head_y = 24.0
    # Sword held upright at the left, behind the shoulder.
    sx = CX - 15.0
    blade = [(sx - 1.2, 17.0), (sx, 12.0), (sx + 1.2, 17.0), (sx + 1.2, 41.0), (sx - 1.2, 41.0)]
    outlined(canvas, blade, "steel")
    canvas.stroke([(sx, 16.0), (sx, 40.0)], 0.4, INK["grey"])

    robe(canvas, main, 30.5)
    front_panel(canvas, accent, 33.0)
    dots(canvas, [(CX - 13.0, 43.0), (CX - 12.0, 49.0), (CX + 12.5, 38.5), (CX + 13.0, 44.0),
                  (CX - 14.0, 37.5)], 0.75, "gold")
    dots(canvas, [(CX, 38.0), (CX, 43.0), (CX, 48.0)], 0.9, "gold")
    neck(canvas, 27.0, 31.5)
    # Ermine collar over the shoulders.
    collar = sym((Path(CX, 29.8).line(CX - 6.0, 29.8)
                  .curve(CX - 11.5, 30.2, CX - 16.5, 31.5, CX - 18.0, 35.5)
                  .line(CX - 12.0, 36.2).curve(CX - 8.0, 34.8, CX - 4.5, 34.0, CX, 34.0)).pts[::-1])
    outlined(canvas, collar, "white")
    dots(canvas, [(CX - 14.5, 33.6), (CX - 10.0, 32.4), (CX - 5.0, 31.6),
                  (CX + 5.0, 31.6), (CX + 10.0, 32.4), (CX + 14.5, 33.6)], 0.55, "black")
    # Right arm up to the sword's grip; crossguard and grip over the hand.
    sleeve(canvas, accent, (CX - 10.0, 37.0), (sx + 2.0, 44.0))
    outlined(canvas, rect(sx - 3.8, 40.6, sx + 3.8, 42.2), "gold")
    outlined(canvas, rect(sx - 1.0, 42.2, sx + 1.0, 48.0), "dark gold")
    hand(canvas, sx + 0.4, 44.6)
    # The other hand holds the robe's edge.
    sleeve(canvas, accent, (CX + 12.0, 36.0), (CX + 6.5, 41.5))
    hand(canvas, CX + 6.0, 42.0)

    # Hair, face, moustache and beard.
    outlined(canvas, ellipse(CX, head_y - 0.8, 5.7, 6.0), "hair")
    face(canvas, head_y, mouth=False)
    beard = sym((Path(CX, 32.2).curve(CX - 2.8, 32.2, CX - 4.9, 29.5, CX - 4.9, 24.5)
                 .line(CX - 3.8, 25.5).curve(CX - 3.2, 27.3, CX - 1.8, 27.0, CX, 27.0)).pts)
    outlined(canvas, beard, "hair")
    canvas.stroke([(CX - 2.4, 27.0), (CX, 26.4), (CX + 2.4, 27.0)], 0.9, INK["hair"])
    canvas.fill([ellipse(CX, 28.1, 1.0, 0.45)], INK["court red"])

    # Crown with five points.
    base, top = 19.6, 11.6
    outlined(canvas, sym([(CX, top), (CX - 1.6, base - 3.0), (CX - 3.2, top + 1.4),
                          (CX - 4.5, base - 2.6), (CX - 6.3, top + 2.6),
                          (CX - 5.9, base), (CX, base)][::-1]), "gold")
    outlined(canvas, rect(CX - 6.1, base - 1.7, CX + 6.1, base + 0.4), "gold")
    dots(canvas, [(CX - 3.6, base - 0.65), (CX, base - 0.65), (CX + 3.6, base - 0.65)], 0.7, accent)
    dots(canvas, [(CX, top), (CX - 3.2, top + 1.4), (CX + 3.2, top + 1.4),
                  (CX - 6.3, top + 2.6), (CX + 6.3, top + 2.6)], 0.65, "gold")
    frame_pip(canvas, suit, left=False)


def queen(canvas, suit):
    main, accent = SUIT_COLOURS[suit]
    hair_ink = "hair" if suit in ("spades", "clubs") else "blonde"
    head_y = 23.8
    # Long hair behind the head and shoulders.
    hair = sym((Path(CX, 16.2).curve(CX - 6.0, 16.2, CX - 7.2, 20.5, CX - 7.2, 24.5)
                .curve(CX - 7.2, 28.5, CX - 8.5, 31.0, CX - 9.5, 34.0).line(CX, 34.0)).pts[::-1])
    outlined(canvas, hair, hair_ink)
    robe(canvas, main, 31.0, half_width=18.0)
    front_panel(canvas, accent, 35.0, w0=5.0, w1=7.0)
    dots(canvas, [(CX, 40.0), (CX, 45.0), (CX, 50.0)], 0.8, "gold")
    neck(canvas, 27.0, 32.0)
    # Square neckline with a necklace.
    outlined(canvas, sym([(CX, 35.5), (CX - 4.6, 35.5), (CX - 5.6, 30.6), (CX, 30.6)][::-1]), "skin")
    canvas.stroke(ellipse(CX, 31.0, 4.2, 2.6, 25, 155), 0.7, INK["gold"])
    dots(canvas, [(CX, 33.6)], 0.9, accent)
    # Locks over the shoulders.
    for sign in (-1, 1):
        lock = [(CX + sign * 4.8, 26.0), (CX + sign * 7.2, 25.0), (CX + sign * 9.6, 34.0),
                (CX + sign * 8.0, 38.0), (CX + sign * 5.8, 31.5)]
        outlined(canvas, lock if sign < 0 else lock[::-1], hair_ink)
    face(canvas, head_y, rx=4.4, ry=5.5)
    fringe = sym((Path(CX, 17.6).curve(CX - 3.2, 17.6, CX - 4.8, 19.2, CX - 4.8, 21.8)
                  .curve(CX - 3.2, 20.4, CX - 1.2, 20.0, CX, 20.2)).pts[::-1])
    outlined(canvas, fringe, hair_ink)
    # A small crown with pearls.
    outlined(canvas, sym([(CX, 12.8), (CX - 1.4, 15.6), (CX - 2.9, 13.6), (CX - 4.2, 16.4),
                          (CX - 4.6, 18.2), (CX, 18.2)][::-1]), "gold")
    for x, y in ((CX, 12.8), (CX - 2.9, 13.6), (CX + 2.9, 13.6)):
        canvas.fill([circle(x, y, 0.8)], INK["white"])
        canvas.stroke(circle(x, y, 0.8), 0.3, INK["grey"], closed=True)
    # A rose held before the chest.
    hx, hy = CX - 8.0, 42.5
    sleeve(canvas, accent, (CX - 14.0, 37.0), (hx, hy))
    canvas.stroke([(hx + 0.5, hy), (hx + 3.0, 36.0)], 0.7, INK["green"])
    canvas.fill([ellipse(hx + 2.6, 39.0, 1.5, 0.7)], INK["green"])
    outlined(canvas, ellipse(hx + 3.4, 35.0, 2.4, 2.1), "court red")
    canvas.stroke(ellipse(hx + 3.4, 35.0, 1.1, 0.9, 0, 270), 0.4, INK["dark red"])
    hand(canvas, hx, hy)
    frame_pip(canvas, suit, left=False)


def jack(canvas, suit):
    main, accent = SUIT_COLOURS[suit]
    head_y = 24.2
    # Halberd at the right, standing the full height of the figure.
    px = CX + 15.0
    outlined(canvas, rect(px - 0.7, 15.0, px + 0.7, CY + 2), "dark gold")
    axe = (Path(px, 16.5).line(px - 5.4, 14.5).curve(px - 6.4, 17.5, px - 6.4, 20.5, px - 5.4, 23.5)
           .line(px, 21.5)).pts
    outlined(canvas, axe, "steel")
    outlined(canvas, [(px - 0.9, 16.0), (px, 11.4), (px + 0.9, 16.0)], "steel")
    outlined(canvas, [(px + 0.6, 17.5), (px + 3.6, 19.0), (px + 0.6, 20.5)], "steel")

    robe(canvas, main, 31.0, half_width=17.5)
    # Striped doublet.
    front_panel(canvas, accent, 33.0, w0=5.5, w1=6.5)
    for x in (CX - 2.2, CX + 2.2):
        canvas.stroke([(x, 34.0), (x, CY + CUT_RISE + 2)], 1.0, INK["gold"])
    neck(canvas, 27.5, 32.0)
    collar = sym([(CX, 34.2), (CX - 4.4, 33.6), (CX - 7.0, 30.2), (CX, 30.2)][::-1])
    outlined(canvas, collar, "white")
    # Hand on the halberd's shaft; the other on the belt.
    sleeve(canvas, accent, (CX + 10.0, 35.5), (px - 1.0, 37.5))
    hand(canvas, px, 37.0)
    sleeve(canvas, accent, (CX - 12.0, 36.0), (CX - 7.0, 43.0))
    hand(canvas, CX - 6.6, 43.6)

    # Hair cut at the jaw, face, cap with a feather.
    outlined(canvas, sym((Path(CX, 17.0).curve(CX - 5.4, 17.0, CX - 6.0, 21.5, CX - 6.0, 24.5)
                          .line(CX - 5.8, 29.0).line(CX, 29.0)).pts[::-1]), "hair")
    face(canvas, head_y, rx=4.3, ry=5.3)
    feather = (Path(CX + 1.5, 17.0).curve(CX - 3.0, 13.2, CX - 9.0, 12.2, CX - 13.5, 13.4)
               .curve(CX - 9.0, 15.2, CX - 4.0, 15.8, CX + 1.5, 18.2)).pts
    outlined(canvas, feather, "white", 0.5)
    cap = sym((Path(CX, 13.8).curve(CX - 4.2, 13.8, CX - 6.7, 15.8, CX - 7.0, 19.0)
               .line(CX, 19.0)).pts[::-1])
    outlined(canvas, cap, accent)
    outlined(canvas, rect(CX - 6.0, 18.0, CX + 6.0, 19.8), "gold")
    frame_pip(canvas, suit, left=True)


FIGURES = {"J": jack, "Q": queen, "K": king}


def draw(canvas, suit, rank):
    faces.index(canvas, suit, rank)
    x0, y0, x1, y1 = FRAME
    with canvas.saved():
        canvas.set_clip(x0, y0, x1, y1)
        FIGURES[rank](canvas, suit)
    canvas.rotate_half_plane(x0, CY + CUT_RISE, x1, CY - CUT_RISE)
    canvas.stroke([(x0, CY + CUT_RISE), (x1, CY - CUT_RISE)], 0.6, INK["black"])
    canvas.stroke([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], 0.8, INK["black"], closed=True)
