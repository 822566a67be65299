#include "romdata/image_messages.h"

#include "romdata/image_access.h"

#include <cerrno>
#include <system_error>

namespace varnel::image_messages {

namespace {

// "the room sets reach", "the layout table reaches": the verb follows the region's last word.
std::string_view reachesFor(std::string_view region) {
    const std::string_view word = region.substr(region.find_last_of(' ') + 1);
    const bool plural = word.size() > 1 && word.back() == 's' && word[word.size() - 2] != 's';
    return plural ? "reach" : "reaches";
}

// "0x19435 to 0x19438, 0x1943B and 0x1943F to 0x1945A"
std::string runsText(const Runs& runs) {
    std::string text;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0) {
            text += i + 1 == runs.size() ? " and " : ", ";
        }
        const auto [first, end] = runs[i];
        text += offsetText(first);
        if (end - first > 1) {
            text += " to " + offsetText(end - 1);
        }
    }
    return text;
}

}  // namespace

std::string reason(int error) {
    return error != 0 ? std::generic_category().message(error) : std::string("unknown error");
}

std::string openFailure(int error) {
    switch (error) {
        case ENOENT:
            return "the file does not exist";
        case EISDIR:
            return "it is a folder, not an image file";
        case ENXIO:  // a socket, or a device with nothing behind it
            return "it is not a regular file";
        default:
            return reason(error);
    }
}

std::string tooShort(const std::filesystem::path& path, std::uint64_t size, std::uint64_t end,
                     std::string_view region) {
    return path.string() + " is too short for " + std::string(region) + ": it has " + std::to_string(size) +
           " bytes, but " + std::string(region) + " " + std::string(reachesFor(region)) + " offset " +
           offsetText(end - 1);
}

std::string leftBehind(const Runs& written, std::string_view region, bool writtenMayNotBeOnDisk) {
    if (written.empty()) {
        return " Nothing was written.";
    }
    if (writtenMayNotBeOnDisk) {
        return " The image may be partly written: bytes " + runsText(written) + " of " + std::string(region) +
               " were written but may not all have reached the disk. Check your copy of the image.";
    }
    return " The image may be partly written: of " + std::string(region) + ", bytes " + runsText(written) +
           " were written before the failure, the rest not. Check your copy of the image.";
}

}  // namespace varnel::image_messages
