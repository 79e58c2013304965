#!/usr/bin/env python3
"""End-to-end test of the program zarbel on a virtual X server (Xvfb) with a
real tray host (trayer), the real clipboard (xclip) and real input (xdotool).

    zarbel_e2e.py PROGRAM [--artifacts DIR]

PROGRAM is zarbel with the test seam's layout dump (build/tests/e2e/zarbel),
which writes each form's layout where ZARBEL_DUMP_LAYOUT names.

Scenario "tray": started without "/m", the program shows nothing but its
tray icon; a left press on the icon brings up the window with the proposal
taken from the clipboard; a typed site name and Enter add the entry and hide
the window; the icon's menu then ends the program with exit status 0.

Scenario "shown": started with "/m", the window is up at once, centred, with
every control where the layout puts it; a screenshot is saved; Alt+X ends
the program with exit status 0.

Scenario "odd-name": in a folder whose name holds U+301C (the wave dash that
input methods type), the one data file, named with it too, is chosen in the
list; the add writes the entry into that very file and no file appears under
the other spelling (U+FF5E) of the same code page 932 name.

Scenario "companion": the icon's menu item "Quelmar 起動(&P)" starts a
stand-in companion from the working folder on zarbel.dat and ends the
program with exit status 0.

Scenario "clipboard-text": a clipboard text with a line break is added as
the fields show it, the break as one blank; one with characters without a
code page 932 form reaches the fields as copied, and the add is refused with
a message box, writing nothing.

Scenario "large-clipboard": a clipboard of a few megabytes of Japanese and
ASCII lines reaches the URL field whole, the breaks as blanks, and the
window still answers Alt+X.

Scenario "signal": SIGTERM and SIGHUP (a session logging out, a shutdown)
in the middle of a large add, held there by the program's test pause: the
add takes back what it wrote, leaving every file as it was, and the program
ends by the signal with its tray icon gone.

Scenario "late-tray": started before the tray host, the program waits for
one and docks without showing its window; with none for longer, it shows
the window, and its icon still docks when a host comes.

Scenario "enter-desktops": with XDG_CURRENT_DESKTOP naming a desktop for
which Qt loads its GNOME platform theme, Enter in the site name field still
presses the add button.

Each scenario runs twice: on a bare X server, and under the window manager
openbox, where the frame counts in the centring and the window is also
minimised by its title bar's button and by `xdotool windowminimize`
(scenario "minimise", under openbox only). Also under openbox only, scenario
"no-tray": with no tray host at all the window shows by itself, an add
minimises it, and brought back from the window list it proposes from the
clipboard again. And scenario "decorations": the window manager is told that
the main window has a fixed size, can be minimised and not maximised, and
that a message box is a dialog of the main window.

Every wait is on a condition, with a deadline generous enough for a loaded
machine (ZARBEL_E2E_WAIT seconds, 60 unless set); the only pauses are where
nothing must happen. Every process started here is ended on the way out,
whatever happens.
"""

import argparse
import os
import re
import secrets
import shutil
import select
import signal
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

TITLE = "Zarbel! version 1.2"
SCREEN = (1024, 768)
CLIENT = (282, 360)
# Seconds for anything the program or the X server has to do: generous, as
# a machine running builds beside the test may give the program little time.
WAIT = float(os.environ.get("ZARBEL_E2E_WAIT", "60"))

HEADER = b"QuelmarDat20\r\n0\r\n"
ICON = Path(__file__).resolve().parents[2] / "data" / "mainicon.png"

# Where each control stands, relative to its parent's client area, at 96 dpi.
LAYOUT = {
    "StaticText3": (16, 152, 130, 16),
    "ComboBox1": (24, 168, 249, 20),
    "Button2": (120, 328, 73, 25),
    "Button3": (200, 328, 73, 25),
    "GroupBox1": (8, 8, 265, 129),
    "StaticText1": (8, 24, 76, 16),
    "Edit1": (8, 40, 241, 20),
    "Edit2": (8, 85, 241, 20),
    "StaticText2": (8, 68, 150, 16),
    "Button1": (24, 328, 73, 25),
    "GroupBox2": (16, 200, 257, 121),
    "ComboBox2": (24, 37, 217, 20),
    "RadioButton1": (8, 16, 169, 17),
    "RadioButton2": (8, 64, 153, 17),
    "Edit3": (24, 85, 97, 20),
    "Edit4": (144, 85, 97, 20),
    "StaticText4": (128, 88, 16, 16),
}

# The working folder: two templates and two data files, so that the program
# has to pick default.tpl and zarbel.dat by itself.
TEMPLATE = "\n".join(
    ["#SITE", "(name)", "(url)", "カテゴリ=テスト", "<!--start-->", "", "<!--end-->", "#END", ""]
).encode("cp932")
OTHER_DATA = HEADER + b"#SITE\r\nold\r\n"

CLIPBOARD = "  http://www.example.jp/日本語/index.html?x=1 \n"
PROPOSED_URL = "http://www.example.jp/日本語/index.html?x=1"
PROPOSED_NAME = "http---www.example.jp-日本語-index.html-x=1"
TYPED_NAME = "日本のサイト Example"


class Failure(Exception):
    pass


def check(condition, what, detail=""):
    if not condition:
        raise Failure(what + detail)
    print(f"ok - {what}", flush=True)


def wait_for(what, probe, timeout=WAIT):
    """The probe's first true value; a failure once the deadline has passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.05)


def exit_status(process):
    """The program's exit status once it has ended; a failure when it does
    not end in time."""
    try:
        return process.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end")


def stop_processes(processes):
    """Each process still running, the latest first, asked to end, then
    forced."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=3)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=5)


