#!/usr/bin/env python3
"""The program zarbel in a headless GNOME Shell session on Wayland, with the
AppIndicator extension as its tray: natively and through XWayland. Not part
of the test command (GNOME Shell is large and slow to start); run by
scripts/try-gnome-shell.sh, which installs what it needs.

    gnome_session.py PROGRAM [--artifacts DIR] [--platform wayland|xcb]...

The shell is asked through its Eval call, which a small extension of the
test's own opens (the shell's unsafe mode): the windows' places, focus and
minimised state, the clipboard, keys from a virtual keyboard, minimising,
and screenshots. The icon is activated as the AppIndicator extension does
on a click. Lines starting "note -" say what GNOME does where Wayland
leaves it to the compositor; "ok -" lines are checks.

As root, everything runs as the system user "zarbel-wayland" (made when
missing). Every wait is bounded, and every process started here is ended
on the way out.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from sway_session import HEADER, TEMPLATE, TITLE, account  # noqa: E402
from zarbel_e2e import Failure, check, wait_for  # noqa: E402

WAIT = 30.0
EXTENSION = "zarbel-test@zarbel.org"
KEYS = """
const Clutter = imports.gi.Clutter;
if (!global._zarbelKeys) global._zarbelKeys = Clutter.get_default_backend().get_default_seat()
    .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
function tap(keyval, mods) {
    const t = global.get_current_time() * 1000;
    for (const m of mods) global._zarbelKeys.notify_keyval(t, m, Clutter.KeyState.PRESSED);
    global._zarbelKeys.notify_keyval(t, keyval, Clutter.KeyState.PRESSED);
    global._zarbelKeys.notify_keyval(t, keyval, Clutter.KeyState.RELEASED);
    for (const m of mods.reverse()) global._zarbelKeys.notify_keyval(t, m, Clutter.KeyState.RELEASED);
}
"""
POINTER = """
const Clutter = imports.gi.Clutter;
if (!global._zarbelPointer) global._zarbelPointer = Clutter.get_default_backend().get_default_seat()
    .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
