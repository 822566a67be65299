"""Editing a room: opened from the grid with a double-click, a door changed through "Select Door", the
enemies changed in the room properties window, another layout chosen in "Select Room..." and the room saved
with Ctrl+S."""

import subprocess

from accessible_tree import Atspi, StepFailed, children, role_and_name
from editor_steps import GREEN, room_cell, save_with_ctrl_s
from image_places import ROOM_TABLES, room_byte

DOOR_DIALOG = "Select Door"
LAYOUT_DIALOG = "Select Room..."
PROPERTIES = "Room Properties"

# What "OK" in the door dialog stores per option, in place in the room's bytes: north and west in bits 7-5 of
# their byte, south and east in bits 4-2 (the fake wall is left out: it has two values).
DOOR_BITS = {
    "North": ("north_south", 0xE0),
    "South": ("north_south", 0x1C),
    "East": ("east_west", 0x1C),
    "West": ("east_west", 0xE0),
}
DOOR_VALUES = {
    "Opened Door": {"North": 0x00, "South": 0x00, "East": 0x00, "West": 0x00},
    "Wall": {"North": 0x20, "South": 0x04, "East": 0x04, "West": 0x20},
    "Bombable": {"North": 0x80, "South": 0x10, "East": 0x10, "West": 0x80},
    "Locked": {"North": 0xA0, "South": 0x14, "East": 0x14, "West": 0xA0},
    "Shutters": {"North": 0xE0, "South": 0x1C, "East": 0x1C, "West": 0xE0},
}


def room_editor_caption(room_set, room):
    quest = "1st" if room_set <= 2 else "2nd"
    levels = "1-6" if room_set in (1, 3) else "7-9"
    return f"Room Editor: {quest} Quest, Dungeon {levels}, Room {room:02X}"


class RoomEdit:
    """One room as the session changes it: the six bytes as the image holds them, and as the edits so far
    make them."""

    def __init__(self, original, room_set, room):
        self.room_set = room_set
        self.room = room
        self.loaded = {table: original[room_byte(room_set, table, room)] for table in ROOM_TABLES}
        self.now = dict(self.loaded)

    def enemy_index(self):
        # Enemies 64 and up are the group half: bit 7 of the layout byte.
        return (self.now["enemies"] & 0x3F) + (64 if self.now["layout"] & 0x80 else 0)

    def set_enemy(self, index):
        self.now["enemies"] = (self.now["enemies"] & 0xC0) | (index & 0x3F)
        self.now["layout"] = (self.now["layout"] & 0x7F) | (0x80 if index >= 64 else 0)

    def set_door(self, side, option):
        table, mask = DOOR_BITS[side]
        self.now[table] = (self.now[table] & ~mask & 0xFF) | DOOR_VALUES[option][side]

    def set_layout(self, layout):
        self.now["layout"] = (self.now["layout"] & 0xC0) | layout

    def changes(self):
        """The bytes a save of the room as it is now changes in the image."""
        return {room_byte(self.room_set, table, self.room): value for table, value in self.now.items()
                if value != self.loaded[table]}


def open_room(d, main, room_set, room):
    """A double-click on the room's grid cell opens the room editor and the room properties window."""
    cell = room_cell(d, main, f"{room:02X}")
    d.click(cell, count=2)
    editor = d.find(main, "frame", room_editor_caption(room_set, room))
    properties = d.find(main, "frame", PROPERTIES)
    d.wait_colour(cell, GREEN)
    return editor, properties


