#include "romdata/image_header.h"

#include "romdata/image_access.h"
#include "romdata/image_messages.h"
#include "romdata/room_set_cache.h"

#include <algorithm>
#include <array>
#include <string>

namespace varnel {

namespace {

constexpr std::array<std::uint8_t, 4> kInesMagic = {'N', 'E', 'S', 0x1A};

std::string notOpened(const std::filesystem::path& image, const std::string& why) {
    return image_messages::displayPath(image) + " " + why +
           ", so its rooms, levels and layouts do not lie where the editor reads and writes them. The image "
           "was not opened.";
}

}  // namespace

bool beginsWithInesHeader(std::span<const std::uint8_t> start) {
    return start.size() >= kInesHeaderSize && std::equal(kInesMagic.begin(), kInesMagic.end(), start.begin());
}

void checkImageForEditing(const std::filesystem::path& image) {
    ImageFile file = ImageFile::openForReading(image);
    std::array<std::uint8_t, kInesHeaderSize> header{};
    const bool headed = file.size() >= header.size();
    if (headed) {
        file.read(0, header);
    }
    if (!headed || !beginsWithInesHeader(header)) {
        throw ImageError(image, notOpened(image, std::string(kNotInesReason)));
    }
    if ((header[6] & kTrainerFlag) != 0) {
        throw ImageError(image, notOpened(image,
                                          "holds a 512-byte trainer before its program (bit 2 of "
                                          "header byte 6 is set)"));
    }
    file.requireSize(kRoomSetBlockEnd, "the room sets");
}

}  // namespace varnel
