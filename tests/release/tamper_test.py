#!/usr/bin/env python3
"""A signed installer changed after signing: one byte of its code, of its
resources, of its signature, the file cut or lengthened. osslsigncode
verify must refuse each change the signature covers, and packcheck each
that breaks the certificate table; the unchanged copy passes both.

    tamper_test.py CA_PEM PACKCHECK SIGNED_INSTALLER"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from binary_layout import pe_parts  # noqa: E402


def part(parts, name):
    return next((start, end) for n, start, end in parts if n == name)


def flip(at):
    def change(d):
        d[at] ^= 0x5A
    return change


def main(ca, packcheck, signed):
    original = open(signed, "rb").read()
    parts = pe_parts(original)
    text, rsrc, table = part(parts, ".text"), part(parts, ".rsrc"), part(parts, "certificate table")
    entry_length = struct.unpack_from("<I", original, table[0])[0]
    signature_end = table[0] + entry_length
    # (what, change, verify passes, packcheck passes); None: not asked.
    cases = [
        ("unchanged", lambda d: None, True, True),
        ("a byte of the code", flip((text[0] + text[1]) // 2), False, True),
        ("a byte of the resources", flip((rsrc[0] + rsrc[1]) // 2), False, None),
        ("the first byte of the signature's table", flip(table[0] + 8), False, False),
        ("a byte of the signature's signed digest", flip(signature_end - 5), False, True),
        ("the file cut by 8 bytes", lambda d: d.__delitem__(slice(len(d) - 8, len(d))), False, False),
        ("8 bytes after the signature", lambda d: d.extend(b"\0" * 8), None, False),
    ]
    failures = 0
    work = tempfile.mkdtemp()
    try:
        for what, change, verify_passes, packcheck_passes in cases:
            d = bytearray(original)
            change(d)
            copy = os.path.join(work, "copy.exe")
            with open(copy, "wb") as f:
                f.write(d)
            verify = subprocess.run(["osslsigncode", "verify", "-in", copy, "-CAfile", ca],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            check = subprocess.run([packcheck, copy], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            verdicts = "verify %s, packcheck %s" % (
                "passes" if verify.returncode == 0 else "refuses", check.stdout.strip().replace(copy + ": ", ""))
            wrong = []
            if verify_passes is not None and (verify.returncode == 0) != verify_passes:
                wrong.append("osslsigncode verify should %s:\n%s" % (
                    "pass" if verify_passes else "refuse", verify.stdout[-1500:]))
            if packcheck_passes is not None and (check.returncode == 0) != packcheck_passes:
                wrong.append("packcheck should %s" % ("pass" if packcheck_passes else "refuse"))
            print("%s: %s%s" % (what, verdicts, "" if not wrong else "\n  FAILED: " + "\n  ".join(wrong)))
            failures += bool(wrong)
    finally:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
