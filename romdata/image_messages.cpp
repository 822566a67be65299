#include "romdata/image_messages.h"

#include "romdata/image_access.h"

#include <algorithm>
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

// The length of the UTF-8 sequence that starts text[at], or 0 when the bytes there are not one.
std::size_t utf8Sequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned value = 0;
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        value = lead & 0x1FU;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        value = lead & 0x0FU;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        value = lead & 0x07U;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            return 0;
        }
        value = value << 6U | (byte(at + i) & 0x3FU);
    }
    // Overlong forms, surrogates and values beyond Unicode are not text either.
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < minimum || surrogate || value > 0x10FFFF ? 0 : length;
}

// Whether the character that starts text[at], `length` bytes of UTF-8, is a control character: C0 (ESC among
// them), DEL, or C1, which a terminal may take as the start of a command just as it takes ESC.
bool isControl(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

void appendEscaped(std::string& shown, unsigned char value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    shown += "\\x";
    shown += kDigits[value >> 4U];
    shown += kDigits[value & 0x0FU];
}

}  // namespace

std::string displayPath(const std::filesystem::path& path) {
    const std::string& bytes = path.native();
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8Sequence(bytes, at);
        if (length != 0 && !isControl(bytes, at, length)) {
            shown.append(bytes, at, length);
            at += length;
            continue;
        }
        // Each byte of a control character alike, so the name still tells exactly which bytes it holds.
        for (const std::size_t end = at + std::max<std::size_t>(length, 1); at < end; ++at) {
            appendEscaped(shown, static_cast<unsigned char>(bytes[at]));
        }
    }
    return shown;
}

std::string changedSinceRead(const std::filesystem::path& path, std::string_view record,
                             std::string_view howToSee) {
    std::string text(record);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text + " in " + displayPath(path) +
           " was changed by another program since the editor last read or saved it. Nothing was saved. " +
           std::string(howToSee);
}

std::string unusableHeader(const std::filesystem::path& path, std::string_view why,
                           std::string_view outcome) {
    return displayPath(path) + " " + std::string(why) +
           ", so its rooms, levels and layouts do not lie where the editor reads and writes them. " +
           std::string(outcome);
}

std::string lockHeld(const std::filesystem::path& path, int seconds) {
    return "Cannot write " + displayPath(path) +
           ": another program (another copy of this editor, perhaps) is saving into it and still held its "
           "lock on the file after " +
           std::to_string(seconds) + " seconds. Nothing was written. Try again once it is done.";
}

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
    return displayPath(path) + " is too short for " + std::string(region) + ": it has " +
           std::to_string(size) + " bytes, but " + std::string(region) + " " +
           std::string(reachesFor(region)) + " offset " + offsetText(end - 1);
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
