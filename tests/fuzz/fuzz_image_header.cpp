// The header check on any first bytes of an image, and on files that begin with them: opening refuses exactly
// a missing iNES header, a trainer and a file too short for the room sets, and a save refuses a file whose
// header fails, writing nothing.

#include "romdata/image_access.h"
#include "romdata/image_header.h"
#include "romdata/layout_table.h"
#include "romdata/room_set_cache.h"
#include "tests/fuzz/fuzzing.h"

#include <algorithm>
#include <string>

using varnel::fuzz::require;

namespace {

using namespace varnel;

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzImage image;
    fuzz::FuzzInput in(data, size);
    const int layout = in.byte() % kLayoutCount;
    const std::vector<std::uint8_t> before = image.write(in, 0, kRoomSetBlockEnd);  // the input from byte 0

    const std::span<const std::uint8_t> start(before.data(), std::min<std::size_t>(before.size(), 16));
    const bool ines =
        before.size() >= 16 && before[0] == 'N' && before[1] == 'E' && before[2] == 'S' && before[3] == 0x1A;
    const bool trainer = ines && (before[6] & 0x04) != 0;
    const auto fault = headerFault(start);
    require(fault.has_value() == (!ines || trainer),
            "the header check refuses no header and a trainer alone");
    require(!fault || contains(std::string(*fault), ines ? "trainer" : "is not an iNES image"),
            "the reason is the right one");

    const bool opens = !fault && before.size() >= kRoomSetBlockEnd;
    try {
        checkImageForEditing(image.path());
        require(opens, "an image that cannot be edited is refused");
    } catch (const ImageError& e) {
        require(!opens, "an image that can be edited is opened");
        require(fuzz::namesFile(e.what(), image.path()), "the refusal names the file");
        require(!fault || (contains(e.what(), std::string(*fault) + ", so its rooms, levels and layouts") &&
                           contains(e.what(), "The image was not opened.")),
                "a header's refusal gives its reason and says the image was not opened");
    }

    // A save compares with what the file holds, so only the header or the length can refuse it.
    const std::size_t at = layoutRecordOffset(layout);
    const bool fits = before.size() >= kLayoutTableEnd;
    LayoutColumns onDisk{};
    if (fits) {
        std::copy_n(before.begin() + static_cast<long>(at), onDisk.size(), onDisk.begin());
    }
    LayoutColumns codes = onDisk;
    for (std::uint8_t& code : codes) {
        code ^= 0x5A;
    }
    try {
        writeLayoutRecord(image.path(), layout, codes, onDisk);
        require(fits && !fault, "a save into a file that cannot be edited is refused");
        const std::vector<std::uint8_t> after = image.read();
        require(fuzz::sameOutside(before, after, at, at + codes.size()) &&
                    std::equal(codes.begin(), codes.end(), after.begin() + static_cast<long>(at)),
                "a save writes its layout and nothing else");
    } catch (const ImageError& e) {
        require(!fits || fault, "a save into a file that can be edited goes through");
        require(fuzz::namesFile(e.what(), image.path()), "the refusal names the file");
        require(!fits || (contains(e.what(), std::string(*fault) + ", so its rooms, levels and layouts") &&
                          contains(e.what(), "Nothing was saved.")),
                "a header's refusal of a save gives its reason and says nothing was saved");
        require(image.read() == before, "a refused save writes nothing");
    }
    return 0;
}
