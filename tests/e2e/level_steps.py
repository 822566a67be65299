"""Editing a level in the level properties dialog: a field typed anew, a cell of the dungeon map clicked,
"Save"."""

from editor_steps import BLUE, GREEN, MAIN_WINDOW, expect_message
from image_places import LEVEL_BOSS_ROOM, LEVEL_MAP, level_field


def level_caption(quest, level):
    return f"{'1st' if quest == 1 else '2nd'} Quest Level {level} Properties"


def open_level(d, main, quest, level):
    """Tools > Dungeon Properties > Level N: the modal dialog of that level of the active set's quest."""
    d.menu(main, "Tools", "Dungeon Properties", f"Level {level}")
    return d.window(level_caption(quest, level), "dialog")


def edit_level(d, main, original, quest, level, boss_room, map_cell):
    """Opens the level, types `boss_room` (two hexadecimal digits, either case) as its boss room, clicks the
    map cell `map_cell` (0 top left to 127 bottom right) and saves. Returns the bytes this changes."""
    dialog = open_level(d, main, quest, level)
    boss_offset = level_field(quest, level, LEVEL_BOSS_ROOM)
    boss = d.find(dialog, "text", "Boss Room:")
    d.wait_text(boss, f"{original[boss_offset]:02X}")
    d.replace_text(boss, boss_room)

    # The map's cell in row r and column c is bit 7 - r of the map's byte c.
    row, column = divmod(map_cell, 16)
    map_offset = level_field(quest, level, LEVEL_MAP + column)
    was_set = bool(original[map_offset] & (0x80 >> row))
    d.click(d.find(dialog, "page tab", "Dungeon Map Display"))
    cell = d.find(dialog, "push button", f"Map {map_cell:02X}")
    d.wait_colour(cell, GREEN if was_set else BLUE)
    d.click(cell)
    d.wait_colour(cell, BLUE if was_set else GREEN)

    d.press(d.find(dialog, "push button", "Save"))
    expect_message(d, "Save successful")
    d.window_gone(level_caption(quest, level))
    # The window manager does not hand the focus back by itself when a modal dialog goes.
    d.activate(MAIN_WINDOW)
    return {boss_offset: int(boss_room, 16), map_offset: original[map_offset] ^ (0x80 >> row)}
