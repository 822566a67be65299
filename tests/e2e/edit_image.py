"""A user's session with the built editor on a real X display: open a copy of the demo image through the
open-file dialog, choose a room set, select rooms, save the room set untouched, edit and save a level, edit
a layout in the column editor and save it with Ctrl+S, open a room from the grid and change a door (undone
with Ctrl+Z and redone in the "Jump to room" box, where a click leaves the keyboard focus), its enemies and
its layout (undone and redone from the Edit menu and the keyboard) and save it, have another
program change the saved room in the file and see the editor's next save of it refused, open a room from
the dungeon map with a double-click, export a patch of its work against the unmodified image, look at the
About box, leave through the menu; then compare the image with the original byte for byte, check that the
patch turns the original into it, and check it from the
command line with --check. Each user step is a small function (editor_steps, level_steps, layout_steps, room_steps); a longer
session adds steps and the bytes they are meant to change.

Usage: edit_image.py EDITOR DEMO_IMAGE
Runs on an X display with no window manager yet and inside a session bus (run_e2e.sh provides both); with
VARNEL_E2E_FRAMEBUFFER naming Xvfb's frame buffer file it also checks the colours it expects on the screen.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from accessible_tree import StepFailed, set_deadline
from desktop import Desktop
from editor_steps import (MAIN_WINDOW, choose_room_set, edit_room_without_selection, exit_editor,
                          look_at_about_box, open_image, save_room_set, select_room, undo_and_redo)
from framebuffer import Framebuffer
from layout_steps import edit_layout
from level_steps import edit_level
from map_steps import open_room_from_map
from patch_steps import apply_ips, export_patch
from room_steps import (RoomEdit, change_door, change_enemy, choose_layout, open_room,
                        save_refused_after_another_program, save_room, undo_door_in_jump_box)

# The whole session, from starting the editor to its end, stays within this.
SESSION_SECONDS = 60

def session(d, image, original, unmodified, patch):
    """The user's steps; returns the bytes they were meant to change, as {file offset: new value}."""
    changed = {}
    main = d.window(MAIN_WINDOW, "frame")
    open_image(d, main, image)
    edit_room_without_selection(d, main)
    choose_room_set(d, main, "2nd Quest Dungeons 7-9", levels_on=(7, 8, 9), levels_off=(1, 6))
    select_room(d, main, "3A")
    select_room(d, main, "7F", previous="3A")
    # Saved untouched, the room set goes back into the image exactly as it came out.
    save_room_set(d, main)

    changed |= edit_level(d, main, original, quest=2, level=7, boss_room="1f", map_cell=0x00)
    # Page 1, slot 4 of the picker shows column code 30.
    changed |= edit_layout(d, main, original, layout=0x0A, column=12, page=1, slot=4, code=0x30)

    room = RoomEdit(original, room_set=4, room=0x7F)
    editor, properties = open_room(d, main, room.room_set, room.room)
    change_door(d, editor, room, "North", old="Opened Door", new="Bombable")
    # Where a click into the jump box leaves the keyboard focus, the Edit keys act on the room.
    undo_door_in_jump_box(d, editor, room, "North", old="Opened Door", new="Bombable")
    change_enemy(d, properties, room)
    choose_layout(d, editor, room, layout=0x1B)
    # Undone and made again, the layout is the room's still when it is saved.
    undo_and_redo(d, main, "Layout 1B")
    changed |= save_room(d, room)
    changed |= save_refused_after_another_program(d, room, image)
    # The map of the set opens its room 11 in the room editor; nothing is written.
    open_room_from_map(d, main, "2nd Quest Dungeons 7-9", room_set=4, room=0x11)
    export_patch(d, main, image, unmodified, patch)

    look_at_about_box(d, main)
    exit_editor(d, main)
    return changed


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


def check_from_command_line(editor, image, expected_errors):
    """`--check` on the edited image, as a script or CI would run it: one line per finding in the compilers'
    form, exactly the errors the session made (`expected_errors`, each the text after the image's name),
    status 1 for them, and the image untouched."""
    with open(image, "rb") as before:
        bytes_before = before.read()
    run = subprocess.run([editor, "--check", image], capture_output=True, text=True, timeout=30, check=False)
    problems = []
    if run.returncode != (1 if expected_errors else 0):
        problems.append(f"--check ended with status {run.returncode}: {run.stdout}{run.stderr}")
    errors = []
    for line in run.stdout.splitlines():
        if not line.startswith(f"{image}: "):
            problems.append(f"--check printed a line that does not name the image: {line}")
        elif ": error: " in line:
            errors.append(line[len(image) + 2:])
    if errors != expected_errors:
        problems.append(f"--check found the errors {errors}, not {expected_errors}")
    with open(image, "rb") as after:
        if after.read() != bytes_before:
            problems.append("--check changed the image")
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
        unmodified = os.path.join(workdir, "unmodified.nes")
        shutil.copyfile(demo, unmodified)
        patch = os.path.join(workdir, "dungeons.ips")
        with open(demo, "rb") as original_file:
            original = original_file.read()
        d = Desktop(editor, workdir, Framebuffer(framebuffer) if framebuffer else None)
        try:
            d.start()
            expected = session(d, image, original, unmodified, patch)
        except StepFailed as failure:
            print(f"FAILED after {time.monotonic() - started:.1f} s: {failure}", file=sys.stderr)
            return 1
        finally:
            d.stop()
        with open(image, "rb") as edited:
            edited_bytes = edited.read()
        problems = image_differences(original, edited_bytes, expected)
        with open(patch, "rb") as patch_file:
            if apply_ips(patch_file.read(), original) != edited_bytes:
                problems.append("the exported patch does not turn the original into the edited image")
        # The session moved level 7's boss into room 1F, which no passage of the level reaches.
        problems += check_from_command_line(
            editor, image,
            ["2nd Quest Level 7: room 1F: error: the boss room 1F cannot be reached from the entrance 40"])
    if problems:
        print("FAILED: the image is not as the session left it:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1
    print(f"The session ran through in {time.monotonic() - started:.1f} s; the image differs from the "
          f"original in exactly the {len(expected)} bytes it was meant to change.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
