"""A pack description, packs/<name>/pack.ini: read and checked.

Everything an author writes is checked here, before anything is built; a
fault is reported with the file, the field and what is allowed.
"""
import os
import re

FIELDS = ("Number", "Title", "TitleCyr", "Sheet")
LARGEST_NUMBER = 2147483647
LONGEST_TITLE = 64
FORBIDDEN_IN_TITLE = '\\/:*?"<>|'
RESERVED_NAMES = {"CON", "NUL", "AUX", "PRN"} | {"COM%d" % n for n in range(1, 10)} | {
    "LPT%d" % n for n in range(1, 10)}
GENERATED = "generated:"

TITLE_ALLOWED = ("1 to 64 printable ASCII characters, none of \\ / : * ? \" < > |, "
                 "no space or dot at either end, not a device name (CON, NUL, AUX, PRN, COM1-9, LPT1-9)")


class DescriptionError(Exception):
    """Every fault found, one line each."""

    def __init__(self, lines):
        super().__init__("\n".join(lines))
        self.lines = lines


class Description:
    def __init__(self, path, number, title, title_cyr, sheet):
        self.path = path            # the pack.ini
        self.number = number        # int
        self.title = title          # str, printable ASCII
        self.title_cyr = title_cyr  # bytes, Windows-1251
        self.sheet = sheet          # "generated:<style>" or the sheet file's path

    @property
    def name(self):
        return os.path.basename(os.path.dirname(os.path.abspath(self.path)))

    @property
    def style(self):
        return self.sheet[len(GENERATED):] if self.sheet.startswith(GENERATED) else None


def _strip_comment(value):
    # A ';' after white space starts a comment; one inside a value stays.
    m = re.search(r"\s;", value)
    return value[:m.start()] if m else value


def _unquote(value):
    if len(value) >= 2 and value[0] == value[-1] == '"':
        return value[1:-1]
    return value


def read_fields(path, text):
    """The [Pack] section's key = value pairs; faults as lines."""
    faults, fields, lines_of = [], {}, {}
    section, seen_pack = None, False
    for n, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line[0] in ";#":
            continue
        where = "%s:%d" % (path, n)
        if line.startswith("["):
            if not line.endswith("]"):
                faults.append("%s: a section header needs its closing ']'" % where)
                continue
            section = line[1:-1].strip()
            if section.lower() == "pack":
                seen_pack = True
            else:
                faults.append("%s: unknown section [%s]; a description has only [Pack]" % (where, section))
            continue
        if "=" not in line:
            faults.append("%s: '%s' is no 'Key=value' line" % (where, line))
            continue
        key, value = line.split("=", 1)
        key = key.strip()
        if section is None:
            faults.append("%s: %s comes before the [Pack] section" % (where, key))
            continue
        if section.lower() != "pack":
            continue
        canonical = {f.lower(): f for f in FIELDS}.get(key.lower())
        if canonical is None:
            faults.append("%s: unknown key '%s'; allowed: %s" % (where, key, ", ".join(FIELDS)))
            continue
        if canonical in fields:
            faults.append("%s: %s is given twice (first on line %d)" % (where, canonical, lines_of[canonical]))
            continue
        fields[canonical] = _unquote(_strip_comment(value).strip())
        lines_of[canonical] = n
    if not seen_pack:
        faults.append("%s: no [Pack] section; a description is a [Pack] section with %s"
                      % (path, ", ".join(FIELDS)))
    else:
        for f in FIELDS:
            if f not in fields:
                faults.append("%s: %s is missing" % (path, f))
    return fields, faults


def check_number(value):
    if not re.fullmatch(r"[0-9]+", value):
        return "'%s' is not a decimal number; allowed: 1 to %d" % (value, LARGEST_NUMBER)
    if len(value) > 1 and value[0] == "0":
        return "'%s' has a leading zero; write it in plain decimal (1 to %d)" % (value, LARGEST_NUMBER)
    if not 1 <= int(value) <= LARGEST_NUMBER:
        return "%s is out of range; allowed: 1 to %d" % (value, LARGEST_NUMBER)
    return None


