"""The four card backs, one per row of the sheet."""
import math

from inks import INK
from raster import Path, circle, ellipse, rect, round_rect
import shapes

CELL_W, CELL_H = 71, 96
CX, CY = CELL_W / 2, CELL_H / 2
PANEL = (3.0, 3.0, 68.0, 93.0)
RADIUS = 4.0


def _panel(canvas, ink):
    canvas.fill([round_rect(*PANEL, RADIUS)], INK[ink])
    x0, y0, x1, y1 = PANEL
    canvas.set_clip(x0, y0, x1, y1)


def _trim(canvas, ink, inset, width, radius=None):
    x0, y0, x1, y1 = PANEL
    r = max(0.5, RADIUS - inset) if radius is None else radius
    canvas.stroke(round_rect(x0 + inset, y0 + inset, x1 - inset, y1 - inset, r),
                  width, INK[ink], closed=True)


def _border(canvas, ground, line):
    """A plain band inside the panel's edge between two thin lines."""
    _trim(canvas, ground, 4.5, 3.2)
    _trim(canvas, line, 3.0, 0.7)
    _trim(canvas, line, 6.2, 0.7)


def _grid(step_x, step_y, columns, rows, shift=0.0):
    """Points of a grid centred on the card: (i, j, x, y)."""
    for j in range(-rows, rows + 1):
        for i in range(-columns, columns + 1):
            yield i, j, CX + (i + shift) * step_x, CY + (j + shift) * step_y


def _finish(canvas):
    """White card margin and rounded corners round whatever the panel holds."""
    canvas.clear_clip()
    canvas.fill([rect(-1, -1, CELL_W + 1, CELL_H + 1), round_rect(*PANEL, RADIUS)],
                INK["white"], evenodd=True)


def lattice(canvas):
    """Navy with a fine diamond lattice and a starred medallion."""
    _panel(canvas, "navy")
    step = 6.0
    for k in range(-20, 21):
        x = CX + k * step
        canvas.stroke([(x - 60, CY - 60 * 1.3), (x + 60, CY + 60 * 1.3)], 0.6, INK["back blue"])
        canvas.stroke([(x + 60, CY - 60 * 1.3), (x - 60, CY + 60 * 1.3)], 0.6, INK["back blue"])
    _border(canvas, "navy", "pale blue")
    canvas.fill([ellipse(CX, CY, 17.0, 21.0)], INK["navy"])
    canvas.stroke(ellipse(CX, CY, 17.0, 21.0), 0.8, INK["pale blue"], closed=True)
    canvas.stroke(ellipse(CX, CY, 14.8, 18.8), 0.5, INK["pale blue"], closed=True)
    canvas.fill([shapes.star(CX, CY, 13.0, 3.4, points=8, phase=-90.0)], INK["pale blue"])
    canvas.fill([shapes.star(CX, CY, 8.0, 2.4, points=8, phase=-67.5)], INK["back blue"])
    canvas.fill([circle(CX, CY, 2.0)], INK["navy"])
    for dx, dy in ((0, -25.0), (0, 25.0)):
        canvas.fill([shapes.star(CX + dx, CY + dy, 3.0, 1.0, points=4, phase=-90.0)], INK["pale blue"])
    _finish(canvas)


def rings(canvas):
    """Crimson with interlaced rings and a rosette."""
    _panel(canvas, "crimson")
    r, step = 4.2, 6.0
    for _, _, x, y in _grid(step, step, 7, 9):
        canvas.stroke(circle(x, y, r), 0.55, INK["back red"], closed=True)
    for _, _, x, y in _grid(step, step, 7, 9, shift=0.5):
        canvas.fill([circle(x, y, 0.8)], INK["rose"])
    _border(canvas, "crimson", "rose")
    canvas.fill([circle(CX, CY, 15.0)], INK["crimson"])
    canvas.stroke(circle(CX, CY, 15.0), 0.8, INK["rose"], closed=True)
    for k in range(12):
        with canvas.saved():
            canvas.translate(CX, CY)
            canvas.rotate(k * 30.0)
            canvas.fill([ellipse(8.0, 0.0, 4.8, 1.9)], INK["back red"])
            canvas.stroke(ellipse(8.0, 0.0, 4.8, 1.9), 0.45, INK["rose"], closed=True)
    canvas.fill([circle(CX, CY, 3.4)], INK["rose"])
    canvas.fill([circle(CX, CY, 1.5)], INK["crimson"])
    _finish(canvas)


def harlequin(canvas):
    """Green harlequin diamonds round a clover medallion."""
    _panel(canvas, "forest")
    w, h = 8.0, 11.0
    for i, j, x, y in _grid(w / 2, h / 2, 6, 6):
        # Diamond centres on a staggered grid tile the panel; alternate
        # columns take the two greens, a checkerboard along the edges.
        if (i + j) % 2 or i % 2:
            continue
        canvas.fill([[(x, y - h / 2), (x + w / 2, y), (x, y + h / 2), (x - w / 2, y)]],
                    INK["back green"])
    _border(canvas, "forest", "mint")
    medallion = [(CX, CY - 24.0), (CX + 18.0, CY), (CX, CY + 24.0), (CX - 18.0, CY)]
    canvas.fill([medallion], INK["forest"])
    canvas.stroke(medallion, 0.8, INK["mint"], closed=True)
    inner = [(CX, CY - 20.5), (CX + 15.4, CY), (CX, CY + 20.5), (CX - 15.4, CY)]
    canvas.stroke(inner, 0.5, INK["mint"], closed=True)
    for k in range(4):
        with canvas.saved():
            canvas.translate(CX, CY)
            canvas.rotate(k * 90.0 + 45.0)
            canvas.fill([circle(0.0, -5.2, 3.7)], INK["mint"])
            canvas.stroke(circle(0.0, -5.2, 3.7), 0.5, INK["forest"], closed=True)
    canvas.fill([circle(CX, CY, 2.2)], INK["back green"])
    canvas.stroke([(CX, CY + 2.0), (CX + 1.5, CY + 9.0)], 1.0, INK["mint"])
    _finish(canvas)


