#!/usr/bin/env python3
"""End-to-end test of the program zarbel in a Wayland session: sway on its
headless backend, waybar as the tray host, the real Wayland clipboard
(wl-clipboard), keys from wtype and screenshots from grim.

    sway_session.py PROGRAM [--artifacts DIR] [--platform wayland|xcb]... [--no-tray]

For each platform, the program natively on Wayland (QT_QPA_PLATFORM=wayland)
and as an X11 program through XWayland (xcb):

- started with "/m" after a web address was copied, the window comes up
  placed by the compositor in the middle of the free area, focused, its
  fields holding the proposal;
- with a tray: Enter adds the entry and hides the window; the icon is registered with waybar's StatusNotifierItem
  watcher, and activated as waybar does on a click it brings the window
  back, at the same place, proposing from the clipboard as it is then;
  hidden again, a second activation does the same once more; left shown
  on a workspace out of sight, the window comes to the user's workspace
  with its fields as they were;
- closing the window ends the program with exit status 0.

A compositor hands the clipboard only to a focused window, and XWayland
takes it over only once one of its windows is focused: the first show of
the X11 program in a fresh session is the hard case, and sway starts afresh
for every run of this test.

sway refuses to run as root: as root, everything here runs as the system
user "zarbel-wayland" (made when missing), with a runtime folder of its own.
Every wait is bounded, and every process started here is ended on the way
out, whatever happens.
"""

import argparse
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from zarbel_e2e import WAIT, Failure, check, exit_status, stop_processes, wait_for  # noqa: E402

TITLE = "Zarbel! version 1.2"
OUTPUT = (1024, 768)
USER = "zarbel-wayland"

HEADER = b"QuelmarDat20\r\n0\r\n"
TEMPLATE = "\n".join(["#SITE", "(name)", "(url)", "カテゴリ=テスト", "<!--start-->", "", "<!--end-->", "#END", ""])

SHOWS = [  # what is copied before each show, and the proposal it gives
    ("  http://www.example.jp/日本語/index.html?x=1 \n", "http---www.example.jp-日本語-index.html-x=1",
     "http://www.example.jp/日本語/index.html?x=1"),
    ("http://second.example/page", "http---second.example-page", "http://second.example/page"),
    ("see http://third.example/", "see http---third.example-", "see http://third.example/"),
]




def entry(name, url):
    lines = ["#SITE", name, url, "カテゴリ=テスト", "<!--start-->", "", "<!--end-->", "#END", ""]
    return "\r\n".join(lines).encode("cp932")


