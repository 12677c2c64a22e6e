"""A small supersampling vector rasteriser for the card art.

Shapes are filled into a grid of samples (SS x SS per output pixel), each
sample holding one ink number, painter's-algorithm style. Downsampling then
counts the inks under each pixel, which gives anti-aliased edges that the
palette builder turns into shade ramps.
"""
import math

SS = 4  # samples per pixel along each axis


class Canvas:
    def __init__(self, width, height, ink):
        self.width = width
        self.height = height
        self.rows = [bytearray([ink]) * (width * SS) for _ in range(height * SS)]
        self.matrix = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
        self.clear_clip()  # sample units, right and bottom exclusive

    # -- transforms -------------------------------------------------------
    def apply(self, x, y):
        a, b, c, d, e, f = self.matrix
        return a * x + c * y + e, b * x + d * y + f

    def transform(self, a, b, c, d, e, f):
        """Post-multiply: the new transform acts on points first."""
        m = self.matrix
        self.matrix = (m[0] * a + m[2] * b, m[1] * a + m[3] * b,
                       m[0] * c + m[2] * d, m[1] * c + m[3] * d,
                       m[0] * e + m[2] * f + m[4], m[1] * e + m[3] * f + m[5])

    def translate(self, x, y):
        self.transform(1, 0, 0, 1, x, y)

    def scale(self, sx, sy=None):
        self.transform(sx, 0, 0, sx if sy is None else sy, 0, 0)

    def rotate(self, degrees):
        r = math.radians(degrees)
        c, s = math.cos(r), math.sin(r)
        self.transform(c, s, -s, c, 0, 0)

    def saved(self):
        return _Saved(self)

    def clear_clip(self):
        self.clip = (0, 0, self.width * SS, self.height * SS)

    def set_clip(self, x0, y0, x1, y1):
        self.clip = (max(0, int(round(x0 * SS))), max(0, int(round(y0 * SS))),
                     min(self.width * SS, int(round(x1 * SS))),
                     min(self.height * SS, int(round(y1 * SS))))

    # -- filling ----------------------------------------------------------
    def fill(self, contours, ink, evenodd=False):
        """Fill closed contours (lists of (x, y) in user units)."""
        edges = []
        for contour in contours:
            pts = [self.apply(x, y) for x, y in contour]
            n = len(pts)
            for i in range(n):
                x0, y0 = pts[i]
                x1, y1 = pts[(i + 1) % n]
                if y0 == y1:
                    continue
                x0, y0, x1, y1 = x0 * SS, y0 * SS, x1 * SS, y1 * SS
                if y0 < y1:
                    edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), 1))
                else:
                    edges.append((y1, y0, x1, (x0 - x1) / (y0 - y1), -1))
        if not edges:
            return
        cx0, cy0, cx1, cy1 = self.clip
        top = max(cy0, int(math.ceil(min(e[0] for e in edges) - 0.5)))
        bottom = min(cy1, int(math.ceil(max(e[1] for e in edges) - 0.5)))
        stamp = bytes([ink])
        for ys in range(top, bottom):
            yc = ys + 0.5
            hits = []
            for ya, yb, xa, slope, w in edges:
                if ya <= yc < yb:
                    hits.append((xa + (yc - ya) * slope, w))
            if not hits:
                continue
            hits.sort()
            row = self.rows[ys]
            winding = 0
            for i in range(len(hits) - 1):
                winding += hits[i][1]
                inside = (winding % 2 != 0) if evenodd else (winding != 0)
                if not inside:
                    continue
                xs0 = max(cx0, int(math.ceil(hits[i][0] - 0.5)))
                xs1 = min(cx1, int(math.ceil(hits[i + 1][0] - 0.5)))
                if xs1 > xs0:
                    row[xs0:xs1] = stamp * (xs1 - xs0)

    def stroke(self, points, width, ink, closed=False):
        """A polyline of the given width with round joins and caps."""
        for poly in stroke_polygons(points, width, closed):
            self.fill([poly], ink)

    # -- sample-level copies ----------------------------------------------
    def rotate_half_plane(self, x0, y0, x1, y1):
        """Copy what lies above the line through (x0, y0) and (x1, y1),
        turned 180 degrees about the canvas centre, onto what lies below it:
        double-ended court figures. The line must pass through the centre."""
        total_w, total_h = self.width * SS, self.height * SS
        slope = (y1 - y0) / float(x1 - x0)
        for ys in range(total_h):
            yc = (ys + 0.5) / SS
            row = self.rows[ys]
            src = self.rows[total_h - 1 - ys]
            for xs in range(total_w):
                xc = (xs + 0.5) / SS
                if yc > y0 + (xc - x0) * slope:
                    row[xs] = src[total_w - 1 - xs]

    def blocks(self):
        """Yield, per output row, the list of SS*SS-byte sample blocks."""
        w = self.width
        for y in range(self.height):
            rs = self.rows[y * SS:(y + 1) * SS]
            yield [b"".join(r[x * SS:(x + 1) * SS] for r in rs) for x in range(w)]


class _Saved:
    def __init__(self, canvas):
        self.canvas = canvas

    def __enter__(self):
        self.matrix = self.canvas.matrix
        self.clip = self.canvas.clip
        return self.canvas

    def __exit__(self, *exc):
        self.canvas.matrix = self.matrix
        self.canvas.clip = self.clip
        return False


# -- shape builders (user units) ----------------------------------------------
def ellipse(cx, cy, rx, ry, start=0.0, end=360.0, steps=None):
    if steps is None:
        steps = max(12, int(max(rx, ry) * 6 * abs(end - start) / 360.0))
    pts = []
    for i in range(steps + (0 if end - start == 360.0 else 1)):
        t = math.radians(start + (end - start) * i / steps)
        pts.append((cx + rx * math.cos(t), cy + ry * math.sin(t)))
    return pts


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def round_rect(x0, y0, x1, y1, r):
    pts = []
    for cx, cy, a in ((x1 - r, y0 + r, 270), (x1 - r, y1 - r, 0),
                      (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        pts += ellipse(cx, cy, r, r, a, a + 90, steps=max(4, int(r * 3)))
    return pts


def bezier(p0, p1, p2, p3, steps=16):
    pts = []
    for i in range(1, steps + 1):
        t = i / steps
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


class Path:
    """Build a contour from lines and cubic curves."""

    def __init__(self, x, y):
        self.pts = [(x, y)]

    def line(self, x, y):
        self.pts.append((x, y))
        return self

    def curve(self, x1, y1, x2, y2, x, y, steps=16):
        self.pts += bezier(self.pts[-1], (x1, y1), (x2, y2), (x, y), steps)
        return self


def mirror_x(points, axis):
    """The contour mirrored about the vertical line x = axis, reversed so the
    winding stays the same."""
    return [(2 * axis - x, y) for x, y in reversed(points)]


def stroke_polygons(points, width, closed=False):
    r = width / 2.0
    polys = []
    n = len(points)
    segs = n if closed else n - 1
    for i in range(segs):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        if length == 0:
            continue
        nx, ny = -dy / length * r, dx / length * r
        polys.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny),
                      (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    for x, y in points:
        polys.append(ellipse(x, y, r, r, steps=max(8, int(r * 8))))
    return polys