class Desktop:
    """Xvfb with trayer on it, and the processes started for the test."""

    def __init__(self, scratch: Path, artifacts: Path, window_manager: bool):
        self.scratch = scratch
        self.artifacts = artifacts
        self.window_manager = window_manager
        self.processes = []
        self.adopted = []  # process ids of programs a launcher started for the test
        self.clipboard_owner = None
        self.env = None
        self.panel = None
        self.tray = None

    # --- processes -----------------------------------------------------

    def spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for pid in self.adopted:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        # Asked first, so that Xvfb removes its lock and socket; then forced.
        stop_processes(self.processes)

    def run(self, *argv, check_status=True, timeout=WAIT):
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout)
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result

    def settled(self, window, what):
        """The window's fields once it holds still, mapped, for a moment: a
        tray host moves and resizes an icon for a while after docking it."""
        last = {"place": None, "since": 0.0}
        def probe():
            fields = self.info(window)
            place = tuple(fields.get(k) for k in ("map", "x", "y", "width", "height"))
            now = time.monotonic()
            if place != last["place"]:
                last.update(place=place, since=now)
            return fields if place[0] == "IsViewable" and now - last["since"] >= 0.4 else None
        return self.wait_for(what, probe)

    def wait_for(self, what, probe, timeout=WAIT):
        return wait_for(what, probe, timeout)

    # --- the X server and the tray host ----------------------------------

    def start(self):
        runtime = self.scratch / "runtime"
        runtime.mkdir(mode=0o700)
        # One cookie for whatever display the server chooses: an entry of
        # the wildcard family with no display number matches them all.
        authority = self.scratch / "xauthority"
        def field(data):
            return struct.pack(">H", len(data)) + data
        authority.write_bytes(struct.pack(">H", 0xFFFF) + field(b"") + field(b"") +
                              field(b"MIT-MAGIC-COOKIE-1") + field(secrets.token_bytes(16)))
        log = open(self.artifacts / "xvfb.log", "wb")
        # The server takes a free display itself and names it once it
        # accepts connections; it must not reset when its last client goes,
        # as a client that connects meanwhile is turned away. A white root,
        # so that a window left on it shows in a picture.
        reader, writer = os.pipe()
        try:
            self.spawn(["Xvfb", "-displayfd", str(writer), "-auth", str(authority), "-nolisten", "tcp", "-noreset", "-wr",
                        "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-dpi", "96"],
                       stdout=log, stderr=subprocess.STDOUT, pass_fds=(writer,))
            os.close(writer)
            writer = None
            named = b""
            deadline = time.monotonic() + WAIT
            while not named.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([reader], [], [], left)[0]:
                    raise Failure("timed out waiting for the X server")
                chunk = os.read(reader, 64)
                if not chunk:
                    raise Failure("the X server did not start (see xvfb.log)")
                named += chunk
        finally:
            os.close(reader)
            if writer is not None:
                os.close(writer)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(self.scratch),
            "LANG": "C.UTF-8",
            "DISPLAY": f":{int(named)}",
            "XAUTHORITY": str(authority),
            "XDG_RUNTIME_DIR": str(runtime),
            "QT_QPA_PLATFORM": "xcb",
        }
        print(f"# Xvfb on {self.env['DISPLAY']}", flush=True)
        self.map_typed_characters(TYPED_NAME)
        # The tray host first: a window mapped while openbox starts, after
        # it has announced itself, may stay unmapped, while the windows there
        # before it are managed at the end of its start.
        self.start_tray()
        if self.window_manager:
            self.start_window_manager()

    def map_typed_characters(self, text):
        """Gives each character of the text that the keyboard lacks a key of
        its own, before any program starts. Otherwise xdotool maps a spare key
        for each such character just before pressing it, and a program that
        reads the keyboard map late under load sees another character."""
        table = self.run("xmodmap", "-pke").stdout.decode()
        spare = [int(m.group(1)) for m in re.finditer(r"^keycode\s+(\d+) =\s*$", table, re.M)]
        missing = sorted({c for c in text if ord(c) > 0x7E})
        if len(spare) < len(missing):
            raise Failure("the keyboard map has too few spare keys")
        expressions = []
        for keycode, character in zip(spare, missing):
            expressions += ["-e", f"keycode {keycode} = U{ord(character):04X}"]
        self.run("xmodmap", *expressions)

    def start_tray(self):
        log = open(self.artifacts / "trayer.log", "ab")
        self.tray = self.spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                "--height", "32", "--transparent", "false", "--SetDockType", "true"],
                               stdout=log, stderr=subprocess.STDOUT)
        # The tray selection is taken before the panel is mapped.
        self.panel = self.wait_for("the tray host's panel to be mapped", lambda: [
            w for w in self.search("--classname", "^panel$") if self.info(w).get("map") == "IsViewable"])[0]

    def stop_tray(self):
        self.tray.terminate()
        self.tray.wait(timeout=WAIT)
        self.wait_for("the panel to go", lambda: not self.search("--classname", "^panel$"))
        self.panel = None

    def start_window_manager(self):
        # The iconify button first in the title bar, where a click can find it.
        config = self.scratch / "openbox-rc.xml"
        rc = Path("/etc/xdg/openbox/rc.xml").read_text()
        config.write_text(re.sub(r"<titleLayout>\w*</titleLayout>", "<titleLayout>ILC</titleLayout>", rc))
        log = open(self.artifacts / "openbox.log", "wb")
        self.spawn(["openbox", "--config-file", str(config)], stdout=log, stderr=subprocess.STDOUT)
        self.wait_for("the window manager", lambda: b"window id" in self.run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check_status=False).stdout)
        self.wait_for("the window manager to manage the tray host's panel",
                      lambda: self.wm_state(self.panel) == "Normal")
        print("# openbox manages the windows", flush=True)

    # --- windows -----------------------------------------------------------

    def search(self, *criteria):
        result = self.run("xdotool", "search", *criteria, check_status=False)
        return [int(line) for line in result.stdout.split()]

    def info(self, window):
        """Absolute position, size, map state, parent and root of a window;
        {} when it is gone."""
        fields = {}
        for argv, patterns in (
                (("xwininfo", "-id"), (("x", r"Absolute upper-left X:\s+(-?\d+)"),
                                       ("y", r"Absolute upper-left Y:\s+(-?\d+)"),
                                       ("width", r"Width:\s+(\d+)"), ("height", r"Height:\s+(\d+)"),
                                       ("map", r"Map State:\s+(\w+)"))),
                (("xwininfo", "-tree", "-id"), (("parent", r"Parent window id:\s+(0x[0-9a-f]+)"),
                                                ("root", r"Root window id:\s+(0x[0-9a-f]+)")))):
            result = self.run(*argv, str(window), check_status=False)
            if result.returncode != 0:
                return {}
            text = result.stdout.decode(errors="replace")
            for key, pattern in patterns:
                match = re.search(pattern, text)
                if match:
                    value = match.group(1)
                    fields[key] = (int(value, 16) if value.startswith("0x") else
                                   value if key == "map" else int(value))
        return fields

    def inside_panel(self, window):
        for _ in range(16):
            parent = self.info(window).get("parent")
            if not parent:
                return False
            if parent == self.panel:
                return True
            window = parent
        return False

    def shown_top_levels(self, pid):
        """The program's mapped windows that stand on the desktop, framed or
        not: its windows and their taskbar entries, not its icon inside the
        tray."""
        return [w for w in self.search("--pid", str(pid))
                if self.info(w).get("map") == "IsViewable" and not self.inside_panel(w)]

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame."""
        if not self.window_manager:
            return (0, 0, 0, 0)
        def probe():
            text = self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check_status=False).stdout.decode()
            numbers = re.findall(r"\d+", text.partition("=")[2])
            return tuple(int(n) for n in numbers) if len(numbers) == 4 else None
        return self.wait_for("the frame's extents", probe)

    def centred_client(self, window):
        """Where the client area stands when the window with its frame is centred."""
        left, right, top, bottom = self.frame_extents(window)
        outer = (CLIENT[0] + left + right, CLIENT[1] + top + bottom)
        return ((SCREEN[0] - outer[0]) // 2 + left, (SCREEN[1] - outer[1]) // 2 + top)

    def wm_state(self, window):
        """"Normal", "Iconic", "Withdrawn", or None without the property."""
        text = self.run("xprop", "-id", str(window), "WM_STATE", check_status=False).stdout.decode()
        match = re.search(r"window state:\s*(\w+)", text)
        return match.group(1) if match else None

    def tray_icons(self, pid):
        return [w for w in self.search("--pid", str(pid))
                if self.info(w).get("map") == "IsViewable" and self.inside_panel(w)]

    def main_window(self):
        found = self.search("--onlyvisible", "--name", "^" + re.escape(TITLE) + "$")
        return found[0] if found else None

    # --- input and the clipboard -------------------------------------------

    def press_on(self, window, button):
        fields = self.settled(window, "the window to hold still before a click")
        self.click_at(fields["x"] + fields["width"] // 2, fields["y"] + fields["height"] // 2, button)

    def click_at(self, x, y, button=1):
        self.run("xdotool", "mousemove", str(x), str(y))
        self.wait_for("the pointer to arrive", lambda: self.run(
            "xdotool", "getmouselocation").stdout.decode().startswith(f"x:{x} y:{y} "))
        self.run("xdotool", "click", str(button))

    def focused(self):
        result = self.run("xdotool", "getwindowfocus", check_status=False)
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "60", *keys)

    def open_icon_menu(self, icon, pid):
        """The right button on the icon: the menu's window, once it is shown."""
        before = set(self.shown_top_levels(pid))
        self.press_on(icon, 3)
        return self.wait_for("the icon's menu", lambda: [w for w in self.shown_top_levels(pid)
                                                         if w not in before])[0]

    def menu_key(self, key, done, menu=None):
        """Presses a key in an open popup menu, then waits until done()
        holds. A menu already mapped may grab the keyboard a moment later,
        and a key pressed before that goes elsewhere: the key is pressed
        again while the menu, when given, stays open long after it (else
        while done() does not hold)."""
        taken = (lambda: self.info(menu).get("map") != "IsViewable") if menu else done
        deadline = time.monotonic() + WAIT
        while True:
            self.key(key)
            again = time.monotonic() + 5
            while not taken():
                if time.monotonic() > min(again, deadline):
                    break
                time.sleep(0.05)
            else:
                self.wait_for(f"the menu's key {key} to act", done)
                return
            if time.monotonic() > deadline:
                raise Failure(f"the menu did not take the key {key}")

    def type(self, text):
        self.run("xdotool", "type", "--delay", "120", text)

    def type_in_field(self, text, previous):
        """Types text over the focused field's selection and reads the field
        back before any key acts on it, so that a character lost on the way
        shows here and not as a wrong entry later; it is then typed again.
        previous: the clipboard's text before."""
        for attempt in range(3):
            self.type(text)
            self.key("ctrl+a")
            shown = self.copy_focused_field(previous)
            if shown == text:
                break
            # xdotool drops a character now and then on a loaded machine;
            # a person would type the name again, over the selection.
            print(f"# typed again: the field held {shown!r}", flush=True)
            previous = shown
        check(shown == text, f"the field holds the typed {text!r}", f" (got {shown!r})")

    def set_clipboard(self, text):
        if self.clipboard_owner and self.clipboard_owner.poll() is None:
            self.clipboard_owner.kill()
            self.clipboard_owner.wait(timeout=WAIT)
        self.clipboard_owner = self.spawn(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                          stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        self.clipboard_owner.stdin.write(text.encode())
        self.clipboard_owner.stdin.close()
        self.wait_for("xclip to own the clipboard", lambda: self.clipboard() == text)

    def clipboard(self, selection="clipboard"):
        """The selection's text; None when there is none, or when its owner
        does not answer in a while: a request that reached an owner on its
        way out is never answered, and is then asked again."""
        try:
            result = self.run("xclip", "-selection", selection, "-o", check_status=False, timeout=WAIT / 2)
        except subprocess.TimeoutExpired:
            return None
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def copy_focused_field(self, previous):
        """Ctrl+C in the focused field; the field's text once the clipboard holds it."""
        self.key("ctrl+c")
        return self.wait_for("the copied field text", lambda: (
            lambda now: now if now is not None and now != previous else None)(self.clipboard()))

    def screenshot(self, window, name):
        path = self.artifacts / name
        self.run("import", "-window", str(window) if window else "root", str(path))
        return path

    def painted_screenshot(self, window, name):
        """A picture of the window once its painting is over: two pictures
        in a row with the same pixels."""
        last = {"pixels": None}
        def probe():
            path = self.screenshot(window, name)
            pixels = self.run("convert", str(path), "-depth", "8", "rgb:-").stdout
            same, last["pixels"] = pixels == last["pixels"], pixels
            return path if same else None
        return self.wait_for("the window's painting to end", probe)

    def area_is_bare(self, picture, x, y, width, height):
        """True when the area of the picture shows only the white root."""
        result = self.run("convert", str(picture), "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                          "-format", "%[fx:minima]", "info:")
        return result.stdout.decode().strip() == "1"


def working_folder(scratch: Path, name: str) -> Path:
    folder = scratch / name
    folder.mkdir()
    (folder / "default.tpl").write_bytes(TEMPLATE)
    (folder / "other.tpl").write_bytes(TEMPLATE.replace(b"#SITE", b"#OTHER"))
    (folder / "zarbel.dat").write_bytes(HEADER)
    (folder / "other.dat").write_bytes(OTHER_DATA)
    return folder


def start_program(desktop, program, folder, arguments, name, env=None):
    log = open(desktop.artifacts / f"zarbel-{name}.log", "wb")
    env_extra = {"ZARBEL_DUMP_LAYOUT": str(desktop.scratch / f"layout-{name}.txt"), **(env or {})}
    saved = desktop.env
    desktop.env = {**saved, **env_extra}
    try:
        return desktop.spawn([program, *arguments], cwd=folder, stdout=log, stderr=subprocess.STDOUT)
    finally:
        desktop.env = saved


def await_exit(desktop, process, icon):
    status = exit_status(process)
    check(status == 0, f"the program ends with exit status 0 (got {status})")
    desktop.wait_for("the tray icon to go", lambda: desktop.info(icon).get("map") != "IsViewable")
    check(not desktop.info(icon), "the tray icon is gone from the tray")


def scenario_tray(desktop, program):
    print("# scenario: started hidden, used from the tray icon", flush=True)
    folder = working_folder(desktop.scratch, "tray")
    process = start_program(desktop, program, folder, [], "tray")

    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]
    check(True, "the tray icon is docked in the tray host")
    desktop.settled(icon, "the host to settle the icon")
    # The docked picture is the program's own icon, not a stock one: the
    # host's square in the middle of the icon's window, against the picture
    # scaled to it over the panel's colour.
    shot = desktop.painted_screenshot(icon, "zarbel-tray-icon.png")
    width, height = (int(v) for v in desktop.run("identify", "-format", "%w %h", str(shot)).stdout.split())
    side = min(width, height)
    square = f"{side}x{side}+{(width - side) // 2}+{(height - side) // 2}"
    panel = desktop.run("convert", str(shot), "-format", "%[pixel:p{0,0}]", "info:").stdout.decode()
    seen, expected = desktop.artifacts / "zarbel-tray-icon-seen.png", desktop.artifacts / "mainicon-expected.png"
    desktop.run("convert", str(shot), "-crop", square, "+repage", str(seen))
    desktop.run("convert", str(ICON), "-background", panel, "-flatten", "-resize", f"{side}x{side}!", str(expected))
    result = desktop.run("compare", "-metric", "RMSE", str(seen), str(expected), "null:", check_status=False)
    distance = float(re.search(r"\(([\d.e+-]+)\)", result.stderr.decode()).group(1))
    check(distance < 0.1, f"the docked icon shows data/mainicon.png ({side} pixels, RMSE {distance:.3f})")
    check(not desktop.shown_top_levels(process.pid), "no window and no taskbar entry at start")

    desktop.set_clipboard(CLIPBOARD)
    desktop.press_on(icon, 1)
    window = desktop.wait_for("the main window", desktop.main_window)
    fields = desktop.info(window)
    check((fields["width"], fields["height"]) == CLIENT,
          f"the window's client area is {CLIENT[0]} x {CLIENT[1]} (got {fields['width']} x {fields['height']})")
    centred = desktop.centred_client(window)
    check((fields["x"], fields["y"]) == centred,
          f"the window is centred at first showing, at {centred} (got {(fields['x'], fields['y'])})")

    # The window takes the keyboard; the site name field has the focus with
    # its text selected, and Tab moves to the URL field, which selects its
    # text too.
    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    name = desktop.copy_focused_field(CLIPBOARD)
    check(name == PROPOSED_NAME, f"the proposed site name is {PROPOSED_NAME!r} (got {name!r})")
    desktop.key("Tab")
    url = desktop.copy_focused_field(name)
    check(url == PROPOSED_URL, f"the proposed URL is {PROPOSED_URL!r} (got {url!r})")

    desktop.key("shift+Tab")
    desktop.type_in_field(TYPED_NAME, url)
    desktop.key("Return")
    desktop.wait_for("the window to hide", lambda: not desktop.shown_top_levels(process.pid))
    check(True, "the add hides the window and its taskbar entry")

    expected = HEADER + b"\r\n".join(
        [b"#SITE", TYPED_NAME.encode("cp932"), PROPOSED_URL.encode("cp932"),
         "カテゴリ=テスト".encode("cp932"), b"<!--start-->", b"", b"<!--end-->", b"#END", b""])
    actual = (folder / "zarbel.dat").read_bytes()
    check(actual == expected, "zarbel.dat holds the header and the new entry, byte for byte",
          f"\n#   expected {expected!r}\n#   got      {actual!r}")
    check((folder / "other.dat").read_bytes() == OTHER_DATA, "the other data file is untouched")
    check(sorted(p.name for p in folder.iterdir()) ==
          ["default.tpl", "other.dat", "other.tpl", "zarbel.dat"], "no other file appeared")
    # The host may move its icons about once the window hides.
    desktop.wait_for(f"the tray icon {icon} to stay the program's one icon",
                     lambda: desktop.tray_icons(process.pid) == [icon])
    check(True, "the tray icon stays")

    menu = desktop.open_icon_menu(icon, process.pid)
    check(desktop.shown_top_levels(process.pid) == [menu], "the icon's menu opens")
    desktop.screenshot(None, "zarbel-tray-menu.png")
    desktop.menu_key("x", lambda: process.poll() is not None, menu)
    await_exit(desktop, process, icon)


def scenario_companion(desktop, program):
    print("# scenario: the companion program started from the icon's menu", flush=True)
    folder = working_folder(desktop.scratch, "companion")
    companion = folder / "quelmar"
    companion.write_text('#!/bin/sh\n'
                         '{ printf "arg=%s\\n" "$@"; printf "cwd=%s\\n" "$(pwd -P)"; } > ../companion.tmp\n'
                         'exec /bin/mv ../companion.tmp ../companion.txt\n')
    companion.chmod(0o755)
    process = start_program(desktop, program, folder, [], "companion")
    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]

    menu = desktop.open_icon_menu(icon, process.pid)
    desktop.menu_key("p", lambda: process.poll() is not None, menu)
    await_exit(desktop, process, icon)
    record = desktop.scratch / "companion.txt"
    desktop.wait_for("the companion's record", record.exists)
    lines = record.read_text().splitlines()
    expected = ["arg=-fzarbel.dat", f"cwd={folder.resolve()}"]
    check(lines == expected, "the companion ran in the working folder on zarbel.dat",
          f"\n#   expected {expected}\n#   got      {lines}")


