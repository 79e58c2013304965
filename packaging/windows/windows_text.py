#!/usr/bin/env python3
"""Copies a UTF-8 text file for Windows users: CR LF line ends, and with
--bom a byte order mark, so that Notepad of any language edition reads it
as UTF-8 rather than in the system's code page.

    windows_text.py [--bom] IN OUT
"""
import sys

args = sys.argv[1:]
bom = "--bom" in args
source, target = [a for a in args if a != "--bom"]
with open(source, "rb") as f:
    text = f.read().decode("utf-8").replace("\r\n", "\n")
with open(target, "wb") as f:
    f.write((b"\xef\xbb\xbf" if bom else b"") + text.replace("\n", "\r\n").encode("utf-8"))
