/*
 * Turns the texts that name room layouts into layout numbers, and reads and writes the twelve
 * column codes of one layout's record in an image. Every record access first checks that the
 * number is a record (0 to 41), then goes through ImageFile, which refuses an image too short for
 * the whole table. A write is also refused when the record no longer holds the codes the editor
 * last saw. LayoutReader keeps the last record read in a buffer and flags whether the text named
 * the tunnel or the item stash instead.
 */
#include "romdata/layout_table.h"

#include "romdata/codecs.h"
#include "romdata/image_access.h"
#include "romdata/image_messages.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace varnel {

namespace {

// Layout numbers are written in upper case; the lower-case digits are the ones from 'a' on.
std::optional<std::uint8_t> upperHexDigit(char c) {
    // Anything from 'a' on is refused before hexDigitValue sees it, so "a"-"f" never count as
    // digits.
    return c < 'a' ? hexDigitValue(c) : std::nullopt;
}

// Exactly two upper-case hexadecimal digits, as layout numbers are shown and typed.
std::optional<std::uint8_t> twoUpperHexDigits(std::string_view text) {
    if (text.size() != 2) {
        return std::nullopt;
    }
    const auto high = upperHexDigit(text[0]);
    const auto low = upperHexDigit(text[1]);
    if (!high || !low) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*high << 4 | *low);
}

void checkLayout(int layout) {
    // Guards every record offset: layoutRecordOffset checks nothing, and layout 42 would already
    // point past the table.
    if (layout < 0 || layout >= kLayoutCount) {
        throw std::out_of_range("layout " + std::to_string(layout) + " is outside 0 to 41");
    }
}

constexpr std::string_view kLayoutTableRegion = "the layout table";

}  // namespace

std::optional<std::uint8_t> layoutNumberFromText(std::string_view text) {
    if (text.size() == 1) {
        // Only "0"-"9" and "A" stand alone; "B" to "F" must be written with a leading zero.
        const auto digit = upperHexDigit(text[0]);
        // A lone "A" is 10 and accepted; a lone "B" (11) is refused, though "0B" is accepted
        // below.
        if (digit && *digit <= 10) {
            return digit;
        }
        return std::nullopt;
    }
    const auto value = twoUpperHexDigits(text);
    if (!value) {
        return std::nullopt;
    }
    // Two digits name a record ("29" is 41) or one of the two picture rooms; "2A" to "3D" and
    // anything from "40" are refused.
    if (*value < kLayoutCount || *value == kTunnelLayout || *value == kItemStashLayout) {
        return value;
    }
    return std::nullopt;
}

std::optional<int> layoutRecordNumber(std::string_view text) {
    const auto value = twoUpperHexDigits(text);
    // Here "3E" and "3F" are refused too, since 62 and 63 are not below 42.
    if (!value || *value >= kLayoutCount) {
        return std::nullopt;
    }
    return *value;
}

LayoutColumns readLayoutRecord(const std::filesystem::path& image, int layout) {
    // Checked before the image is opened, so a bad layout throws std::out_of_range without
    // touching the file.
    checkLayout(layout);
    ImageFile file = ImageFile::openForReading(image);
    return readLayoutRecord(file, layout);
}

LayoutColumns readLayoutRecord(ImageFile& file, int layout) {
    checkLayout(layout);
    LayoutColumns codes{};
    // The whole table must fit, not just this record, so a short image is refused even for layout
    // 0.
    file.requireSize(kLayoutTableEnd, kLayoutTableRegion);
    // Layout 10, for instance, starts at 0x160EE + 12 * 10 = 0x16166.
    file.read(layoutRecordOffset(layout), codes);
    return codes;
}

std::string layoutName(int layout) {
    return "layout " + byteToHex(static_cast<std::uint8_t>(layout));
}

void writeLayoutRecord(const std::filesystem::path& image, int layout, const LayoutColumns& codes,
                       const LayoutColumns& onDisk) {
    checkLayout(layout);
    ImageFile file = ImageFile::openForWriting(image, kLayoutTableEnd, kLayoutTableRegion);
    file.requireBytes(layoutRecordOffset(layout), onDisk, layoutName(layout), image_messages::kSeeLayout);
    file.write(layoutRecordOffset(layout), codes);
    file.close();
}

void LayoutReader::readLayout(const std::filesystem::path& image, std::string_view layoutText) {
    const auto layout = layoutNumberFromText(layoutText);
    // An empty optional compares unequal to any number, so a text naming nothing reaches the last
    // branch.
    if (layout == kTunnelLayout) {
        special_ = kTunnel;
    } else if (layout == kItemStashLayout) {
        special_ = kItemStash;
    } else if (layout) {
        // The read comes before special_ is set, so a throwing read leaves the flag alone; only 12
        // of the 13 cells are copied, so cell 12 keeps its 0.
        const LayoutColumns codes = readLayoutRecord(image, *layout);
        std::copy(codes.begin(), codes.end(), buffer_.begin());
        special_ = kNormal;
    } else {
        special_ = kNormal;
    }
}

std::uint8_t LayoutReader::getLayoutColumn(std::int16_t cell) const {
    if (cell < 0 || cell > kColumnsPerLayout) {
        throw std::out_of_range("layout buffer cell " + std::to_string(cell) + " is outside 0 to 12");
    }
    return buffer_[static_cast<std::size_t>(cell)];
}

}  // namespace varnel
