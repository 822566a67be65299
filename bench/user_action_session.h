#pragma once

// What the user-action benchmark drives: one editor on a copy of the benchmarks' image (VARNEL_BENCH_IMAGE,
// or the demo image, whose rooms the actions are chosen for), and the means to act in it as a user would and
// to tell when the repaint an action causes is over.

#include "shell/application.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QWidget;

namespace varnel::bench {

using Clock = std::chrono::steady_clock;

// One editor, started as the user starts it, with the image open. Its messages are collected instead of
// shown: an action that has something to say other than what it is meant to say has gone wrong.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::filesystem::path image() const { return dir_ / "dungeons.nes"; }

    // An item of the main window's menus, by name.
    QAction* action(const char* name);
    // A control of `window` by name; throws std::runtime_error naming it when there is none.
    template <typename Control = QWidget>
    Control* control(QWidget& window, const char* name) {
        return qobject_cast<Control*>(find(window, name));
    }

    // The room grid in the workspace, without the column editor in its place.
    void showRoomGrid();
    // One of `rooms` of the active set open in the room editor; if another or none is on screen, the first
    // is opened from the grid.
    void openRoom(std::initializer_list<std::int16_t> rooms);
    void closeRoom();
    // The column editor on screen in the room grid's place.
    void showColumnEditor();
    // Dialogs closed by the user are deleted when the event loop comes round; the benchmark has none.
    static void deleteClosedWindows();

    // For an action whose timed part begins inside a modal dialog: the moment it began, instead of the
    // moment the action was started.
    void startTimingNow() { startedAt_ = Clock::now(); }
    std::optional<Clock::time_point> takeStart() { return std::exchange(startedAt_, std::nullopt); }

    Application app;
    std::vector<std::string> messages;

private:
    QWidget* find(QWidget& window, const char* name);

    std::filesystem::path dir_;
    std::optional<Clock::time_point> startedAt_;
};

// Runs `inside` once the modal window that opens next has been painted for the first time and that frame is
// finished: what the user waits for when a command opens a dialog. `inside` must leave the modal loop (close
// the dialog, or press a button that does); by default the dialog is closed as its close box would. One that
// is never painted is closed after five seconds, so the run goes on (with a figure far above the target)
// instead of waiting for ever.
class OnModalPainted : public QObject {
public:
    explicit OnModalPainted(std::function<void(QWidget* modal)> inside = {});
    ~OnModalPainted() override;
    OnModalPainted(const OnModalPainted&) = delete;
    OnModalPainted& operator=(const OnModalPainted&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> inside_;
    bool painted_ = false;
    QTimer giveUp_;
};

// A click of the left button on a control, as QTest makes it.
void click(QWidget* control);

}  // namespace varnel::bench
