/*
 * Builds the emulator setting dialog and runs play tests with the setting it stores. editSetting
 * fills the two boxes from QSettings and runs the dialog modally; accept checks that the arguments
 * split before writing them. playTest reads the stored setting again, resolves the program through
 * finder_ (findProgram unless setFinder replaced it), builds the argument list and hands both to
 * an EmulatorStart, whose decided outcome becomes either a status line or a message. Every line
 * meant for the status bar goes out through the status signal, an empty line clearing it.
 */
#include "playtest/emulator_dialog.h"

#include "document/path_text.h"
#include "widgets/messages.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <cstring>
#include <system_error>

namespace varnel {

namespace {

constexpr const char* kHowToSet =
    "Choose one under Tools > Emulator..., or install one of fceux, nestopia or mednafen.";

}  // namespace

EmulatorDialog::EmulatorDialog(QSettings& settings, const Messages& messages, QWidget* parent)
    : QDialog(parent), settings_(settings), messages_(messages), finder_(&findProgram) {
    setObjectName("EmulatorDialog");
    setWindowTitle(QString::fromUtf8(kEmulatorTitle));

    program_ = new QLineEdit(this);
    program_->setObjectName("Emulator_Program");
    program_->setAccessibleName("Program");
    program_->setPlaceholderText(kKnownEmulators.join(", ") + ": the first found");
    auto* browse = new QPushButton("Browse...", this);
    browse->setObjectName("Emulator_Browse");
    connect(browse, &QPushButton::clicked, this, &EmulatorDialog::browse);
    auto* programRow = new QHBoxLayout;
    programRow->addWidget(program_, 1);
    programRow->addWidget(browse);

    arguments_ = new QLineEdit(this);
    arguments_->setObjectName("Emulator_Arguments");
    arguments_->setAccessibleName("Arguments");
    found_ = new QLabel(this);
    found_->setObjectName("Emulator_Found");
    found_->setWordWrap(true);
    // The label follows every keystroke; only the program matters for finding, so the arguments
    // are left empty, and an empty program shows the first known emulator found.
    connect(program_, &QLineEdit::textChanged, this, [this] {
        const QString found = resolveEmulator({program_->text(), {}}, finder_);
        found_->setText(found.isEmpty() ? QString("No such emulator is found.") : "Starts " + found + ".");
    });

    // A label's letter (Alt+P) leads to the box it names: the box is its buddy. The program's row is a
    // layout, for which the form would make a label without one, showing the '&' as it is.
    const auto label = [this](const char* text, const char* name, QLineEdit* box) {
        auto* made = new QLabel(QString::fromUtf8(text), this);
        made->setObjectName(name);
        made->setBuddy(box);
        return made;
    };
    auto* form = new QFormLayout;
    form->addRow(label("&Program:", "Emulator_Program_Label", program_), programRow);
    form->addRow(label("&Arguments:", "Emulator_Arguments_Label", arguments_), arguments_);
    auto* hint =
        new QLabel("%f stands for the image, as one argument; without it the image comes last.", this);
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("Emulator_OK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("Emulator_Cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &EmulatorDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EmulatorDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(found_);
    layout->addWidget(buttons);
    setMinimumWidth(440);
}

void EmulatorDialog::editSetting() {
    const Emulator stored = readEmulator(settings_);
    program_->setText(stored.program);
    arguments_->setText(stored.arguments);
    // setText emits textChanged only when the text changes, so a stored program equal to what the
    // box already holds, such as empty into the new empty box, would leave the found label stale
    // or blank; emitting here fills it at every opening.
    emit program_->textChanged(program_->text());
    program_->setFocus();
    exec();
}

void EmulatorDialog::accept() {
    // Both boxes are stored trimmed; an empty arguments box is accepted and later makes the image
    // the only argument.
    const Emulator typed{program_->text().trimmed(), arguments_->text().trimmed()};
    // A quote left open keeps the dialog open with nothing stored, since playTest could not split
    // such arguments.
    if (!splitArguments(typed.arguments)) {
        messages_.show(this, "The arguments leave a quote open: " + typed.arguments +
                                 "\nClose it, or take it away. The emulator was not changed.");
        return;
    }
    writeEmulator(settings_, typed);
    QDialog::accept();
}

void EmulatorDialog::browse() {
    // The file dialog starts at whatever the program box holds; cancelling returns an empty name
    // and leaves the box as it was.
    const QString chosen = QFileDialog::getOpenFileName(this, "Choose the Emulator", program_->text());
    if (!chosen.isEmpty()) {
        program_->setText(chosen);
    }
}

QString EmulatorDialog::notFound(const Emulator& emulator) const {
    // An empty program means the known emulators were searched, so the message names them;
    // otherwise it names the one set.
    if (emulator.program.trimmed().isEmpty()) {
        return "No emulator was found: none of " + kKnownEmulators.join(", ") +
               " is on the PATH or in /usr/games. " + QString::fromUtf8(kHowToSet);
    }
    return "The emulator " + emulator.program.trimmed() +
           " was not found, or is not a program that can be started. " + QString::fromUtf8(kHowToSet);
}

void EmulatorDialog::playTest(const std::filesystem::path& image, bool unsavedEdits) {
    // A sentence about an earlier start never stands beside a start that fails.
    emit status(QString());
    // An image opened by a relative name (from the command line) is named whole: the emulator may start in
    // another folder, and keeps the name in its own list of recent games.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(image, error);
    // When no absolute path can be made, the name is used as given.
    const std::filesystem::path played = error ? image : absolute;
    // The setting is read at each play test, so a change made under Tools > Emulator... applies at
    // the next start.
    const Emulator emulator = readEmulator(settings_);
    const QString program = resolveEmulator(emulator, finder_);
    if (program.isEmpty()) {
        messages_.show(parentWidget(), notFound(emulator));
        return;
    }
    const std::optional<QStringList> arguments =
        emulatorArguments(emulator.arguments, QFile::decodeName(QByteArray::fromStdString(played.string())));
    if (!arguments) {
        messages_.show(parentWidget(), "The emulator's arguments leave a quote open: " + emulator.arguments +
                                           "\nMend them under Tools > Emulator....");
        return;
    }
    const QString shown = pathText(played);
    emit status("Starting " + program + " on " + shown + "...");
    // The start is parented to the dialog and deleted later from its own decided handler once the
    // outcome is known; the handler holds copies of the program, arguments and shown name.
    auto* start = new EmulatorStart(program, *arguments, this);
    connect(start, &EmulatorStart::decided, this, [=, this](EmulatorOutcome outcome) {
        start->deleteLater();
        if (outcome.ok()) {
            emit status(unsavedEdits ? "The emulator shows " + shown +
                                           " as saved: the edits not saved yet are not in it."
                                     : "The emulator shows " + shown + ".");
            return;
        }
        // The "Starting..." line is cleared before the failure message, so the status bar does not
        // go on saying the emulator is starting.
        emit status(QString());
        messages_.show(parentWidget(), failedStart(program, *arguments, outcome));
    });
}

QString EmulatorDialog::failedStart(const QString& program, const QStringList& arguments,
                                    const EmulatorOutcome& outcome) {
    // The opening shared by the two messages about an emulator that started and then ended;
    // outcome.value is read as an error number for NotStarted, a failure status for Failed and a
    // signal number for Killed.
    const QString started = "The emulator " + program + ", started with the arguments " + arguments.join(' ');
    switch (outcome.kind) {
        case EmulatorOutcome::Kind::NotStarted:
            return "The emulator " + program + " could not be started with the arguments " +
                   arguments.join(' ') + ": " + QString::fromLocal8Bit(std::strerror(outcome.value)) + ". " +
                   QString::fromUtf8(kHowToSet);
        case EmulatorOutcome::Kind::Failed:
            return started + ", ended at once with the failure status " + QString::number(outcome.value) +
                   ", so it shows nothing. Check the arguments under Tools > Emulator..., or start it from a "
                   "terminal to read what it says.";
        case EmulatorOutcome::Kind::Killed:
            return started + ", was ended at once by signal " + QString::number(outcome.value) + " (" +
                   QString::fromLocal8Bit(strsignal(outcome.value)) +
                   "), so it shows nothing. Start it from a terminal to read what it says.";
        // These kinds are no failure and get an empty message.
        case EmulatorOutcome::Kind::Running:
        case EmulatorOutcome::Kind::EndedWell:
            break;
    }
    return {};
}

}  // namespace varnel