def scenario_odd_name(desktop, program):
    print("# scenario: a data file and a folder named with the wave dash", flush=True)
    folder = desktop.scratch / "job\u301c2024"
    folder.mkdir()
    (folder / "default.tpl").write_bytes(TEMPLATE)
    data_name = "sites 2023\u301c2024.dat"
    (folder / data_name).write_bytes(OTHER_DATA)
    desktop.set_clipboard(CLIPBOARD)
    process = start_program(desktop, program, folder, ["/m"], "odd-name")
    window = desktop.wait_for("the main window", desktop.main_window)
    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]
    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)

    desktop.type_in_field(TYPED_NAME, CLIPBOARD)
    desktop.key("Return")
    desktop.wait_for("the window to hide", lambda: not desktop.shown_top_levels(process.pid))
    expected = OTHER_DATA + b"\r\n".join(
        [b"#SITE", TYPED_NAME.encode("cp932"), PROPOSED_URL.encode("cp932"),
         "カテゴリ=テスト".encode("cp932"), b"<!--start-->", b"", b"<!--end-->", b"#END", b""])
    actual = (folder / data_name).read_bytes()
    check(actual == expected, "the listed data file holds the new entry, byte for byte",
          f"\n#   expected {expected!r}\n#   got      {actual!r}")
    names = sorted(p.name for p in folder.iterdir())
    check(names == ["default.tpl", data_name], "no file appeared under another spelling", f" (got {names})")

    menu = desktop.open_icon_menu(icon, process.pid)
    desktop.menu_key("x", lambda: process.poll() is not None, menu)
    await_exit(desktop, process, icon)


