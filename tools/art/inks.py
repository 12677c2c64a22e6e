"""The flat colours the card art is painted with. Anti-aliasing shades
between them are made by the palette builder."""

_INKS = [
    # card body and pips
    ("white", (255, 255, 255)),
    ("black", (0, 0, 0)),
    ("red", (206, 17, 38)),
    ("grey", (128, 128, 128)),
    ("light grey", (214, 214, 214)),
    # court figures
    ("gold", (246, 196, 48)),
    ("dark gold", (178, 120, 24)),
    ("skin", (252, 218, 180)),
    ("skin shade", (226, 168, 128)),
    ("blue", (36, 76, 176)),
    ("light blue", (120, 168, 228)),
    ("court red", (200, 28, 40)),
    ("dark red", (120, 10, 20)),
    ("hair", (96, 52, 20)),
    ("blonde", (214, 160, 60)),
    ("beard", (150, 150, 150)),
    ("green", (36, 132, 64)),
    ("steel", (188, 196, 208)),
    ("cream", (255, 244, 214)),
    # backs
    ("navy", (22, 40, 112)),
    ("back blue", (62, 104, 188)),
    ("pale blue", (170, 196, 240)),
    ("crimson", (150, 14, 32)),
    ("back red", (204, 52, 60)),
    ("rose", (246, 184, 184)),
    ("forest", (18, 92, 54)),
    ("back green", (58, 150, 92)),
    ("mint", (184, 228, 196)),
    ("sky 0", (10, 18, 58)),
    ("sky 1", (20, 34, 88)),
    ("sky 2", (34, 56, 120)),
    ("sky 3", (56, 84, 150)),
    ("sky 4", (92, 120, 176)),
    ("moon", (250, 240, 196)),
    ("sea 0", (10, 40, 70)),
    ("sea 1", (22, 64, 100)),
    ("sea 2", (44, 96, 132)),
    ("foam", (190, 214, 230)),
    ("hull", (40, 24, 16)),
    ("sail", (236, 226, 196)),
    # the Frostmere backs (appended: earlier sheets keep their palette)
    ("ice", (226, 242, 252)),
    ("frost", (200, 226, 240)),
    ("glacier", (70, 140, 190)),
    ("night teal", (8, 40, 56)),
    ("aurora green", (70, 210, 150)),
    ("aurora violet", (140, 90, 200)),
    ("pine", (20, 76, 80)),
    ("silver", (200, 208, 222)),
    ("violet", (52, 24, 92)),
]

INKS = [rgb for _, rgb in _INKS]
INK = {name: n for n, (name, _) in enumerate(_INKS)}
