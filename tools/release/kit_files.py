#!/usr/bin/env python3
"""The release's made files, each the same bytes from the same inputs:

    kit_files.py epoch CHANGELOG VERSION
        the time the release's files carry: midnight UTC of the date in the
        version's CHANGELOG.md heading ("## 1.0.0 (2026-12-18)")
    kit_files.py debian-changelog CHANGELOG PACKAGE MAINTAINER OUT
        every CHANGELOG.md section as a Debian changelog entry, newest first
    kit_files.py text GUIDE OUT [--crlf]
        the Markdown guide as plain text
    kit_files.py sheet-png SHEET_DIB OUT
        a card sheet resource as an indexed PNG an author can open and change
    kit_files.py zip OUT ROOT EPOCH
        ROOT's files and folders in a zip, sorted, all dated EPOCH, modes fixed
"""
import calendar
import os
import re
import struct
import sys
import textwrap
import time
import zipfile
import zlib

HEADING = re.compile(r"^## (\S+) \((\d{4})-(\d{2})-(\d{2})\)\s*$")


def sections(changelog):
    """(version, epoch, lines of the section) for each section, newest first."""
    found = []
    with open(changelog, encoding="utf-8") as f:
        for line in f:
            m = HEADING.match(line)
            if m:
                epoch = calendar.timegm((int(m.group(2)), int(m.group(3)), int(m.group(4)), 0, 0, 0))
                found.append((m.group(1), epoch, []))
            elif found:
                found[-1][2].append(line.rstrip("\n"))
    return found


def epoch_of(changelog, version):
    for v, epoch, _ in sections(changelog):
        if v == version:
            return epoch
    sys.exit("%s: no section \"## %s (YYYY-MM-DD)\" for this version; add one" % (changelog, version))


def plain_inline(text):
    text = re.sub(r"!\[([^]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"\[([^]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"\*\*([^*]+)\*\*", r"\1", text)
    # A command of several words stays quoted, a single name goes plain.
    return re.sub(r"`([^`]*)`", lambda m: '"%s"' % m.group(1) if " " in m.group(1) else m.group(1), text)


def items(lines):
    """A section's paragraphs and bullets as one string each."""
    out, current = [], None
    for line in lines:
        if not line.strip():
            current = None
            continue
        if line.startswith("- "):
            current = [line[2:].strip()]
            out.append(current)
        elif current is None:
            current = [line.strip()]
            out.append(current)
        else:
            current.append(line.strip())
    return [plain_inline(" ".join(words)) for words in out]


DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def debian_changelog(changelog, package, maintainer, out):
    entries = []
    for version, epoch, lines in sections(changelog):
        t = time.gmtime(epoch)
        date = "%s, %02d %s %d %02d:%02d:%02d +0000" % (
            DAYS[t.tm_wday], t.tm_mday, MONTHS[t.tm_mon - 1], t.tm_year, t.tm_hour, t.tm_min, t.tm_sec)
        body = []
        for item in items(lines):
            body += textwrap.wrap(item, 76, initial_indent="  * ", subsequent_indent="    ")
        entries.append("%s (%s) unstable; urgency=medium\n\n%s\n\n -- %s  %s\n"
                       % (package, version, "\n".join(body), maintainer, date))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(entries))


def guide_text(guide, out, crlf):
    """Headings underlined, pictures and comments left out, links and marks
    as their words; code blocks as they are. What lies between
    "<!-- PREVIEWS start" and "<!-- PREVIEWS end -->" is pictures only."""
    text = []
    comment = pictures = False
    with open(guide, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("<!-- PREVIEWS "):
                pictures = line.startswith("<!-- PREVIEWS start")
                continue
            if pictures:
                continue
            if comment or line.lstrip().startswith("<!--"):
                comment = "-->" not in line
                continue
            if line.startswith("!["):
                continue
            m = re.match(r"^(#+) (.*)$", line)
            if m:
                title = plain_inline(m.group(2))
                text.append(title)
                if len(m.group(1)) <= 2:
                    text.append(("=" if len(m.group(1)) == 1 else "-") * len(title))
                continue
            text.append(line if line.startswith("    ") else plain_inline(line))
    joined = re.sub(r"\n{3,}", "\n\n", "\n".join(text)).strip("\n") + "\n"
    with open(out, "w", encoding="utf-8", newline="\r\n" if crlf else "\n") as f:
        f.write(joined)


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def sheet_png(dib_path, out):
    with open(dib_path, "rb") as f:
        dib = f.read()
    size, width, height, _, bits = struct.unpack_from("<IiiHH", dib)
    if size != 40 or bits != 8 or height <= 0:
        sys.exit("%s: not an 8-bit bottom-up card sheet resource" % dib_path)
    used = struct.unpack_from("<I", dib, 32)[0] or 256
    table = dib[40:40 + 4 * used]
    palette = b"".join(table[i + 2:i + 3] + table[i + 1:i + 2] + table[i:i + 1] for i in range(0, len(table), 4))
    stride = (width + 3) // 4 * 4
    rows_at = 40 + 4 * used
    raw = bytearray()
    for y in range(height):
        row = rows_at + (height - 1 - y) * stride
        raw += b"\0" + dib[row:row + width]
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"PLTE", palette)
                + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def make_zip(out, root, epoch):
    date = time.gmtime(epoch)[:6]
    entries = []
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            entries.append(os.path.relpath(path, root).replace(os.sep, "/") + ("/" if name in dirs else ""))
    partial = out + ".partial"
    with zipfile.ZipFile(partial, "w") as z:
        for name in sorted(entries):
            info = zipfile.ZipInfo(name, date)
            info.create_system = 3
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                z.writestr(info, b"")
                continue
            info.external_attr = (0o100755 if name.endswith(".exe") else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(root, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
    os.replace(partial, out)


def main(argv):
    command, args = (argv[1], argv[2:]) if len(argv) > 1 else ("", [])
    if command == "epoch" and len(args) == 2:
        print(epoch_of(*args))
    elif command == "debian-changelog" and len(args) == 4:
        debian_changelog(*args)
    elif command == "text" and len(args) in (2, 3) and args[2:] in ([], ["--crlf"]):
        guide_text(args[0], args[1], len(args) == 3)
    elif command == "sheet-png" and len(args) == 2:
        sheet_png(*args)
    elif command == "zip" and len(args) == 3:
        make_zip(args[0], args[1], int(args[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