def read_layout(path: Path):
    controls = {}
    for line in path.read_text().splitlines():
        parts = line.split()
        if len(parts) == 5:
            controls[parts[0]] = tuple(int(p) for p in parts[1:])
        elif len(parts) == 3 and parts[0] == "form":
            controls["form"] = (int(parts[1]), int(parts[2]))
    return controls


def scenario_shown(desktop, program):
    print("# scenario: started with /m", flush=True)
    folder = working_folder(desktop.scratch, "shown")
    process = start_program(desktop, program, folder, ["/m"], "shown")

    window = desktop.wait_for("the main window", desktop.main_window)
    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]
    fields = desktop.info(window)
    centred = desktop.centred_client(window)
    check((fields["x"], fields["y"], fields["width"], fields["height"]) == (*centred, *CLIENT),
          f"the window is shown at once, centred, {CLIENT[0]} x {CLIENT[1]}")

    layout_file = desktop.scratch / "layout-shown.txt"
    desktop.wait_for("the program's layout dump", layout_file.exists)
    picture = desktop.painted_screenshot(window, "zarbel-main-window.png")
    size = desktop.run("identify", "-format", "%w %h", str(picture)).stdout.decode().split()
    check([int(v) for v in size] == list(CLIENT), f"screenshot saved as {picture}")

    controls = read_layout(layout_file)
    check(controls.get("form") == CLIENT, f"the dumped client area is {CLIENT} (got {controls.get('form')})")
    wrong = {name: (controls.get(name), place) for name, place in LAYOUT.items() if controls.get(name) != place}
    check(not wrong, "every control stands where the layout puts it",
          "".join(f"\n#   {name}: got {got}, expected {want}" for name, (got, want) in wrong.items()))

    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    desktop.key("alt+x")
    await_exit(desktop, process, icon)
    check((folder / "zarbel.dat").read_bytes() == HEADER, "zarbel.dat is unchanged")


