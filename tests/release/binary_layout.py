"""Where a file offset lies in a PE or ELF file: the section holding it,
the headers, a PE's certificate table, or the bytes past everything; in a
zip, the entry (its header or its data) or the central directory; in an ar
archive (a .deb), the member."""
import struct


def _u16(d, at):
    return struct.unpack_from("<H", d, at)[0] if at + 2 <= len(d) else 0


def _u32(d, at):
    return struct.unpack_from("<I", d, at)[0] if at + 4 <= len(d) else 0


def pe_parts(d):
    """(name, start, end) of a PE file's parts, in file offsets."""
    if d[:2] != b"MZ":
        return None
    pe = _u32(d, 0x3C)
    if d[pe:pe + 4] != b"PE\0\0":
        return None
    count = _u16(d, pe + 6)
    optional = pe + 24
    table = optional + _u16(d, pe + 20)
    parts = [("headers", 0, _u32(d, optional + 60))]
    for i in range(count):
        s = table + 40 * i
        name = d[s:s + 8].rstrip(b"\0").decode("ascii", "replace")
        raw_size, raw_at = _u32(d, s + 16), _u32(d, s + 20)
        if raw_size:
            parts.append((name, raw_at, raw_at + raw_size))
    directories = optional + (112 if _u16(d, optional) == 0x20B else 96)
    if _u32(d, optional + (108 if _u16(d, optional) == 0x20B else 92)) > 4:
        at, size = _u32(d, directories + 32), _u32(d, directories + 36)
        if at and size:
            parts.append(("certificate table", at, at + size))
    return parts


def elf_parts(d):
    """(name, start, end) of an ELF file's sections, in file offsets."""
    if d[:4] != b"\x7fELF":
        return None
    wide = d[4] == 2
    if wide:
        shoff, = struct.unpack_from("<Q", d, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", d, 0x3A)
    else:
        shoff, = struct.unpack_from("<I", d, 0x20)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", d, 0x2E)

    def header(i):
        at = shoff + i * shentsize
        if wide:
            name, kind, _, _, offset, size = struct.unpack_from("<IIQQQQ", d, at)
        else:
            name, kind, _, _, offset, size = struct.unpack_from("<IIIIII", d, at)
        return name, kind, offset, size

    parts = [("ELF header", 0, 64 if wide else 52)]
    if not shoff or shstrndx >= shnum:
        return parts
    _, _, names_at, _ = header(shstrndx)
    for i in range(1, shnum):
        name, kind, offset, size = header(i)
        if kind == 8:  # NOBITS: nothing in the file
            continue
        end = d.index(b"\0", names_at + name)
        parts.append((d[names_at + name:end].decode("ascii", "replace"), offset, offset + size))
    parts.append(("section headers", shoff, shoff + shnum * shentsize))
    return parts


def zip_parts(d):
    """(name, start, end) of each zip entry's header and data, and of the
    central directory after them."""
    if d[:4] != b"PK\x03\x04":
        return None
    parts = []
    at = 0
    while d[at:at + 4] == b"PK\x03\x04":
        size, name_size, extra_size = _u32(d, at + 18), _u16(d, at + 26), _u16(d, at + 28)
        name = d[at + 30:at + 30 + name_size].decode("utf-8", "replace")
        data = at + 30 + name_size + extra_size
        parts.append(("zip entry %s's header" % name, at, data))
        parts.append(("zip entry %s's data" % name, data, data + size))
        at = data + size
    parts.append(("zip's central directory", at, len(d)))
    return parts


def ar_members(d):
    """(name, start of its data, its data) of each member of an ar archive,
    such as a .deb; None if it is none."""
    if d[:8] != b"!<arch>\n":
        return None
    members = []
    at = 8
    while at + 60 <= len(d):
        name = d[at:at + 16].decode("ascii", "replace").strip().rstrip("/")
        try:
            size = int(d[at + 48:at + 58].decode("ascii", "replace").strip() or 0)
        except ValueError:
            break
        members.append((name, at + 60, d[at + 60:at + 60 + size]))
        at += 60 + size + (size & 1)
    return members


def ar_parts(d):
    members = ar_members(d)
    if members is None:
        return None
    parts = [("ar archive's header", 0, 8)]
    for name, start, data in members:
        parts.append(("ar member %s's header" % name, start - 60, start))
        parts.append(("ar member " + name, start, start + len(data)))
    return parts


def part_at(d, offset):
    """Where in file `d` `offset` lies, as words: "in .text", "in the
    headers", "past the end of the file"..."""
    parts = pe_parts(d) or elf_parts(d) or zip_parts(d) or ar_parts(d) or []
    for name, start, end in parts:
        if start <= offset < end:
            return "in " + (name if name.startswith(".") else "the " + name)
    if offset >= len(d):
        return "past the end of the file"
    return "between or after the sections" if parts else "in a file that is neither PE, ELF, zip nor ar"
