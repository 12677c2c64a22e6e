#!/usr/bin/env python3
"""compare_builds.py on copies with one byte changed where objdump and
readelf (not our own reader) say a section lies: it must name the file,
the offset and that section, and fail; an unchanged copy passes.

    compare_builds_test.py PE_FILE ELF_FILE SIGNED_PE_FILE"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def pe_sections(path):
    out = subprocess.run(["i686-w64-mingw32-objdump", "-h", path], stdout=subprocess.PIPE, text=True,
                         check=True).stdout
    sections = {}
    for m in re.finditer(r"^\s*\d+\s+(\S+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+)", out, re.M):
        sections[m.group(1)] = (int(m.group(3), 16), int(m.group(2), 16))
    return sections


def elf_sections(path):
    out = subprocess.run(["readelf", "-S", "-W", path], stdout=subprocess.PIPE, text=True, check=True).stdout
    sections = {}
    for m in re.finditer(r"\]\s+(\S+)\s+(\S+)\s+[0-9a-f]+\s+([0-9a-f]+)\s+([0-9a-f]+)", out):
        if m.group(2) != "NOBITS":
            sections[m.group(1)] = (int(m.group(3), 16), int(m.group(4), 16))
    return sections


def middle(sections, name):
    at, size = sections[name]
    return at + size // 2


def flip(at):
    def change(d):
        d[at] ^= 0xFF
    return change


def main(pe, elf, signed):
    pe_size = os.path.getsize(pe)
    pe_at, elf_at = pe_sections(pe), elf_sections(elf)
    signed_size = os.path.getsize(signed)
    text, rdata, rodata = middle(pe_at, ".text"), middle(pe_at, ".rdata"), middle(elf_at, ".rodata")
    # (what, file, change, expected line after the name)
    cases = [
        ("unchanged", pe, None, "same, %d bytes" % pe_size),
        ("code", pe, flip(text), "DIFFERS from offset %d (0x%x), in .text" % (text, text)),
        ("read-only data", pe, flip(rdata), "DIFFERS from offset %d (0x%x), in .rdata" % (rdata, rdata)),
        ("PE header", pe, flip(0x90), "DIFFERS from offset 144 (0x90), in the headers"),
        ("the file's first byte", pe, flip(0), "DIFFERS from offset 0 (0x0), in the headers"),
        ("the code's first byte", pe, flip(pe_at[".text"][0]),
         "DIFFERS from offset %d (0x%x), in .text" % (pe_at[".text"][0], pe_at[".text"][0])),
        ("longer", pe, lambda d: d.append(0),
         "DIFFERS from offset %d (0x%x), past the end of the file; %d bytes against %d" %
         (pe_size, pe_size, pe_size, pe_size + 1)),
        ("ELF read-only data", elf, flip(rodata), "DIFFERS from offset %d (0x%x), in .rodata" % (rodata, rodata)),
        ("signature", signed, flip(signed_size - 100),
         "DIFFERS from offset %d (0x%x), in the certificate table" % (signed_size - 100, signed_size - 100)),
        ("missing", pe, "missing", "not in the second build"),
    ]
    failures = 0
    work = tempfile.mkdtemp()
    try:
        for what, path, change, expected in cases:
            first, second = os.path.join(work, "first"), os.path.join(work, "second")
            for folder in (first, second):
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
            name = os.path.basename(path)
            shutil.copy(path, os.path.join(first, name))
            if change != "missing":
                d = bytearray(open(path, "rb").read())
                if change:
                    change(d)
                open(os.path.join(second, name), "wb").write(d)
            run = subprocess.run([sys.executable, os.path.join(HERE, "compare_builds.py"), first, second, name],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            line = run.stdout.strip()
            ok = line.startswith(name + ": " + expected) and (run.returncode == 0) == (change is None)
            print("%s: %s%s" % (what, line, "" if ok else "\n  FAILED: expected %s: %s, exit %d" %
                                (name, expected, 0 if change is None else 1)))
            failures += not ok
    finally:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
