#!/usr/bin/env python3
"""Compares the shipped files of two builds byte for byte. For each that
differs: the file, the first differing offset and the part of the file
(PE or ELF section, headers, zip entry, ar member) it lies in; for a .deb,
also the first file inside its tars that differs, and in what.

    compare_builds.py FIRST_BUILD SECOND_BUILD RELATIVE_PATH...
A RELATIVE_PATH may be a glob (packs/*/installer.exe); it must match at
least one file in the first build, and every match must be in both.
Exit code 0 when all are the same, 1 otherwise."""
import glob
import hashlib
import io
import os
import sys
import tarfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from binary_layout import ar_members, part_at  # noqa: E402

TAR_FIELDS = ("name", "type", "mode", "uid", "gid", "uname", "gname", "mtime", "linkname")


def tar_difference(a, b):
    """The first member of two tars that differs, and in what; None if none."""
    try:
        with tarfile.open(fileobj=io.BytesIO(a)) as ta, tarfile.open(fileobj=io.BytesIO(b)) as tb:
            ma, mb = ta.getmembers(), tb.getmembers()
            for x, y in zip(ma, mb):
                for field in TAR_FIELDS:
                    one, other = getattr(x, field), getattr(y, field)
                    if one != other:
                        return "%s differs in its %s (%r against %r)" % (x.name, field, one, other)
                if x.isfile() and ta.extractfile(x).read() != tb.extractfile(y).read():
                    return "%s differs in its content" % x.name
            if len(ma) != len(mb):
                return "%d files against %d" % (len(ma), len(mb))
    except (tarfile.TarError, EOFError, OSError) as e:
        return "cannot be read as a tar (%s)" % e
    return None


def deb_difference(a, b):
    """"; inside NAME, <the difference>" for the first tar of two .deb files
    that differs inside; empty if none does."""
    ma, mb = ar_members(a) or [], ar_members(b) or []
    for (name, _, x), (_, _, y) in zip(ma, mb):
        if x != y and ".tar" in name:
            inside = tar_difference(x, y)
            if inside:
                return "; inside %s, %s" % (name, inside)
    return ""


def first_difference(a, b):
    n = min(len(a), len(b))
    if a[:n] == b[:n]:
        return n
    low, high = 0, n  # a[:low] == b[:low], a[:high] != b[:high]
    while high - low > 1:
        middle = (low + high) // 2
        if a[:middle] == b[:middle]:
            low = middle
        else:
            high = middle
    return low


def main(first, second, patterns):
    failures = 0
    for pattern in patterns:
        matches = sorted(glob.glob(os.path.join(first, pattern)))
        if not matches:
            print("%s: not in the first build (%s)" % (pattern, first))
            failures += 1
            continue
        for path in matches:
            relative = os.path.relpath(path, first)
            other = os.path.join(second, relative)
            if not os.path.isfile(other):
                print("%s: not in the second build (%s)" % (relative, second))
                failures += 1
                continue
            a = open(path, "rb").read()
            b = open(other, "rb").read()
            if a == b:
                print("%s: same, %d bytes, sha256 %s" % (relative, len(a), hashlib.sha256(a).hexdigest()))
                continue
            failures += 1
            at = first_difference(a, b)
            sizes = "" if len(a) == len(b) else "; %d bytes against %d" % (len(a), len(b))
            inside = deb_difference(a, b) if relative.endswith(".deb") else ""
            print("%s: DIFFERS from offset %d (0x%x), %s%s%s" % (relative, at, at, part_at(a, at), sizes, inside))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
