"""Reads what a Windows program says about itself: its header's time stamp
and its resources (the version block and the application manifest), from
the file's bytes alone, as Explorer's Properties page and the loader read
them.
"""
import struct

RT_VERSION = 16
RT_MANIFEST = 24


class PortableExecutable:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[:2] != b"MZ" or data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE program")
        sections, self.time_stamp = struct.unpack_from("<HI", data, pe + 6)
        optional_size = struct.unpack_from("<H", data, pe + 20)[0]
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = [struct.unpack_from("<8sIIII", data, table + 40 * i)
                         for table in [optional + optional_size]
                         for i in range(sections)]
        self.resources = self.offset(resource_rva) if resource_rva else None

    def offset(self, rva):
        """The file offset of a relative virtual address."""
        for _, size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"address {rva:#x} is in no section")

    def entries(self, directory):
        """(id, offset) of each entry of a resource directory."""
        named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", self.data,
                                               directory + 16 + 8 * i)
            yield ident, target

    def resource(self, kind, ident=None):
        """The bytes of the first resource of `kind` (of id `ident` when
        given), in any language; None when there is none."""
        if self.resources is None:
            return None
        for type_id, names in self.entries(self.resources):
            if type_id != kind:
                continue
            for name_id, languages in self.entries(
                    self.resources + (names & 0x7FFFFFFF)):
                if ident is not None and name_id != ident:
                    continue
                _, leaf = next(self.entries(
                    self.resources + (languages & 0x7FFFFFFF)))
                rva, size = struct.unpack_from("<II", self.data,
                                               self.resources + leaf)
                start = self.offset(rva)
                return self.data[start:start + size]
        return None


def align4(offset):
    return (offset + 3) & ~3


def version_node(block, start):
    """One node of a version block: (key, value, children, end). A text
    value is a str, a binary one bytes."""
    length, value_length, kind = struct.unpack_from("<HHH", block, start)
    key_end = start + 6
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[start + 6:key_end].decode("utf-16-le")
    position = align4(key_end + 2)
    if kind == 1:  # text: the length counts UTF-16 units, the end included
        value = block[position:position + 2 * value_length] \
            .decode("utf-16-le").rstrip("\0")
        position += 2 * value_length
    else:
        value = block[position:position + value_length]
        position += value_length
    end = start + length
    children = []
    position = align4(position)
    while position < end:
        child = version_node(block, position)
        children.append(child)
        position = align4(child[3])
    return key, value, children, end


def version_info(program):
    """The version block of a program: (file version as four numbers, the
    strings of its first string table by name)."""
    block = program.resource(RT_VERSION)
    if block is None:
        return None, {}
    key, fixed, children, _ = version_node(block, 0)
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        return None, {}
    signature, _, high, low = struct.unpack_from("<IIII", fixed, 0)
    if signature != 0xFEEF04BD:
        return None, {}
    version = (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)
    strings = {}
    for child_key, _, tables, _ in children:
        if child_key == "StringFileInfo" and tables:
            strings = {name: text for name, text, _, _ in tables[0][2]}
    return version, strings