def seascape(canvas):
    """A ship under a full moon on a night sea, in a gold frame."""
    x0, y0, x1, y1 = PANEL
    _panel(canvas, "sky 0")
    horizon = 58.0
    bands = ["sky 0", "sky 1", "sky 2", "sky 3", "sky 4"]
    band_h = (horizon - y0) / len(bands)
    for n, ink in enumerate(bands):
        # Wavy band edges soften the steps of the sky.
        top = y0 + n * band_h
        edge = [(x, top + 0.6 * math.sin(x * 0.5 + n)) for x in range(0, 72, 2)]
        canvas.fill([[(-1, horizon)] + [(-1, edge[0][1])] + edge + [(72, edge[-1][1]), (72, horizon)]],
                    INK[ink])
    for sx, sy, s in ((12, 12, 1.6), (24, 8, 1.1), (56, 14, 1.3), (16, 27, 1.0),
                      (60, 30, 1.1), (33, 17, 0.9), (9, 40, 0.9), (44, 6, 1.0)):
        canvas.fill([shapes.star(sx, sy, s, s * 0.35, points=4)], INK["moon"])
    canvas.fill([circle(48.0, 22.0, 7.0)], INK["sky 3"])
    canvas.fill([circle(48.0, 22.0, 5.4)], INK["moon"])
    canvas.fill([circle(46.2, 20.4, 1.0), circle(50.0, 24.0, 0.8)], INK["sail"])
    canvas.fill([rect(-1, horizon, 72, 96)], INK["sea 0"])
    for n, y in enumerate(range(int(horizon) + 2, 96, 4)):
        ink = "sea 1" if n % 2 == 0 else "sea 2"
        wave = [(x * 0.5, y + 0.9 * math.sin(x * 0.5 * 0.9 + n * 1.7)) for x in range(0, 144)]
        canvas.stroke(wave, 0.9 + n * 0.12, INK[ink])
    # Moonlight on the water.
    for n, y in enumerate(range(int(horizon) + 2, 92, 3)):
        half = 2.0 + n * 0.9
        canvas.stroke([(48.0 - half, y), (48.0 + half, y)], 0.7, INK["foam"])
    # The ship: hull, three masts, square sails.
    sx, sy = 26.0, horizon + 1.0
    hull = (Path(sx - 15.0, sy - 5.0).line(sx + 14.0, sy - 5.0).line(sx + 17.0, sy - 8.0)
            .curve(sx + 15.0, sy - 1.0, sx + 11.0, sy + 1.0, sx + 8.0, sy + 1.0)
            .line(sx - 11.0, sy + 1.0).curve(sx - 13.0, sy, sx - 14.5, sy - 2.0, sx - 15.0, sy - 5.0)).pts
    canvas.fill([hull], INK["hull"])
    canvas.stroke([(sx + 13.0, sy - 6.0), (sx + 22.0, sy - 12.0)], 0.7, INK["hull"])
    for mx, top, width in ((sx - 8.0, 26.0, 8.0), (sx + 1.0, 20.0, 10.0), (sx + 9.5, 28.0, 7.0)):
        canvas.stroke([(mx, sy - 5.0), (mx, top)], 0.8, INK["hull"])
        level = top + 2.0
        for k, h in enumerate((6.0, 7.0, 8.0)):
            if level + h > sy - 6.0:
                break
            w = width * (0.75 + 0.12 * k)
            sail = (Path(mx - w / 2, level).line(mx + w / 2, level)
                    .curve(mx + w / 2 + 1.0, level + h * 0.5, mx + w / 2 + 1.0, level + h * 0.7,
                           mx + w / 2, level + h)
                    .line(mx - w / 2, level + h)
                    .curve(mx - w / 2 + 1.0, level + h * 0.7, mx - w / 2 + 1.0, level + h * 0.5,
                           mx - w / 2, level)).pts
            canvas.fill([sail], INK["sail"])
            canvas.stroke([(mx - w / 2, level), (mx + w / 2, level)], 0.5, INK["hull"])
            level += h + 0.6
        canvas.fill([[(mx, top - 3.0), (mx + 3.5, top - 1.8), (mx, top - 0.6)]], INK["court red"])
    canvas.fill([[(sx + 14.0, sy - 7.0), (sx + 21.0, sy - 11.5), (sx + 14.0, sy - 15.0)]], INK["sail"])
    # Gold frame.
    _trim(canvas, "gold", 1.0, 1.6)
    _trim(canvas, "dark gold", 2.1, 0.5)
    _finish(canvas)


DESIGNS = [lattice, rings, harlequin, seascape]


def draw(canvas, row):
    with canvas.saved():
        DESIGNS[row](canvas)
