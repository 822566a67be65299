"""The dungeon map: Tools > Dungeon Map (Ctrl+M) shows the active set's rooms, each a button a screen reader
names by its number, layout and doors; a double-click on one opens it in the room editor."""

from accessible_tree import StepFailed, role_and_name, walk
from room_steps import room_editor_caption


def map_caption(set_caption):
    return f"Dungeon Map: {set_caption}"


def map_room(d, dungeon_map, room):
    """The room's button on the map, found by the start of its name: "Room 11, level 1: layout 0A, north ..."
    ("Room 11, no level: ..." for a room no level reaches)."""
    prefixes = (f"Room {room:02X}: ", f"Room {room:02X}, ")

    def probe():
        for button in walk(dungeon_map, "push button", showing_only=True):
            if role_and_name(button)[1].startswith(prefixes):
                return button
        return None

    return d.wait(f"the map's room {room:02X}", probe)


def open_room_from_map(d, main, set_caption, room_set, room):
    """Tools > Dungeon Map, then a double-click on a room: the room editor shows that room."""
    d.menu(main, "Tools", "Dungeon Map")
    dungeon_map = d.find(main, "frame", map_caption(set_caption))
    button = map_room(d, dungeon_map, room)
    name = role_and_name(button)[1]
    if ", north " not in name or ", west " not in name:
        raise StepFailed(f"the map names room {room:02X} without its doors: {name}")
    d.click(button, count=2)
    d.find(main, "frame", room_editor_caption(room_set, room))
