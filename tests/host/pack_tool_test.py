#!/usr/bin/env python3
"""The build's pack description tool (tools/pack): every bad description and
sheet an author may write is refused with a message naming the file, the
field and what is allowed; good sheets in any encoding become the same
resource bytes; the configured files carry the identity."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools", "pack"))
sys.path.insert(0, os.path.join(REPO, "tools", "art"))

import description  # noqa: E402
import sheet_image  # noqa: E402
from styles import STYLES  # noqa: E402

PACK_PY = os.path.join(REPO, "tools", "pack", "pack.py")
W, H = 639, 384
COLOURS = [(255, 255, 255), (0, 0, 0), (200, 20, 40), (30, 60, 160), (250, 200, 40), (10, 120, 60),
           (128, 128, 128), (90, 40, 10), (240, 180, 180), (60, 200, 220), (150, 0, 150), (20, 20, 80)]


def picture_index(x, y):
    return (x // 7 + y // 5 + (x * y) % 3) % len(COLOURS)


PICTURE = [[COLOURS[picture_index(x, y)] for x in range(W)] for y in range(H)]


# ------------------------------------------------------------ PNG writer
def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def _pack_samples(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, per = bytearray(), 8 // depth
    for i in range(0, len(samples), per):
        byte = 0
        for k, s in enumerate(samples[i:i + per]):
            byte |= s << (8 - depth * (k + 1))
        out.append(byte)
    return bytes(out)


def _filter(line, prev, bpp, kind):
    out = bytearray(len(line))
    for i in range(len(line)):
        a = line[i - bpp] if i >= bpp else 0
        b = prev[i]
        c = prev[i - bpp] if i >= bpp else 0
        if kind == 0:
            p = 0
        elif kind == 1:
            p = a
        elif kind == 2:
            p = b
        elif kind == 3:
            p = (a + b) >> 1
        else:
            p = sheet_image._paeth(a, b, c)
        out[i] = (line[i] - p) & 0xFF
    return bytes(out)


def png(rows, colour_type=2, depth=8, palette=None, trns=None, interlace=0, size=None):
    """rows: top-down rows of sample tuples (one value for gray or index).
    Each row takes the next of the five filters."""
    width, height = size or (len(rows[0]), len(rows))
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    bpp = max(1, channels * depth // 8)
    raw, prev = bytearray(), None
    for y, row in enumerate(rows):
        samples = [v for px in row for v in (px if isinstance(px, tuple) else (px,))]
        line = _pack_samples(samples, depth)
        prev = prev or bytes(len(line))
        kind = y % 5 if y < 10 else 0  # every filter, then quick plain rows
        raw.append(kind)
        raw += _filter(line, prev, bpp, kind)
        prev = line
    body = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0,
                                                                 interlace))
    if palette:
        body += _chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        body += _chunk(b"tRNS", trns)
    return body + _chunk(b"IDAT", zlib.compress(bytes(raw))) + _chunk(b"IEND", b"")


def indexed_rows():
    return [[picture_index(x, y) for x in range(W)] for y in range(H)]


# ------------------------------------------------------------ BMP writer
def bmp(rows, bits=24, top_down=False, header=40, compression=0, alpha=None, width=None):
    """rows: top-down rows of (r, g, b); 8 bits uses COLOURS' indices."""
    width = width or len(rows[0])
    height = len(rows)
    stride = (width * bits + 31) // 32 * 4
    pixels = bytearray()
    order = rows if top_down else list(reversed(rows))
    for y_stored, row in enumerate(order):
        line = bytearray(stride)
        for x, c in enumerate(row):
            if bits == 8:
                line[x] = COLOURS.index(c)
            elif bits == 24:
                line[3 * x:3 * x + 3] = bytes((c[2], c[1], c[0]))
            else:
                a = 255 if alpha is None else alpha(x, y_stored)
                line[4 * x:4 * x + 4] = bytes((c[2], c[1], c[0], a))
        pixels += line
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in COLOURS) if bits == 8 else b""
    info = struct.pack("<IiiHHIIiiII", header, width, -height if top_down else height, 1, bits, compression,
                       len(pixels), 2835, 2835, len(COLOURS) if bits == 8 else 0, 0)
    if header > 40:
        masks = struct.pack("<4I", 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
        info += masks + bytes(header - 56)
    offset = 14 + len(info) + len(table)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + table + bytes(pixels)


class PackDir:
    """A pack directory in a temporary place."""

    def __init__(self, test):
        self.path = tempfile.mkdtemp(prefix="pack_tool_test_")
        test.addCleanup(shutil.rmtree, self.path)

    def ini(self, text=None, **fields):
        if text is None:
            values = {"Number": "9", "Title": "Frostmere", "TitleCyr": "Фростмир", "Sheet": "generated:frostmere"}
            values.update(fields)
            text = "[Pack]\n" + "".join("%s=%s\n" % kv for kv in values.items() if kv[1] is not None)
        data = text if isinstance(text, bytes) else text.encode("utf-8")
        with open(os.path.join(self.path, "pack.ini"), "wb") as f:
            f.write(data)
        return os.path.join(self.path, "pack.ini")

    def file(self, name, data):
        with open(os.path.join(self.path, name), "wb") as f:
            f.write(data)


def faults_of(path):
    try:
        description.read(path, STYLES)
    except description.DescriptionError as e:
        return e.lines
    return []


class Descriptions(unittest.TestCase):
    def test_good_descriptions_are_read(self):
        d = PackDir(self)
        cases = [
            ("the example", dict(), (9, "Frostmere", "Фростмир", "generated:frostmere")),
            ("largest number", dict(Number="2147483647"), (2147483647, None, None, None)),
            ("64 characters", dict(Title="A" * 64), (None, "A" * 64, None, None)),
            ("punctuation allowed in file names", dict(Title="Ace & King; (2nd) #1 $ ' ! % ~"),
             (None, "Ace & King; (2nd) #1 $ ' ! % ~", None, None)),
            ("quoted, keeping the spaces inside", dict(Title='"Two  Words"'), (None, "Two  Words", None, None)),
            ("not a device name", dict(Title="Console"), (None, "Console", None, None)),
            ("COM0 is none", dict(Title="COM0"), (None, "COM0", None, None)),
            ("Windows-1251 punctuation", dict(TitleCyr="Ёлка «Север» №1 €"), (None, None, "Ёлка «Север» №1 €", None)),
        ]
        for what, fields, (number, title, cyr, sheet) in cases:
            with self.subTest(what):
                got = description.read(d.ini(**fields), STYLES)
                if number is not None:
                    self.assertEqual(got.number, number)
                if title is not None:
                    self.assertEqual(got.title, title)
                if cyr is not None:
                    self.assertEqual(got.title_cyr, cyr.encode("cp1251"))
                if sheet is not None:
                    self.assertEqual(got.sheet, sheet)

    def test_comments_bom_and_key_case(self):
        d = PackDir(self)
        path = d.ini("\ufeff; a pack\n# another comment\n\n[pack]\nnumber = 12\nTITLE=Winter  ; the Latin name\n"
                     "TitleCyr=Зима\nSheet=generated:velmorine      ; or a file beside pack.ini\n")
        got = description.read(path, STYLES)
        self.assertEqual((got.number, got.title, got.title_cyr, got.style), (12, "Winter", "Зима".encode("cp1251"),
                                                                            "velmorine"))

    def test_every_bad_description_is_refused_naming_file_and_field(self):
        allowed_title = description.TITLE_ALLOWED
        cases = [
            ("empty file", "", ["no [Pack] section; a description is a [Pack] section with Number, Title, "
                                "TitleCyr, Sheet"]),
            ("keys outside a section", "Number=9\n", ["Number comes before the [Pack] section",
                                                       "no [Pack] section"]),
            ("another section", "[Pack]\nNumber=9\nTitle=A\nTitleCyr=Б\nSheet=generated:velmorine\n[Art]\nx=1\n",
             ["unknown section [Art]; a description has only [Pack]"]),
            ("unknown key", dict(Colour="red"), ["unknown key 'Colour'; allowed: Number, Title, TitleCyr, Sheet"]),
            ("key given twice", "[Pack]\nNumber=9\nTitle=A\nTitle=B\nTitleCyr=Б\nSheet=generated:velmorine\n",
             ["Title is given twice (first on line 3)"]),
            ("no equals sign", "[Pack]\nNumber=9\nTitle=A\nTitleCyr=Б\nSheet=generated:velmorine\nColour red\n",
             ["'Colour red' is no 'Key=value' line"]),
            ("unclosed section", "[Pack\n", ["a section header needs its closing ']'", "no [Pack] section"]),
            ("missing field", dict(Sheet=None), ["Sheet is missing"]),
            ("not UTF-8", b"[Pack]\nTitle=\xff\n", ["not UTF-8 text (byte 0xFF); save the file as UTF-8"]),
            ("number zero", dict(Number="0"), ["Number: 0 is out of range; allowed: 1 to 2147483647"]),
            ("number too large", dict(Number="2147483648"), ["Number: 2147483648 is out of range"]),
            ("negative number", dict(Number="-1"), ["Number: '-1' is not a decimal number; allowed: 1 to "
                                                    "2147483647"]),
            ("hexadecimal", dict(Number="0x10"), ["Number: '0x10' is not a decimal number"]),
            ("leading zero", dict(Number="06"), ["Number: '06' has a leading zero; write it in plain decimal"]),
            ("empty number", dict(Number=""), ["Number: '' is not a decimal number"]),
            ("empty title", dict(Title=""), ["Title: it is empty; allowed: " + allowed_title]),
            ("65 characters", dict(Title="A" * 65), ["Title: it has 65 characters; allowed: 1 to 64"]),
            ("leading space", dict(Title='" Frost"'), ["Title: ' Frost' starts or ends with a space or a dot"]),
            ("trailing dot", dict(Title="Frost."), ["Title: 'Frost.' starts or ends with a space or a dot"]),
            ("leading dot", dict(Title=".Frost"), ["starts or ends with a space or a dot"]),
            ("control character", dict(Title="Fr\x01ost"), ["Title: it holds the control character U+0001"]),
            ("tab", dict(Title="Fr\tost"), ["Title: it holds the control character U+0009"]),
            ("not ASCII", dict(Title="Frøst"), ["Title: 'ø' (U+00F8) is not printable ASCII"]),
            ("device name", dict(Title="CON"), ["Title: 'CON' is the device name CON"]),
            ("device name, lower case", dict(Title="nul"), ["Title: 'nul' is the device name NUL"]),
            ("device name with extension", dict(Title="Com1.pack"), ["Title: 'Com1.pack' is the device name COM1"]),
            ("device name, space, extension", dict(Title="LPT9 .x"), ["Title: 'LPT9 .x' is the device name LPT9"]),
            ("AUX", dict(Title="aux"), ["is the device name AUX"]),
            ("PRN", dict(Title="PRN.zpk"), ["is the device name PRN"]),
            ("empty Cyrillic title", dict(TitleCyr=""), ["TitleCyr: it is empty; allowed: text in Windows-1251"]),
            ("outside Windows-1251", dict(TitleCyr="Зима中"),
             ["TitleCyr: '中' (U+4E2D) has no Windows-1251 code; allowed: Cyrillic and Latin letters, digits and "
              "the punctuation of Windows-1251"]),
            ("emoji", dict(TitleCyr="Зима❄"), ["TitleCyr: '❄' (U+2744) has no Windows-1251 code"]),
            ("control in Cyrillic title", dict(TitleCyr="Зи\x7fма"), ["TitleCyr: it holds the control character "
                                                                       "U+007F"]),
            ("unknown style", dict(Sheet="generated:summer"),
             ["Sheet: no art style 'summer'; styles: frostmere, velmorine"]),
            ("sheet in a folder", dict(Sheet="art/sheet.png"), ["Sheet: 'art/sheet.png' is not a file beside "
                                                                 "pack.ini; allowed: a .png or .bmp file beside "
                                                                 "pack.ini, or generated:<style>"]),
            ("sheet above", dict(Sheet="..\\sheet.bmp"), ["is not a file beside pack.ini"]),
            ("sheet of another kind", dict(Sheet="sheet.gif"), ["Sheet: 'sheet.gif' is neither .png nor .bmp"]),
            ("sheet not there", dict(Sheet="sheet.png"), ["Sheet: sheet.png not found beside pack.ini"]),
            ("empty sheet", dict(Sheet=""), ["Sheet: it is empty; allowed:"]),
        ]
        for what, fields, expected in cases:
            with self.subTest(what):
                d = PackDir(self)
                path = d.ini(fields) if not isinstance(fields, dict) else d.ini(**fields)
                faults = faults_of(path)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, fragment in zip(faults, expected):
                    self.assertTrue(fault.startswith(path), fault)
                    self.assertIn(fragment, fault)

    def test_all_faults_are_told_at_once(self):
        d = PackDir(self)
        faults = faults_of(d.ini(Number="0", Title="CON", TitleCyr="中", Sheet="x.gif"))
        self.assertEqual([f.split(": ")[1] for f in faults], ["Number", "Title", "TitleCyr", "Sheet"])


class Sheets(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.expected = sheet_image.to_resource(PICTURE)

    def convert(self, data):
        d = PackDir(self)
        name = "sheet.png" if data.startswith(b"\x89PNG") else "sheet.bmp"
        d.file(name, data)
        return sheet_image.to_resource(sheet_image.read_sheet(os.path.join(d.path, name)))

    def test_the_resource_has_the_layout_the_game_reads(self):
        r = self.expected
        self.assertEqual(len(r), 246838)
        self.assertEqual(struct.unpack("<IiiHHIIiiII", r[:40]), (40, 639, 384, 1, 8, 0, 245760, 3780, 3780, 0, 0))
        self.assertEqual(r[-14:], bytes(14))
        # Colour table in order of first appearance, then black.
        table = [tuple(reversed(r[40 + 4 * i:43 + 4 * i])) for i in range(256)]
        self.assertEqual(table[0], PICTURE[0][0])
        self.assertEqual(set(table[:len(COLOURS)]), set(COLOURS))
        self.assertEqual(table[len(COLOURS):], [(0, 0, 0)] * (256 - len(COLOURS)))
        # Bottom-up rows of 640 bytes: the top-left pixel is in the last row.
        top_left = r[40 + 1024 + 383 * 640]
        bottom_right = r[40 + 1024 + 638]
        self.assertEqual(table[top_left], PICTURE[0][0])
        self.assertEqual(table[bottom_right], PICTURE[383][638])

    def test_one_picture_in_every_encoding_gives_the_same_bytes(self):
        rgb = PICTURE
        gray_levels = [0, 85, 170, 255]
        gray = [[gray_levels[picture_index(x, y) % 4] for x in range(W)] for y in range(H)]
        cases = [
            ("PNG RGB", png(rgb), None),
            ("PNG RGB 16 bits", png([[tuple(v * 257 for v in c) for c in row] for row in rgb], depth=16), None),
            ("PNG RGBA opaque", png([[c + (255,) for c in row] for row in rgb], colour_type=6), None),
            ("PNG palette 8 bits", png(indexed_rows(), colour_type=3, palette=COLOURS), None),
            ("PNG palette 4 bits, opaque tRNS", png(indexed_rows(), colour_type=3, depth=4, palette=COLOURS,
                                                    trns=bytes([255] * 12)), None),
            ("PNG gray 2 bits", png([[v // 85 for v in row] for row in gray], colour_type=0, depth=2), gray),
            ("PNG gray and alpha", png([[(v, 255) for v in row] for row in gray], colour_type=4), gray),
            ("BMP 8 bits", bmp(rgb, bits=8), None),
            ("BMP 24 bits", bmp(rgb), None),
            ("BMP 24 bits top-down", bmp(rgb, top_down=True), None),
            ("BMP 32 bits, masks, opaque", bmp(rgb, bits=32, header=124, compression=3), None),
        ]
        for what, data, source in cases:
            with self.subTest(what):
                if source is None:
                    self.assertEqual(self.convert(data), self.expected)
                else:
                    rows = [[(v, v, v) for v in row] for row in source]
                    self.assertEqual(self.convert(data), sheet_image.to_resource(rows))

    def test_every_bad_sheet_is_refused_with_the_reason(self):
        good = png(PICTURE)

        def damaged_crc(data):
            at = data.index(b"IDAT") + 10
            return data[:at] + bytes([data[at] ^ 1]) + data[at + 1:]

        def idat_replaced(body):
            start = good.index(b"IDAT") - 4
            (length,) = struct.unpack(">I", good[start:start + 4])
            return good[:start] + _chunk(b"IDAT", body) + good[start + 12 + length:]

        many = [row[:] for row in PICTURE]
        for i in range(245):
            many[100][i] = (i, 1, 2)
        half_alpha = [[c + (255,) for c in row] for row in PICTURE]
        half_alpha[7][5] = PICTURE[7][5] + (254,)
        cases = [
            ("too wide", png([[(0, 0, 0)] * 640] * 2, size=(640, 384)),
             "it is 640 x 384 pixels; it must be 639 x 384 pixels (9 x 4 cells of 71 x 96)"),
            ("too low", bmp(PICTURE[:383]), "it is 639 x 383 pixels; it must be 639 x 384 pixels"),
            ("257 colours", png(many), "it has 257 colours; at most 256 are allowed (save it with an 8-bit palette)"),
            ("a pixel not opaque", png(half_alpha, colour_type=6),
             "pixel 5, 7 is not fully opaque (alpha 254); the sheet may have no transparency"),
            ("a transparent palette entry", png(indexed_rows(), colour_type=3, palette=COLOURS, trns=b"\xff\x00"),
             "is not fully opaque; the sheet may have no transparency"),
            ("a transparent colour key", png(PICTURE, trns=struct.pack(">HHH", *PICTURE[0][0])),
             "pixel 0, 0 is transparent; the sheet may have no transparency"),
            ("a transparent gray key", png([[picture_index(x, y) % 2 for x in range(W)] for y in range(H)],
                                           colour_type=0, depth=1, trns=struct.pack(">H", 1)),
             "is transparent; the sheet may have no transparency"),
            ("BMP alpha 0", bmp(PICTURE, bits=32, header=124, compression=3, alpha=lambda x, y: 0 if x == 3 else 255),
             "pixel 3, 383 is not fully opaque"),
            ("interlaced", png(PICTURE[:1], size=(W, H), interlace=1),
             "the PNG is interlaced; save it without interlacing"),
            ("damaged chunk", damaged_crc(good), "the PNG is damaged (the IDAT chunk's checksum is wrong)"),
            ("cut short", good[:len(good) // 2], "the PNG is cut short"),
            ("data that does not inflate", idat_replaced(b"not zlib at all"),
             "the PNG is damaged (its image data does not inflate"),
            ("too little image data", idat_replaced(zlib.compress(bytes(1000))),
             "the PNG is damaged (1000 bytes of image data where 736512 belong)"),
            ("a bomb", idat_replaced(zlib.compress(bytes(50 << 20))),
             "the PNG is damaged (736513 bytes of image data where 736512 belong)"),
            ("unknown filter", idat_replaced(zlib.compress(b"\x07" + bytes(1917) + bytes(1918 * 383))),
             "the PNG is damaged (row 0 has the unknown filter 7)"),
            ("palette index beyond the palette", png(indexed_rows(), colour_type=3, palette=COLOURS[:11]),
             "uses colour 11 of a 11-colour palette"),
            ("palette image without palette", png(indexed_rows(), colour_type=3),
             "the PNG is damaged (a palette image without its palette)"),
            ("undefined colour type", png(PICTURE[:1], colour_type=2, size=(W, H))[:24] + b"\x05" +
             png(PICTURE[:1], size=(W, H))[25:], "checksum is wrong"),
            ("a GIF", b"GIF89a" + bytes(100), "it is neither a PNG nor a BMP file"),
            ("empty file", b"", "it is neither a PNG nor a BMP file"),
            ("BMP run-length", bmp(PICTURE, bits=8, compression=1), "the BMP is compressed (method 1); save it "
                                                                     "uncompressed"),
            ("BMP cut short", bmp(PICTURE)[:100000], "the BMP is cut short (99946 bytes of pixels where 737280 "
                                                     "belong)"),
            ("BMP header only", b"BM" + bytes(12) + struct.pack("<I", 40) + bytes(20), "the BMP has an unknown or cut-short "
                                                                         "header (40 bytes)"),
        ]
        for what, data, message in cases:
            with self.subTest(what):
                with self.assertRaises(sheet_image.SheetError) as caught:
                    self.convert(data)
                self.assertIn(message, str(caught.exception))


def run_tool(*args):
    return subprocess.run([sys.executable, PACK_PY] + list(args), capture_output=True, text=True)


class Tool(unittest.TestCase):
    def test_configure_writes_the_identity_and_refuses_bad_input_writing_nothing(self):
        d = PackDir(self)
        out = os.path.join(d.path, "out")
        d.file("sheet.bmp", bmp(PICTURE))
        ini = d.ini(Number="2147483647", Title="Ace & King", TitleCyr="Туз?\"\\1", Sheet="sheet.bmp")
        done = run_tool("configure", ini, out)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(out, "app", "this_pack.h")) as f:
            header = f.read()
        self.assertIn("constexpr int kThisPackNumber = 2147483647;", header)
        self.assertIn('constexpr char kThisPackTitle[] = "Ace & King";', header)
        # Octal escapes: a digit after one cannot extend it.
        self.assertIn(r'constexpr char kThisPackTitleCyr[] = "\322\363\347\077\042\1341";', header)
        with open(os.path.join(out, "pack_version.h")) as f:
            version = f.read()
        self.assertIn('#define PACK_ORIGINAL_FILENAME "Ace & KingSetup.exe"', version)
        self.assertIn('#define PACK_FILE_DESCRIPTION "Ace & King card pack setup for Zorvanel"', version)
        with open(os.path.join(out, "setup.manifest")) as f:
            manifest = f.read()
        self.assertIn('name="Zorvanel.AceKing.Setup"', manifest)
        self.assertIn("<description>Ace &amp; King card pack for Zorvanel</description>", manifest)
        with open(os.path.join(out, "pack.cmake")) as f:
            self.assertIn("set(PACK_TITLE [[Ace & King]])", f.read())

        sheet = os.path.join(d.path, "built", "pack.dib")
        self.assertEqual(run_tool("sheet", ini, sheet).returncode, 0)
        with open(sheet, "rb") as f:
            self.assertEqual(f.read(), sheet_image.to_resource(PICTURE))

        bad_out = os.path.join(d.path, "bad")
        d.file("sheet.bmp", bmp(PICTURE[:100]))
        done = run_tool("configure", d.ini(Title="A|B", Sheet="sheet.bmp"), bad_out)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.splitlines(), [
            ini + ": Title: '|' may not be in a file name; allowed: " + description.TITLE_ALLOWED,
        ])
        done = run_tool("configure", d.ini(Sheet="sheet.bmp"), bad_out)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.strip(), ini + ": Sheet: sheet.bmp: it is 639 x 100 pixels; it must be "
                                                    "639 x 384 pixels (9 x 4 cells of 71 x 96)")
        self.assertFalse(os.path.exists(bad_out))
        self.assertEqual(run_tool("configure").returncode, 2)

    def test_the_two_styles_draw_the_same_faces_with_other_backs_and_palette(self):
        import make_cards
        velmorine, velmorine_rgb = make_cards.make_sheet("velmorine")
        with open(os.path.join(REPO, "ui", "art", "pack.dib"), "rb") as f:
            self.assertEqual(velmorine, f.read(), "the Velmorine style is the committed sheet")
        frost, frost_rgb = make_cards.make_sheet("frostmere")
        self.assertEqual(len(frost), 246838)
        self.assertEqual(frost[:40], velmorine[:40])
        palette = {frost[40 + 4 * i:43 + 4 * i] for i in range(256)}
        self.assertGreater(len(palette - {velmorine[40 + 4 * i:43 + 4 * i] for i in range(256)}), 100)
        for row in range(4):
            backs_differ = sum(frost_rgb[y][x] != velmorine_rgb[y][x]
                               for y in range(row * 96, row * 96 + 96) for x in range(568, 639))
            self.assertGreater(backs_differ, 71 * 96 // 2, "back in row %d" % row)
        for a in range(4):
            for b in range(a + 1, 4):
                differ = sum(frost_rgb[a * 96 + y][568 + x] != frost_rgb[b * 96 + y][568 + x]
                             for y in range(96) for x in range(71))
                self.assertGreater(differ, 71 * 96 // 2, "Frostmere backs %d and %d" % (a, b))


if __name__ == "__main__":
    unittest.main()