def snapshot(folder: Path):
    return {p.name: p.read_bytes() for p in sorted(folder.iterdir())}


def scenario_signal(desktop, program):
    print("# scenario: a signal in the middle of a large add", flush=True)
    for number in (signal.SIGTERM, signal.SIGHUP):
        name = f"signal-{number.name}"
        folder = working_folder(desktop.scratch, name)
        body = [b"#SITE", b"(name)", b"(url)"] + [b"b" * 62] * (3 << 14) + [b"#END", b""]
        (folder / "default.tpl").write_bytes(b"\n".join(body))
        before = snapshot(folder)
        held = desktop.scratch / f"{name}.held"
        desktop.set_clipboard(CLIPBOARD)
        saved = desktop.env
        desktop.env = {**saved, "ZARBEL_TEST_PAUSE": f"entry-part-written:{held}"}
        try:
            process = start_program(desktop, program, folder, ["/m"], name)
        finally:
            desktop.env = saved
        window = desktop.wait_for("the main window", desktop.main_window)
        icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]
        desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
        desktop.key("Return")
        desktop.wait_for("the add to be held midway", held.exists)
        check(len((folder / "zarbel.dat").read_bytes()) > len(HEADER), "part of the entry is written")
        process.send_signal(number)
        status = exit_status(process)
        check(status == -number, f"{number.name} ends the program by that signal (got {status})")
        desktop.wait_for("the tray icon to go", lambda: desktop.info(icon).get("map") != "IsViewable")
        check(not desktop.info(icon), "the tray icon is gone from the tray")
        check(snapshot(folder) == before, "every file of the folder is as it was, byte for byte")