function clickAt(x, y) {
    const p = global._zarbelPointer;
    p.notify_absolute_motion(global.get_current_time() * 1000, x, y);
    imports.gi.GLib.timeout_add(imports.gi.GLib.PRIORITY_DEFAULT, 200, () => {
        p.notify_button(global.get_current_time() * 1000, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
        p.notify_button(global.get_current_time() * 1000, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED);
        return false;
    });
}
"""
WINDOW = f"global.get_window_actors().map(a => a.meta_window).find(w => w.get_title() == {json.dumps(TITLE)})"


class Shell:
    def __init__(self, scratch: Path, artifacts: Path):
        self.scratch, self.artifacts = scratch, artifacts
        self.runtime = scratch / "runtime"
        self.home = scratch / "home"
        self.processes = []
        self.drop = []
        self.user = None
        self.env = {}

    def spawn(self, argv, env=None, log=None, cwd=None):
        output = open(self.artifacts / log, "wb") if log else subprocess.DEVNULL
        process = subprocess.Popen(self.drop + ["env", "-i", *self.environment(env), *argv], cwd=cwd,
                                   stdout=output, stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(process)
        return process

    def run(self, *argv, check_status=True):
        result = subprocess.run(self.drop + ["env", "-i", *self.environment(None), *argv],
                                capture_output=True, timeout=WAIT)
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result

    def environment(self, extra):
        return [f"{key}={value}" for key, value in {**self.env, **(extra or {})}.items()]

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                # The shell's session bus and its services end with it.
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait(timeout=5)

    def wait_for(self, what, probe, timeout=WAIT):
        return wait_for(what, probe, timeout)

    def own(self, *paths):
        if self.user:
            for path in paths:
                os.chown(path, self.user.pw_uid, self.user.pw_gid)

    def start(self):
        if os.geteuid() == 0:
            self.user = account()
            self.drop = ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                         "--init-groups", "--"]
        self.runtime.mkdir(mode=0o700)
        extension = self.home / ".local/share/gnome-shell/extensions" / EXTENSION
        extension.mkdir(parents=True)
        (extension / "metadata.json").write_text(json.dumps(
            {"uuid": EXTENSION, "name": "Zarbel test", "description": "Opens the shell's Eval to the test",
             "shell-version": ["43", "44"]}))
        (extension / "extension.js").write_text(
            "function init() {}\nfunction enable() { global.context.unsafe_mode = true; }\nfunction disable() {}\n")
        bus_file = self.scratch / "bus"
        starter = self.scratch / "start.sh"
        starter.write_text(f"""#!/bin/sh
exec dbus-run-session -- sh -c 'gsettings set org.gnome.shell enabled-extensions \
"[\\"ubuntu-appindicators@ubuntu.com\\", \\"{EXTENSION}\\"]" &&
echo "$DBUS_SESSION_BUS_ADDRESS" > {bus_file} &&
exec gnome-shell --headless --wayland --virtual-monitor 1024x768'
""")
        starter.chmod(0o755)
        for root, dirs, files in os.walk(self.scratch):
            self.own(root, *(os.path.join(root, f) for f in files))
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(self.home), "LANG": "C.UTF-8",
                    "XDG_RUNTIME_DIR": str(self.runtime), "NO_AT_BRIDGE": "1"}
        # The shell wants a system bus; a private one without services does.
        system_bus = self.runtime / "system_bus"
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nosyslog", f"--address=unix:path={system_bus}"],
                   log="system-bus.log")
        self.wait_for("the private system bus", system_bus.exists)
        shell = self.spawn([str(starter)], log="gnome-shell.log",
                           env={"DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={system_bus}"})
        self.wait_for("the session bus", lambda: shell.poll() is not None or bus_file.exists())
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus_file.read_text().strip()
        self.wait_for("the shell's Eval", lambda: shell.poll() is not None or self.eval("1") == 1)
        if shell.poll() is not None:
            raise Failure("GNOME Shell did not start (see gnome-shell.log)")
        self.env["WAYLAND_DISPLAY"] = "wayland-0"
        display, authority = self.eval('[imports.gi.GLib.getenv("DISPLAY"), imports.gi.GLib.getenv("XAUTHORITY")]')
        self.env["DISPLAY"], self.env["XAUTHORITY"] = display, authority
        # Asked again until done: the start-up animation ignores it.
        self.wait_for("the desktop, out of the overview", lambda: self.eval(
            "(o => { o.hide(); return !o.visible; })(imports.ui.main.overview)"))
        self.wait_for("the AppIndicator host", lambda: b"true" in self.run(
            "gdbus", "call", "--session", "-d", "org.kde.StatusNotifierWatcher", "-o", "/StatusNotifierWatcher",
            "-m", "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher",
            "IsStatusNotifierHostRegistered", check_status=False).stdout)
        print(f"# GNOME Shell on wayland-0, XWayland on {display}", flush=True)

    def eval(self, expression):
        """The expression's value, through JSON; None when the shell refuses."""
        result = self.run("dbus-send", "--session", "--print-reply=literal", "--dest=org.gnome.Shell",
                          "/org/gnome/Shell", "org.gnome.Shell.Eval", f"string:{expression}", check_status=False)
        lines = result.stdout.decode().split("\n", 1)
        if result.returncode != 0 or lines[0].strip() != "boolean true" or len(lines) < 2:
            return None
        text = lines[1].strip()
        return json.loads(text) if text else None

    def window(self):
        return self.eval(f"(w => w && {{x: w.get_frame_rect().x, y: w.get_frame_rect().y, "
                         f"minimized: w.minimized, focused: w.has_focus(), x11: w.get_client_type() == 1}})"
                         f"({WINDOW})")

    def set_clipboard(self, text):
        self.eval(f"imports.gi.St.Clipboard.get_default().set_text(imports.gi.St.ClipboardType.CLIPBOARD, "
                  f"{json.dumps(text)}), true")

    def clipboard(self):
        self.eval("imports.gi.St.Clipboard.get_default().get_text(imports.gi.St.ClipboardType.CLIPBOARD, "
                  "(c, t) => { global._zarbelClip = t; }), true")
        time.sleep(0.3)
        return self.eval("global._zarbelClip")

    def keys(self, call):
        self.eval(f"(() => {{ {KEYS} {call}; return true; }})()")

    def pointer(self, call):
        """Runs the call with clickAt(x, y), a left click by a virtual pointer."""
        self.eval(f"(() => {{ {POINTER} {call}; return true; }})()")

    def focused_field(self, previous):
        def probe():
            self.keys("tap(Clutter.KEY_c, [Clutter.KEY_Control_L])")
            now = self.clipboard()
            return now if now and now != previous else None
        return self.wait_for("the focused field's text", probe, timeout=10)

    def item_of(self, pid):
        text = self.run("gdbus", "call", "--session", "-d", "org.kde.StatusNotifierWatcher", "-o",
                        "/StatusNotifierWatcher", "-m", "org.freedesktop.DBus.Properties.Get",
                        "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems").stdout.decode()
        for item in text.split("'")[1::2]:
            service, _, path = item.partition("@") if "@" in item else item.partition("/")
            path = "/" + path.lstrip("/")
            owner = self.run("gdbus", "call", "--session", "-d", "org.freedesktop.DBus", "-o",
                             "/org/freedesktop/DBus", "-m", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                             service, check_status=False).stdout.decode()
            if f"uint32 {pid}," in owner:
                return service, path if path != "/" else "/StatusNotifierItem"
        return None

    def activate(self, item):
        self.run("gdbus", "call", "--session", "-d", item[0], "-o", item[1], "-m",
                 "org.kde.StatusNotifierItem.Activate", "0", "0")

    def screenshot(self, name):
        shot = self.scratch / name
        self.run("gdbus", "call", "--session", "-d", "org.gnome.Shell.Screenshot", "-o",
                 "/org/gnome/Shell/Screenshot", "-m", "org.gnome.Shell.Screenshot.Screenshot", "false", "false",
                 str(shot))
        shutil.copyfile(shot, self.artifacts / name)


def scenario(shell, program, platform):
    print(f"# scenario: {platform}", flush=True)
    folder = shell.scratch / f"folder-{platform}"
    folder.mkdir()
    (folder / "default.tpl").write_bytes(TEMPLATE.encode("cp932"))
    (folder / "zarbel.dat").write_bytes(HEADER)
    shell.own(folder, folder / "default.tpl", folder / "zarbel.dat")

    shell.set_clipboard("http://first.example/")
    process = shell.spawn([program, "/m"], env={"QT_QPA_PLATFORM": platform}, log=f"zarbel-{platform}.log",
                          cwd=folder)
    try:
        run_program(shell, process, platform)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait(timeout=WAIT)


def run_program(shell, process, platform):
    first = shell.wait_for("the main window, focused", lambda: (lambda w: w if w and w["focused"] else None)(
        shell.window()))
    print(f"note - shown at first at {first['x']}, {first['y']} (the frame's top-left corner)", flush=True)
    got = shell.focused_field("http://first.example/")
    check(got == "http---first.example-", f"started with /m, it proposes from the clipboard (got {got!r})")
    shell.screenshot(f"zarbel-gnome-{platform}.png")
    item = shell.wait_for("the icon in the AppIndicator tray", lambda: shell.item_of(process.pid))

    shell.eval(f"{WINDOW}.minimize(), true")
    time.sleep(1.5)  # the program's answer to a minimise, if any, comes by now
    after = shell.window()
    if platform == "xcb":
        check(after is None, "minimised by GNOME, the window goes to the icon")
    else:
        print(f"note - minimised by GNOME, the window stays minimised: {after}", flush=True)

    shell.set_clipboard("http://second.example/")
    shell.activate(item)
    back = shell.wait_for("the window back, focused, not minimised", lambda: (
        lambda w: w if w and w["focused"] and not w["minimized"] else None)(shell.window()))
    check(True, "the icon brings the window back")
    print(f"note - back at {back['x']}, {back['y']}", flush=True)
    if platform == "xcb":
        check((back["x"], back["y"]) == (first["x"], first["y"]), "where it was")
        got = shell.focused_field("http://second.example/")
        check(got == "http---second.example-", f"proposing from the clipboard again (got {got!r})")
    else:
        # The minimise button of the title bar that Qt draws itself, third
        # from the right.
        shell.pointer(f"(r => clickAt(r.x + r.width - 63, r.y + 14))({WINDOW}.get_frame_rect())")
        shell.wait_for("the window to go", lambda: shell.window() is None)
        check(True, "minimised by the title bar that Qt draws, the window goes to the icon")
        shell.activate(item)
        shell.wait_for("the window back, focused", lambda: (lambda w: w if w and w["focused"] else None)(
            shell.window()))
        got = shell.focused_field("http://second.example/")
        check(got == "http---second.example-", f"the icon brings it back proposing from the clipboard (got {got!r})")

    shell.keys("tap(Clutter.KEY_Return, [])")
    shell.wait_for("the add to hide the window", lambda: shell.window() is None)
    shell.set_clipboard("http://third.example/")
    shell.activate(item)
    again = shell.wait_for("the window back, focused", lambda: (lambda w: w if w and w["focused"] else None)(
        shell.window()))
    print(f"note - after an add and the icon, shown at {again['x']}, {again['y']}", flush=True)
    if platform == "xcb":
        check((again["x"], again["y"]) == (first["x"], first["y"]), "shown again where it was")
    got = shell.focused_field("http://third.example/")
    check(got == "http---third.example-", f"the icon's show proposes from the clipboard (got {got!r})")

    shell.eval(f"{WINDOW}.delete(global.get_current_time()), true")
    check(process.wait(timeout=WAIT) == 0, "closing the window ends the program with exit status 0")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", type=Path)
    parser.add_argument("--artifacts", type=Path,
                        default=Path(__file__).resolve().parents[2] / "build" / "test-artifacts" / "gnome")
    parser.add_argument("--platform", choices=["wayland", "xcb"], action="append")
    options = parser.parse_args()
    options.artifacts.mkdir(parents=True, exist_ok=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    failed = False
    with tempfile.TemporaryDirectory(prefix="zarbel-gnome-") as scratch:
        scratch = Path(scratch)
        os.chmod(scratch, 0o755)
        program = scratch / "zarbel"
        shutil.copyfile(options.program, program)
        program.chmod(0o755)
        shell = Shell(scratch, options.artifacts)
        try:
            shell.start()
            for platform in options.platform or ["wayland", "xcb"]:
                try:
                    scenario(shell, str(program), platform)
                except (Failure, subprocess.TimeoutExpired) as failure:
                    print(f"FAIL: {failure}", flush=True)
                    failed = True
        except (Failure, subprocess.TimeoutExpired, OSError) as failure:
            print(f"FAIL: {failure}", flush=True)
            failed = True
        finally:
            shell.close()
    print("all GNOME checks passed" if not failed else "some GNOME checks failed", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
