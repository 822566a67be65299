#include "cli/exchange_commands.h"

#include "cli/exit_status.h"
#include "romdata/image_access.h"
#include "romdata/image_header.h"
#include "romdata/json/image_json.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <exception>
#include <string>

namespace varnel {

namespace {

// Far above the text of any image (about a megabyte), far below what would stall on a file named by mistake.
constexpr qint64 kLargestText = 64 * 1024 * 1024;

QString qtName(const CommandArgument& file) {
    return QFile::decodeName(QByteArray::fromStdString(file.path.string()));
}

// A sentence that goes on after `text`, whether or not the text ended one.
std::string sentenceAfter(const std::string& text, const std::string& next) {
    return text + (text.ends_with('.') ? " " : ". ") + next;
}

int trouble(const CommandContext& context, const std::string& message) {
    context.err << context.program << ": " << message << '\n';
    return kExitTrouble;
}

// The text file whole; an empty optional after telling why it could not be read.
std::optional<std::string> readText(const CommandArgument& file, const CommandContext& context) {
    QFile in(qtName(file));
    if (!in.open(QIODevice::ReadOnly)) {
        trouble(context, file.shown + " could not be read: " + in.errorString().toStdString());
        return std::nullopt;
    }
    if (in.size() > kLargestText) {
        trouble(context, file.shown + " has " + std::to_string(in.size()) +
                             " bytes, far more than the text of an image; it was not read.");
        return std::nullopt;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        trouble(context, file.shown + " could not be read: " + in.errorString().toStdString());
        return std::nullopt;
    }
    return bytes.toStdString();
}

}  // namespace

int runExport(const CommandArgument& image, const CommandArgument& text, const CommandContext& context) {
    std::string json;
    try {
        checkImageForEditing(image.path);
        json = exportImageJson(image.path);
    } catch (const ImageError& e) {
        return trouble(context, e.what());
    } catch (const std::exception& e) {
        return trouble(context, image.shown + " could not be exported: " + e.what());
    }
    // Written beside and renamed over: a failure halfway never leaves half a text where a whole one was.
    QSaveFile out(qtName(text));
    const auto written = [&] {
        return out.open(QIODevice::WriteOnly) &&
               out.write(json.data(), static_cast<qint64>(json.size())) == static_cast<qint64>(json.size()) &&
               out.commit();
    };
    if (!written()) {
        out.cancelWriting();
        return trouble(context, text.shown + " could not be written: " + out.errorString().toStdString() +
                                    ". Nothing was written.");
    }
    return kExitClean;
}

int runImport(const CommandArgument& text, const CommandArgument& image, const CommandContext& context) {
    const std::optional<std::string> json = readText(text, context);
    if (!json) {
        return kExitTrouble;
    }
    std::vector<ChangedByte> changed;
    try {
        // The text is checked whole before the image is even opened: a refused text writes nothing.
        const ImageData wanted = imageDataFromJson(*json);
        checkImageForEditing(image.path);
        changed = writeImageData(image.path, wanted, readImageData(image.path));
    } catch (const ImageJsonError& e) {
        return trouble(context, sentenceAfter(text.shown + ": " + e.what(),
                                              "Nothing was written into " + image.shown + "."));
    } catch (const ImageError& e) {
        return trouble(context, e.what());
    } catch (const std::exception& e) {
        return trouble(context, text.shown + " could not be imported into " + image.shown + ": " + e.what());
    }
    context.out << image.shown << ": " << changed.size() << (changed.size() == 1 ? " byte" : " bytes")
                << " changed\n";
    context.out.flush();
    return kExitClean;
}

}  // namespace varnel
