#!/usr/bin/env python3
"""End-to-end test of the program's tray icon as a StatusNotifierItem: a
private session bus (dbus-daemon), a watcher with a host of the test's own
(sni_watcher.py) and a virtual X server (Xvfb) with no XEmbed tray, the real
clipboard (xclip) and real keys (xdotool). The test plays the host.

    sni_tray.py PROGRAM [--artifacts DIR]

Scenario "watcher-first": started hidden while a watcher and host run, the
program registers one item (and no second one of Qt's), with the program's
icon as pixmap, its title as tool tip, and its clicks its own (ItemIsMenu
false). Activate shows the window with the clipboard's proposal;
ContextMenu opens the program's menu; the exported menu holds the icon's
items, and its exit item ends the program with exit status 0.

Scenario "watcher-late": started before any watcher, the program registers
its item once a watcher and host come two seconds later, and shows no
window; Activate shows it. A watcher that restarts gets the item again, and
the exported menu's companion item starts the companion and ends the
program with exit status 0.

Scenario "watcher-leaves": beside an XEmbed tray (trayer), the icon docks
there while no watcher runs, leaves it for the item when a watcher and host
come, and docks again when they go; a left click on the docked icon shows
the window.

Every wait is on a condition with a deadline; every process started here is
ended on the way out.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import dbus

sys.path.insert(0, str(Path(__file__).resolve().parent))
from zarbel_e2e import (CLIPBOARD, ICON, PROPOSED_NAME, TITLE, WAIT, Failure, check, exit_status,  # noqa: E402
                        stop_processes, wait_for, working_folder)

TIP = "zaRbel!"
STARTUP_WAIT = 6.5  # seconds: past the program's 5-second wait for a notification area
WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
MENU_LABELS = ["Quelmar 起動(_P)", None, "終了(_X)"]  # None: a separator


class Session:
    """A session bus and an X server without a tray, and the processes
    started for the test."""

    def __init__(self, scratch: Path, artifacts: Path):
        self.scratch = scratch
        self.artifacts = artifacts
        self.processes = []
        self.watcher = None
        self.clipboard_owner = None
        self.tray = None
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(scratch), "LANG": "C.UTF-8",
                    "QT_QPA_PLATFORM": "xcb"}
        self.bus = None

    def spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        stop_processes(self.processes)

    def run(self, *argv, check_status=True):
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=WAIT)
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result

    def start(self):
        runtime = self.scratch / "runtime"
        runtime.mkdir(mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = str(runtime)
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=open(self.artifacts / "dbus-daemon.log", "wb"))
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise Failure("dbus-daemon gave no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.bus = dbus.bus.BusConnection(address)
        for number in free_displays():
            self.env["DISPLAY"] = f":{number}"
            # No reset when the last client goes: a program connecting then
            # would be refused.
            server = self.spawn(["Xvfb", f":{number}", "-nolisten", "tcp", "-noreset", "-screen", "0",
                                 "1024x768x24", "-dpi", "96"], stdout=open(self.artifacts / "xvfb.log", "wb"),
                                stderr=subprocess.STDOUT)
            wait_for("the X server", lambda: server.poll() is not None or
                     self.run("xdpyinfo", check_status=False).returncode == 0)
            if server.poll() is None:
                break
        else:
            raise Failure("no free display for Xvfb")
        print(f"# Xvfb on :{number}, session bus at {address}", flush=True)

    # --- the watcher and the program's item ---------------------------------

    def bus_call(self, name, path, interface, method, *args, signature=None):
        proxy = self.bus.get_object(name, path, introspect=False)
        return proxy.get_dbus_method(method, interface)(*args, signature=signature)

    def watcher_property(self, name):
        return self.bus_call(WATCHER, "/StatusNotifierWatcher", dbus.PROPERTIES_IFACE, "Get", WATCHER, name)

    def start_watcher(self):
        log = open(self.artifacts / "sni-watcher.log", "ab")
        self.watcher = self.spawn([sys.executable, str(Path(__file__).with_name("sni_watcher.py"))],
                                  stdout=log, stderr=subprocess.STDOUT)
        wait_for("the watcher and its host", lambda: self.bus.name_has_owner(WATCHER) and
                 bool(self.watcher_property("IsStatusNotifierHostRegistered")))

    def stop_watcher(self):
        self.watcher.terminate()
        self.watcher.wait(timeout=WAIT)
        wait_for("the watcher to go", lambda: not self.bus.name_has_owner(WATCHER))

    def items_of(self, pid):
        """The items the watcher lists for the process: (bus name, path)."""
        if not self.bus.name_has_owner(WATCHER):
            return []
        found = []
        for entry in self.watcher_property("RegisteredStatusNotifierItems"):
            name, _, path = str(entry).partition("/")
            try:
                owner = self.bus_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "GetConnectionUnixProcessID", name)
            except dbus.DBusException:
                continue
            if owner == pid:
                found.append((name, "/" + path))
        return found

    def item_properties(self, item):
        return self.bus_call(item[0], item[1], dbus.PROPERTIES_IFACE, "GetAll", ITEM)

    def item_call(self, item, method, *args):
        self.bus_call(item[0], item[1], ITEM, method, *args)

    def menu_layout(self, item):
        path = self.item_properties(item)["Menu"]
        revision, (root, properties, children) = self.bus_call(item[0], path, MENU, "GetLayout", 0, -1,
                                                               dbus.Array([], signature="s"), signature="iias")
        return path, [(int(child[0]), dict(child[1])) for child in children]

    def menu_event(self, item, path, item_id, event):
        self.bus_call(item[0], path, MENU, "Event", item_id, event, dbus.Int32(0), dbus.UInt32(0),
                      signature="isvu")

    # --- windows, keys and the clipboard ------------------------------------

    def main_window(self):
        found = self.run("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(TITLE) + "$",
                         check_status=False).stdout.split()
        return int(found[0]) if found else None

    def shown_windows(self, pid):
        return [int(w) for w in self.run("xdotool", "search", "--onlyvisible", "--pid", str(pid),
                                         check_status=False).stdout.split()]

    def focused(self):
        result = self.run("xdotool", "getwindowfocus", check_status=False)
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "60", *keys)

    def set_clipboard(self, text):
        if self.clipboard_owner and self.clipboard_owner.poll() is None:
            self.clipboard_owner.kill()
        self.clipboard_owner = self.spawn(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                          stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        self.clipboard_owner.stdin.write(text.encode())
        self.clipboard_owner.stdin.close()
        wait_for("xclip to own the clipboard", lambda: self.clipboard() == text)

    def clipboard(self):
        result = self.run("xclip", "-selection", "clipboard", "-o", check_status=False)
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def start_tray(self):
        self.tray = self.spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                "--height", "32", "--transparent", "false", "--SetDockType", "true"],
                               stdout=open(self.artifacts / "trayer.log", "ab"), stderr=subprocess.STDOUT)
        wait_for("the tray's panel", self.panel)

    def panel(self):
        found = self.run("xdotool", "search", "--classname", "^panel$", check_status=False).stdout.split()
        return int(found[0]) if found else None

    def window_info(self, window):
        return self.run("xwininfo", "-tree", "-id", str(window), check_status=False).stdout.decode()

    def docked_icons(self, pid):
        """The process's windows shown inside the tray's panel."""
        panel = self.panel()
        docked = []
        for window in self.run("xdotool", "search", "--pid", str(pid), check_status=False).stdout.split():
            if "IsViewable" not in self.run("xwininfo", "-id", window, check_status=False).stdout.decode():
                continue
            parent = int(window)
            for _ in range(16):
                match = re.search(r"Parent window id:\s+(0x[0-9a-f]+)", self.window_info(parent))
                if not match:
                    break
                parent = int(match.group(1), 16)
                if parent == panel:
                    docked.append(int(window))
                    break
        return docked

    def click_on(self, window):
        self.run("xdotool", "mousemove", "--window", str(window), "5", "5", "click", "1")

    def screenshot(self, name):
        self.run("import", "-window", "root", str(self.artifacts / name), check_status=False)


def free_displays():
    """Display numbers that no X server holds: neither a lock or socket file
    here nor an abstract socket, which a server in another mount namespace
    (Xwayland of a compositor under another user) holds without the files."""
    taken = set(re.findall(r"@/tmp/\.X11-unix/X(\d+)", Path("/proc/net/unix").read_text()))
    first = 200 + os.getpid() % 400
    for number in range(first, first + 200):
        if str(number) in taken or Path(f"/tmp/.X{number}-lock").exists() or \
                Path(f"/tmp/.X11-unix/X{number}").exists():
            continue
        yield number


def expected_pixmap():
    """data/mainicon.png as a StatusNotifierItem pixmap: ARGB32 in network
    byte order."""
    result = subprocess.run(["convert", str(ICON), "-depth", "8", "rgba:-"], capture_output=True, check=True)
    rgba = result.stdout
    return b"".join(bytes((rgba[i + 3], rgba[i], rgba[i + 1], rgba[i + 2])) for i in range(0, len(rgba), 4))


def same_picture(argb, expected):
    """Pixel by pixel; a fully transparent pixel's colour does not count."""
    if len(argb) != len(expected):
        return False
    for i in range(0, len(argb), 4):
        if argb[i] != expected[i] or (argb[i] and argb[i:i + 4] != expected[i:i + 4]):
            return False
    return True


