#pragma once

#include "playtest/emulator_command.h"
#include "playtest/emulator_start.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QSettings;

namespace varnel {

class Messages;

// "Tools" > "Emulator...": the emulator a play test starts, kept in the settings; and the play test itself
// ("Tools" > "Play Test"), which starts it detached on the image as the file holds it.
class EmulatorDialog : public QDialog {
    Q_OBJECT

public:
    EmulatorDialog(QSettings& settings, const Messages& messages, QWidget* parent);

    // Shows the setting as stored and lets the user change it; OK stores what is typed when it can be used.
    void editSetting();

    // Starts the emulator on `image`, named by its absolute path, detached. Once it has run a second (or
    // ended well within it) the status bar says what it shows, and with `unsavedEdits` that the edits not
    // saved are not in it; no question is asked. An emulator that is not found, does not start, or ends
    // within the second with a failure is told in a message with what was tried, and its status.
    void playTest(const std::filesystem::path& image, bool unsavedEdits);

    void setFinder(std::function<QString(const QString&)> finder) { finder_ = std::move(finder); }

    QLineEdit* programBox() const { return program_; }
    QLineEdit* argumentsBox() const { return arguments_; }

signals:
    // A line for the status bar.
    void status(const QString& text);

public slots:
    void accept() override;

private:
    void browse();
    QString notFound(const Emulator& emulator) const;
    static QString failedStart(const QString& program, const QStringList& arguments,
                               const EmulatorOutcome& outcome);

    QSettings& settings_;
    const Messages& messages_;
    QLineEdit* program_ = nullptr;
    QLineEdit* arguments_ = nullptr;
    QLabel* found_ = nullptr;
    std::function<QString(const QString&)> finder_;
};

inline constexpr const char* kEmulatorTitle = "Emulator";

}  // namespace varnel