def start_docked(desktop, program, name, folder=None):
    """The program started hidden in a working folder: its process and docked icon."""
    process = start_program(desktop, program, folder or working_folder(desktop.scratch, name), [], name)
    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]
    return process, icon


def show_with_clipboard(desktop, icon, text):
    """The clipboard set to text, then the icon's left button: the window, once focused."""
    desktop.set_clipboard(text)
    desktop.press_on(icon, 1)
    window = desktop.wait_for("the main window", desktop.main_window)
    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    return window


def scenario_clipboard_text(desktop, program):
    print("# scenario: a clipboard with a line break, then one without a code page 932 form", flush=True)
    folder = working_folder(desktop.scratch, "clipboard-text")
    process, icon = start_docked(desktop, program, "clipboard-text", folder)

    # The line break reaches the fields as a blank, and the entry is written
    # as the fields show it.
    show_with_clipboard(desktop, icon, "Example page\nhttp://b.example/")
    desktop.key("Return")
    desktop.wait_for("the window to hide", lambda: not desktop.shown_top_levels(process.pid))
    entry = HEADER + b"\r\n".join(
        [b"#SITE", b"Example page http---b.example-", b"Example page http://b.example/",
         "カテゴリ=テスト".encode("cp932"), b"<!--start-->", b"", b"<!--end-->", b"#END", b""])
    actual = (folder / "zarbel.dat").read_bytes()
    check(actual == entry, "a line break in the clipboard is added as the blank the fields show",
          f"\n#   expected {entry!r}\n#   got      {actual!r}")

    # A character without a code page 932 form: refused by name, never "?".
    desktop.set_clipboard("http://example.com/caf\u00e9/\U0001F600")
    desktop.press_on(icon, 1)
    window = desktop.wait_for("the main window", desktop.main_window)
    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    name = desktop.copy_focused_field("http://example.com/caf\u00e9/\U0001F600")
    check(name == "http---example.com-caf\u00e9-\U0001F600", f"the field shows the characters as copied (got {name!r})")
    desktop.key("Return")
    box = desktop.wait_for("the message box", lambda: [w for w in desktop.shown_top_levels(process.pid)
                                                        if w != window])
    desktop.screenshot(None, "zarbel-no-form-message.png")
    check((folder / "zarbel.dat").read_bytes() == entry, "nothing is written for the character without a form")
    # The icon's menu still opens while the box is open.
    menu = desktop.open_icon_menu(icon, process.pid)
    desktop.menu_key("Escape", lambda: len(desktop.shown_top_levels(process.pid)) == 2, menu)
    check(True, "the icon's menu opens while the message box is open")
    desktop.run("xdotool", "windowfocus", "--sync", str(box[0]))
    desktop.key("Return")
    desktop.wait_for("the message box to close", lambda: desktop.shown_top_levels(process.pid) == [window])
    check(True, "the box closes and the window stays")
    # A letter typed then lands in the site name, which had the focus.
    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    desktop.key("End", "i", "ctrl+a")
    typed = desktop.copy_focused_field(name)
    check(typed == name + "i", f"a letter typed after the box lands in the site name (got {typed!r})")
    check((folder / "zarbel.dat").read_bytes() == entry and process.poll() is None,
          "the letter after the box changes no file and ends nothing")

    menu = desktop.open_icon_menu(icon, process.pid)
    desktop.menu_key("x", lambda: process.poll() is not None, menu)
    await_exit(desktop, process, icon)


def scenario_large_clipboard(desktop, program):
    print("# scenario: a clipboard of megabytes", flush=True)
    process, icon = start_docked(desktop, program, "large-clipboard")
    text = "サイト名 example\u3000日本語のページ 12345\n" * 80000 + "http://big.example/"
    show_with_clipboard(desktop, icon, text)
    desktop.key("Tab")  # to the URL, all of it selected
    url = desktop.copy_focused_field(text)
    check(url == text.replace("\n", " "), f"the URL field holds the whole clipboard ({len(url or '')} of {len(text)})")
    # What the user selects is the X11 selection, for a middle click.
    desktop.key("shift+Left")
    primary = desktop.wait_for("the X11 selection", lambda: desktop.clipboard("primary") or None)
    check(primary == text.replace("\n", " ")[:-1], f"the selection is the X11 selection ({len(primary)} characters)")
    desktop.key("alt+x")
    await_exit(desktop, process, icon)


