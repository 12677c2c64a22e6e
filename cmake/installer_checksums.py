#!/usr/bin/env python3
"""The checksum list of the installers players download, in the format
`sha256sum -c` reads: one line per <Title>Setup.exe in BIN, the names bare
so the list works in any folder that holds the files.

    installer_checksums.py OUT BIN INSTALLER...
The copies in BIN are known by their bytes, the same as each pack's
build/packs/<name>/installer.exe: no title is read or quoted here, and a
leftover of a renamed pack is left out."""
import hashlib
import os
import sys


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main(out, folder, installers):
    wanted = {sha256(path) for path in installers}
    lines = []
    found = set()
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not name.endswith("Setup.exe") or not os.path.isfile(path):
            continue
        digest = sha256(path)
        if digest in wanted:
            lines.append("%s  %s\n" % (digest, name))
            found.add(digest)
    if found != wanted:
        print("installer_checksums: an installer's copy for players is missing from %s" % folder, file=sys.stderr)
        return 1
    with open(out + ".partial", "w", encoding="utf-8", newline="\n") as f:
        f.writelines(lines)
    os.replace(out + ".partial", out)
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