def start_program(session, program, folder, name):
    log = open(session.artifacts / f"zarbel-{name}.log", "wb")
    return session.spawn([program], cwd=folder, stdout=log, stderr=subprocess.STDOUT)


def the_item(session, process):
    items = wait_for("the program's item at the watcher", lambda: session.items_of(process.pid))
    check(len(items) == 1, f"the program registers one item with the watcher (got {items})")
    return items[0]


def show_by_activate(session, process, item):
    """The clipboard set, then Activate: the window with the proposal."""
    session.set_clipboard(CLIPBOARD)
    # As GNOME's host does it: the activation token first.
    session.item_call(item, "ProvideXdgActivationToken", "zarbel-test-token")
    session.item_call(item, "Activate", 0, 0)
    window = wait_for("the main window", session.main_window)
    wait_for("the window to take the keyboard focus", lambda: session.focused() == window)
    session.key("ctrl+c")
    name = wait_for("the copied field text", lambda: (lambda now: now if now != CLIPBOARD else None)(
        session.clipboard()))
    check(name == PROPOSED_NAME, f"Activate shows the window with the clipboard's proposal (got {name!r})")
    return window


def await_exit(session, process, item):
    status = exit_status(process)
    check(status == 0, f"the program ends with exit status 0 (got {status})")
    wait_for("the item to leave the watcher", lambda: not session.items_of(process.pid))
    check(True, "its item is gone from the watcher")


