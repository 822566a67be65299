"""Where the editor's data lie in an image: the file offsets the session's byte changes are meant for."""

# The six tables of a room set, 128 bytes each, in this order (named here by what their bytes hold); the four
# sets follow one another.
ROOM_TABLES = ("north_south", "east_west", "enemies", "layout", "item", "special")
ROOM_SET_BASES = {1: 0x18710, 2: 0x18A10, 3: 0x18D10, 4: 0x19010}

# The 42 room layouts, 12 column codes each.
LAYOUT_TABLE = 0x160EE
COLUMNS_PER_LAYOUT = 12

# The level records of the second quest, which follow no rule; a record's fields by their offset in it.
SECOND_QUEST_LEVEL_BASES = {1: 0x1817F, 2: 0x181EF, 3: 0x181B8, 4: 0x18265, 5: 0x1822C, 6: 0x182A8,
                            7: 0x18327, 8: 0x182E8, 9: 0x1836A}
LEVEL_BOSS_ROOM = 21
LEVEL_MAP = 22


def room_byte(room_set, table, room):
    return ROOM_SET_BASES[room_set] + 0x80 * ROOM_TABLES.index(table) + room


def layout_column(layout, column):
    """Column 1 to 12 of a layout."""
    return LAYOUT_TABLE + COLUMNS_PER_LAYOUT * layout + column - 1


def level_field(quest, level, offset):
    if quest == 1:
        return 0x19435 + 0xFC * (level - 1) + offset
    return SECOND_QUEST_LEVEL_BASES[level] + offset
