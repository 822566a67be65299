#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace varnel {

inline constexpr const char* kMessageTitle = "Varnel Dungeon Editor";

// The one way the editor tells the user something: a modal box with the application title and an OK button.
// Tests install a recorder so that no box blocks them and the texts can be checked.
class Messages {
public:
    using Recorder = std::function<void(const QString& text)>;

    void show(QWidget* parent, const QString& text) const;
    void setRecorder(Recorder recorder) { recorder_ = std::move(recorder); }

private:
    Recorder recorder_;
};

}  // namespace varnel