class Session:
    """sway, its D-Bus session bus, waybar and a held keyboard, all run as
    an unprivileged user in a scratch folder of its own."""

    def __init__(self, scratch: Path, artifacts: Path, tray: bool):
        self.scratch = scratch
        self.artifacts = artifacts
        self.tray = tray
        self.processes = []
        self.clipboard_owner = None
        self.runtime = scratch / "runtime"
        self.env = {}
        self.drop = []  # the command prefix that runs as the session's user
        self.account = None

    # --- processes -----------------------------------------------------

    def spawn(self, argv, env=None, log=None, **kwargs):
        output = open(self.artifacts / log, "wb") if log else subprocess.DEVNULL
        process = subprocess.Popen(self.drop + ["env", "-i", *self.environment(env), *argv],
                                   stdout=output, stderr=subprocess.STDOUT, **kwargs)
        self.processes.append(process)
        return process

    def run(self, *argv, env=None, check_status=True, stdin=None):
        result = subprocess.run(self.drop + ["env", "-i", *self.environment(env), *argv],
                                capture_output=True, timeout=WAIT, input=stdin)
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result

    def environment(self, extra):
        return [f"{key}={value}" for key, value in {**self.env, **(extra or {})}.items()]

    def close(self):
        # Asked first, so that sway ends its XWayland; then forced.
        stop_processes(self.processes)

    def wait_for(self, what, probe, timeout=WAIT):
        return wait_for(what, probe, timeout)

    # --- the session ------------------------------------------------------

    def start(self):
        if os.geteuid() == 0:
            self.account = account()
            # XWayland's sockets go there; on a fresh machine the user could
            # not make it as the X server wants it.
            sockets = Path("/tmp/.X11-unix")
            if not sockets.exists():
                sockets.mkdir()
                sockets.chmod(0o1777)
            self.drop = ["setpriv", f"--reuid={self.account.pw_uid}", f"--regid={self.account.pw_gid}",
                         "--init-groups", "--"]
        self.runtime.mkdir(mode=0o700)
        config = self.scratch / "sway.config"
        started = self.scratch / "session.env"
        config.write_text(
            f"output HEADLESS-1 resolution {OUTPUT[0]}x{OUTPUT[1]} position 0 0\n"
            "xwayland enable\n"
            "default_border normal 2\n"
            "focus_follows_mouse no\n"
            # What the session's programs find in their environment.
            f"exec sh -c 'env > {started}.tmp && mv {started}.tmp {started}'\n")
        if self.account:
            for path in (self.scratch, self.runtime, config):
                os.chown(path, self.account.pw_uid, self.account.pw_gid)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(self.scratch),
            "LANG": "C.UTF-8",
            "XDG_RUNTIME_DIR": str(self.runtime),
        }
        sway = self.spawn(["sway", "--config", str(config)], log="sway.log",
                          env={"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                               "WLR_RENDERER": "pixman", "WLR_HEADLESS_OUTPUTS": "1"})
        self.wait_for("sway", lambda: sway.poll() is not None or started.exists())
        if sway.poll() is not None:
            raise Failure("sway did not start (see sway.log)")
        found = dict(line.split("=", 1) for line in started.read_text().splitlines() if "=" in line)
        for key in ("WAYLAND_DISPLAY", "SWAYSOCK", "DISPLAY"):
            if key not in found:
                raise Failure(f"sway's session has no {key}")
            self.env[key] = found[key]
        print(f"# sway on {self.env['WAYLAND_DISPLAY']}, XWayland on {self.env['DISPLAY']}", flush=True)

        # A keyboard held for the whole run: the seat has none of its own.
        self.spawn(["wtype", "-s", "3600000"], log="wtype.log")
        self.wait_for("the seat's keyboard", lambda: any(
            seat.get("capabilities", 0) & 2 for seat in self.ipc("get_seats")))

        if self.tray:
            bus = self.runtime / "bus"
            self.spawn(["dbus-daemon", "--session", "--nofork", "--nosyslog", f"--address=unix:path={bus}"],
                       log="dbus.log")
            self.wait_for("the session bus", bus.exists)
            self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
            bar = self.scratch / "waybar"
            bar.mkdir()
            (bar / "config").write_text(json.dumps(
                {"layer": "top", "position": "top", "height": 30, "modules-right": ["tray"],
                 "tray": {"icon-size": 22, "spacing": 4}}))
            (bar / "style.css").write_text("* { font-size: 12px; } window#waybar { background: #203040; }\n")
            if self.account:
                for path in (bar, bar / "config", bar / "style.css"):
                    os.chown(path, self.account.pw_uid, self.account.pw_gid)
            # Without the accessibility bus, which would outlive the session.
            self.spawn(["waybar", "--config", str(bar / "config"), "--style", str(bar / "style.css")],
                       log="waybar.log", env={"NO_AT_BRIDGE": "1"})
            self.wait_for("waybar's tray watcher", lambda: self.registered_items() is not None)
            self.wait_for("waybar's bar", lambda: self.free_area()["y"] > 0)

    # --- sway ---------------------------------------------------------------

    def ipc(self, kind):
        return json.loads(self.run("swaymsg", "-r", "-t", kind).stdout)

    def free_area(self):
        """The workspace's rectangle: the output less the bar."""
        return next(w["rect"] for w in self.ipc("get_workspaces") if w["visible"])

    def workspace_of(self, window):
        """The name of the workspace that holds the node."""
        def walk(node, workspace):
            if node.get("type") == "workspace":
                workspace = node.get("name")
            if node.get("id") == window["id"]:
                return workspace
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = walk(child, workspace)
                if found:
                    return found
            return None
        return walk(self.ipc("get_tree"), None)

    def window(self):
        """The main window's node in sway's tree, or None."""
        pending = [self.ipc("get_tree")]
        while pending:
            node = pending.pop()
            if node.get("name") == TITLE and node.get("pid"):
                return node
            pending += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    # --- the tray -----------------------------------------------------------

    def dbus(self, *argv, check_status=True):
        return self.run("gdbus", "call", "--session", *argv, check_status=check_status)

    def registered_items(self):
        result = self.dbus("-d", "org.kde.StatusNotifierWatcher", "-o", "/StatusNotifierWatcher",
                           "-m", "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher",
                           "RegisteredStatusNotifierItems", check_status=False)
        if result.returncode != 0:
            return None
        text = result.stdout.decode()
        return [item for item in text.split("'")[1::2]]

    def item_of(self, pid):
        """(bus name, object path) of the program's registered item, or None."""
        for item in self.registered_items() or []:
            service, _, path = item.partition("/")
            owner = self.dbus("-d", "org.freedesktop.DBus", "-o", "/org/freedesktop/DBus",
                              "-m", "org.freedesktop.DBus.GetConnectionUnixProcessID", service,
                              check_status=False).stdout.decode()
            if f"uint32 {pid}," in owner:
                return service, "/" + path if path else "/StatusNotifierItem"
        return None

    def activate(self, item):
        """What waybar does on a left click on the icon."""
        self.dbus("-d", item[0], "-o", item[1], "-m", "org.kde.StatusNotifierItem.Activate", "0", "0")

    # --- input and the clipboard -------------------------------------------

    def key(self, *argv):
        self.run("wtype", *argv)

    def set_clipboard(self, text):
        if self.clipboard_owner and self.clipboard_owner.poll() is None:
            self.clipboard_owner.terminate()
            self.clipboard_owner.wait(timeout=WAIT)
        self.clipboard_owner = self.spawn(["wl-copy", "--foreground", "--type", "text/plain;charset=utf-8"],
                                          stdin=subprocess.PIPE)
        self.clipboard_owner.stdin.write(text.encode())
        self.clipboard_owner.stdin.close()
        self.wait_for("wl-copy to own the clipboard", lambda: self.clipboard() == text)

    def clipboard(self):
        try:
            result = self.run("wl-paste", "--no-newline", check_status=False)
        except subprocess.TimeoutExpired:
            return None
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def focused_field(self, previous):
        """Ctrl+C in the focused field until the clipboard holds its text.
        A field still empty copies nothing, so the proposal is awaited too."""
        def probe():
            self.key("-M", "ctrl", "c", "-m", "ctrl")
            deadline = time.monotonic() + 1.0
            while time.monotonic() < deadline:
                now = self.clipboard()
                if now is not None and now != previous:
                    return now
                time.sleep(0.1)
            return None
        return self.wait_for("the focused field's text", probe)

    def screenshot(self, name):
        shot = self.scratch / name
        self.run("grim", str(shot))
        shutil.copyfile(shot, self.artifacts / name)


def account():
    """The unprivileged user the session runs as, made when missing."""
    try:
        return pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                        "--shell", "/usr/sbin/nologin", USER], check=True)
        return pwd.getpwnam(USER)


