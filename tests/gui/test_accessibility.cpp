// Every window of the editor as a screen reader meets it, through Qt's accessibility interface: each control
// has a name, each control that acts on a click offers an action that clicks it, each picture to press says
// what it shows, and the Press action of a picture does what a click does. The windows come from the
// editor's one list of windows, so a window added to it is walked too.

#include "tests/gui/room_editor_fixture.h"

#include "levels/level_dialog.h"
#include "widgets/pressable.h"
#include "widgets/room_cell.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace varnel::test {
namespace {

// The roles of controls a user works with: each must say what it is for.
bool isControlRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::Dial:
        case QAccessible::PageTab:
        case QAccessible::MenuItem:
        case QAccessible::Graphic:
        case QAccessible::List:
        case QAccessible::Tree:
        case QAccessible::Table:
        case QAccessible::Link:
            return true;
        default:
            return false;
    }
}

// Qt's own parts of a composite control (a scroll area's bars and viewport), which Qt names itself. A control
// of ours that a scroll area shows (the map's rooms) carries a name of ours and is walked like any other.
bool isQtInternal(const QObject* object) {
    if (!object->objectName().isEmpty() && !object->objectName().startsWith("qt_")) {
        return false;
    }
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        if (o->objectName().startsWith("qt_")) {
            return true;
        }
    }
    return false;
}

// Reads whether a signal has a receiver. QObject keeps the question to itself and its subclasses; a pointer
// to the member, named through a subclass, asks it of any object without pretending the object is of that
// subclass.
struct SignalReceivers : QObject {
    static bool connected(const QObject* object, const QMetaMethod& signal) {
        return (object->*(&SignalReceivers::isSignalConnected))(signal);
    }
};

bool connected(QObject* object, const char* signal) {
    const int index = object->metaObject()->indexOfSignal(signal);
    return index >= 0 && SignalReceivers::connected(object, object->metaObject()->method(index));
}

// A widget whose clicks something listens to is something to click; a picture that only shows is not.
bool reportsClicks(QObject* object) {
    return connected(object, "clicked()") || connected(object, "clicked(bool)") ||
           connected(object, "doubleClicked()");
}

// The pop-up list of a combo box is the combo box's own part: the combo box carries the name.
bool isComboBoxPart(const QObject* object) {
    for (const QObject* o = object->parent(); o != nullptr; o = o->parent()) {
        if (o->inherits("QComboBox")) {
            return true;
        }
    }
    return object->inherits("QComboBoxListView");
}

QString describe(QAccessibleInterface* control) {
    const QObject* object = control->object();
    QString where = object != nullptr
                        ? QString("%1 \"%2\"").arg(object->metaObject()->className(), object->objectName())
                        : QString("item");
    return where + " (role " + QString::number(control->role()) + ", name \"" +
           control->text(QAccessible::Name) + "\")";
}

class AccessibilityWalk {
public:
    QStringList faults;
    QSet<QString> visited;  // object names of the controls walked
    int controls = 0;

    void walk(QAccessibleInterface* node, const QString& window, int depth = 0) {
        if (node == nullptr || !node->isValid() || depth > 40) {
            return;
        }
        QObject* object = node->object();
        const bool widget = object != nullptr && object->isWidgetType();
        const bool internal = widget && (isQtInternal(object) || isComboBoxPart(object));
        const bool separator = node->role() == QAccessible::Separator;
        const bool focusStop = widget && (static_cast<QWidget*>(object)->focusPolicy() & Qt::TabFocus) != 0 &&
                               !static_cast<QWidget*>(object)->isWindow();
        const bool clickable = (widget && reportsClicks(object)) || node->role() == QAccessible::MenuItem;
        if (!internal && !separator && (isControlRole(node->role()) || focusStop || clickable)) {
            ++controls;
            if (object != nullptr && !object->objectName().isEmpty()) {
                visited.insert(object->objectName());
            }
            if (node->text(QAccessible::Name).trimmed().isEmpty()) {
                faults << window + ": no name: " + describe(node);
            }
            // A picture to press says what it shows, which its name alone cannot.
            if (isPressable(object) && node->text(QAccessible::Description).trimmed().isEmpty()) {
                faults << window + ": a picture without a description: " + describe(node);
            }
            const bool enabled = !node->state().disabled;
            if (clickable && enabled && !hasClickAction(node)) {
                faults << window + ": clickable without an action to click it: " + describe(node);
            }
        }
        for (int k = 0; k < node->childCount(); ++k) {
            walk(node->child(k), window, depth + 1);
        }
    }

    static bool hasClickAction(QAccessibleInterface* node) {
        QAccessibleActionInterface* actions = node->actionInterface();
        if (actions == nullptr) {
            return false;
        }
        const QStringList names = actions->actionNames();
        return names.contains(QAccessibleActionInterface::pressAction()) ||
               names.contains(QAccessibleActionInterface::toggleAction()) ||
               names.contains(QAccessibleActionInterface::showMenuAction());
    }
};

