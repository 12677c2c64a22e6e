#!/usr/bin/env python3
"""The build's side of a pack description (packs/<name>/pack.ini).

    pack.py configure PACK OUT_DIR   check the description and its sheet; write
                                     the identity header, the version resource's
                                     texts, the manifest and OUT_DIR/pack.cmake
    pack.py sheet PACK OUT_FILE      the card sheet resource (PACK): drawn by the
                                     art generator or converted from the file
    pack.py table OUT_FILE BIN PACK...
                                     the packs' identities and installers, for
                                     the tests that install several

PACK is a pack.ini or its directory. A fault goes to stderr, naming the
file, the field and what is allowed; the exit code is then 1 and nothing is
written.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools", "art"))

import description  # noqa: E402
import sheet_image  # noqa: E402
from styles import STYLES  # noqa: E402


def c_string(data):
    """A C string literal of the bytes; octal escapes cannot run on."""
    out = []
    for b in data:
        if 0x20 <= b < 0x7F and chr(b) not in '"\\?':
            out.append(chr(b))
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def cmake_string(text):
    n = 0
    while "]" + "=" * n + "]" in text:
        n += 1
    return "[" + "=" * n + "[" + text + "]" + "=" * n + "]"


def write(path, data):
    """Writes only when the bytes differ, so nothing rebuilds needlessly."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def check_sheet_file(desc):
    """The converted sheet, or a fault line."""
    try:
        return sheet_image.to_resource(sheet_image.read_sheet(desc.sheet)), None
    except sheet_image.SheetError as e:
        return None, "%s: Sheet: %s: %s" % (desc.path, os.path.basename(desc.sheet), e)


def read_description(path):
    desc = description.read(path, STYLES)
    if desc.style is None:
        _, fault = check_sheet_file(desc)
        if fault:
            raise description.DescriptionError([fault])
    return desc


def configure(desc, out_dir):
    title = desc.title
    write(os.path.join(out_dir, "app", "this_pack.h"),
          "// Made by tools/pack/pack.py from %s; edit that file instead.\n"
          "// The pack this installer carries: the only pack-specific values in the\n"
          "// code. The program start copies them into the pack identity.\n"
          "#pragma once\n\n"
          "constexpr int kThisPackNumber = %d;\n"
          "constexpr char kThisPackTitle[] = %s;\n"
          "constexpr char kThisPackTitleCyr[] = %s;\n"
          % (os.path.relpath(desc.path, REPO), desc.number, c_string(title.encode("ascii")),
             c_string(desc.title_cyr)))
    # The resource compiler reads C-style string escapes; the title holds no
    # quote and no backslash.
    write(os.path.join(out_dir, "pack_version.h"),
          "// Made by tools/pack/pack.py from %s.\n"
          "#define PACK_FILE_DESCRIPTION \"%s card pack setup for Zorvanel\"\n"
          "#define PACK_PRODUCT_NAME \"%s card pack\"\n"
          "#define PACK_INTERNAL_NAME \"%sSetup\"\n"
          "#define PACK_ORIGINAL_FILENAME \"%sSetup.exe\"\n"
          % (os.path.relpath(desc.path, REPO), title, title, title, title))
    with open(os.path.join(REPO, "app", "setup.manifest.in"), encoding="utf-8") as f:
        manifest = f.read()
    xml_title = title.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
    identity = re.sub(r"[^A-Za-z0-9]", "", title) or "Pack%d" % desc.number
    write(os.path.join(out_dir, "setup.manifest"),
          manifest.replace("@NAME@", identity).replace("@TITLE@", xml_title))
    write(os.path.join(out_dir, "pack.cmake"),
          "set(PACK_NUMBER %d)\nset(PACK_TITLE %s)\nset(PACK_NAME %s)\nset(PACK_SHEET_FILE %s)\n"
          % (desc.number, cmake_string(title), cmake_string(desc.name),
             cmake_string("" if desc.style else os.path.abspath(desc.sheet))))


def make_sheet(desc, out_file):
    if desc.style:
        import make_cards
        dib, _ = make_cards.make_sheet(desc.style)
    else:
        dib, fault = check_sheet_file(desc)
        if fault:
            raise description.DescriptionError([fault])
    write(out_file, dib)


def table(out_file, bin_dir, descs):
    lines = ["// Made by tools/pack/pack.py: the packs this build makes installers for,",
             "// the configured one first.",
             "#pragma once", "",
             "struct PackUnderTest {",
             "  int number;",
             "  const char* title;",
             "  const char* title_cyr;  // Windows-1251",
             "  const char* installer;",
             "};", "",
             "constexpr PackUnderTest kPacksUnderTest[] = {"]
    for d in descs:
        exe = "Z:" + os.path.join(os.path.abspath(bin_dir), d.title + "Setup.exe")
        lines.append("    {%d, %s, %s, %s}," % (d.number, c_string(d.title.encode("ascii")), c_string(d.title_cyr),
                                                c_string(exe.encode("utf-8"))))
    lines += ["};", ""]
    write(out_file, "\n".join(lines))


def main(argv):
    if len(argv) < 4 or argv[1] not in ("configure", "sheet", "table"):
        sys.stderr.write(__doc__)
        return 2
    try:
        if argv[1] == "configure" and len(argv) == 4:
            configure(read_description(argv[2]), argv[3])
        elif argv[1] == "sheet" and len(argv) == 4:
            make_sheet(description.read(argv[2], STYLES), argv[3])
        elif argv[1] == "table" and len(argv) >= 5:
            table(argv[2], argv[3], [description.read(p, STYLES) for p in argv[4:]])
        else:
            sys.stderr.write(__doc__)
            return 2
    except description.DescriptionError as e:
        for line in e.lines:
            sys.stderr.write(line + "\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
