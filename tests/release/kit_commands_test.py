#!/usr/bin/env python3
"""The kit's commands as an author types them: each tool's --version is its
name and version on one line; --help is the usage a usage error prints, on
standard output, exit 0; packmaker --template writes the sheet template,
which packmaker takes as a pack's sheet and whose installer packcheck
passes; a --template that cannot be written fails with one line naming the
file, exit 1, and leaves nothing behind. The guide's picture of the
template is what packmaker writes (tools/docs-pictures.sh makes it).

    kit_commands_test.py PACKMAKER PACKCHECK VERSION DOCS_TEMPLATE_PNG"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what)


def run(*args, cwd=None):
    return subprocess.run(list(args), cwd=cwd, capture_output=True, text=True)


def main(packmaker, packcheck, version, docs_picture):
    packmaker, packcheck = os.path.abspath(packmaker), os.path.abspath(packcheck)
    for tool in (packmaker, packcheck):
        name = os.path.basename(tool)
        said = run(tool, "--version")
        check((said.returncode, said.stdout, said.stderr) == (0, "%s %s\n" % (name, version), ""),
              "%s --version: exit %d, %r" % (name, said.returncode, said.stdout + said.stderr))
        usage = run(tool)
        helped = run(tool, "--help")
        check(usage.returncode == 2 and usage.stdout == "" and usage.stderr.startswith("usage: " + name),
              "%s with no arguments: exit %d, %r" % (name, usage.returncode, usage.stderr))
        check((helped.returncode, helped.stdout, helped.stderr) == (0, usage.stderr, ""),
              "%s --help: exit %d, not the usage on standard output: %r"
              % (name, helped.returncode, helped.stdout + helped.stderr))
        for args in (["--version", "x"], ["--help", "x"], ["-V"]):
            wrong = run(tool, *args)
            check(wrong.returncode == 2 and wrong.stdout == "",
                  "%s %s: exit %d, not a usage error" % (name, " ".join(args), wrong.returncode))
    for args in (["--template"], ["--template", "a.png", "b.png"]):
        wrong = run(packmaker, *args)
        check(wrong.returncode == 2, "packmaker %s: exit %d, not a usage error" % (" ".join(args), wrong.returncode))

    work = tempfile.mkdtemp(prefix="kit_commands_")
    try:
        # The template as a pack's sheet, from a folder of its own.
        pack = os.path.join(work, "pack")
        os.mkdir(pack)
        made = run(packmaker, "--template", "pack/sheet.png", cwd=work)
        check((made.returncode, made.stdout) == (0, "pack/sheet.png\n"),
              "--template: exit %d, %r" % (made.returncode, made.stdout + made.stderr))
        with open(os.path.join(pack, "sheet.png"), "rb") as f:
            png = f.read()
        check(png[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", png[16:24]) == (639, 384),
              "the template is no 639 x 384 PNG")
        with open(docs_picture, "rb") as f:
            check(f.read() == png, "%s is not what packmaker --template writes: run tools/docs-pictures.sh"
                  % docs_picture)
        with open(os.path.join(pack, "pack.ini"), "w", encoding="utf-8") as f:
            f.write("[Pack]\nNumber=100\nTitle=Template\nTitleCyr=\u0428\u0430\u0431\u043b\u043e\u043d\n"
                    "Sheet=sheet.png\n")
        made = run(packmaker, "pack", cwd=work)
        check(made.returncode == 0, "packmaker refused the template as a sheet: " + made.stderr)
        checked = run(packcheck, "TemplateSetup.exe", cwd=work)
        check((checked.returncode, checked.stdout) == (0, "TemplateSetup.exe: ok, not signed\n"),
              "packcheck on the template's installer: exit %d, %r" % (checked.returncode, checked.stdout))

        # Where it cannot be written: one line naming the file, exit 1, and
        # what was there before is still there, nothing added.
        os.mkdir(os.path.join(work, "folder"))
        with open(os.path.join(work, "folder", "kept.txt"), "w") as f:
            f.write("kept")
        before = sorted(os.listdir(work))
        for target in ("missing/sheet.png", "folder"):
            failed = run(packmaker, "--template", target, cwd=work)
            lines = failed.stderr.splitlines()
            check(failed.returncode == 1 and failed.stdout == "" and len(lines) == 1 and
                  lines[0].startswith(target + ": "),
                  "--template %s: exit %d, %r" % (target, failed.returncode, failed.stderr))
            check(sorted(os.listdir(work)) == before and os.listdir(os.path.join(work, "folder")) == ["kept.txt"],
                  "--template %s left files behind or took some away" % target)
    finally:
        shutil.rmtree(work)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
