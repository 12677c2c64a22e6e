"""Byte writers for the art: PNG previews, DIB/BMP bitmaps and ICO icons.

Standard library only; every structure is packed by hand with struct.
"""
import struct
import zlib

# The 16-colour palette of 4-bit Windows bitmaps, as (r, g, b).
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK = 0
WHITE = 15

BI_RGB = 0
PELS_PER_METRE = 3780  # 96 dpi


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def png_bytes(width, height, rgb_rows):
    """rgb_rows: top-down rows of (r, g, b) tuples."""
    def chunk(kind, payload):
        body = kind + payload
        return (struct.pack(">I", len(payload)) + body
                + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))

    raw = bytearray()
    for row in rgb_rows:
        raw.append(0)  # filter: none
        for r, g, b in row:
            raw += bytes((r, g, b))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_png(path, width, height, rgb_rows, scale=1):
    if scale != 1:
        rows = []
        for row in rgb_rows:
            wide = [p for p in row for _ in range(scale)]
            rows.extend([wide] * scale)
        rgb_rows, width, height = rows, width * scale, height * scale
    write_file(path, png_bytes(width, height, rgb_rows))


def info_header(width, height, bpp, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, BI_RGB,
                       image_size, PELS_PER_METRE, PELS_PER_METRE, 0, 0)


def colour_table(palette):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in palette)


def row_stride(width, bpp):
    return ((width * bpp + 31) // 32) * 4


def pack_rows(index_rows, width, bpp):
    """Top-down rows of palette indices -> bottom-up padded DIB pixel bytes."""
    stride = row_stride(width, bpp)
    out = bytearray()
    for row in reversed(index_rows):
        line = bytearray(stride)
        if bpp == 8:
            line[:width] = bytes(row)
        elif bpp == 4:
            for x, v in enumerate(row):
                line[x // 2] |= (v & 15) << (4 if x % 2 == 0 else 0)
        elif bpp == 1:
            for x, v in enumerate(row):
                if v:
                    line[x // 8] |= 0x80 >> (x % 8)
        else:
            raise ValueError("unsupported depth %d" % bpp)
        out += line
    return bytes(out)


def dib_bytes(index_rows, width, palette, bpp, trailer=b""):
    """A bitmap as a resource holds it: info header, colour table, pixels."""
    pixels = pack_rows(index_rows, width, bpp)
    return (info_header(width, len(index_rows), bpp, len(pixels))
            + colour_table(palette) + pixels + trailer)


def bmp_file_bytes(index_rows, width, palette, bpp):
    dib = dib_bytes(index_rows, width, palette, bpp)
    offset = 14 + 40 + 4 * len(palette)
    return struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, offset) + dib


def ico_bytes_4bpp(index_rows, transparent_rows):
    """One 32x32-style 16-colour icon image. transparent_rows: top-down rows
    of booleans, True where the AND mask lets the background through."""
    height = len(index_rows)
    width = len(index_rows[0])
    xor = pack_rows(index_rows, width, 4)
    mask = pack_rows([[1 if t else 0 for t in row] for row in transparent_rows],
                     width, 1)
    image = (info_header(width, height * 2, 4, len(xor) + len(mask))
             + colour_table(VGA16) + xor + mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4,
                        len(image), 6 + 16)
    return directory + entry + image


def indices_to_rgb(index_rows, palette):
    return [[palette[v] for v in row] for row in index_rows]
