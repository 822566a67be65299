/*
 * Turns the user's emulator setting into a program and its argument list, and keeps that setting
 * in QSettings. splitArguments cuts the typed text into words, and emulatorArguments puts the
 * image into those words afterwards, so an image name with blanks stays one argument.
 * resolveEmulator applies a finder, findProgram or one given, to the set program or to each known
 * emulator in turn. readEmulator and writeEmulator share the two keys below.
 */
#include "playtest/emulator_command.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace varnel {

namespace {

constexpr const char* kProgramKey = "emulator/program";
constexpr const char* kArgumentsKey = "emulator/arguments";

// Where Debian puts games, emulators among them; a login shell's PATH has them, a desktop's may not.
const QStringList kGameFolders = {"/usr/games", "/usr/local/games"};

}  // namespace

std::optional<QStringList> splitArguments(const QString& typed) {
    QStringList words;
    QString word;
    bool inWord = false;
    // quote is null outside quotes, else the character that opened the run; inWord turns true on
    // an opening quote too, so '' yields an empty argument and a'b c'd yields the one word "ab
    // cd".
    QChar quote;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if (quote == '\'') {
            if (c == '\'') {
                quote = QChar();
            } else {
                word += c;
            }
        } else if (quote == '"') {
            if (c == '"') {
                quote = QChar();
            } else if (c == '\\' && i + 1 < typed.size() &&
                       (typed.at(i + 1) == '"' || typed.at(i + 1) == '\\')) {
                // Inside double quotes a backslash is dropped only before a double quote or
                // another backslash; before any other character both are kept.
                word += typed.at(++i);
            } else {
                word += c;
            }
        } else if (c.isSpace()) {
            if (inWord) {
                words << word;
                word.clear();
                inWord = false;
            }
        } else {
            inWord = true;
            if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '\\' && i + 1 < typed.size()) {
                word += typed.at(++i);
            } else {
                word += c;
            }
        }
    }
    if (!quote.isNull()) {
        return std::nullopt;
    }
    if (inWord) {
        words << word;
    }
    return words;
}

std::optional<QStringList> emulatorArguments(const QString& typed, const QString& image) {
    std::optional<QStringList> words = splitArguments(typed);
    if (!words) {
        return std::nullopt;
    }
    bool named = false;
    for (QString& word : *words) {
        QString out;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // Substitution runs in each word after splitting: with the image /tmp/My Game.nes, "-f
            // %f" gives the two words -f and /tmp/My Game.nes; a % before any other character, or
            // last in a word, is copied as it is.
            if (word.at(i) == '%' && i + 1 < word.size() && word.at(i + 1) == 'f') {
                out += image;
                named = true;
                ++i;
            } else if (word.at(i) == '%' && i + 1 < word.size() && word.at(i + 1) == '%') {
                out += '%';
                ++i;
            } else {
                out += word.at(i);
            }
        }
        word = out;
    }
    // Empty arguments, or ones never naming %f, end with the image: "-v" gives -v and then the
    // image.
    if (!named) {
        *words << image;
    }
    return words;
}

QString findProgram(const QString& program) {
    if (program.contains('/')) {
        // A name with a slash is a path: ~/ is taken from the home folder, any other relative path
        // from the current folder.
        const QFileInfo file(program.startsWith("~/") ? QDir::home().filePath(program.mid(2)) : program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    const QString onPath = QStandardPaths::findExecutable(program);
    return onPath.isEmpty() ? QStandardPaths::findExecutable(program, kGameFolders) : onPath;
}

QString resolveEmulator(const Emulator& emulator, const std::function<QString(const QString&)>& find) {
    if (!emulator.program.trimmed().isEmpty()) {
        return find(emulator.program.trimmed());
    }
    for (const QString& known : kKnownEmulators) {
        if (const QString found = find(known); !found.isEmpty()) {
            return found;
        }
    }
    return {};
}

Emulator readEmulator(const QSettings& settings) {
    Emulator emulator;
    // A key missing from the settings keeps the struct's default: no program, and %f as the
    // arguments.
    emulator.program = settings.value(kProgramKey, emulator.program).toString();
    emulator.arguments = settings.value(kArgumentsKey, emulator.arguments).toString();
    return emulator;
}

void writeEmulator(QSettings& settings, const Emulator& emulator) {
    settings.setValue(kProgramKey, emulator.program);
    settings.setValue(kArgumentsKey, emulator.arguments);
    settings.sync();
}

}  // namespace varnel
