#!/usr/bin/env python3
"""Prints a Windows shortcut's (.lnk) target, working folder and arguments,
one a line, read from the shell link format's fields."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, IS_UNICODE = 0x01, 0x02, 0x80
# The string fields in their order; WORKING_DIR and ARGUMENTS are wanted.
STRINGS = [(0x04, "name"), (0x08, "relative_path"), (0x10, "working_dir"),
           (0x20, "arguments"), (0x40, "icon_location")]


def c_string(data, offset, unicode):
    if unicode:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    return data[offset:data.index(b"\0", offset)].decode("cp932")


def read(data):
    if data[:4] != b"\x4c\0\0\0":
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    offset = 0x4C
    if flags & HAS_ID_LIST:
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, header_size, _, _, base_path = struct.unpack_from("<5I", data, offset)
        if header_size >= 0x24:
            base_path_unicode = struct.unpack_from("<I", data, offset + 0x1C)[0]
            target = c_string(data, offset + base_path_unicode, True)
        elif base_path:
            target = c_string(data, offset + base_path, False)
        offset += size
    fields = {}
    unicode = bool(flags & IS_UNICODE)
    for bit, name in STRINGS:
        if flags & bit:
            count = struct.unpack_from("<H", data, offset)[0]
            width = 2 if unicode else 1
            raw = data[offset + 2:offset + 2 + count * width]
            # Some writers count the closing NUL too.
            fields[name] = raw.decode("utf-16-le" if unicode else "cp932").rstrip("\0")
            offset += 2 + count * width
    return target, fields.get("working_dir", ""), fields.get("arguments", "")


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as link:
        print("\n".join(read(link.read())))
