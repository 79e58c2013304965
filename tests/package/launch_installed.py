#!/usr/bin/env python3
"""The first run of the installed zarbel, as a new user has it: started the
way a desktop starts its menu entry (the installed entry itself, through a
real launcher, gio launch), in a fresh home folder whose desktop names a
Japanese documents folder, on a virtual X server with a tray host.

    launch_installed.py DESKTOP_ENTRY PROGRAM SAMPLE [--artifacts DIR]

Checks that the program is PROGRAM, runs in the documents folder's Zarbel,
which it made with the sample template SAMPLE and a bare zarbel.dat; that
the clipboard's proposal is added to zarbel.dat at once, byte for byte;
that its icon docks and its menu ends it; and that nothing else in the home
folder changed. Saves screenshots of the window and of the icon's menu.
"""

import argparse
import os
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from zarbel_e2e import (CLIPBOARD, HEADER, PROPOSED_NAME, PROPOSED_URL, SCREEN, WAIT, Desktop,  # noqa: E402
                        check, on_desktop)


def tree(top: Path):
    return sorted((str(p.relative_to(top)), p.stat().st_size if p.is_file() else -1)
                  for p in top.rglob("*") if p.name != "runtime" and "runtime" not in p.parts)


# What xdg-user-dirs-update writes on a Japanese desktop.
DOCUMENTS = "ドキュメント"
USER_DIRS = f'XDG_DESKTOP_DIR="$HOME/デスクトップ"\nXDG_DOCUMENTS_DIR="$HOME/{DOCUMENTS}"\n'


def entry_added(template: bytes, name: str, url: str) -> bytes:
    """The template's lines with the second and third replaced, CR LF."""
    lines = template.replace(b"\r", b"").split(b"\n")
    lines[1:3] = [name.encode("cp932"), url.encode("cp932")]
    return b"\r\n".join(lines)


def launch(desktop: Desktop, entry: Path):
    # gio hands the program over and returns; the program, not its child,
    # keeps gio's output, so that goes to a log rather than a pipe.
    with open(desktop.artifacts / "installed-zarbel.log", "wb") as log:
        status = subprocess.run(["gio", "launch", str(entry)], env=desktop.env, stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT, timeout=WAIT).returncode
    check(status == 0, f"gio launch starts the entry (status {status})")


def running(pid):
    try:
        state = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except OSError:
        return False
    return state != "Z"


def scenario(desktop: Desktop, entry: Path, program: Path, sample: Path):
    home = desktop.scratch
    (home / ".config").mkdir()
    (home / ".config" / "user-dirs.dirs").write_text(USER_DIRS)
    folder = home / DOCUMENTS / "Zarbel"
    check(not (home / DOCUMENTS).exists(), "the new user has no documents folder yet")
    before = tree(home)
    desktop.set_clipboard(CLIPBOARD)

    launch(desktop, entry)
    window = desktop.wait_for("the main window", desktop.main_window)
    pid = int(desktop.run("xdotool", "getwindowpid", str(window)).stdout)
    desktop.adopted.append(pid)
    check(os.readlink(f"/proc/{pid}/exe") == str(program), f"the launcher started {program}")
    cwd = os.readlink(f"/proc/{pid}/cwd")
    check(cwd == str(folder), f"it runs in the documents folder's Zarbel (got {cwd})")
    template = sample.read_bytes()
    check((folder / "default.tpl").read_bytes() == template, f"the data folder got a copy of {sample}")
    check((folder / "zarbel.dat").read_bytes() == HEADER, "and a zarbel.dat holding the header alone")
    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(pid))[0]
    check(True, "its icon is docked in the tray host")

    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    desktop.painted_screenshot(window, "installed-window.png")
    # The proposal as it stands, added with Enter.
    desktop.key("Return")
    desktop.wait_for("the window to hide", lambda: not desktop.shown_top_levels(pid))
    expected = HEADER + entry_added(template, PROPOSED_NAME, PROPOSED_URL)
    actual = (folder / "zarbel.dat").read_bytes()
    check(actual == expected, "the first add puts the clipboard's site into zarbel.dat, byte for byte",
          f"\n#   expected {expected!r}\n#   got      {actual!r}")

    menu_window = desktop.open_icon_menu(icon, pid)
    menu = desktop.settled(menu_window, "the menu to hold still")
    panel = desktop.info(desktop.panel)
    # The menu with the tray it drops from and a margin, for the README.
    left = max(0, min(menu["x"], panel["x"]) - 40)
    top = max(0, min(menu["y"], panel["y"]) - 8)
    right = min(SCREEN[0], max(menu["x"] + menu["width"], panel["x"] + panel["width"]) + 8)
    bottom = min(SCREEN[1], max(menu["y"] + menu["height"], panel["y"] + panel["height"]) + 8)
    shot = desktop.screenshot(None, "installed-screen.png")
    desktop.run("convert", str(shot), "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                str(desktop.artifacts / "installed-tray-menu.png"))
    desktop.menu_key("x", lambda: not running(pid), menu_window)

    desktop.wait_for("the program to end", lambda: not running(pid))
    check(True, "the icon's menu ends the program")
    desktop.wait_for("the tray icon to go", lambda: desktop.info(icon).get("map") != "IsViewable")
    added = sorted(set(tree(home)) - set(before))
    made = [(DOCUMENTS, -1), (f"{DOCUMENTS}/Zarbel", -1), (f"{DOCUMENTS}/Zarbel/default.tpl", len(template)),
            (f"{DOCUMENTS}/Zarbel/zarbel.dat", len(expected))]
    check(added == made and not set(before) - set(tree(home)),
          "nothing but the data folder and its two files was made in the home folder", f" (got {added})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("entry", type=Path)
    parser.add_argument("program", type=Path)
    parser.add_argument("sample", type=Path)
    parser.add_argument("--artifacts", type=Path,
                        default=Path(__file__).resolve().parents[2] / "build" / "test-artifacts")
    options = parser.parse_args()
    options.artifacts.mkdir(parents=True, exist_ok=True)
    if not on_desktop(options.artifacts, "zarbel-package-",
                      lambda desktop: scenario(desktop, options.entry, options.program, options.sample),
                      failure_shot="installed-failure-screen.png"):
        return 1
    print("the installed program's first run from its menu entry adds to zarbel.dat", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