def content(node):
    """Where the window's own surface stands on the screen. sway's "rect"
    takes the title bar in for a moment after a show; its offset follows."""
    if not node:
        return None
    return (node["rect"]["x"] + node["window_rect"]["x"], node["rect"]["y"] + node["window_rect"]["y"])


def scenario(session, program, platform):
    print(f"# scenario: {platform}", flush=True)
    folder = session.scratch / f"folder-{platform}"
    folder.mkdir()
    (folder / "default.tpl").write_bytes(TEMPLATE.encode("cp932"))
    (folder / "zarbel.dat").write_bytes(HEADER)
    if session.account:
        for path in (folder, folder / "default.tpl", folder / "zarbel.dat"):
            os.chown(path, session.account.pw_uid, session.account.pw_gid)

    clip, name, url = SHOWS[0]
    session.set_clipboard(clip)
    process = session.spawn([program, "/m"], log=f"zarbel-{platform}.log", cwd=folder,
                            env={"QT_QPA_PLATFORM": platform})
    window = session.wait_for("the main window, focused", lambda: (
        lambda node: node if node and node.get("focused") else None)(session.window()))
    check(window.get("shell") == ("xdg_shell" if platform == "wayland" else "xwayland"),
          f"the window is a {window.get('shell')} window")
    area = session.free_area()

    def off_centre(node, axis, size):
        return node["rect"][axis] + node["rect"][size] / 2 - (area[axis] + area[size] / 2)

    # sway's report may take the title bar in for a moment after the show.
    window = session.wait_for("the window to settle in the middle of the free area", lambda: (
        lambda node: node if node and all(abs(off_centre(node, a, s)) <= 3 for a, s in (("x", "width"), ("y", "height")))
        else None)(session.window()))
    place, where = window["rect"], content(window)
    for axis, size in (("x", "width"), ("y", "height")):
        middle, free_middle = place[axis] + place[size] / 2, area[axis] + area[size] / 2
        check(abs(middle - free_middle) <= 3,
              f"the compositor puts the window in the middle of the free area ({axis}: {middle} for {free_middle})")
    got = session.focused_field(clip)
    check(got == name, f"started with /m, the site name field holds the proposal {name!r} (got {got!r})")
    session.screenshot(f"zarbel-{platform}.png")
    written = HEADER

    def add_and_hide(name, url):
        nonlocal written
        session.key("-k", "Return")
        session.wait_for("the window to hide", lambda: session.window() is None)
        written += entry(name, url)
        check((folder / "zarbel.dat").read_bytes() == written, "Enter adds the entry and hides the window")

    if session.tray:
        add_and_hide(name, url)
        item = session.wait_for("the icon in waybar's tray", lambda: session.item_of(process.pid))
        check(True, f"the icon is registered with waybar's tray as {item[0]}{item[1]}")
        for clip, name, url in SHOWS[1:]:
            session.set_clipboard(clip)
            session.activate(item)
            session.wait_for("the window back, focused", lambda: (
                lambda node: node if node and node.get("focused") else None)(session.window()))
            seen = []
            try:
                session.wait_for("the window's place", lambda: seen.append(content(session.window())) or
                                 seen[-1] == where, timeout=5)
            except Failure:
                raise Failure(f"the icon brings the window back at {seen[-1]}, not where it was, {where}")
            check(True, f"the icon brings the window back where it was, {where}")
            got = session.focused_field(clip)
            check(got == name, f"shown from the icon, it proposes {name!r} (got {got!r})")
            add_and_hide(name, url)
        # Shown, but out of sight on the first workspace: the icon brings it
        # to the user, with the fields as they were.
        session.activate(item)
        session.wait_for("the window back, focused", lambda: (
            lambda node: node if node and node.get("focused") else None)(session.window()))
        session.run("swaymsg", "workspace", "2")
        session.wait_for("the other workspace", lambda: session.window() and not session.window()["focused"])
        session.set_clipboard("http://not.proposed/")
        session.activate(item)
        session.wait_for("the window on the workspace in sight, focused", lambda: (
            lambda node: node and node.get("focused") and session.workspace_of(node) == "2")(session.window()))
        check(True, "the icon brings a window out of sight to the workspace in sight")
        got = session.focused_field("http://not.proposed/")
        check(got == name, f"its fields kept, the site name is {name!r} (got {got!r})")
    else:
        # Without a tray an add would only minimise, which sway does not do.
        print("# no tray: the add and the shows from the icon are left out", flush=True)

    # sway's close (Mod+Shift+Q): XWayland programs get no Alt from wtype.
    session.run("swaymsg", f"[pid={process.pid}] kill")
    status = exit_status(process)
    check(status == 0, f"closing the window ends the program with exit status 0 (got {status})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", type=Path)
    parser.add_argument("--artifacts", type=Path,
                        default=Path(__file__).resolve().parents[2] / "build" / "test-artifacts" / "wayland")
    parser.add_argument("--platform", choices=["wayland", "xcb"], action="append")
    parser.add_argument("--no-tray", action="store_true", help="without waybar and its tray")
    options = parser.parse_args()
    for tool in ("sway", "swaymsg", "waybar", "wl-copy", "wl-paste", "wtype", "grim", "gdbus", "dbus-daemon",
                 "Xwayland", "setpriv"):
        if not shutil.which(tool):
            print(f"FAIL: {tool} is not installed", file=sys.stderr)
            return 1
    if not os.access(options.program, os.X_OK):
        print(f"FAIL: no program at {options.program}", file=sys.stderr)
        return 1
    options.artifacts.mkdir(parents=True, exist_ok=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(129))

    failed = False
    for platform in options.platform or ["wayland", "xcb"]:
        # A fresh session for each: XWayland's first show is the one to see.
        with tempfile.TemporaryDirectory(prefix="zarbel-sway-") as scratch:
            scratch = Path(scratch)
            os.chmod(scratch, 0o755)
            program = scratch / "zarbel"  # where the session's user can run it
            shutil.copyfile(options.program, program)
            program.chmod(0o755)
            session = Session(scratch, options.artifacts, tray=not options.no_tray)
            try:
                session.start()
                scenario(session, str(program), platform)
            except (Failure, subprocess.TimeoutExpired, KeyError, OSError, ValueError) as failure:
                print(f"FAIL: {failure}", flush=True)
                try:
                    session.screenshot(f"failure-{platform}.png")
                    print(f"# screen at the failure: {options.artifacts / f'failure-{platform}.png'}")
                except Exception:
                    pass
                failed = True
            finally:
                session.close()
    if failed:
        return 1
    print("all Wayland checks passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
