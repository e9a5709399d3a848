#!/usr/bin/python3
"""What a screen reader finds in Lumivo, read through AT-SPI, and Lumivo used
by the keyboard alone.

Usage: accessible.py tree|keyboard LUMIVO CLIP VERSION
Run inside a session bus with the accessibility bus up (accessible.sh does
both) and an X display; Debian's mplayer plays the clip (about 55 s, with
sound). Fails, never skips, when AT-SPI cannot be reached.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WAIT_S = 60


class Failure(Exception):
    pass


def wait_for(what, check, timeout=WAIT_S):
    """check() until it returns something true; the last value on failure."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = check()
        except gi.repository.GLib.Error as error:  # an object that went away
            last = error
        if last and not isinstance(last, Exception):
            return last
        if time.monotonic() > deadline:
            raise Failure("%s: never came (last seen: %r)" % (what, last))
        time.sleep(0.1)
        # Events a listener waits for come in through the main context.
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)


class Events:
    """What a screen reader hears from Lumivo: AT-SPI's events, as they come."""
    TYPES = ("object:property-change:accessible-name", "object:state-changed:checked",
             "object:property-change:accessible-value", "object:value-changed")

    def __init__(self, pid):
        self.pid = pid
        self.heard = []
        self.listener = Atspi.EventListener.new(self._heard)
        for kind in self.TYPES:
            self.listener.register(kind)

    def _heard(self, event):
        try:
            source = event.source
            if source.get_process_id() == self.pid:
                self.heard.append((event.type, source.get_role_name(), source.get_name(), event.detail1, source))
        except GLib.Error:
            pass

    def clear(self):
        self.heard = []

    def await_event(self, what, kind, role, test=lambda event: True):
        return wait_for(what, lambda: next((e for e in self.heard if e[0].startswith(kind) and e[1] == role and
                                            test(e)), None))


