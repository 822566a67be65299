#pragma once

#include <functional>

class QLineEdit;
class QUndoStack;

namespace varnel {

// What Ctrl+C and Ctrl+V of a text box act on when the box has no say of its own: the text (a box that holds
// a value the user types, which may come from anywhere) or the record of the window (a box the user only
// types a number into to go somewhere, where the record is what the keys are for).
enum class BoxClipboard { Text, Record };

// Shares the Edit keys of a text box in an editing window between the box and the window's Edit items, as a
// user expects of any text box in an editor:
// - Ctrl+Z takes back what is typed in the box and not yet sent to the document first (`holdsUnsentTyping`),
//   then the window's steps; Ctrl+Shift+Z and Ctrl+Y make again what was taken back last first: the
//   window's steps taken back after the box's typing (`history` tells), then the box's typing, then the
//   window's steps.
// - Ctrl+C copies the box's selected text, else the window's record.
// - Ctrl+V pastes into the box (BoxClipboard::Text) or the window's record (BoxClipboard::Record).
// Without this a box claims every one of these keys for itself, and with nothing to do they die there.
void shareEditKeys(QLineEdit* box, std::function<bool()> holdsUnsentTyping, BoxClipboard clipboard,
                   const QUndoStack* history = nullptr);

}  // namespace varnel