def scenario_late_tray(desktop, program):
    print("# scenario: started before the tray host", flush=True)
    folder = working_folder(desktop.scratch, "late-tray")

    # The panel comes within the wait: nothing is shown, and the icon docks.
    desktop.stop_tray()
    process = start_program(desktop, program, folder, [], "late-tray")
    time.sleep(1.5)
    check(not desktop.shown_top_levels(process.pid), "no window while the program waits for a tray host")
    desktop.start_tray()
    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]
    check(True, "the icon docks once the tray host is there")
    desktop.settled(icon, "the host to settle the icon")  # and nothing shows meanwhile
    check(not desktop.shown_top_levels(process.pid), "and no window is shown")
    menu = desktop.open_icon_menu(icon, process.pid)
    desktop.menu_key("x", lambda: process.poll() is not None, menu)
    await_exit(desktop, process, icon)

    # No panel within the wait: the window is shown, and the icon still
    # docks when a panel comes.
    desktop.stop_tray()
    process = start_program(desktop, program, folder, [], "late-tray-2")
    window = desktop.wait_for("the main window", desktop.main_window, timeout=WAIT)
    check(True, "without a tray host the window is shown after the wait")
    desktop.start_tray()
    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]
    check(True, "the icon docks when a tray host comes later")
    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    desktop.key("alt+x")
    await_exit(desktop, process, icon)


def scenario_enter_on_desktops(desktop, program):
    print("# scenario: Enter adds under the desktops that load GNOME's platform theme", flush=True)
    for name in ("GNOME", "ubuntu:GNOME", "XFCE", "X-Cinnamon"):
        label = "enter-" + name.replace(":", "-")
        folder = working_folder(desktop.scratch, label)
        desktop.set_clipboard(CLIPBOARD)
        process = start_program(desktop, program, folder, ["/m"], label, {"XDG_CURRENT_DESKTOP": name})
        window = desktop.wait_for("the main window", desktop.main_window)
        icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]
        desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
        desktop.key("Return")
        desktop.wait_for(f"the window to hide under {name}", lambda: not desktop.shown_top_levels(process.pid))
        written = (folder / "zarbel.dat").read_bytes()
        check(written.startswith(HEADER + b"#SITE\r\n" + PROPOSED_NAME.encode("cp932")),
              f"under XDG_CURRENT_DESKTOP={name} Enter in the site name adds the entry")
        menu = desktop.open_icon_menu(icon, process.pid)
        desktop.menu_key("x", lambda: process.poll() is not None, menu)
        await_exit(desktop, process, icon)


def scenario_minimise(desktop, program):
    print("# scenario: minimised by the title bar's button and by xdotool", flush=True)
    folder = working_folder(desktop.scratch, "minimise")
    process = start_program(desktop, program, folder, ["/m"], "minimise")
    window = desktop.wait_for("the main window", desktop.main_window)
    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]
    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    left, right, top, bottom = desktop.frame_extents(window)
    place = desktop.info(window)
    frame = (place["x"] - left, place["y"] - top, CLIENT[0] + left + right, CLIENT[1] + top + bottom)

    def by_title_bar():
        # The iconify button leads the title bar (see start_window_manager).
        desktop.click_at(frame[0] + top // 2 + 2, frame[1] + (top - bottom) // 2)

    def by_xdotool():
        desktop.run("xdotool", "windowminimize", str(window))

    for way, minimise in (("the title bar's button", by_title_bar), ("xdotool windowminimize", by_xdotool)):
        minimise()
        desktop.wait_for("the window to go", lambda: not desktop.shown_top_levels(process.pid))
        time.sleep(1.0)  # a window mapped again on the way down would be back by now
        check(not desktop.shown_top_levels(process.pid),
              f"minimised by {way}, the window and its taskbar entry are gone")
        state = desktop.wm_state(window)
        check(state in (None, "Withdrawn"), f"the window is withdrawn, not iconic (WM_STATE {state})")
        picture = desktop.screenshot(None, f"zarbel-minimised-{minimise.__name__}.png")
        check(desktop.area_is_bare(picture, *frame), "nothing of the window is left on the screen")
        desktop.wait_for("the tray icon to stay", lambda: desktop.tray_icons(process.pid) == [icon])
        check(True, "the tray icon stays")

        desktop.press_on(icon, 1)
        desktop.wait_for("the window to come back", desktop.main_window)
        desktop.wait_for("the window to be normal", lambda: desktop.wm_state(window) == "Normal")
        back = desktop.info(window)
        check((back["x"], back["y"]) == (place["x"], place["y"]),
              f"the icon brings the window back where it was (got {(back['x'], back['y'])})")
        desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)

    desktop.key("alt+x")
    await_exit(desktop, process, icon)


def scenario_no_tray(desktop, program):
    print("# scenario: no tray at all, the window restored from the window list", flush=True)
    folder = working_folder(desktop.scratch, "no-tray")
    desktop.stop_tray()
    desktop.set_clipboard(CLIPBOARD)
    process = start_program(desktop, program, folder, [], "no-tray")
    window = desktop.wait_for("the main window", desktop.main_window)
    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    desktop.key("Return")
    desktop.wait_for("the window to be minimised", lambda: desktop.wm_state(window) == "Iconic")
    check((folder / "zarbel.dat").read_bytes() != HEADER, "without a tray the add minimises the window")

    desktop.set_clipboard("http://second.example/page")
    desktop.run("xdotool", "windowactivate", str(window))
    desktop.wait_for("the window to be normal", lambda: desktop.wm_state(window) == "Normal")
    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)
    name = desktop.copy_focused_field("http://second.example/page")
    check(name == "http---second.example-page",
          f"restored from the window list, it proposes from the clipboard again (got {name!r})")

    desktop.key("alt+x")
    check(process.wait(timeout=WAIT) == 0, "the program ends with exit status 0")
    desktop.start_tray()


