"""Editing a room layout in the column editor: a layout chosen by number, a column given another picture in
the column picker, the layout saved with Ctrl+S, the editor left with "Quit"."""

from accessible_tree import Atspi, StepFailed
from editor_steps import ROOM_GRID, save_with_ctrl_s
from image_places import layout_column

PICKER = "Column Select Window"


def column_editor(d, main, layout_text):
    return d.find(main, "frame", f"Column Editor: Room {layout_text}")


def go_to_layout(d, main, shown, layout_text):
    """Types the layout's number into "Go To Room (00 - 29):" and presses "Go": the caption follows."""
    editor = column_editor(d, main, shown)
    d.replace_text(d.find(editor, "text", "Go To Room (00 - 29):"), layout_text)
    d.press(d.find(editor, "push button", "Go"))
    return column_editor(d, main, layout_text)


def pick_column(d, editor, column, page, slot, code):
    """Clicks column 1-12, opens the picker with "Edit selected column", turns to page 0-3 with the keyboard
    on the page bar, clicks the slot that shows `code` and presses "Select": the column shows the code."""
    d.click(d.find(editor, "image", f"Column {column}"))
    d.press(d.find(editor, "push button", "Edit selected column"))
    picker = d.window(PICKER, "dialog")
    d.focus(d.find(picker, "scroll bar", "Page"))
    d.keys(*["Down"] * page)
    chosen = d.find(picker, "image", f"Slot {slot}")
    d.wait_description_start(chosen, f"Column code {code:02X}: ")
    d.click(chosen)
    d.press(d.find(picker, "push button", "Select"))
    d.window_gone(PICKER)
    d.wait_description_start(d.find(editor, "image", f"Column {column}"), f"Column code {code:02X}: ")


def edit_layout(d, main, original, layout, column, page, slot, code):
    """Tools > Column Editor, layout `layout` (0-41) with its column `column` picked anew from the picker's
    page and slot that show `code`, Ctrl+S, "Quit". Returns the byte this changes."""
    offset = layout_column(layout, column)
    if original[offset] == code:
        raise StepFailed(f"column {column} of layout {layout:02X} holds code {code:02X} already")
    d.menu(main, "Tools", "Column Editor")
    layout_text = f"{layout:02X}"
    editor = go_to_layout(d, main, "00", layout_text)
    d.wait_description_start(d.find(editor, "image", f"Column {column}"),
                             f"Column code {original[offset]:02X}: ")
    pick_column(d, editor, column, page, slot, code)
    save_with_ctrl_s(d, "Changes To This Room Saved!")
    d.press(d.find(editor, "push button", "Quit"))
    # The room grid takes the column editor's place again.
    d.wait_state(editor, Atspi.StateType.SHOWING, False)
    d.find(main, "frame", ROOM_GRID)
    return {offset: code}
