#pragma once

class QWidget;

namespace varnel {

// Lets the undo and redo keys (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y) of a text box reach the window's Undo and Redo,
// which undo the box's edits in the document's history, instead of the box's own undo of its text.
void passUndoKeysToWindow(QWidget* box);

}  // namespace varnel
