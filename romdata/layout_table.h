#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

class ImageFile;

// The 42 room layouts: records of 12 column codes, one after the other. Byte k of a record is the code of the
// room's column k + 1 from the left.
inline constexpr std::uint32_t kLayoutTableStart = 0x160EE;
inline constexpr int kLayoutCount = 42;
inline constexpr int kColumnsPerLayout = 12;
inline constexpr std::uint32_t kLayoutTableEnd =
    kLayoutTableStart + kLayoutCount * kColumnsPerLayout;  // 0x162E6

// Layout numbers without a record, drawn as whole-room pictures instead of columns.
inline constexpr std::uint8_t kTunnelLayout = 0x3E;
inline constexpr std::uint8_t kItemStashLayout = 0x3F;

using LayoutColumns = std::array<std::uint8_t, kColumnsPerLayout>;

// What a layout number stands for: a record of twelve columns (0x00-0x29), the tunnel (0x3E), the item stash
// (0x3F), or nothing at all (0x2A-0x3D, which images can still hold).
enum class LayoutKind { Columns, Tunnel, ItemStash, None };

constexpr LayoutKind layoutKindOf(std::uint8_t layoutNumber) {
    if (layoutNumber < kLayoutCount) {
        return LayoutKind::Columns;
    }
    if (layoutNumber == kTunnelLayout) {
        return LayoutKind::Tunnel;
    }
    if (layoutNumber == kItemStashLayout) {
        return LayoutKind::ItemStash;
    }
    return LayoutKind::None;
}

// The tunnel and the item stash: rooms whose door bytes hold exits, drawn as one whole-room picture.
constexpr bool isSpecialLayout(std::uint8_t layoutNumber) {
    const LayoutKind kind = layoutKindOf(layoutNumber);
    return kind == LayoutKind::Tunnel || kind == LayoutKind::ItemStash;
}

constexpr std::uint32_t layoutRecordOffset(int layout) {
    return kLayoutTableStart + static_cast<std::uint32_t>(kColumnsPerLayout * layout);
}

// The layout a text names, as the layout reader accepts it: "0"-"9" and "A" alone, or "00"-"29" and "3E"/"3F"
// with two upper-case digits. Anything else (including "B" and lower case) names no layout.
std::optional<std::uint8_t> layoutNumberFromText(std::string_view text);

// The layout a column editor user may type: exactly two upper-case hexadecimal digits, "00" to "29". Unlike
// the reader's texts, single digits and the tunnel and item stash numbers are refused.
std::optional<int> layoutRecordNumber(std::string_view text);

// The 12 codes of one layout (0-41), read in one open, or from an image already open.
LayoutColumns readLayoutRecord(const std::filesystem::path& image, int layout);
LayoutColumns readLayoutRecord(ImageFile& file, int layout);

// How messages name a layout: "layout 0A".
std::string layoutName(int layout);

// Writes the 12 codes of one layout (0-41) as they are, whether or not a code has a picture, in one open; the
// only writer of the table. Throws ImageError, before any byte is written where the file allows it to be
// known, also when the record no longer holds `onDisk`, the codes the editor last read or wrote there;
// returns only once the bytes are written, synced and the file closed.
void writeLayoutRecord(const std::filesystem::path& image, int layout, const LayoutColumns& codes,
                       const LayoutColumns& onDisk);

// A layout reader with a buffer that keeps the codes of the last layout it read, and a flag that tells
// whether the last text named the tunnel or the item stash instead. The windows read layouts through the
// document; this reader serves the tests, the fuzzer and the benchmark of image access.
class LayoutReader {
public:
    static constexpr std::int16_t kNormal = 0;
    static constexpr std::int16_t kTunnel = 1;
    static constexpr std::int16_t kItemStash = 2;

    // A text that names no layout reads nothing, leaves the buffer and sets the flag to 0. A failed read
    // throws ImageError and leaves buffer and flag as they were.
    void readLayout(const std::filesystem::path& image, std::string_view layoutText);

    // Cells 0-11 hold the codes, cell 12 is always 0; any other index throws std::out_of_range.
    std::uint8_t getLayoutColumn(std::int16_t cell) const;

    std::int16_t getSpecialLayout() const { return special_; }
    void clearSpecialLayout() { special_ = kNormal; }

private:
    std::array<std::uint8_t, kColumnsPerLayout + 1> buffer_{};
    std::int16_t special_ = kNormal;
};

}  // namespace varnel
