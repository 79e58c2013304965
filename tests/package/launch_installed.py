#!/usr/bin/env python3
"""Starts the installed zarbel the way a desktop does: from a copy of its
desktop entry with Path= set to a working folder, through a real launcher
(gio launch), on a virtual X server with a tray host.

    launch_installed.py DESKTOP_ENTRY PROGRAM [--artifacts DIR]

Checks that the program is PROGRAM, runs in the folder named by Path=,
shows its window with the clipboard's proposal, docks its icon, quits
through the icon's menu, and leaves the folder and the home folder as they
were. Saves screenshots of the window and of the icon's menu.
"""

import argparse
import os
import subprocess
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "e2e"))
from zarbel_e2e import CLIPBOARD, SCREEN, WAIT, Desktop, check, on_desktop, working_folder  # noqa: E402


def tree(top: Path):
    return sorted((str(p.relative_to(top)), p.stat().st_size if p.is_file() else -1)
                  for p in top.rglob("*") if p.name != "runtime" and "runtime" not in p.parts)


def entry_copy(source: Path, home: Path, folder: Path) -> Path:
    """The user's copy of the entry, in ~/.local/share/applications, with
    Path= naming the working folder."""
    lines = source.read_text().splitlines()
    check(not any(line.startswith("Path=") for line in lines), "the installed entry names no folder of its own")
    target = home / ".local" / "share" / "applications" / source.name
    target.parent.mkdir(parents=True)
    target.write_text("\n".join(lines + [f"Path={folder}"]) + "\n")
    return target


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


def scenario(desktop: Desktop, source: Path, program: Path):
    home = desktop.scratch
    folder = working_folder(home, "Quelmar data")
    entry = entry_copy(source, home, folder)
    check(desktop.run("desktop-file-validate", str(entry), check_status=False).returncode == 0,
          "the copy with Path= is a valid desktop entry")
    before = tree(home)
    desktop.set_clipboard(CLIPBOARD)

    launch(desktop, entry)
    window = desktop.wait_for("the main window", desktop.main_window)
    pid = int(desktop.run("xdotool", "getwindowpid", str(window)).stdout)
    desktop.adopted.append(pid)
    check(os.readlink(f"/proc/{pid}/exe") == str(program), f"the launcher started {program}")
    cwd = os.readlink(f"/proc/{pid}/cwd")
    check(cwd == str(folder), f"it runs in the entry's Path= folder (got {cwd})")
    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(pid))[0]
    check(True, "its icon is docked in the tray host")

    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    time.sleep(0.5)  # let the first paint finish before the picture is taken
    desktop.screenshot(window, "installed-window.png")

    desktop.press_on(icon, 3)
    menus = desktop.wait_for("the icon's menu", lambda: [
        w for w in desktop.shown_top_levels(pid) if w != window])
    time.sleep(0.3)
    menu = desktop.info(menus[0])
    panel = desktop.info(desktop.panel)
    # The menu with the tray it drops from and a margin, for the README.
    left = max(0, min(menu["x"], panel["x"]) - 40)
    top = max(0, min(menu["y"], panel["y"]) - 8)
    right = min(SCREEN[0], max(menu["x"] + menu["width"], panel["x"] + panel["width"]) + 8)
    bottom = min(SCREEN[1], max(menu["y"] + menu["height"], panel["y"] + panel["height"]) + 8)
    shot = desktop.screenshot(None, "installed-screen.png")
    desktop.run("convert", str(shot), "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                str(desktop.artifacts / "installed-tray-menu.png"))
    desktop.key("x")

    desktop.wait_for("the program to end", lambda: not running(pid))
    check(True, "the icon's menu ends the program")
    desktop.wait_for("the tray icon to go", lambda: desktop.info(icon).get("map") != "IsViewable")
    check(tree(home) == before, "nothing was created or changed in the working folder or the home folder")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("entry", type=Path)
    parser.add_argument("program", type=Path)
    parser.add_argument("--artifacts", type=Path,
                        default=Path(__file__).resolve().parents[2] / "build" / "test-artifacts")
    options = parser.parse_args()
    options.artifacts.mkdir(parents=True, exist_ok=True)
    if not on_desktop(options.artifacts, "zarbel-package-",
                      lambda desktop: scenario(desktop, options.entry, options.program),
                      failure_shot="installed-failure-screen.png"):
        return 1
    print("the installed program starts from its desktop entry and quits cleanly", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
