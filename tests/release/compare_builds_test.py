#!/usr/bin/env python3
"""compare_builds.py on copies with one byte changed where objdump and
readelf (not our own reader) say a section lies: it must name the file,
the offset and that section, and fail; an unchanged copy passes. A zip
whose entry differs is told by that entry (where zipinfo puts it), a .deb
whose file differs in its date by the tar and the file.

    compare_builds_test.py PE_FILE ELF_FILE SIGNED_PE_FILE"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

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


def compare(work, name, a, b):
    """compare_builds.py on two files of one name; its output and exit code."""
    for folder, data in (("first", a), ("second", b)):
        shutil.rmtree(os.path.join(work, folder), ignore_errors=True)
        os.makedirs(os.path.join(work, folder))
        with open(os.path.join(work, folder, name), "wb") as f:
            f.write(data)
    run = subprocess.run([sys.executable, os.path.join(HERE, "compare_builds.py"), os.path.join(work, "first"),
                          os.path.join(work, "second"), name], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    return run.stdout.strip(), run.returncode


def small_zip(path):
    with zipfile.ZipFile(path, "w") as z:
        for name in ("a.txt", "b.txt"):
            z.writestr(zipfile.ZipInfo(name, (2026, 1, 1, 0, 0, 0)), name * 50, zipfile.ZIP_DEFLATED)
    with open(path, "rb") as f:
        return f.read()


def small_deb(work, mtime):
    root = os.path.join(work, "deb-root")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.join(root, "DEBIAN"))
    os.makedirs(os.path.join(root, "usr", "share", "x"))
    with open(os.path.join(root, "DEBIAN", "control"), "w") as f:
        f.write("Package: x\nVersion: 1\nArchitecture: all\nMaintainer: X <x@x.example>\nDescription: x\n x\n")
    for name in ("a.txt", "b.txt"):
        with open(os.path.join(root, "usr", "share", "x", name), "w") as f:
            f.write(name)
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            os.utime(os.path.join(folder, name), (1000000000, 1000000000))
    os.utime(os.path.join(root, "usr", "share", "x", "b.txt"), (mtime, mtime))
    out = os.path.join(work, "x.deb")
    subprocess.run(["dpkg-deb", "--root-owner-group", "-Zxz", "--build", root, out], check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, SOURCE_DATE_EPOCH="1000000000"))
    with open(out, "rb") as f:
        return f.read()


def archive_cases(work):
    """The zip and .deb cases; the number that failed."""
    failures = 0
    zip_bytes = small_zip(os.path.join(work, "x.zip"))
    listing = subprocess.run(["zipinfo", "-v", os.path.join(work, "x.zip"), "b.txt"], stdout=subprocess.PIPE,
                             text=True, check=True).stdout
    header = int(re.search(r"offset of local header from start of archive:\s+(\d+)", listing).group(1))
    extra = int(re.search(r"length of extra field:\s+(\d+)", listing).group(1))
    at = header + 30 + len("b.txt") + extra + 2  # inside b.txt's compressed data
    changed = bytearray(zip_bytes)
    changed[at] ^= 0xFF
    cases = [
        ("zip entry", "x.zip", zip_bytes, bytes(changed),
         ["DIFFERS from offset %d (0x%x), in the zip entry b.txt's data" % (at, at)]),
        (".deb file's date", "x.deb", small_deb(work, 1000000000), small_deb(work, 999999999),
         ["in the ar member data.tar.xz", "inside data.tar.xz, ./usr/share/x/b.txt differs in its mtime "
          "(1000000000 against 999999999)"]),
    ]
    for what, name, a, b, expected in cases:
        line, code = compare(work, name, a, b)
        ok = code == 1 and all(e in line for e in expected)
        print("%s: %s%s" % (what, line, "" if ok else "\n  FAILED: expected %s, exit 1" % expected))
        failures += not ok
    return failures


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
        failures += archive_cases(work)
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
