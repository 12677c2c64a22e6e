"""Turn supersampled ink canvases into palette indices.

Every pixel is a mixture of inks (counted samples). The palette holds every
pure ink used, and spends the remaining entries on shade ramps between the
pairs of inks that meet most often along edges, so anti-aliasing survives
the 8-bit colour table.
"""
import heapq

from raster import SS

SAMPLES = SS * SS


def _to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _to_srgb(v):
    v = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return max(0, min(255, int(round(v * 255))))


class Mixer:
    def __init__(self, inks):
        self.inks = inks
        self.linear = [tuple(_to_linear(c) for c in rgb) for rgb in inks]

    def mix(self, parts):
        """parts: ((ink, weight), ...) with weights summing to 1."""
        out = []
        for ch in range(3):
            out.append(_to_srgb(sum(self.linear[i][ch] * w for i, w in parts)))
        return tuple(out)


def mixture(block, cache):
    """A sample block -> ((ink, count), ...), largest count first."""
    key = cache.get(block)
    if key is None:
        counts = {}
        for v in block:
            counts[v] = counts.get(v, 0) + 1
        key = tuple(sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])))
        cache[block] = key
    return key


def canvas_mixtures(canvas, cache):
    return [[mixture(b, cache) for b in row] for row in canvas.blocks()]


def _distance(a, b):
    dr, dg, db = a[0] - b[0], a[1] - b[1], a[2] - b[2]
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db


class Palette:
    def __init__(self, inks, mixture_rows, size=256):
        self.mixer = Mixer(inks)
        freq = {}
        for row in mixture_rows:
            for key in row:
                freq[key] = freq.get(key, 0) + 1
        pure = sorted({key[0][0] for key in freq if len(key) == 1})
        # Inks that only ever appear in blends still need their own entry.
        blended = sorted({key[0][0] for key in freq} - set(pure))
        self.colours = [inks[i] for i in pure + blended]
        self.index_of_ink = {ink: n for n, ink in enumerate(pure + blended)}
        if len(self.colours) > size:
            raise ValueError("too many inks: %d" % len(self.colours))

        pair_freq = {}
        for key, n in freq.items():
            if len(key) >= 2:
                pair = tuple(sorted((key[0][0], key[1][0])))
                pair_freq[pair] = pair_freq.get(pair, 0) + n
        levels = self._allocate(pair_freq, size - len(self.colours))
        for (a, b), n in sorted(levels.items()):
            for k in range(1, n + 1):
                t = k / (n + 1.0)
                rgb = self.mixer.mix(((a, 1 - t), (b, t)))
                if rgb not in self.colours:
                    self.colours.append(rgb)
        while len(self.colours) < size:
            self.colours.append((0, 0, 0))
        self._nearest = {}

    @staticmethod
    def _allocate(pair_freq, budget):
        levels = {pair: 0 for pair in pair_freq}
        # Greedy: a ramp of n shades errs roughly as 1/(n+1)^2, weighted by
        # the pixels it serves; each entry goes where it gains most.
        heap = [(-f / 2.0, pair) for pair, f in pair_freq.items()]
        heapq.heapify(heap)
        while budget > 0 and heap:
            _, pair = heapq.heappop(heap)
            levels[pair] += 1
            budget -= 1
            n = levels[pair]
            if n < SAMPLES - 1:
                f = pair_freq[pair]
                heapq.heappush(heap, (-f / ((n + 1.0) * (n + 2.0)), pair))
        return {p: n for p, n in levels.items() if n}

    def index(self, key):
        if len(key) == 1:
            return self.index_of_ink[key[0][0]]
        found = self._nearest.get(key)
        if found is None:
            rgb = self.mixer.mix(tuple((i, c / SAMPLES) for i, c in key))
            found = min(range(len(self.colours)),
                        key=lambda n: _distance(self.colours[n], rgb))
            self._nearest[key] = found
        return found
