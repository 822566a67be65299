// The layout reader on any text and fuzzed image files, and the layout writer on the same files.

#include "romdata/codecs.h"
#include "romdata/image_access.h"
#include "romdata/layout_table.h"
#include "tests/fuzz/fuzzing.h"

#include <algorithm>
#include <array>

using varnel::fuzz::require;

namespace {

using namespace varnel;

// Snapshots the reader as columns 0 through kColumnsPerLayout (one cell past the layout's columns)
// with the special-layout flag, cut to a byte, in the last slot. A read can then be compared as a
// whole before and after.
std::array<std::uint8_t, kColumnsPerLayout + 2> stateOf(const LayoutReader& reader) {
    std::array<std::uint8_t, kColumnsPerLayout + 2> state{};
    for (std::int16_t cell = 0; cell <= kColumnsPerLayout; ++cell) {
        state[static_cast<std::size_t>(cell)] = reader.getLayoutColumn(cell);
    }
    state.back() = static_cast<std::uint8_t>(reader.getSpecialLayout());
    return state;
}

}  // namespace

// Input is consumed in a fixed order: two layout texts of up to three bytes each, the target
// layout, the codes to write, and last the image, because FuzzImage::write takes all input that is
// left. The two texts are read in turn so that the second read starts from the buffer and flag the
// first one left, and then one record is written and checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static so every run rewrites the same scratch file instead of making a new directory.
    static fuzz::FuzzImage image;
    fuzz::FuzzInput in(data, size);
    const std::string first = in.text(3);
    const std::string text = in.text(3);
    // A target in [0, kLayoutCount), so every layout number can be written.
    const int target = in.byte() % kLayoutCount;
    LayoutColumns codes{};
    // On short input the remaining codes stay zero.
    const auto taken = in.bytes(codes.size());
    std::copy(taken.begin(), taken.end(), codes.begin());
    const std::vector<std::uint8_t> before = image.write(in, kLayoutTableStart, kLayoutTableEnd);
    // The test takes a file that holds the whole table to hold every layout's record.
    const bool fits = before.size() >= kLayoutTableEnd;

    LayoutReader reader;
    for (const std::string& t : {first, text}) {
        const auto layout = layoutNumberFromText(t);
        // Taken before the read so that a throwing read can be shown to change nothing.
        const auto was = stateOf(reader);
        try {
            reader.readLayout(image.path(), t);
        } catch (const ImageError& e) {
            // A read may fail only when the text names a real layout whose record a short file
            // lacks.
            require(!fits && layout && *layout < kLayoutCount, "only a layout beyond a short file fails");
            require(fuzz::namesFile(e.what(), image.path()), "a failed read names the file");
            require(stateOf(reader) == was, "a failed read leaves buffer and flag as they were");
            continue;
        }
        const auto now = stateOf(reader);
        require(now[kColumnsPerLayout] == 0, "cell 12 stays 0");
        // A number below kLayoutCount has a record, so its columns must equal the file's bytes at
        // layoutRecordOffset.
        if (layout && *layout < kLayoutCount) {
            const std::size_t at = layoutRecordOffset(*layout);
            require(std::equal(now.begin(), now.begin() + kColumnsPerLayout,
                               before.begin() + static_cast<long>(at)),
                    "the buffer holds the file's bytes of the layout named");
            require(reader.getSpecialLayout() == LayoutReader::kNormal, "a normal layout clears the flag");
            continue;
        }
        // Any other text must leave the columns from the previous read in place. Only the flag
        // depends on it.
        require(std::equal(now.begin(), now.begin() + kColumnsPerLayout, was.begin()),
                "a text without a record leaves the buffer");
        const std::int16_t flag = layout == kTunnelLayout      ? LayoutReader::kTunnel
                                  : layout == kItemStashLayout ? LayoutReader::kItemStash
                                                               : LayoutReader::kNormal;
        require(reader.getSpecialLayout() == flag, "the flag says which special layout, if any");
    }

    LayoutColumns onDisk{};  // what the editor would have read there
    // In a short file onDisk stays all zero.
    if (fits) {
        std::copy_n(before.begin() + static_cast<long>(layoutRecordOffset(target)), onDisk.size(),
                    onDisk.begin());
    }
    try {
        writeLayoutRecord(image.path(), target, codes, onDisk);
        require(fits, "a layout beyond the end of the file is not written");
    } catch (const ImageError& e) {
        require(!fits && fuzz::namesFile(e.what(), image.path()), "only a short file fails, naming the file");
    }
    const std::vector<std::uint8_t> after = image.read();
    require(after.size() == before.size(), "a save never changes the file's length");
    const std::size_t at = layoutRecordOffset(target);
    // A failed write must leave the file exactly as it was.
    require(fits ? fuzz::sameOutside(before, after, at, at + kColumnsPerLayout) : after == before,
            "a save changes nothing outside its own record");
    if (fits) {
        require(std::equal(codes.begin(), codes.end(), after.begin() + static_cast<long>(at)),
                "the record holds the codes");
        // This also checks that the reading side agrees with the writing side.
        require(readLayoutRecord(image.path(), target) == codes, "the codes written read back");
    }
    return 0;
}