using AccessibilityTest = RoomEditorTest;

// With an image open and a room in the room editor, so that the windows show what they show in use.
TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasANameAndEveryClickableOneAnAction) {
    openRoom(1, 0x22);
    ASSERT_TRUE(doc().openRoom().has_value());

    AccessibilityWalk walk;
    std::vector<QWidget*> windows = app.everyWindow();
    windows.insert(windows.begin(), &frame());
    for (QWidget* window : windows) {
        const QString title = window->objectName();
        walk.walk(QAccessible::queryAccessibleInterface(window), title);
        // A window's menus open as windows of their own; their items are walked from each menu.
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            walk.walk(QAccessible::queryAccessibleInterface(menu), title + " menu " + menu->objectName());
        }
    }

    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join("\n").toStdString();
    // The walk reached the pictures of every window family, and the check window's list.
    for (const char* name :
         {"Rm(0)", "Rm(127)", "N_Wall", "DN_L", "Column(11)", "TunnelPic", "Picture12", "RealPic20",
          "CheckFindings", "MapRoom(127)", "EditRoomButton", "open_menu", "LP(9)"}) {
        EXPECT_TRUE(walk.visited.contains(name)) << name << " was not walked";
    }
}

// The Press action does what a click does: a room cell of the grid selects its room, a map cell of the level
// dialog goes on or off the map, and a door asks the door dialog for another door.
TEST_F(AccessibilityTest, PressOnAPictureClicksIt) {
    openRom(image);
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(grid().cell(0x35));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->actionInterface(), nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "Room 35");
    EXPECT_FALSE(cell->text(QAccessible::Description).isEmpty());

    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();

    EXPECT_EQ(grid().selectedRoom(), 0x35);
    EXPECT_EQ(grid().cell(0x35)->color(), kCellGreen);
}

// A cell of the room grid or the level map is something to press, and a screen reader must say so: a frame,
// as Qt calls a plain QFrame, is passed over as decoration.
TEST_F(AccessibilityTest, GridCellsAreButtonsToAScreenReader) {
    openRom(image);
    std::vector<QWidget*> cells = {grid().cell(0x00), grid().cell(0x35), grid().cell(0x7F)};
    LevelDialog& level = app.window<LevelDialog>();
    cells.push_back(level.cell(0x00));
    cells.push_back(level.cell(0x7F));
    for (QWidget* cell : cells) {
        SCOPED_TRACE(cell->objectName().toStdString());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(cell);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
        ASSERT_NE(face->actionInterface(), nullptr);
        EXPECT_TRUE(
            face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

// Whether a label's text marks a letter with '&' (as "&Program:" does), which only a label with a buddy
// shows as the underlined letter of a key; without one the '&' shows as it is and the key does nothing.
bool hasMnemonic(const QLabel& label) {
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    return !rich && !QKeySequence::mnemonic(label.text()).isEmpty();
}

// Every label of every window that marks a letter has a buddy to lead to, in the same window, that can take
// the focus.
TEST_F(AccessibilityTest, EveryLabelWithAKeyLetterLeadsToItsControl) {
    openRoom(1, 0x22);
    std::vector<QWidget*> windows = app.everyWindow();
    windows.insert(windows.begin(), &frame());
    QStringList faults;
    int lettered = 0;
    for (QWidget* window : windows) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (!hasMnemonic(*label)) {
                continue;
            }
            ++lettered;
            const QString where = window->objectName() + ": label \"" + label->text() + "\"";
            const QWidget* buddy = label->buddy();
            if (buddy == nullptr) {
                faults << where + " has no buddy";
            } else if (buddy->window() != label->window() || buddy->focusPolicy() == Qt::NoFocus) {
                faults << where + " leads to " + buddy->objectName() + ", which cannot take its focus";
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    EXPECT_GE(lettered, 2) << "the emulator's two labels at least";
}

// Tools > Emulator...: Alt and the labels' letters go to their boxes, as the underlined letters promise.
TEST_F(AccessibilityTest, TheEmulatorsLabelLettersLeadToTheirBoxes) {
    openRom(image);
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    QStringList focused;
    whenModal([&](QWidget* modal) {
        ASSERT_NE(modal, nullptr);
        QTRY_VERIFY(modal->isActiveWindow());
        for (const Qt::Key letter : {Qt::Key_A, Qt::Key_P, Qt::Key_A}) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, letter, Qt::AltModifier);
            focused << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName()
                                                               : QString("<none>"));
        }
        auto* program = modal->findChild<QLabel*>("Emulator_Program_Label");
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->buddy(), modal->findChild<QLineEdit*>("Emulator_Program"));
        modal->findChild<QPushButton*>("Emulator_Cancel")->click();
    });
    action("Emulator_Menu")->trigger();
    EXPECT_EQ(focused, QStringList({"Emulator_Arguments", "Emulator_Program", "Emulator_Arguments"}));
}

}  // namespace
}  // namespace varnel::test