def check_title(value):
    def fault(what):
        return "%s; allowed: %s" % (what, TITLE_ALLOWED)
    if not value:
        return fault("it is empty")
    if len(value) > LONGEST_TITLE:
        return fault("it has %d characters" % len(value))
    for c in value:
        if ord(c) < 0x20 or ord(c) == 0x7F:
            return fault("it holds the control character U+%04X" % ord(c))
        if ord(c) > 0x7E:
            return fault("'%s' (U+%04X) is not printable ASCII" % (c, ord(c)))
        if c in FORBIDDEN_IN_TITLE:
            return fault("'%s' may not be in a file name" % c)
    if value[0] in " ." or value[-1] in " .":
        return fault("'%s' starts or ends with a space or a dot" % value)
    base = value.split(".", 1)[0].rstrip(" ").upper()
    if base in RESERVED_NAMES:
        return fault("'%s' is the device name %s" % (value, base))
    return None


def encode_cyrillic(value):
    """(bytes, None) or (None, fault)."""
    if not value:
        return None, "it is empty; allowed: text in Windows-1251 (Cyrillic and Latin letters, digits, punctuation)"
    for c in value:
        if ord(c) < 0x20 or ord(c) == 0x7F:
            return None, "it holds the control character U+%04X" % ord(c)
        try:
            c.encode("cp1251")
        except UnicodeEncodeError:
            return None, ("'%s' (U+%04X) has no Windows-1251 code; allowed: Cyrillic and Latin letters, digits "
                          "and the punctuation of Windows-1251" % (c, ord(c)))
    return value.encode("cp1251"), None


def check_sheet(value, pack_dir, styles):
    """(the sheet: "generated:<style>" or a file path, fault)."""
    if value.startswith(GENERATED):
        style = value[len(GENERATED):]
        if style not in styles:
            return None, "no art style '%s'; styles: %s" % (style, ", ".join(sorted(styles)))
        return value, None
    allowed = "a .png or .bmp file beside pack.ini, or generated:<style> (%s)" % ", ".join(sorted(styles))
    if not value:
        return None, "it is empty; allowed: " + allowed
    if "/" in value or "\\" in value or value in (".", ".."):
        return None, "'%s' is not a file beside pack.ini; allowed: %s" % (value, allowed)
    if os.path.splitext(value)[1].lower() not in (".png", ".bmp"):
        return None, "'%s' is neither .png nor .bmp; allowed: %s" % (value, allowed)
    path = os.path.join(pack_dir, value)
    if not os.path.isfile(path):
        return None, "%s not found beside pack.ini" % value
    return path, None


def read(path, styles):
    """The description at path (a pack.ini or its directory); raises
    DescriptionError with every fault."""
    if os.path.isdir(path):
        path = os.path.join(path, "pack.ini")
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise DescriptionError(["%s: cannot be read (%s)" % (path, e.strerror)])
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        line = data[:e.start].count(b"\n") + 1
        raise DescriptionError(["%s:%d: not UTF-8 text (byte 0x%02X); save the file as UTF-8"
                                % (path, line, data[e.start])])
    if text.startswith("\ufeff"):
        text = text[1:]

    fields, faults = read_fields(path, text)
    number = title = cyr = sheet = None
    if "Number" in fields:
        fault = check_number(fields["Number"])
        if fault:
            faults.append("%s: Number: %s" % (path, fault))
        else:
            number = int(fields["Number"])
    if "Title" in fields:
        fault = check_title(fields["Title"])
        if fault:
            faults.append("%s: Title: %s" % (path, fault))
        else:
            title = fields["Title"]
    if "TitleCyr" in fields:
        cyr, fault = encode_cyrillic(fields["TitleCyr"])
        if fault:
            faults.append("%s: TitleCyr: %s" % (path, fault))
    if "Sheet" in fields:
        sheet, fault = check_sheet(fields["Sheet"], os.path.dirname(os.path.abspath(path)), styles)
        if fault:
            faults.append("%s: Sheet: %s" % (path, fault))
    if faults:
        raise DescriptionError(faults)
    return Description(path, number, title, cyr, sheet)
