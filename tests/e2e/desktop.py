"""Drives a real program on an X display from outside, as a user would: windows and controls are found on
the accessibility bus by role and accessible name, the mouse and the keyboard go through the X server and its
window manager (xdotool), and what the program paints can be read back from the screen.

Every wait has a deadline, and an action is requested without waiting for the program's answer (the
program answers only when the action returns, and one that opens a modal dialog returns only when the dialog
closes), so a step either succeeds in time or fails saying what was on the screen.
"""

import ctypes
import os
import re
import signal
import subprocess

from accessible_tree import (STEP_TIMEOUT, Atspi, StepFailed, action_names, center, children, description,
                             extents, find_all, find_child, find_first, has_state, label, labelled_by,
                             remaining, role_and_name, text_of, wait_until, walk)
from gi.repository import Gio, GLib


def _die_with_parent():
    # A program started here must not outlive the driver, whatever ends the driver.
    pr_set_pdeathsig = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(pr_set_pdeathsig, signal.SIGKILL)


def _run(args, timeout=STEP_TIMEOUT):
    try:
        result = subprocess.run(args, capture_output=True, text=True, timeout=remaining(timeout))
    except subprocess.TimeoutExpired:
        raise StepFailed(f"{' '.join(args)} did not finish in time") from None
    if result.returncode != 0:
        raise StepFailed(f"{' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


class Desktop:
    """One program under test on the display, a window manager beside it, and the steps a user takes."""

    def __init__(self, program, workdir, screen=None):
        self.program = program
        self.workdir = workdir
        self.screen = screen  # a Framebuffer, or None where the screen cannot be read
        self.process = None
        self.wm = None
        self.app = None
        self.a11y_bus = None
        self.log_path = os.path.join(workdir, os.path.basename(program) + ".log")

    # --- starting and ending -------------------------------------------------------------------------------

    def start(self):
        # Bounds every call the bindings make and wait for an answer.
        Atspi.set_timeout(int(STEP_TIMEOUT * 1000), int(STEP_TIMEOUT * 1000))
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        wait_until("the window manager", self._wm_running)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("QT_QPA_PLATFORM", None)
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen([self.program], cwd=self.workdir, env=env, stdout=log,
                                            stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)
        self.app = self.wait("the program on the accessibility bus", self._find_app)
        self.a11y_bus = self._connect_a11y_bus()

    def stop(self):
        """Ends whatever is still running; safe to call at any point."""
        for process in (self.process, self.wm):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait(timeout=5)

    def wait_for_exit(self, timeout=STEP_TIMEOUT):
        """Waits for the program to end by itself and returns its exit status."""
        try:
            return self.process.wait(timeout=remaining(timeout))
        except subprocess.TimeoutExpired:
            raise StepFailed("the program was still running after it was told to end" +
                             self.describe_screen()) from None

    def _wm_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                                text=True, timeout=STEP_TIMEOUT)
        return result.returncode == 0 and "window id" in result.stdout

    def _find_app(self):
        for app in children(Atspi.get_desktop(0)):
            try:
                if app.get_process_id() == self.process.pid and app.get_child_count() > 0:
                    # Every question goes to the program: no answer is taken from a copy that may be old.
                    app.set_cache_mask(Atspi.Cache.NONE)
                    return app
            except GLib.Error:
                continue
        return None

    def _connect_a11y_bus(self):
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None)
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        return Gio.DBusConnection.new_for_address_sync(reply.unpack()[0], flags, None, None)

    def program_said(self):
        try:
            with open(self.log_path, errors="replace") as log:
                text = log.read().strip()
        except OSError:
            text = ""
        return f"\nThe program said:\n{text}" if text else ""

    # --- waiting and finding -------------------------------------------------------------------------------

    def wait(self, what, probe, timeout=STEP_TIMEOUT, describe=None):
        """wait_until, failing at once if the program has ended."""

        def alive_probe():
            if self.process.poll() is not None:
                raise StepFailed(f"the program ended (status {self.process.returncode}) while waiting for "
                                 f"{what}{self.program_said()}")
            return probe()

        return wait_until(what, alive_probe, timeout, describe or self.describe_screen)

    def windows(self):
        """The program's top-level windows on the screen."""
        return [acc for acc in children(self.app) if has_state(acc, Atspi.StateType.SHOWING)]

    def describe_screen(self):
        """What the program shows, for failure messages: every window and the texts of its dialogs."""
        lines = []
        for window in self.windows():
            lines.append(f"  {label(window)}")
            if role_and_name(window)[0] in ("dialog", "alert"):
                lines += [f"    {label(text)}" for text in find_all(window, "label", showing_only=True)]
        return "; on the screen:\n" + "\n".join(lines) if lines else "; no window on the screen"

    def window(self, title, role=None, timeout=STEP_TIMEOUT):
        """Waits for a top-level window (frame, dialog...) with that title to be on the screen."""

        def probe():
            for window in self.windows():
                window_role, name = role_and_name(window)
                if name == title and (role is None or window_role == role):
                    return window
            return None

        return self.wait(f"the window '{title}'", probe, timeout)

    def window_gone(self, title, timeout=STEP_TIMEOUT):
        self.wait(f"the window '{title}' to close",
                  lambda: all(role_and_name(w)[1] != title for w in self.windows()), timeout)

    def find(self, root, role, name, timeout=STEP_TIMEOUT):
        """Waits for a control with that role and accessible name to be on the screen inside `root`."""

        def probe():
            return find_first(root, role, name, showing_only=True)

        return self.wait(f"{role} '{name}' in {label(root)}", probe, timeout)

    def find_labelled(self, root, role, caption, timeout=STEP_TIMEOUT):
        """Waits for a control that the label `caption` names (its buddy, as a screen reader announces it) to
        be on the screen inside `root`: a drop-down list, whose own name is the entry it shows."""

        def probe():
            for acc in walk(root, role, showing_only=True):
                if role_and_name(acc)[1] == caption or caption in labelled_by(acc):
                    return acc
            return None

        return self.wait(f"{role} labelled '{caption}' in {label(root)}", probe, timeout)

    def gone(self, root, role, name, timeout=STEP_TIMEOUT):
        """Waits until no control with that role and accessible name is on the screen inside `root`."""
        self.wait(f"{role} '{name}' to leave the screen",
                  lambda: find_first(root, role, name, showing_only=True) is None, timeout)

    def menu_item(self, window, *path):
        """A menu item of `window`'s menu bar by its captions, e.g. ("Editor", "Select Set"); its menu need
        not be open."""
        item = find_first(window, "menu bar")
        if item is None:
            raise StepFailed(f"{label(window)} has no menu bar")
        for depth, caption in enumerate(path):
            parent = item
            if depth > 0:
                popups = [c for c in children(item) if role_and_name(c)[0] == "popup menu"]
                parent = popups[0] if popups else item
            item = self.wait(f"the menu item '{' > '.join(path[:depth + 1])}'",
                             lambda p=parent, c=caption: find_child(p, "menu item", c))
        return item

    def wait_state(self, acc, state, present=True, timeout=STEP_TIMEOUT):
        what = f"{label(acc)} to be {'' if present else 'not '}{state.value_nick}"
        self.wait(what, lambda: has_state(acc, state) == present, timeout)

    def wait_text(self, acc, text, timeout=STEP_TIMEOUT):
        """Waits for a text control to hold exactly `text`."""
        self.wait(f"{label(acc)} to read '{text}'", lambda: text_of(acc) == text, timeout,
                  lambda: f"; it reads '{text_of(acc)}'")

    def wait_name(self, acc, name, timeout=STEP_TIMEOUT):
        """Waits for a control's accessible name to be `name` (a drop-down list's is the entry it shows)."""
        self.wait(f"{label(acc)} to be named '{name}'", lambda: role_and_name(acc)[1] == name, timeout,
                  lambda: f"; it is named '{role_and_name(acc)[1]}'")

    def wait_description(self, acc, text, timeout=STEP_TIMEOUT):
        self.wait(f"{label(acc)} to be described as '{text}'", lambda: description(acc) == text, timeout,
                  lambda: f"; it is described as '{description(acc)}'")

    def wait_description_start(self, acc, start, timeout=STEP_TIMEOUT):
        """As wait_description, for a description that goes on after `start`."""
        self.wait(f"{label(acc)} to be described as '{start}...'", lambda: description(acc).startswith(start),
                  timeout, lambda: f"; it is described as '{description(acc)}'")

    def colour(self, acc):
        """The colour of a control as it is on the screen, read a quarter of the way in from its top left
        corner: Xvfb draws the mouse pointer into its screen, below and right of the point it points at, and a
        control just clicked has the pointer in its middle."""
        if self.screen is None:
            raise StepFailed("no frame buffer to read the screen from")
        box = extents(acc)
        return self.screen.pixel(box.x + box.width // 4, box.y + box.height // 4)

    def wait_colour(self, acc, colour, timeout=STEP_TIMEOUT):
        self.wait(f"{label(acc)} to show the colour {colour}", lambda: self.colour(acc) == colour, timeout,
                  lambda: f"; it shows {self.colour(acc)}")

    # --- acting --------------------------------------------------------------------------------------------

    def press(self, acc, action="Press"):
        """Runs an accessible action of a control (a menu item's or a button's "Press") once it is enabled,
        without waiting for the program's answer."""
        self.wait_state(acc, Atspi.StateType.SENSITIVE)
        names = action_names(acc)
        if action not in names:
            raise StepFailed(f"{label(acc)} has no action {action}, only {names}")
        self.a11y_bus.call(acc.app.bus_name, acc.path, "org.a11y.atspi.Action", "DoAction",
                           GLib.Variant("(i)", (names.index(action),)), None, Gio.DBusCallFlags.NONE, -1,
                           None, None, None)
        self.a11y_bus.flush_sync(None)

    def menu(self, window, *path):
        """Chooses a menu item, e.g. menu(main, "File", "Open Rom"), once it is enabled; returns the item."""
        item = self.menu_item(window, *path)
        self.press(item)
        return item

    def click(self, acc, count=1):
        """Clicks the middle of a control with the left mouse button; count=2 double-clicks."""
        self.wait_state(acc, Atspi.StateType.SHOWING)
        x, y = center(acc)
        _run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", str(count), "--delay",
              "80", "1"])

    def focus(self, acc):
        """Gives a control the keyboard focus."""
        acc.grab_focus()
        self.wait_state(acc, Atspi.StateType.FOCUSED)

    def replace_text(self, acc, text):
        """Types `text` over everything a text box holds, as a user who selects all first."""
        self.focus(acc)
        self.keys("ctrl+a")
        self.type_text(text)
        self.wait_text(acc, text)

    def type_text(self, text):
        """Types into the control that has the keyboard focus, key by key."""
        _run(["xdotool", "type", "--delay", "15", text])

    def keys(self, *combos):
        """Presses keys or chords such as "Return" or "ctrl+s" on the window that has the focus, through the
        window manager as a user's keyboard would."""
        _run(["xdotool", "key", "--clearmodifiers", *combos])

    def activate(self, title):
        """Has the window manager give that top-level window the focus, as a click on its title bar would."""
        _run(["xdotool", "search", "--sync", "--limit", "1", "--name", f"^{re.escape(title)}$",
              "windowactivate", "--sync"])
