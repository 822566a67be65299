#include "romdata/image_header.h"

#include "romdata/image_access.h"
#include "romdata/image_messages.h"
#include "romdata/room_set_cache.h"

#include <algorithm>
#include <array>

namespace varnel {

namespace {

constexpr std::array<std::uint8_t, 4> kInesMagic = {'N', 'E', 'S', 0x1A};

}  // namespace

bool beginsWithInesHeader(std::span<const std::uint8_t> start) {
    return start.size() >= kInesHeaderSize && std::equal(kInesMagic.begin(), kInesMagic.end(), start.begin());
}

std::optional<std::string_view> headerFault(std::span<const std::uint8_t> start) {
    if (!beginsWithInesHeader(start)) {
        return kNotInesReason;
    }
    if ((start[6] & kTrainerFlag) != 0) {
        return "holds a 512-byte trainer before its program (bit 2 of header byte 6 is set)";
    }
    return std::nullopt;
}

void checkImageForEditing(ImageFile& file) {
    std::array<std::uint8_t, kInesHeaderSize> header{};
    std::span<const std::uint8_t> start;  // a file too short for a header has none
    if (file.size() >= header.size()) {
        file.read(0, header);
        start = header;
    }
    if (const auto fault = headerFault(start)) {
        throw ImageError(file.path(),
                         image_messages::unusableHeader(file.path(), *fault, image_messages::kNotOpened));
    }
    file.requireSize(kRoomSetBlockEnd, "the room sets");
}

void checkImageForEditing(const std::filesystem::path& image) {
    ImageFile file = ImageFile::openForReading(image);
    checkImageForEditing(file);
}

}  // namespace varnel
