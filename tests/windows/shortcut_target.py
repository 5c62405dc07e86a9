#!/usr/bin/python3
"""Prints the target of a Windows shell link (.lnk) as its LinkInfo gives
it (the local base path), so that a test starts what the Start menu does.

Usage: shortcut_target.py file.lnk"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO = 0x1, 0x2

data = open(sys.argv[1], "rb").read()
if struct.unpack_from("<I", data, 0)[0] != 0x4C:
    sys.exit("not a shell link")
flags = struct.unpack_from("<I", data, 0x14)[0]
at = 0x4C
if flags & HAS_ID_LIST:
    at += 2 + struct.unpack_from("<H", data, at)[0]
if not flags & HAS_LINK_INFO:
    sys.exit("the link has no local target")
header_size, info_flags = struct.unpack_from("<II", data, at + 4)
local_base_path = struct.unpack_from("<I", data, at + 16)[0]
if header_size >= 0x24:
    unicode_path = struct.unpack_from("<I", data, at + 28)[0]
    end = data.index(b"\0\0", at + unicode_path)
    end += (end - (at + unicode_path)) % 2
    print(data[at + unicode_path:end].decode("utf-16-le"))
else:
    print(data[at + local_base_path:data.index(b"\0", at + local_base_path)].decode("mbcs" if sys.platform == "win32" else "latin-1"))
