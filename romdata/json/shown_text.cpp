#include "romdata/json/shown_text.h"

#include <array>
#include <cstdint>

namespace varnel::json_reading {

namespace {

// The length of the UTF-8 character at the start of `text`, or 0 when its bytes are not one: overlong forms,
// surrogates and code points past U+10FFFF are not.
std::size_t characterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned first = byte(0);
    if (first < 0x80U) {
        return 1;
    }
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;  // the allowed range of the second byte
    if (first >= 0xC2U && first <= 0xDFU) {
        length = 2;
    } else if (first >= 0xE0U && first <= 0xEFU) {
        length = 3;
        low = first == 0xE0U ? 0xA0U : 0x80U;
        high = first == 0xEDU ? 0x9FU : 0xBFU;
    } else if (first >= 0xF0U && first <= 0xF4U) {
        length = 4;
        low = first == 0xF0U ? 0x90U : 0x80U;
        high = first == 0xF4U ? 0x8FU : 0xBFU;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0U) != 0x80U) {
            return 0;
        }
    }
    return length;
}

// C0, DEL and C1: the code points a terminal may take as commands.
bool isControl(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    return first < 0x20U || first == 0x7FU ||
           (character.size() == 2 && first == 0xC2U && static_cast<unsigned char>(character[1]) < 0xA0U);
}

constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

void appendHex(std::string& out, unsigned value) {
    out += kHexDigits[(value >> 4U) & 0xFU];
    out += kHexDigits[value & 0xFU];
}

// A control character as JSON escapes it: the short forms where JSON has one, else "\u00XX".
void appendEscapedControl(std::string& out, std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    const unsigned code = character.size() == 2 ? static_cast<unsigned char>(character[1]) : first;
    switch (code) {
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            out += "\\u00";
            appendHex(out, code);
    }
}

// `text` with each control character escaped, each byte that is not UTF-8 written "\xFF", and each character
// of `alsoEscaped` after a backslash.
std::string escaped(std::string_view text, std::string_view alsoEscaped) {
    std::string out;
    out.reserve(text.size() + 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = characterLength(text.substr(i));
        if (length == 0) {
            out += "\\x";
            appendHex(out, static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        const std::string_view character = text.substr(i, length);
        if (isControl(character)) {
            appendEscapedControl(out, character);
        } else {
            if (length == 1 && alsoEscaped.find(character[0]) != std::string_view::npos) {
                out += '\\';
            }
            out += character;
        }
        i += length;
    }
    return out;
}

// The first kLongestShown bytes of `text`, never cut within a character; and whether anything was cut.
std::pair<std::string_view, bool> shortened(std::string_view text) {
    if (text.size() <= kLongestShown) {
        return {text, false};
    }
    std::size_t end = kLongestShown;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    return {text.substr(0, end), true};
}

}  // namespace

std::string quoted(std::string_view text) {
    const auto [shown, cut] = shortened(text);
    return "\"" + escaped(shown, "\"\\") + "\"" + (cut ? "..." : "");
}

std::string pointerKey(std::string_view key) {
    const auto [shown, cut] = shortened(key);
    std::string pointer;
    for (const char c : escaped(shown, "\\")) {
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
    return cut ? pointer + "..." : pointer;
}

std::string safeToPrint(std::string_view message) {
    return escaped(message, {});
}

std::string shortenedReport(std::string_view report) {
    constexpr std::string_view kLastRead = "; last read: '";
    const std::size_t start = report.find(kLastRead);
    if (start == std::string_view::npos) {
        return std::string(report);
    }
    const std::size_t from = start + kLastRead.size();
    // The token read ends the report, or stands before what was expected instead.
    std::size_t end = report.rfind("'; expected ");
    if (end == std::string_view::npos || end < from) {
        end = report.ends_with('\'') ? report.size() - 1 : report.size();
    }
    const auto [token, cut] = shortened(report.substr(from, end - from));
    return std::string(report.substr(0, from)) + std::string(token) + (cut ? "..." : "") +
           std::string(report.substr(end));
}

}  // namespace varnel::json_reading