def scenario_decorations(desktop, program):
    print("# scenario: what the window manager is told of the window and a message box", flush=True)
    folder = working_folder(desktop.scratch, "decorations")
    process = start_program(desktop, program, folder, ["/m"], "decorations")
    window = desktop.wait_for("the main window", desktop.main_window)
    icon = desktop.wait_for("the tray icon", lambda: desktop.tray_icons(process.pid))[0]
    desktop.wait_for("the window to take the keyboard focus", lambda: desktop.focused() == window)

    def props(target):
        return desktop.run("xprop", "-id", str(target), "WM_NORMAL_HINTS", "_NET_WM_ALLOWED_ACTIONS",
                           "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR").stdout.decode()

    def motif_functions(text):
        # flags, functions, decorations, ...: the functions count when their flag is set.
        values = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", text.partition("_MOTIF_WM_HINTS")[2].split("\n")[0])]
        return values[1] if values and values[0] & 1 else None

    text = props(window)
    check(f"minimum size: {CLIENT[0]} by {CLIENT[1]}" in text and f"maximum size: {CLIENT[0]} by {CLIENT[1]}" in text,
          "the main window's size hints fix its size", f"\n{text}")
    allowed = text.partition("_NET_WM_ALLOWED_ACTIONS")[2].split("\n")[0]
    check("_NET_WM_ACTION_MINIMIZE" in allowed and "_NET_WM_ACTION_CLOSE" in allowed and
          "MAXIMIZE" not in allowed and "_NET_WM_ACTION_RESIZE" not in allowed,
          "the window manager offers minimise and close, neither maximise nor resize", f" ({allowed})")
    functions = motif_functions(text)
    check(functions is not None and functions & 0x08 and not functions & 0x10,
          "the main window asks for minimise without maximise", f" (functions {functions})")

    desktop.key("alt+i")  # the reset's message box
    box = desktop.wait_for("the message box", lambda: [w for w in desktop.shown_top_levels(process.pid)
                                                        if w != window])[0]
    text = props(box)
    check(re.search(r"_NET_WM_WINDOW_TYPE\(ATOM\) = _NET_WM_WINDOW_TYPE_DIALOG", text) is not None,
          "the message box is a dialog", f"\n{text}")
    transient = re.search(r"WM_TRANSIENT_FOR\(WINDOW\): window id # (0x[0-9a-f]+)", text)
    check(transient is not None and int(transient.group(1), 16) == window, "of the main window")
    functions = motif_functions(text)
    check(functions is not None and not functions & 0x18, "asking for neither minimise nor maximise",
          f" (functions {functions})")
    allowed = text.partition("_NET_WM_ALLOWED_ACTIONS")[2].split("\n")[0]
    check("MAXIMIZE" not in allowed, "and the window manager offers no maximise", f" ({allowed})")
    desktop.key("Return")
    desktop.wait_for("the message box to close", lambda: desktop.shown_top_levels(process.pid) == [window])

    desktop.key("alt+x")
    await_exit(desktop, process, icon)


def on_desktop(artifacts: Path, prefix: str, body, failure_shot="failure-screen.png",
               window_manager=False) -> bool:
    """Runs body(desktop) on a fresh desktop in a scratch folder; False after
    a failure, with a picture of the screen. The processes are ended on every
    way out, a signal included."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(129))
    with tempfile.TemporaryDirectory(prefix=prefix) as scratch:
        desktop = Desktop(Path(scratch), artifacts, window_manager)
        try:
            desktop.start()
            body(desktop)
        except (Failure, subprocess.TimeoutExpired, KeyError, OSError) as failure:
            print(f"FAIL: {failure}", flush=True)
            try:
                desktop.screenshot(None, failure_shot)
                print(f"# screen at the failure: {artifacts / failure_shot}")
                tree = desktop.run("xwininfo", "-root", "-tree", check_status=False).stdout
                (artifacts / "failure-windows.txt").write_bytes(tree)
            except Exception:
                pass
            return False
        finally:
            desktop.close()
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", type=Path)
    parser.add_argument("--artifacts", type=Path,
                        default=Path(__file__).resolve().parents[2] / "build" / "test-artifacts")
    parser.add_argument("--scenario", choices=["tray", "shown", "odd-name", "companion", "clipboard-text",
                                               "minimise", "late-tray", "large-clipboard", "enter-desktops",
                                               "no-tray", "decorations", "signal"],
                        action="append")
    parser.add_argument("--desktop", choices=["bare", "openbox"], action="append")
    options = parser.parse_args()
    program = options.program.resolve()
    if not os.access(program, os.X_OK):
        print(f"FAIL: no program at {program}", file=sys.stderr)
        return 1
    for tool in ("Xvfb", "trayer", "xdotool", "xclip", "xwininfo", "xdpyinfo", "xprop", "xmodmap",
                 "import", "identify", "convert", "openbox"):
        if not shutil.which(tool):
            print(f"FAIL: {tool} is not installed", file=sys.stderr)
            return 1
    options.artifacts.mkdir(parents=True, exist_ok=True)

    scenarios = {"tray": scenario_tray, "shown": scenario_shown, "odd-name": scenario_odd_name,
                 "companion": scenario_companion, "clipboard-text": scenario_clipboard_text,
                 "minimise": scenario_minimise, "late-tray": scenario_late_tray,
                 "large-clipboard": scenario_large_clipboard, "enter-desktops": scenario_enter_on_desktops,
                 "no-tray": scenario_no_tray, "decorations": scenario_decorations,
                 "signal": scenario_signal}
    # Minimising is the window manager's: on a bare server nothing minimises.
    wm_only = {"minimise", "no-tray", "decorations"}
    chosen = options.scenario or list(scenarios)

    failed = False
    for kind in options.desktop or ["bare", "openbox"]:
        with_wm = kind == "openbox"
        print(f"# desktop: {kind}", flush=True)
        def run_chosen(desktop):
            for name in chosen:
                if with_wm or name not in wm_only:
                    scenarios[name](desktop, str(program))
        artifacts = options.artifacts / kind
        artifacts.mkdir(parents=True, exist_ok=True)
        if not on_desktop(artifacts, "zarbel-e2e-", run_chosen, window_manager=with_wm):
            failed = True
    if failed:
        return 1
    print("all end-to-end checks passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
