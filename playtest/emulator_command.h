#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QSettings;

namespace varnel {

// The emulator a play test starts: a program and its arguments as the user types them, `%f` standing for the
// image. An empty program means the first emulator found (kKnownEmulators).
struct Emulator {
    QString program;
    QString arguments = QStringLiteral("%f");
    friend bool operator==(const Emulator&, const Emulator&) = default;
};

// The NES emulators of the distribution, in the order they are looked for.
inline const QStringList kKnownEmulators = {"fceux", "nestopia", "mednafen"};

// Splits typed arguments as a shell would split words, without a shell: blanks separate, '...' keeps
// everything, "..." keeps everything but \" and \\, a backslash outside quotes keeps the next character.
// Nothing is expanded. Empty for a quote left open.
std::optional<QStringList> splitArguments(const QString& typed);

// The arguments the emulator is started with for `image`: `%f` inside any argument is the image's name (one
// argument however many blanks it holds) and `%%` a percent sign; when no argument names `%f`, the image is
// the last argument. Empty for arguments that cannot be split.
std::optional<QStringList> emulatorArguments(const QString& typed, const QString& image);

// Finds a program: a path as it is, else a name on the PATH, else in the folders Debian installs games to,
// which a desktop session's PATH may lack. Empty when not found or not executable.
QString findProgram(const QString& program);

// The program a play test starts: the one set, found; for none set, the first known emulator found. Empty
// when none is.
QString resolveEmulator(const Emulator& emulator, const std::function<QString(const QString&)>& find);

// What the user has set under Tools > Emulator..., or the default (none set) when nothing has been.
Emulator readEmulator(const QSettings& settings);
void writeEmulator(QSettings& settings, const Emulator& emulator);

}  // namespace varnel
