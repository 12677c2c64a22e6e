"""A card sheet picture (PNG or BMP) read with the standard library only,
checked, and converted to the bitmap resource the game reads.

Input is untrusted: sizes are checked before anything large is allocated or
inflated, and every fault is a SheetError whose text says what to fix.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
import artio  # noqa: E402  (the art's own DIB writer: one resource layout)

WIDTH, HEIGHT = 639, 384
COLUMNS, ROWS = 9, 4
MOST_COLOURS = 256
TRAILER = bytes(14)  # nothing reads these; every pack's sheet carries them
SIZE_RULE = "it must be 639 x 384 pixels (9 x 4 cells of 71 x 96)"


class SheetError(Exception):
    pass


# ---------------------------------------------------------------------- PNG
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# colour type: (channels, allowed bit depths)
PNG_TYPES = {0: (1, (1, 2, 4, 8, 16)), 2: (3, (8, 16)), 3: (1, (1, 2, 4, 8)),
             4: (2, (8, 16)), 6: (4, (8, 16))}


def _png_chunks(data):
    pos = len(PNG_SIGNATURE)
    while True:
        if pos + 8 > len(data):
            raise SheetError("the PNG is cut short (no IEND chunk)")
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        end = pos + 8 + length + 4
        if length > 0x7FFFFFFF or end > len(data):
            raise SheetError("the PNG is cut short (in a %r chunk)" % kind.decode("latin-1"))
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[end - 4:end])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise SheetError("the PNG is damaged (the %s chunk's checksum is wrong)" % kind.decode("latin-1"))
        yield kind, body
        if kind == b"IEND":
            return
        pos = end


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(raw, stride, bpp, height):
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up_left = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], up_left)) & 0xFF
        elif kind != 0:
            raise SheetError("the PNG is damaged (row %d has the unknown filter %d)" % (y, kind))
        rows.append(line)
        prev = line
    return rows


def _samples(line, depth, count):
    """The first count samples of a row of depth-bit samples."""
    if depth == 8:
        return list(line[:count])
    if depth == 16:
        return [line[2 * i] for i in range(count)]  # the high byte
    per = 8 // depth
    mask = (1 << depth) - 1
    return [(line[i // per] >> (8 - depth * (i % per + 1))) & mask for i in range(count)]


def decode_png(data):
    """Rows (top-down) of (r, g, b) tuples."""
    chunks = _png_chunks(data)
    kind, header = next(chunks)
    if kind != b"IHDR" or len(header) != 13:
        raise SheetError("the PNG is damaged (it does not start with its IHDR header)")
    width, height, depth, colour_type, compression, filtering, interlace = struct.unpack(">IIBBBBB", header)
    if (width, height) != (WIDTH, HEIGHT):
        raise SheetError("it is %d x %d pixels; %s" % (width, height, SIZE_RULE))
    if colour_type not in PNG_TYPES or depth not in PNG_TYPES[colour_type][1]:
        raise SheetError("the PNG has colour type %d at %d bits, which PNG does not define" % (colour_type, depth))
    if compression != 0 or filtering != 0:
        raise SheetError("the PNG uses an unknown compression or filter method")
    if interlace != 0:
        raise SheetError("the PNG is interlaced; save it without interlacing")
    channels = PNG_TYPES[colour_type][0]
    palette, transparency, idat = None, None, []
    for kind, body in chunks:
        if kind == b"PLTE":
            if len(body) % 3 or not body:
                raise SheetError("the PNG is damaged (its palette is not a whole number of colours)")
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            transparency = body
        elif kind == b"IDAT":
            idat.append(body)
    if colour_type == 3 and palette is None:
        raise SheetError("the PNG is damaged (a palette image without its palette)")
    if not idat:
        raise SheetError("the PNG holds no image data")

    bits = channels * depth
    stride = (width * bits + 7) // 8
    expected = (stride + 1) * height
    inflater = zlib.decompressobj()
    try:
        raw = inflater.decompress(b"".join(idat), expected + 1)
    except zlib.error as e:
        raise SheetError("the PNG is damaged (its image data does not inflate: %s)" % e)
    if len(raw) != expected:
        raise SheetError("the PNG is damaged (%d bytes of image data where %d belong)" % (len(raw), expected))
    lines = _unfilter(raw, stride, max(1, bits // 8), height)

    rows = []
    for y, line in enumerate(lines):
        s = _samples(line, depth, width * channels)
        full = (1 << min(depth, 8)) - 1
        if colour_type == 3:
            row = []
            for x, i in enumerate(s):
                if i >= len(palette):
                    raise SheetError("pixel %d, %d uses colour %d of a %d-colour palette" % (x, y, i, len(palette)))
                if transparency is not None and i < len(transparency) and transparency[i] != 255:
                    raise SheetError("pixel %d, %d is not fully opaque; the sheet may have no transparency" % (x, y))
                row.append(palette[i])
        elif colour_type in (0, 4):
            row = []
            for x in range(width):
                v = s[channels * x] * 255 // full
                if colour_type == 4 and s[2 * x + 1] != 255:
                    raise SheetError("pixel %d, %d is not fully opaque (alpha %d); the sheet may have no "
                                     "transparency" % (x, y, s[2 * x + 1]))
                row.append((v, v, v))
            if colour_type == 0 and transparency is not None and len(transparency) == 2:
                key = struct.unpack(">H", transparency)[0]
                raw_gray = _gray_samples(line, depth, width)
                if key in raw_gray:
                    x = raw_gray.index(key)
                    raise SheetError("pixel %d, %d is transparent; the sheet may have no transparency" % (x, y))
        else:
            row = [tuple(s[channels * x:channels * x + 3]) for x in range(width)]
            if colour_type == 6:
                for x in range(width):
                    if s[4 * x + 3] != 255:
                        raise SheetError("pixel %d, %d is not fully opaque (alpha %d); the sheet may have no "
                                         "transparency" % (x, y, s[4 * x + 3]))
            elif transparency is not None and len(transparency) == 6:
                key = _rgb_key(transparency, depth)
                if key in row:
                    raise SheetError("pixel %d, %d is transparent; the sheet may have no transparency"
                                     % (row.index(key), y))
        rows.append(row)
    return rows


def _gray_samples(line, depth, width):
    if depth == 16:
        return [line[2 * i] << 8 | line[2 * i + 1] for i in range(width)]
    return _samples(line, depth, width)


def _rgb_key(body, depth):
    r, g, b = struct.unpack(">HHH", body)
    if depth == 16:
        return (r >> 8, g >> 8, b >> 8)  # compared as the high bytes kept
    return (r, g, b)


# ---------------------------------------------------------------------- BMP
def _mask_shift(mask):
    if not mask:
        return 0, 0
    shift = (mask & -mask).bit_length() - 1
    return shift, (mask >> shift)


def decode_bmp(data):
    """Rows (top-down) of (r, g, b) tuples."""
    if len(data) < 14 + 12 or data[:2] != b"BM":
        raise SheetError("the BMP is damaged (too short for its headers)")
    (offset,) = struct.unpack("<I", data[10:14])
    (header,) = struct.unpack("<I", data[14:18])
    if header not in (12, 40, 52, 56, 108, 124) or 14 + header > len(data):
        raise SheetError("the BMP has an unknown or cut-short header (%d bytes)" % header)
    info = data[14:14 + header]
    if header == 12:
        width, height, planes, bits = struct.unpack("<HHHH", info[4:12])
        compression, used, entry = 0, 0, 3
    else:
        width, height, planes, bits, compression = struct.unpack("<iiHHI", info[4:20])
        (used,) = struct.unpack("<I", info[32:36])
        entry = 4
    top_down = height < 0
    height = abs(height)
    if (width, height) != (WIDTH, HEIGHT):
        raise SheetError("it is %d x %d pixels; %s" % (width, height, SIZE_RULE))
    if planes != 1 or bits not in (1, 4, 8, 16, 24, 32):
        raise SheetError("the BMP is damaged (%d planes, %d bits per pixel)" % (planes, bits))
    if compression not in (0, 3, 6):
        raise SheetError("the BMP is compressed (method %d); save it uncompressed" % compression)
    if compression in (3, 6) and bits not in (16, 32):
        raise SheetError("the BMP is damaged (bit-field masks at %d bits per pixel)" % bits)

    masks = None
    table_at = 14 + header
    if bits in (16, 32):
        if compression == 0:
            masks = (0x7C00, 0x3E0, 0x1F, 0) if bits == 16 else (0xFF0000, 0xFF00, 0xFF, 0)
        elif header == 40:
            count = 4 if compression == 6 else 3
            if table_at + 4 * count > len(data):
                raise SheetError("the BMP is cut short (in its colour masks)")
            masks = struct.unpack("<%dI" % count, data[table_at:table_at + 4 * count]) + (0,) * (4 - count)
            table_at += 4 * count
        else:
            masks = struct.unpack("<4I", info[40:56]) if header >= 56 else struct.unpack("<3I", info[40:52]) + (0,)

    palette = []
    if bits <= 8:
        count = used or (1 << bits)
        if count > (1 << bits):
            raise SheetError("the BMP's colour table claims %d colours at %d bits" % (count, bits))
        if table_at + entry * count > len(data):
            raise SheetError("the BMP is cut short (in its colour table)")
        for i in range(count):
            b, g, r = data[table_at + entry * i:table_at + entry * i + 3]
            palette.append((r, g, b))

    stride = (width * bits + 31) // 32 * 4
    if offset > len(data) or stride * height > len(data) - offset:
        raise SheetError("the BMP is cut short (%d bytes of pixels where %d belong)"
                         % (max(0, len(data) - offset), stride * height))
    rows = []
    for stored in range(height):
        y = stored if top_down else height - 1 - stored
        line = data[offset + stored * stride:offset + (stored + 1) * stride]
        if bits <= 8:
            row = []
            for x, i in enumerate(_samples(line, bits, width)):
                if i >= len(palette):
                    raise SheetError("pixel %d, %d uses colour %d of a %d-colour table" % (x, y, i, len(palette)))
                row.append(palette[i])
        elif bits == 24:
            row = [(line[3 * x + 2], line[3 * x + 1], line[3 * x]) for x in range(width)]
        else:
            size = bits // 8
            fields = [_mask_shift(m) for m in masks]
            row = []
            for x in range(width):
                v = int.from_bytes(line[size * x:size * x + size], "little")
                channels = []
                for shift, top in fields[:3]:
                    channels.append(((v >> shift) & top) * 255 // top if top else 0)
                shift, top = fields[3]
                if top and (v >> shift) & top != top:
                    raise SheetError("pixel %d, %d is not fully opaque; the sheet may have no transparency" % (x, y))
                row.append(tuple(channels))
        rows.append((y, row))
    rows.sort(key=lambda yr: yr[0])
    return [row for _, row in rows]


# ----------------------------------------------------------------- the sheet
def read_sheet(path):
    """Top-down rows of (r, g, b); raises SheetError."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise SheetError("cannot be read (%s)" % e.strerror)
    if data.startswith(PNG_SIGNATURE):
        return decode_png(data)
    if data.startswith(b"BM"):
        return decode_bmp(data)
    raise SheetError("it is neither a PNG nor a BMP file")


def to_resource(rows):
    """The bitmap resource's bytes: info header, 256-entry colour table,
    bottom-up rows, 14 trailing bytes (246838 bytes). Raises SheetError when
    the picture has more than 256 colours."""
    index_of = {}
    for row in rows:
        for c in row:
            if c not in index_of:
                index_of[c] = len(index_of)
    if len(index_of) > MOST_COLOURS:
        raise SheetError("it has %d colours; at most %d are allowed (save it with an 8-bit palette)"
                         % (len(index_of), MOST_COLOURS))
    palette = list(index_of) + [(0, 0, 0)] * (MOST_COLOURS - len(index_of))
    indices = [[index_of[c] for c in row] for row in rows]
    return artio.dib_bytes(indices, WIDTH, palette, 8, TRAILER)
