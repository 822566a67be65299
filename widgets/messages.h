#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QWidget;

namespace varnel {

inline constexpr const char* kMessageTitle = "Varnel Dungeon Editor";

// A text more than one window shows: the layout dialog and the column editor refuse a typed layout number
// with it.
inline constexpr const char* kNotAValidRoomNumber = "This is not a valid Room Number";

// The one way the editor tells the user something: a modal box with the application title and an OK button.
// Every window is given it when it is built. Tests install a recorder so that no box blocks them and the
// texts can be checked.
class Messages {
public:
    using Recorder = std::function<void(const QString& text)>;
    // Answers a question in place of the user: true for the offered action, false for Cancel.
    using Answerer = std::function<bool(const QString& question)>;

    // Shows `text` over `parent`, or over the main window when it is null.
    void show(QWidget* parent, const QString& text) const;
    void setRecorder(Recorder recorder) { recorder_ = std::move(recorder); }
    // Asks `question` over `parent` with two buttons, `action` ("Save") and Cancel; true when the user chose
    // the action. A test's answerer answers instead; without one while a recorder is set, the answer is
    // Cancel, so that no question blocks a test.
    bool ask(QWidget* parent, const QString& question, const QString& action) const;
    void setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }
    void setMainWindow(QWidget* window) { mainWindow_ = window; }

    // Runs one user command that may fail. Whatever it throws (a file that cannot be read or written, a value
    // a codec refuses) is shown over `parent` and false is returned; nothing thrown ever reaches Qt's event
    // loop. The document changes nothing when a command of its fails, so neither does the editor.
    bool attempt(QWidget* parent, const std::function<void()>& command) const;

private:
    Recorder recorder_;
    Answerer answerer_;
    QPointer<QWidget> mainWindow_;
};

}  // namespace varnel
