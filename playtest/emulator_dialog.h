#pragma once

#include "playtest/emulator_command.h"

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
    // Starts `program` with `arguments`, detached, never through a shell; false when it could not be started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    EmulatorDialog(QSettings& settings, const Messages& messages, QWidget* parent);

    // Shows the setting as stored and lets the user change it; OK stores what is typed when it can be used.
    void editSetting();

    // Starts the emulator on `image`. With `unsavedEdits`, the status bar says that the emulator shows the
    // file without them; no question is asked. An emulator that is not found or does not start is told in a
    // message saying what was tried and how to set one.
    void playTest(const std::filesystem::path& image, bool unsavedEdits);

    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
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

    QSettings& settings_;
    const Messages& messages_;
    QLineEdit* program_ = nullptr;
    QLineEdit* arguments_ = nullptr;
    QLabel* found_ = nullptr;
    Launcher launcher_;
    std::function<QString(const QString&)> finder_;
};

inline constexpr const char* kEmulatorTitle = "Emulator";

}  // namespace varnel
