"""Where a file offset lies in a PE or ELF file: the section holding it,
the headers, a PE's certificate table, or the bytes past everything."""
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


def part_at(d, offset):
    """Where in file `d` `offset` lies, as words: "in .text", "in the
    headers", "past the end of the file"..."""
    parts = pe_parts(d) or elf_parts(d) or []
    for name, start, end in parts:
        if start <= offset < end:
            return "in " + (name if name.startswith(".") else "the " + name)
    if offset >= len(d):
        return "past the end of the file"
    return "between or after the sections" if parts else "in a file that is neither PE nor ELF"
