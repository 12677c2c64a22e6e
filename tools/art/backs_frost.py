"""The Frostmere card backs: winter designs in ice, teal, violet and silver."""
import math

from inks import INK
from raster import circle, ellipse, rect
import shapes
from backs import CX, CY, PANEL, _border, _finish, _grid, _panel, _trim


def _flake(canvas, cx, cy, size, ink, width):
    """A six-armed snowflake with side branches."""
    for k in range(6):
        a = math.radians(k * 60.0 - 90.0)
        ux, uy = math.cos(a), math.sin(a)
        canvas.stroke([(cx, cy), (cx + ux * size, cy + uy * size)], width, INK[ink])
        for t, b in ((0.45, 0.32), (0.72, 0.22)):
            px, py = cx + ux * size * t, cy + uy * size * t
            for side in (-1, 1):
                ba = a + side * math.radians(45.0)
                canvas.stroke([(px, py), (px + math.cos(ba) * size * b, py + math.sin(ba) * size * b)],
                              width * 0.8, INK[ink])


def snowflake(canvas):
    """Ice blue with a field of small flakes and one great snowflake."""
    _panel(canvas, "glacier")
    for i, j, x, y in _grid(9.0, 9.0, 4, 6):
        if (i + j) % 2 == 0:
            _flake(canvas, x, y, 2.6, "frost", 0.45)
    _border(canvas, "glacier", "ice")
    canvas.fill([circle(CX, CY, 19.0)], INK["glacier"])
    canvas.stroke(circle(CX, CY, 19.0), 0.8, INK["ice"], closed=True)
    _flake(canvas, CX, CY, 16.0, "ice", 1.3)
    canvas.fill([shapes.star(CX, CY, 4.0, 1.8, points=6, phase=-90.0)], INK["ice"])
    _finish(canvas)


def aurora(canvas):
    """Northern lights in green and violet over dark hills under stars."""
    x0, y0, x1, y1 = PANEL
    _panel(canvas, "night teal")
    for sx, sy, s in ((10, 10, 1.2), (22, 16, 0.9), (58, 8, 1.3), (44, 20, 0.8), (14, 32, 0.8),
                      (62, 26, 1.0), (32, 7, 1.0), (52, 38, 0.7)):
        canvas.fill([shapes.star(sx, sy, s, s * 0.35, points=4)], INK["ice"])
    for n, (ink, base, amp) in enumerate((("aurora violet", 30.0, 5.0), ("aurora green", 38.0, 6.0),
                                          ("aurora green", 46.0, 4.0))):
        top = [(x * 0.5, base + amp * math.sin(x * 0.5 * 0.16 + n * 1.9)) for x in range(0, 144)]
        bottom = [(x, y + 5.0 + 2.0 * math.sin(x * 0.3 + n)) for x, y in reversed(top)]
        canvas.fill([top + bottom], INK[ink])
    hills = [(-1, 96)] + [(x * 0.5, 66.0 + 6.0 * math.sin(x * 0.5 * 0.11 + 0.8) + 3.0 * math.sin(x * 0.5 * 0.37))
                          for x in range(0, 146)] + [(73, 96)]
    canvas.fill([hills], INK["pine"])
    snow = [(-1, 96)] + [(x * 0.5, 80.0 + 2.5 * math.sin(x * 0.5 * 0.2)) for x in range(0, 146)] + [(73, 96)]
    canvas.fill([snow], INK["frost"])
    _trim(canvas, "silver", 1.0, 1.6)
    _trim(canvas, "violet", 2.1, 0.5)
    _finish(canvas)


def _pine(canvas, cx, base, height, ink, snow):
    w = height * 0.42
    for k in range(3):
        top = base - height + k * height * 0.28
        bottom = top + height * 0.45
        half = w * (0.55 + 0.22 * k)
        canvas.fill([[(cx, top), (cx + half, bottom), (cx - half, bottom)]], INK[ink])
        canvas.stroke([(cx - half * 0.6, bottom - 0.4), (cx + half * 0.6, bottom - 0.4)], 0.5, INK[snow])
    canvas.fill([rect(cx - 0.8, base - height * 0.12, cx + 0.8, base)], INK["hull"])


def pines(canvas):
    """Rows of snowy pines on a pale frost ground."""
    _panel(canvas, "frost")
    for row, y in enumerate(range(18, 96, 16)):
        shift = 5.0 if row % 2 else 0.0
        for x in range(-4, 80, 10):
            _pine(canvas, x + shift, y, 13.0, "pine", "frost")
    _border(canvas, "pine", "frost")
    canvas.fill([ellipse(CX, CY, 15.0, 19.0)], INK["frost"])
    canvas.stroke(ellipse(CX, CY, 15.0, 19.0), 0.9, INK["pine"], closed=True)
    _pine(canvas, CX, CY + 12.0, 24.0, "pine", "frost")
    _finish(canvas)


def compass(canvas):
    """A silver compass rose on deep violet, in rings."""
    _panel(canvas, "violet")
    for r in range(4, 60, 5):
        canvas.stroke(circle(CX, CY, r), 0.5, INK["aurora violet"], closed=True)
    _border(canvas, "violet", "silver")
    canvas.fill([circle(CX, CY, 20.0)], INK["violet"])
    canvas.stroke(circle(CX, CY, 20.0), 0.9, INK["silver"], closed=True)
    canvas.stroke(circle(CX, CY, 17.5), 0.5, INK["silver"], closed=True)
    canvas.fill([shapes.star(CX, CY, 17.0, 3.0, points=4, phase=-90.0)], INK["silver"])
    canvas.fill([shapes.star(CX, CY, 11.0, 2.2, points=4, phase=-45.0)], INK["ice"])
    canvas.fill([circle(CX, CY, 2.4)], INK["violet"])
    for k in range(8):
        a = math.radians(k * 45.0 + 22.5)
        canvas.fill([circle(CX + 19.0 * math.cos(a), CY + 19.0 * math.sin(a), 0.9)], INK["ice"])
    _finish(canvas)


DESIGNS = [snowflake, aurora, pines, compass]