def scenario_watcher_first(session, program):
    print("# scenario: a watcher and host before the program", flush=True)
    session.start_watcher()
    process = start_program(session, program, working_folder(session.scratch, "watcher-first"), "watcher-first")
    item = the_item(session, process)

    properties = session.item_properties(item)
    check(properties["ItemIsMenu"] == False, "the item reports ItemIsMenu false: its clicks are the program's")  # noqa: E712
    check(properties["Status"] == "Active" and properties["Category"] == "ApplicationStatus",
          "the item is an active application status")
    tip = str(properties["ToolTip"][2])
    check(tip == TIP, f"the tool tip is the program's title (got {tip!r})")
    expected = expected_pixmap()
    pixmaps = [(int(w), int(h), bytes(b)) for w, h, b in properties["IconPixmap"]]
    check(any(w == 32 and h == 32 and same_picture(b, expected) for w, h, b in pixmaps),
          f"the icon pixmap is data/mainicon.png (sizes {[(w, h) for w, h, _ in pixmaps]})")
    check(str(properties["Menu"]) not in ("", "/", "/NO_DBUSMENU"), "the item exports a menu")
    check(session.main_window() is None, "no window at start")

    window = show_by_activate(session, process, item)

    # A host that asks the program for its menu gets the program's own.
    session.item_call(item, "ContextMenu", 0, 0)
    wait_for("the program's menu", lambda: [w for w in session.shown_windows(process.pid) if w != window])
    session.screenshot("sni-context-menu.png")
    for _ in range(10):
        session.key("Escape")
        try:
            wait_for("the menu to close", lambda: session.shown_windows(process.pid) == [window], timeout=1.5)
            break
        except Failure:
            pass
    check(session.shown_windows(process.pid) == [window], "ContextMenu opens the program's menu, Escape closes it")

    path, children = session.menu_layout(item)
    labels = [None if props.get("type") == "separator" else str(props.get("label")) for _, props in children]
    check(labels == MENU_LABELS, f"the exported menu holds the icon's items (got {labels})")
    # As a host opens it, then the exit item clicked.
    session.bus_call(item[0], path, MENU, "AboutToShow", 0)
    session.menu_event(item, path, 0, "opened")
    session.menu_event(item, path, children[2][0], "clicked")
    await_exit(session, process, item)
    session.stop_watcher()


