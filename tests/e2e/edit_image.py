"""A user's session with the built editor on a real X display: open a copy of the demo image through the
open-file dialog, choose a room set, select rooms, save the room set untouched, look at the About box, leave
through the menu; then compare the image with the original byte for byte. Each user step is a small
function; a longer session adds steps and the bytes they are meant to change.

Usage: edit_image.py EDITOR DEMO_IMAGE
Runs on an X display with no window manager yet and inside a session bus (run_e2e.sh provides both); with
VARNEL_E2E_FRAMEBUFFER naming Xvfb's frame buffer file it also checks the colours it expects on the screen.
"""

import os
import shutil
import sys
import tempfile
import time

from accessible_tree import Atspi, StepFailed, set_deadline
from desktop import Desktop
from framebuffer import Framebuffer

# The whole session, from starting the editor to its end, stays within this.
SESSION_SECONDS = 60

MAIN_WINDOW = "Varnel 1 Dungeon Editor"
ROOM_GRID = "Dungeon Room Selector"
LOAD_FILE = "Load File"
ABOUT_BOX = "About Varnel Dungeon Editor"
MESSAGE_TITLE = "Varnel Dungeon Editor"
GREEN = (0, 255, 0)
BLUE = (0, 0, 255)


def open_image(d, main, path):
    """File > Open Rom, the path typed into the file dialog's name box, Return."""
    d.menu(main, "File", "Open Rom")
    dialog = d.window(LOAD_FILE, "dialog")
    name_box = d.find(dialog, "text", "File name:")
    d.focus(name_box)
    d.type_text(path)
    d.wait_text(name_box, path)
    d.keys("Return")
    d.window_gone(LOAD_FILE)
    # The image is open once the menus that need one unlock.
    d.wait_state(d.menu_item(main, "Editor"), Atspi.StateType.SENSITIVE)


def choose_room_set(d, main, caption, levels_on, levels_off):
    """Editor > Select Set > caption: the item is checked and the set's levels are the ones offered."""
    item = d.menu(main, "Editor", "Select Set", caption)
    d.wait_state(item, Atspi.StateType.CHECKED)
    for levels, enabled in ((levels_on, True), (levels_off, False)):
        for level in levels:
            level_item = d.menu_item(main, "Tools", "Dungeon Properties", f"Level {level}")
            d.wait_state(level_item, Atspi.StateType.SENSITIVE, enabled)


def room_cell(d, main, room):
    return d.find(d.find(main, "frame", ROOM_GRID), "frame", f"Room {room}")


def select_room(d, main, room, previous=None):
    """A click on a room of the grid: its cell turns green, the one selected before blue."""
    cell = room_cell(d, main, room)
    d.click(cell)
    d.wait_colour(cell, GREEN)
    if previous is not None:
        d.wait_colour(room_cell(d, main, previous), BLUE)


def expect_message(d, text):
    """The editor's message box with exactly that text; its OK button closes it."""
    box = d.window(MESSAGE_TITLE)
    d.find(box, "label", text)
    d.press(d.find(box, "push button", "OK"))
    d.window_gone(MESSAGE_TITLE)


def edit_room_without_selection(d, main):
    d.press(d.find(d.find(main, "frame", ROOM_GRID), "push button", "Edit Room"))
    expect_message(d, "No room has been selected")


def save_room_set(d, main):
    """File > Save writes the whole room set the grid holds."""
    d.menu(main, "File", "Save")
    expect_message(d, "Room set saved!")


def look_at_about_box(d, main):
    """Help > About opens the modal About box; Escape on the keyboard closes it again."""
    d.menu(main, "Help", "About")
    d.window(ABOUT_BOX, "dialog")
    d.activate(ABOUT_BOX)
    d.keys("Escape")
    d.window_gone(ABOUT_BOX)
    d.activate(MAIN_WINDOW)


def exit_editor(d, main):
    d.menu(main, "File", "Exit")
    status = d.wait_for_exit()
    if status != 0:
        raise StepFailed(f"the editor ended with status {status}{d.program_said()}")


def session(d, image):
    """The user's steps; returns the bytes they were meant to change, as {file offset: new value}."""
    main = d.window(MAIN_WINDOW, "frame")
    open_image(d, main, image)
    edit_room_without_selection(d, main)
    choose_room_set(d, main, "2nd Quest Dungeons 7-9", levels_on=(7, 8, 9), levels_off=(1, 6))
    select_room(d, main, "3A")
    select_room(d, main, "7F", previous="3A")
    # Saved untouched, the room set goes back into the image exactly as it came out.
    save_room_set(d, main)
    look_at_about_box(d, main)
    exit_editor(d, main)
    return {}


def image_differences(original, edited, expected):
    """Every way `edited` differs from `original` other than exactly the `expected` changes."""
    if len(original) != len(edited):
        return [f"the image changed its size from {len(original)} to {len(edited)} bytes"]
    problems = []
    for offset, (old, new) in enumerate(zip(original, edited)):
        if old != new and offset not in expected:
            problems.append(f"0x{offset:05X}: 0x{old:02X} -> 0x{new:02X}, not meant to change")
    for offset, value in sorted(expected.items()):
        if edited[offset] != value:
            problems.append(f"0x{offset:05X}: 0x{edited[offset]:02X}, meant to become 0x{value:02X}")
    return problems


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    editor, demo = argv[1], argv[2]
    started = time.monotonic()
    set_deadline(SESSION_SECONDS)
    framebuffer = os.environ.get("VARNEL_E2E_FRAMEBUFFER")
    with tempfile.TemporaryDirectory(prefix="varnel-e2e-") as workdir:
        image = os.path.join(workdir, "dungeons.nes")
        shutil.copyfile(demo, image)
        d = Desktop(editor, workdir, Framebuffer(framebuffer) if framebuffer else None)
        try:
            d.start()
            expected = session(d, image)
        except StepFailed as failure:
            print(f"FAILED after {time.monotonic() - started:.1f} s: {failure}", file=sys.stderr)
            return 1
        finally:
            d.stop()
        with open(demo, "rb") as original, open(image, "rb") as edited:
            problems = image_differences(original.read(), edited.read(), expected)
    if problems:
        print("FAILED: the image is not as the session left it:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1
    print(f"The session ran through in {time.monotonic() - started:.1f} s; the image differs from the "
          f"original in exactly the {len(expected)} bytes it was meant to change.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
