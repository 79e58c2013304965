#!/usr/bin/env python3
"""Copies a UTF-8 text file for Windows users: CR LF line ends, and with
--bom a byte order mark, so that Notepad of any language edition reads it
as UTF-8 rather than in the system's code page. --unwrap joins the lines
of each paragraph, for a box that wraps the text itself.

    windows_text.py [--bom] [--unwrap] IN OUT
"""
import sys

args = sys.argv[1:]
bom, unwrap = "--bom" in args, "--unwrap" in args
source, target = [a for a in args if not a.startswith("--")]
with open(source, "rb") as f:
    text = f.read().decode("utf-8").replace("\r\n", "\n")
if unwrap:
    text = "\n\n".join(" ".join(p.split("\n")) for p in text.strip("\n").split("\n\n")) + "\n"
with open(target, "wb") as f:
    f.write((b"\xef\xbb\xbf" if bom else b"") + text.replace("\n", "\r\n").encode("utf-8"))
