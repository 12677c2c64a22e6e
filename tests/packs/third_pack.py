#!/usr/bin/env python3
"""A third pack made the way an author makes one: a 639 x 384 card sheet
drawn as an interlaced PNG (which the old picture reader refused), a
pack.ini beside it whose title holds ; # $ ' & % and spaces, and the native
packmaker run on that folder from another working folder. Twice, in two
folders: the two installers must be the same bytes.

    third_pack.py PACKMAKER STUB OUT_DIR
OUT_DIR gets pack/ (the description and picture), installer.exe and its card
sheet resource, sheet.dib.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

W, H = 639, 384
TITLE = "Ice;Fire #1 $'&% x"
INI = "[Pack]\r\nNumber=77\r\nTitle=%s\r\nTitleCyr=Лёд и пламя\r\nSheet=sheet.png\r\n" % TITLE


def colour(x, y):
    # 9 x 4 cells, each its own pair of colours, so no card is blank.
    cx, cy = x // 71, y // 96
    base = ((cx * 37 + cy * 91) % 200, (cx * 53 + cy * 17) % 200, (cx * 29 + cy * 71) % 200)
    return base if (x // 6 + y // 6) % 2 else tuple(255 - c for c in base)


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def interlaced_png():
    raw = bytearray()
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    for x0, y0, dx, dy in passes:
        for y in range(y0, H, dy):
            raw.append(0)
            for x in range(x0, W, dx):
                raw += bytes(colour(x, y))
    header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def make(packmaker, stub, folder, out):
    pack = os.path.join(folder, "pack")
    os.makedirs(pack, exist_ok=True)
    with open(os.path.join(pack, "sheet.png"), "wb") as f:
        f.write(interlaced_png())
    with open(os.path.join(pack, "pack.ini"), "wb") as f:
        f.write(INI.encode("utf-8"))
    cwd = tempfile.mkdtemp(prefix="packmaker_cwd_")
    try:
        # The card sheet resource beside the installer, as the build leaves
        # it for its packs' tests.
        sheet = os.path.join(os.path.dirname(out), "sheet.dib")
        done = subprocess.run([packmaker, pack, "--stub", stub, "-o", out, "--sheet-out", sheet], cwd=cwd,
                              capture_output=True, text=True)
    finally:
        shutil.rmtree(cwd)
    if done.returncode != 0:
        sys.exit("packmaker refused the third pack:\n" + done.stderr)
    with open(out, "rb") as f:
        return f.read()


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    packmaker, stub, out_dir = (os.path.abspath(a) for a in argv[1:])
    os.makedirs(out_dir, exist_ok=True)
    first = make(packmaker, stub, out_dir, os.path.join(out_dir, "installer.exe"))
    elsewhere = tempfile.mkdtemp(prefix="third_pack_")
    try:
        second = make(packmaker, stub, elsewhere, os.path.join(elsewhere, "again.exe"))
    finally:
        shutil.rmtree(elsewhere)
    if first != second:
        sys.exit("two packmaker runs in different folders gave different bytes")
    print("third pack: %s, %d bytes" % (os.path.join(out_dir, "installer.exe"), len(first)))


if __name__ == "__main__":
    main(sys.argv)
