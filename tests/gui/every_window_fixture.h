#pragma once

#include "tests/gui/room_editor_fixture.h"

#include "columns/column_editor.h"
#include "playtest/emulator_dialog.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStyle>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace varnel::test {

// The child windows that can be the active one, by their names. The column editor takes the grid's place.
inline const char* const kActiveWindows[] = {"editorMain", "RoomEditor",   "RoomProperties",
                                             "DungeonMap", "DungeonCheck", "tileEditor"};

// An editor on a copy of the demo image with every child window that can be the active one on screen, each
// opened as the user opens it: room 22 from the grid, the dungeon map and the check window from "Tools"; the
// emulator of a play test is a stand-in that records what it is asked to start.
class EveryWindowTest : public RoomEditorTest {
public:
    void SetUp() override {
        RoomEditorTest::SetUp();
        // Keys reach only the active window, as on a desktop.
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        openRoom(1, 0x22);
        action("Dungeon_Map_Menu")->trigger();
        action("Check_Dungeon_Menu")->trigger();
        EmulatorDialog& emulator = app.window<EmulatorDialog>();
        // Whatever emulator is set, the one found is a stand-in that writes its arguments, a line each.
        const std::filesystem::path standIn = dir / "stand-in emulator";
        std::ofstream(standIn) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << launchRecord().string()
                               << ".part'\nmv '" << launchRecord().string() << ".part' '"
                               << launchRecord().string() << "'\n";
        std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);
        emulator.setFinder([standIn](const QString&) { return pathText(standIn); });
        ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        // "Open Rom" is cancelled from now on.
        answer.clear();
    }

    // The child window of that name, opening the column editor first when it is the one asked for.
    QWidget& childWindow(const QString& name) {
        if (name == "tileEditor" && !app.window<ColumnEditor>().isVisible()) {
            action("Column_Editor_Menu")->trigger();
        }
        auto* window = frame().findChild<QWidget*>(name);
        EXPECT_NE(window, nullptr) << name.toStdString();
        return *window;
    }

    // A click on the title bar of the window's frame, as a user brings a window to the front.
    void clickTitle(QWidget& window) {
        QWidget* frameOfWindow = window.parentWidget();
        const int title =
            frameOfWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frameOfWindow);
        QTest::mouseClick(frameOfWindow, Qt::LeftButton, {}, QPoint(frameOfWindow->width() / 3, title / 2));
    }

    // The child window the workspace holds active, by name.
    QString activeName() {
        const QMdiSubWindow* active = frame().workspace()->activeSubWindow();
        return active != nullptr && active->widget() != nullptr ? active->widget()->objectName() : "<none>";
    }

    QString focusName() {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QString("<none>");
    }

    // Presses a key where the keyboard is, as a user does. Shift with Tab is the back-tab key on a desktop.
    void press(const QKeySequence& keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no control has the keyboard focus";
        const QKeyCombination combination = keys[0];
        Qt::Key key = combination.key();
        if (key == Qt::Key_Tab && combination.keyboardModifiers().testFlag(Qt::ShiftModifier)) {
            key = Qt::Key_Backtab;
        }
        QTest::keyClick(focus, key, combination.keyboardModifiers());
    }

    // Counts the triggers of every named action of the editor.
    class Triggers {
    public:
        explicit Triggers(QWidget& frame) {
            for (QAction* action : frame.findChildren<QAction*>()) {
                if (!action->objectName().isEmpty() && !action->isSeparator()) {
                    spies_[action] = std::make_unique<QSignalSpy>(action, &QAction::triggered);
                }
            }
        }
        // The actions triggered since, as "name" each time; an item of a window's own menus as
        // "window/name".
        QStringList fired() const {
            QStringList names;
            for (const auto& [action, spy] : spies_) {
                for (qsizetype k = 0; k < spy->count(); ++k) {
                    names << nameOf(action);
                }
            }
            names.sort();
            return names;
        }
        static QString nameOf(const QAction* action) {
            for (const QObject* up = action->parent(); up != nullptr; up = up->parent()) {
                if (up->objectName() == "tileEditor") {
                    return "tileEditor/" + action->objectName();
                }
            }
            return action->objectName();
        }

    private:
        std::map<QAction*, std::unique_ptr<QSignalSpy>> spies_;
    };

    std::filesystem::path launchRecord() const { return dir / "launched"; }
    // The arguments the stand-in emulator was started with, once it has run (it runs detached).
    QStringList launched() const {
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(launchRecord()); }, 5000))
            << "the emulator was never started";
        std::ifstream in(launchRecord());
        QStringList lines;
        for (std::string line; std::getline(in, line);) {
            lines << QString::fromStdString(line);
        }
        return lines;
    }
};

}  // namespace varnel::test