def xdo(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout.strip()


def xdo_search(*args):
    """The first window xdotool finds; None for none."""
    found = subprocess.run(["xdotool", "search", *args], capture_output=True, text=True).stdout.split()
    return found[0] if found else None


class Lumivo:
    def __init__(self, program, *args):
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([program, *args], stdin=subprocess.DEVNULL, stderr=self.errors)
        self.app = wait_for("Lumivo on the accessibility bus", self._find_app)
        self.window = wait_for("Lumivo's window", lambda: xdo_search("--onlyvisible", "--pid",
                                                                     str(self.process.pid)))

    def _find_app(self):
        if self.process.poll() is not None:
            self.errors.seek(0)
            raise Failure("Lumivo ended early with %s: %s" % (self.process.returncode, self.errors.read()[-2000:]))
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def end(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()

    def keys(self, *keys):
        xdo("windowfocus", "--sync", self.window)
        xdo("key", "--delay", "100", *keys)

    # The tree, read afresh: names, states and values are not taken from a cache.
    def nodes(self):
        self.app.clear_cache()
        found = []

        def walk(node):
            found.append(node)
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is not None:
                    walk(child)

        walk(self.app)
        return found

    def find(self, role, name=None, among=None):
        for node in among if among is not None else self.nodes():
            if node.get_role_name() == role and (name is None or node.get_name() == name):
                return node
        return None

    def control(self, role, name):
        return wait_for("a %s named %r" % (role, name), lambda: self.find(role, name))

    def frame(self):
        return self.find("frame")


def has(node, state):
    return node.get_state_set().contains(state)


def value_of(node):
    return (Atspi.Value.get_current_value(node), Atspi.Value.get_text(node),
            Atspi.Value.get_minimum_value(node), Atspi.Value.get_maximum_value(node))


def strip(lumivo):
    """The strip's controls as a reader finds them, by role and name."""
    nodes = lumivo.nodes()
    pause = lumivo.find("push button", "Pause", nodes) or lumivo.find("push button", "Play", nodes)
    return {
        "video": lumivo.find("panel", "Video", nodes),
        "play": pause,
        "position": lumivo.find("slider", "Position", nodes),
        "time": next((n for n in nodes if n.get_role_name() == "label" and "/" in (n.get_name() or "")), None),
        "mute": lumivo.find("toggle button", "Mute", nodes),
        "volume": lumivo.find("slider", "Volume", nodes),
    }


CLOCK = re.compile(r"^(\d+):(\d\d)$")


def seconds(clock):
    m = CLOCK.match(clock)
    if not m:
        raise Failure("not a clock: %r" % clock)
    return int(m.group(1)) * 60 + int(m.group(2))


def position(lumivo, waiting=False):
    """The seek bar's value and its text split: (value, at, length, low, high)
    in seconds. Waiting, None while it does not read like 0:23 of 1:00."""
    value, text, low, high = value_of(lumivo.control("slider", "Position"))
    m = re.match(r"^(\d+:\d\d) of (\d+:\d\d)$", text or "")
    if not m:
        if waiting:
            return None
        raise Failure("the position reads %r, not like 0:23 of 1:00" % text)
    return value, seconds(m.group(1)), seconds(m.group(2)), low, high


def volume(lumivo):
    """The volume slider's value, which its text must read."""
    node = lumivo.control("slider", "Volume")
    # The value between two equal reads of the text: no change came between.
    for _ in range(20):
        before = Atspi.Value.get_text(node)
        value = Atspi.Value.get_current_value(node)
        text = Atspi.Value.get_text(node)
        if text == before:
            break
    if text != "%d%%" % round(value):
        raise Failure("the volume %s reads %r" % (value, text))
    return round(value)


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok: " + what)


def clip_length(clip):
    with open(clip + ".identify.txt") as f:
        return float(re.search(r"^ID_LENGTH=([\d.]+)$", f.read(), re.M).group(1))


def await_position(lumivo, what, test):
    return wait_for(what, lambda: (lambda p: p if p and test(p[1]) else None)(position(lumivo, True)))


def menu_keys(lumivo):
    """Every menu and item has an access key, one of its own in its menu, and
    the items with shortcuts show them."""
    bar = wait_for("the menu bar", lambda: lumivo.find("menu bar"))
    shown = {}

    def visit(menu, path):
        seen = {}
        for i in range(menu.get_child_count()):
            item = menu.get_child_at_index(i)
            if item.get_role_name() == "separator":
                continue
            name = item.get_name()
            binding = Atspi.Action.get_key_binding(item, 0) or ""
            parts = binding.split(";")
            mnemonic = parts[0].replace("<Alt>", "").lower()
            if not mnemonic:
                raise Failure("%s%s has no access key (%r)" % (path, name, binding))
            if mnemonic in seen:
                raise Failure("%s%s and %s share the access key %s" % (path, name, seen[mnemonic], mnemonic))
            seen[mnemonic] = name
            shown[path + name] = parts[2] if len(parts) > 2 else ""
            if item.get_role_name() == "menu":
                visit(item, path + name + " > ")

    visit(bar, "")
    wanted = {"File > Open...": "<Primary>o", "File > Exit": "<Primary>q", "Play > Play": "p", "Play > Stop": "s",
              "Play > Full Screen": "f", "Play > Forward": "Right", "Play > Backward": "Left",
              "Play > Play From Start": "Home"}
    for name, keys in wanted.items():
        check(shown.get(name) == keys, "the menu shows %s beside %s (shows %r)" % (keys, name, shown.get(name)))
    check(len(shown) >= 20, "every menu item has an access key of its own (%d items)" % len(shown))


def tree(program, clip):
    length = clip_length(clip)
    lumivo = Lumivo(program)
    try:
        # At rest, nothing opened.
        lumivo.control("panel", "Video")
        controls = wait_for("the strip's controls", lambda: (lambda s: s if all(s.values()) else None)(strip(lumivo)))
        frame = lumivo.frame()
        caption = xdo("getwindowname", lumivo.window)
        check(frame.get_name() == caption and caption.startswith("Lumivo"),
              "the window is named by its caption %r (reads %r)" % (caption, frame.get_name()))
        check(controls["play"].get_name() == "Play", "Play/Pause is a button named Play at rest")
        check(not has(controls["play"], Atspi.StateType.ENABLED), "Play/Pause is disabled with nothing open")
        check(value_of(controls["position"])[1] == "0:00", "the position reads 0:00 at rest (%r)" %
              (value_of(controls["position"])[1],))
        check(controls["time"].get_name() == "0:00 / 0:00", "the time is text a reader reads")
        check(not has(controls["mute"], Atspi.StateType.CHECKED), "Mute is a toggle button, not pressed")
        v = value_of(controls["volume"])
        check((v[2], v[3]) == (0, 100), "the volume is a slider from 0 to 100 (%r)" % (v,))
        check(focused(lumivo) is None, "no control holds the focus at rest: the window's keys are the window's")
        menu_keys(lumivo)
        # A message box is an alert that carries its text: About, by its access keys.
        lumivo.keys("alt+h")
        wait_for("the Help menu open", lambda: lumivo.find("menu item", "About") and
                 has(lumivo.find("menu item", "About"), Atspi.StateType.SHOWING))
        lumivo.keys("a")
        alert = wait_for("the About box as an alert", lambda: lumivo.find("alert"))
        text = "Lumivo %s\nFreeware License\nhttps://lumivo.example.org/" % VERSION
        labels = []

        def collect(node):
            if node.get_role_name() == "label":
                labels.append(node.get_name())
            for i in range(node.get_child_count()):
                collect(node.get_child_at_index(i))

        collect(alert)
        check(alert.get_name() == "About", "the alert is named by its caption (%r)" % alert.get_name())
        check(alert.get_description() == text and text in labels,
              "the alert carries its text, as its description and a label (%r, %r)" %
              (alert.get_description(), labels))
        lumivo.keys("Return")
        wait_for("the alert gone", lambda: lumivo.find("alert") is None)
    finally:
        lumivo.end()

    lumivo = Lumivo(program, clip)
    try:
        wait_for("Play/Pause named Pause while playing", lambda: lumivo.find("push button", "Pause"))
        caption = xdo("getwindowname", lumivo.window)
        check(lumivo.frame().get_name() == caption and caption.endswith(clip),
              "the window is named by its caption while playing (%r)" % caption)
        value, at, total, low, high = await_position(lumivo, "the clip under way", lambda at: at >= 1)
        check(abs(total - int(length)) <= 1, "the position's text gives the clip's length (%d s)" % total)
        check(low == 0 and abs(high - length) < 0.2, "the position's range is the clip's in seconds (%s..%s)" %
              (low, high))
        check(abs(value - at) < 1.5, "the position's value %s is the seconds its text reads (%d)" % (value, at))
        check(focused(lumivo) is None, "no control holds the focus while the clip plays")
        v0 = volume(lumivo)
        # Each change is the state or value of the control that shows it, and
        # the reader hears of it by the control's own event.
        events = Events(lumivo.process.pid)
        lumivo.keys("p")
        lumivo.control("push button", "Play")
        events.await_event("a name change to Play", "object:property-change:accessible-name", "push button",
                           lambda e: e[2] == "Play")
        print("ok: P: the button is named Play, and says so")
        events.clear()
        lumivo.keys("p")
        lumivo.control("push button", "Pause")
        events.await_event("a name change to Pause", "object:property-change:accessible-name", "push button",
                           lambda e: e[2] == "Pause")
        print("ok: P again: the button is named Pause, and says so")
        events.clear()
        lumivo.keys("m")
        wait_for("Mute pressed after M", lambda: has(lumivo.control("toggle button", "Mute"), Atspi.StateType.CHECKED))
        events.await_event("Mute's checked event", "object:state-changed:checked", "toggle button",
                           lambda e: e[2] == "Mute" and e[3] == 1)
        print("ok: M: Mute reads pressed, and says so")
        lumivo.keys("m")
        wait_for("Mute released after M again",
                 lambda: not has(lumivo.control("toggle button", "Mute"), Atspi.StateType.CHECKED))
        events.await_event("Mute's released event", "object:state-changed:checked", "toggle button",
                           lambda e: e[2] == "Mute" and e[3] == 0)
        print("ok: M again: Mute reads released, and says so")
        events.clear()
        lumivo.keys("Down")
        wait_for("the volume 5 down after Down", lambda: volume(lumivo) == max(v0 - 5, 0))
        events.await_event("the volume's value event", "object:property-change:accessible-value", "slider",
                           lambda e: e[2] == "Volume")
        lumivo.keys("Up")
        wait_for("the volume back up after Up", lambda: volume(lumivo) == max(v0 - 5, 0) + 5)
        print("ok: Down and Up: the volume reads %d%% then %d%%, and says so" % (max(v0 - 5, 0), max(v0 - 5, 0) + 5))
        before = position(lumivo)[1]
        events.clear()
        lumivo.keys("Right")
        after = await_position(lumivo, "a seek 10 s on after Right", lambda at: at >= before + 8)[1]
        check(after <= before + 16, "Right: the position reads %d s after %d s" % (after, before))
        events.await_event("the position's value event after the seek", "object:property-change:accessible-value",
                           "slider", lambda e: e[2] == "Position" and Atspi.Value.get_current_value(e[4]) >= before + 8)
        print("ok: the seek is heard as the position's value")
        lumivo.keys("Home")
        await_position(lumivo, "the start after Home", lambda at: at <= 3)
        print("ok: Home: the position reads the start")
    finally:
        lumivo.end()


def focused(lumivo):
    """The strip's control that holds the focus, by its name; None for none."""
    nodes = lumivo.nodes()
    for role, name in (("push button", None), ("slider", "Position"), ("toggle button", "Mute"),
                       ("slider", "Volume")):
        for node in nodes:
            if node.get_role_name() == role and (name is None or node.get_name() == name) and \
                    has(node, Atspi.StateType.FOCUSED):
                return node.get_name()
    return None


def location(lumivo):
    """The text of the open dialog's focused entry; None without one."""
    for node in lumivo.nodes():
        if node.get_role_name() == "text" and has(node, Atspi.StateType.FOCUSED):
            return Atspi.Text.get_text(node, 0, -1)
    return None


def picture(box):
    """The screen's pixels in box, from the X server."""
    crop = "%dx%d+%d+%d" % (box.width, box.height, box.x, box.y)
    return subprocess.run(["import", "-window", "root", "-crop", crop, "rgb:-"], check=True,
                          capture_output=True).stdout


def keyboard(program, clip):
    lumivo = Lumivo(program)
    try:
        lumivo.control("push button", "Play")
        # Open, by keys alone: Ctrl+O, the path, Return.
        lumivo.keys("ctrl+o")
        dialog = wait_for("the open dialog", lambda: xdo_search("--onlyvisible", "--name", "^Open$"))
        xdo("windowfocus", "--sync", dialog)
        xdo("key", "--delay", "100", "ctrl+l")
        wait_for("the dialog's location entry", lambda: location(lumivo) is not None)
        xdo("type", "--delay", "20", clip)
        # Return once the entry holds the whole path, not a completion of part of it.
        wait_for("the path typed", lambda: location(lumivo) == clip)
        # GTK's chooser now and then lets a Return typed while it still reads
        # the path's folder go by; a user presses it again, and so do we.
        for presses in range(1, 4):
            xdo("key", "--window", dialog, "Return")
            try:
                wait_for("the open dialog gone", lambda: xdo_search("--onlyvisible", "--name", "^Open$") is None, 10)
                break
            except Failure:
                if presses == 3 or location(lumivo) != clip:
                    raise
        print("ok: the dialog took the path after %d Return%s" % (presses, "s" if presses > 1 else ""))
        wait_for("the clip playing", lambda: lumivo.find("push button", "Pause"))
        check(xdo("getwindowname", lumivo.window).endswith(clip), "Ctrl+O, the path and Return opened the clip")
        await_position(lumivo, "the clip under way", lambda at: at >= 1)
        lumivo.keys("p")
        lumivo.control("push button", "Play")
        lumivo.keys("p")
        lumivo.control("push button", "Pause")
        print("ok: P pauses and plays")
        v0 = volume(lumivo)
        # Tab walks the strip left to right; the time is passed over.
        check(focused(lumivo) is None, "no control holds the focus before Tab")
        box = Atspi.Component.get_extents(lumivo.control("push button", "Pause"), Atspi.CoordType.SCREEN)
        unfocused = picture(box)
        order = []
        for _ in range(4):
            lumivo.keys("Tab")
            order.append(wait_for("a control focused by Tab", lambda: focused(lumivo)))
            if len(order) == 1:
                wait_for("the focus shown on Play/Pause", lambda: picture(box) != unfocused)
                print("ok: the focus shows on Play/Pause")
        check(order == ["Pause", "Position", "Mute", "Volume"], "Tab walks Play/Pause, Position, Mute, Volume (%r)" %
              order)
        lumivo.keys("shift+Tab", "shift+Tab")
        wait_for("Position focused by Shift+Tab twice", lambda: focused(lumivo) == "Position")
        print("ok: Shift+Tab walks back")
        # The focused seek bar takes the arrows: one Right is one step, not the
        # bar's and the window's both.
        before = position(lumivo)[1]
        lumivo.keys("Right")
        after = await_position(lumivo, "a seek through the focused bar", lambda at: at >= before + 8)[1]
        check(after <= before + 16, "Right on the focused seek bar seeks once: %d s to %d s" % (before, after))
        # The window's keys still work from a focused control.
        lumivo.keys("p")
        lumivo.control("push button", "Play")
        lumivo.keys("p")
        lumivo.control("push button", "Pause")
        check(focused(lumivo) == "Position", "P works from the focused seek bar and leaves the focus there")
        # So does Home (Play From Start), which also keeps the clip far from its end.
        lumivo.keys("Home")
        await_position(lumivo, "the start after Home on the focused seek bar", lambda at: at <= 3)
        check(focused(lumivo) == "Position", "Home works from the focused seek bar")
        # Mute by Space on the focused button, the volume by the arrows on its bar.
        lumivo.keys("Tab")
        wait_for("Mute focused", lambda: focused(lumivo) == "Mute")
        lumivo.keys("space")
        wait_for("Mute pressed by Space", lambda: has(lumivo.control("toggle button", "Mute"), Atspi.StateType.CHECKED))
        lumivo.keys("space")
        wait_for("Mute released by Space",
                 lambda: not has(lumivo.control("toggle button", "Mute"), Atspi.StateType.CHECKED))
        print("ok: Space on the focused Mute mutes and unmutes")
        lumivo.keys("Tab")
        wait_for("Volume focused", lambda: focused(lumivo) == "Volume")
        lumivo.keys("Left", "Left")
        wait_for("the volume two steps down", lambda: volume(lumivo) == max(v0 - 10, 0))
        print("ok: Left twice on the focused volume: %d%%" % volume(lumivo))
        # Esc hands the focus back: the arrows are the window's again (Forward).
        lumivo.keys("Escape")
        # While the clip plays: at its end the strip's controls lose the focus anyway.
        wait_for("no control focused after Escape, the clip still playing",
                 lambda: focused(lumivo) is None and lumivo.find("push button", "Pause"))
        before = position(lumivo)[1]
        lumivo.keys("Right")
        on = await_position(lumivo, "Forward after Escape", lambda at: at >= before + 8)[1]
        check(volume(lumivo) == max(v0 - 10, 0), "Right after Escape went on %d s, the volume kept" % (on - before))
        # Full screen and back by F.
        windowed = xdo("getwindowgeometry", lumivo.window)
        screen = xdo("getdisplaygeometry").split()
        lumivo.keys("f")
        wait_for("full screen after F",
                 lambda: "Geometry: %sx%s" % tuple(screen) in xdo("getwindowgeometry", lumivo.window))
        lumivo.keys("f")
        wait_for("the window back after F", lambda: xdo("getwindowgeometry", lumivo.window) == windowed)
        print("ok: F enters full screen and F leaves it")
        check(focused(lumivo) is None, "full screen and back put the focus on no control")
        # A click works the control and leaves the keyboard with the window.
        def click(role, name):
            box = Atspi.Component.get_extents(lumivo.control(role, name), Atspi.CoordType.SCREEN)
            xdo("mousemove", str(box.x + box.width // 4), str(box.y + box.height // 2), "click", "1")

        click("toggle button", "Mute")
        wait_for("Mute pressed by a click", lambda: has(lumivo.control("toggle button", "Mute"), Atspi.StateType.CHECKED))
        click("slider", "Volume")
        wait_for("the volume moved by a click", lambda: volume(lumivo) < max(v0 - 10, 0))
        check(focused(lumivo) is None, "a click on Mute and on the volume mutes and sets it, and takes no focus")
        lumivo.keys("ctrl+q")
        lumivo.process.wait(WAIT_S)
        check(lumivo.process.returncode == 0, "Ctrl+Q ends Lumivo")
    finally:
        lumivo.end()


VERSION = ""


def main():
    global VERSION
    mode, program, clip = sys.argv[1], os.path.realpath(sys.argv[2]), os.path.realpath(sys.argv[3])
    VERSION = sys.argv[4] if len(sys.argv) > 4 else ""
    if not os.environ.get("AT_SPI_BUS_ADDRESS") and not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("FAIL: no session bus, so no AT-SPI")
        return 1
    try:
        {"tree": tree, "keyboard": keyboard}[mode](program, clip)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