def change_door(d, editor, edit, side, old, new):
    """Clicks the side's picture of the door `old` (None: the plain wall), chooses `new` in the door dialog
    and presses "OK": the side shows the new door's picture instead."""
    d.click(d.find(editor, "image", f"{side} door: {old}" if old else f"{side} wall"))
    dialog = d.window(DOOR_DIALOG, "dialog")
    d.wait_state(d.find(dialog, "radio button", old or "Wall"), Atspi.StateType.CHECKED)
    choice = d.find(dialog, "radio button", new)
    d.click(choice)
    d.wait_state(choice, Atspi.StateType.CHECKED)
    d.press(d.find(dialog, "push button", "OK"))
    d.window_gone(DOOR_DIALOG)
    if new != "Wall":
        d.find(editor, "image", f"{side} door: {new}")
    if old is not None:
        d.gone(editor, "image", f"{side} door: {old}")
    edit.set_door(side, new)


def undo_door_in_jump_box(d, editor, edit, side, old, new):
    """A click into "Jump to room", where the keyboard focus then is: Ctrl+Z there undoes the door change,
    the side shows its old door again, and Ctrl+Shift+Z makes the change again."""
    jump = d.find_labelled(editor, "text", "Jump to room: ")
    d.click(jump)
    d.wait_state(jump, Atspi.StateType.FOCUSED)
    d.keys("ctrl+z")
    d.find(editor, "image", f"{side} door: {old}")
    d.gone(editor, "image", f"{side} door: {new}")
    d.keys("ctrl+shift+z")
    d.find(editor, "image", f"{side} door: {new}")
    d.gone(editor, "image", f"{side} door: {old}")
    edit.set_door(side, new)


def change_enemy(d, properties, edit):
    """Opens the list "Enemies:" with a click and chooses the entry below the room's with the keyboard."""
    enemies = d.find_labelled(properties, "combo box", "Enemies:")
    # A drop-down list is named by the entry it shows; its entries are the items of its list.
    entries = [role_and_name(item)[1] for entries in children(enemies) for item in children(entries)]
    index = edit.enemy_index()
    d.wait_name(enemies, entries[index])
    d.click(enemies)
    d.keys("Down", "Return")
    d.wait_name(enemies, entries[index + 1])
    edit.set_enemy(index + 1)


def choose_layout(d, editor, edit, layout):
    """A click on the room's columns opens the layout dialog on the room's layout; the new layout's number
    typed into "Room Number (00 - 29):", "Preview", then "Select"."""
    d.click(d.find(editor, "image", "Column 1"))
    dialog = d.window(LAYOUT_DIALOG, "dialog")
    number = d.find(dialog, "text", "Room Number (00 - 29):")
    d.wait_text(number, f"{edit.now['layout'] & 0x3F:02X}")
    d.replace_text(number, f"{layout:02X}")
    d.press(d.find(dialog, "push button", "Preview"))
    d.find(dialog, "image", "Preview column 1")
    d.press(d.find(dialog, "push button", "Select"))
    d.window_gone(LAYOUT_DIALOG)
    edit.set_layout(layout)


def save_room(d, edit):
    """Ctrl+S while the room is on screen writes its six bytes: the changes of the edit so far."""
    save_with_ctrl_s(d, "Room Saved!")
    return edit.changes()


def save_refused_after_another_program(d, edit, image):
    """Another program (here dd) changes a byte of the saved room in the file; the next Ctrl+S is refused,
    naming the file and the room, and leaves the file as that program left it."""
    offset = room_byte(edit.room_set, "item", edit.room)
    with open(image, "rb") as before:
        theirs = bytearray(before.read())
    theirs[offset] ^= 0x01
    subprocess.run(["dd", f"of={image}", "bs=1", f"seek={offset}", "count=1", "conv=notrunc", "status=none"],
                   input=bytes([theirs[offset]]), check=True)
    save_with_ctrl_s(d, f"Room {edit.room:02X} of room set {edit.room_set} in {image} was changed by another "
                        "program since the editor last read or saved it. Nothing was saved. To see what the "
                        "file holds now, choose the room's set again under Editor > Select Set: the room "
                        "editor then shows the room as the file holds it.")
    with open(image, "rb") as after:
        if after.read() != bytes(theirs):
            raise StepFailed("the refused save changed the file")
    return {offset: theirs[offset]}
