"""The steps a user takes in the editor's main window and its room grid, each a small function of the
Desktop that drives the editor (see desktop.py)."""

from accessible_tree import Atspi, StepFailed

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


def room_grid(d, main):
    return d.find(main, "frame", ROOM_GRID)


def room_cell(d, main, room):
    return d.find(room_grid(d, main), "push button", f"Room {room}")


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


def save_with_ctrl_s(d, message):
    """Ctrl+S on the keyboard, through the window manager to the editor's frame: it saves what the active
    child window shows, and says so."""
    d.activate(MAIN_WINDOW)
    d.keys("ctrl+s")
    expect_message(d, message)


def edit_room_without_selection(d, main):
    d.press(d.find(room_grid(d, main), "push button", "Edit Room"))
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


def undo_and_redo(d, main, step):
    """Edit > Undo names the last step and takes it back, after which Edit offers to redo it; Ctrl+Y on the
    keyboard makes it again, after which Edit offers to undo it again."""
    d.menu(main, "Edit", f"Undo {step}")
    d.menu_item(main, "Edit", f"Redo {step}")
    d.activate(MAIN_WINDOW)
    d.keys("ctrl+y")
    d.menu_item(main, "Edit", f"Undo {step}")
