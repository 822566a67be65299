#include "cli/exchange_commands.h"

#include "cli/command_input.h"
#include "cli/exit_status.h"
#include "romdata/image_access.h"
#include "romdata/image_header.h"
#include "romdata/json/image_json.h"
#include "romdata/output_file.h"

#include <exception>
#include <span>
#include <string>

namespace varnel {

namespace {

// Far above the text of any image (about a megabyte), far below what would stall on a file named by mistake.
constexpr std::uint64_t kLargestText = 64 * 1024 * 1024;

// A sentence that goes on after `text`, whether or not the text ended one.
std::string sentenceAfter(const std::string& text, const std::string& next) {
    return text + (text.ends_with('.') ? " " : ". ") + next;
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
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
    try {
        if (text.standardStream) {
            writeOutputDescriptor(context.out, bytesOf(json), {image.path}, text.shown);
        } else {
            writeOutputFile(text.path, bytesOf(json), {image.path}, text.shown);
        }
    } catch (const OutputFileError& e) {
        return trouble(context, e.what());
    }
    return kExitClean;
}

int runImport(const CommandArgument& text, const CommandArgument& image, const CommandContext& context) {
    const std::optional<std::string> json = readInput(text, kLargestText, "the text of an image", context);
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
    const std::string told = image.shown + ": " + std::to_string(changed.size()) +
                             (changed.size() == 1 ? " byte" : " bytes") + " changed\n";
    if (writeText(context.out, told) != 0) {
        // The image holds the text all the same; only the count could not be told.
        return trouble(context, image.shown + " holds the text of " + text.shown +
                                    ", but how many bytes changed could not be written.");
    }
    return kExitClean;
}

}  // namespace varnel
