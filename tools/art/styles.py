"""Art styles for the card sheet: the colours the shared drawings are inked
in and the four card backs. A pack description picks one with
Sheet=generated:<style>."""
import backs
import backs_frost
from inks import INK, INKS


class Style:
    def __init__(self, designs, recolour=None):
        self.designs = designs  # four back designs, one per row
        self.inks = list(INKS)
        for name, rgb in (recolour or {}).items():
            self.inks[INK[name]] = rgb


STYLES = {
    "velmorine": Style(backs.DESIGNS),
    # Cold colours: raspberry reds, slate for the black suits, silver and
    # teal on the court figures.
    "frostmere": Style(backs_frost.DESIGNS, {
        "black": (20, 30, 48),
        "red": (196, 22, 92),
        "court red": (150, 30, 120),
        "dark red": (80, 16, 70),
        "gold": (196, 206, 222),
        "dark gold": (104, 116, 140),
        "blue": (16, 104, 120),
        "light blue": (130, 206, 214),
        "green": (40, 120, 130),
        "hair": (70, 60, 80),
        "blonde": (220, 214, 196),
        "cream": (236, 244, 252),
    }),
}