def scenario_watcher_late(session, program):
    print("# scenario: the watcher and host two seconds after the program, then restarted", flush=True)
    folder = working_folder(session.scratch, "watcher-late")
    companion = folder / "quelmar"
    companion.write_text('#!/bin/sh\n'
                         '{ printf "arg=%s\\n" "$@"; printf "cwd=%s\\n" "$(pwd -P)"; } > ../companion.tmp\n'
                         'exec /bin/mv ../companion.tmp ../companion.txt\n')
    companion.chmod(0o755)
    process = start_program(session, program, folder, "watcher-late")
    started = time.monotonic()
    time.sleep(2)  # the delay under test, not a wait
    check(process.poll() is None and session.main_window() is None, "no watcher yet, no window")
    session.start_watcher()
    item = the_item(session, process)
    check(True, "the item registers with the later watcher")
    # Past the program's wait for a notification area: a program that saw
    # no host would show its window by now.
    time.sleep(max(0.0, started + STARTUP_WAIT - time.monotonic()))
    check(session.main_window() is None, "and no window shows")
    window = show_by_activate(session, process, item)

    session.stop_watcher()
    session.start_watcher()
    item = the_item(session, process)
    check(True, "a restarted watcher gets the item again")
    check(session.main_window() == window, "the window stays as it was")

    path, children = session.menu_layout(item)
    session.menu_event(item, path, children[0][0], "clicked")
    await_exit(session, process, item)
    record = session.scratch / "companion.txt"
    wait_for("the companion's record", record.exists)
    lines = record.read_text().splitlines()
    expected = ["arg=-fzarbel.dat", f"cwd={folder.resolve()}"]
    check(lines == expected, "the exported menu's companion item starts the companion on zarbel.dat",
          f"\n#   expected {expected}\n#   got      {lines}")
    session.stop_watcher()


def scenario_watcher_leaves(session, program):
    print("# scenario: an XEmbed tray beside a watcher that comes and goes", flush=True)
    session.start_tray()
    process = start_program(session, program, working_folder(session.scratch, "watcher-leaves"), "watcher-leaves")
    wait_for("the icon in the XEmbed tray", lambda: session.docked_icons(process.pid))
    check(True, "without a watcher the icon docks in the XEmbed tray")
    session.start_watcher()
    the_item(session, process)
    wait_for("the icon to leave the XEmbed tray", lambda: not session.docked_icons(process.pid))
    check(True, "with a watcher and host the item replaces the docked icon")
    session.stop_watcher()
    icon = wait_for("the icon back in the XEmbed tray", lambda: session.docked_icons(process.pid))[0]
    check(True, "once the watcher has gone the icon docks again")
    check(session.main_window() is None, "no window so far")
    session.set_clipboard(CLIPBOARD)
    session.click_on(icon)
    window = wait_for("the main window", session.main_window)
    check(True, "a left click on the docked icon shows the window")
    wait_for("the window to take the keyboard focus", lambda: session.focused() == window)
    session.key("alt+x")
    status = exit_status(process)
    check(status == 0, f"Alt+X ends the program with exit status 0 (got {status})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", type=Path)
    parser.add_argument("--artifacts", type=Path,
                        default=Path(__file__).resolve().parents[2] / "build" / "test-artifacts")
    scenarios = {"watcher-first": scenario_watcher_first, "watcher-late": scenario_watcher_late,
                 "watcher-leaves": scenario_watcher_leaves}
    parser.add_argument("--scenario", choices=list(scenarios), action="append")
    options = parser.parse_args()
    program = options.program.resolve()
    if not os.access(program, os.X_OK):
        print(f"FAIL: no program at {program}", file=sys.stderr)
        return 1
    for tool in ("dbus-daemon", "Xvfb", "trayer", "xdotool", "xclip", "xwininfo", "xdpyinfo", "import", "convert"):
        if not shutil.which(tool):
            print(f"FAIL: {tool} is not installed", file=sys.stderr)
            return 1
    artifacts = options.artifacts / "sni"
    artifacts.mkdir(parents=True, exist_ok=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(129))

    failed = False
    for name in options.scenario or list(scenarios):
        with tempfile.TemporaryDirectory(prefix="zarbel-sni-") as scratch:
            session = Session(Path(scratch), artifacts)
            try:
                session.start()
                scenarios[name](session, str(program))
            except (Failure, dbus.DBusException, subprocess.TimeoutExpired, OSError) as failure:
                print(f"FAIL: {failure}", flush=True)
                session.screenshot(f"failure-{name}.png")
                failed = True
            finally:
                session.close()
    if failed:
        return 1
    print("all StatusNotifierItem checks passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
