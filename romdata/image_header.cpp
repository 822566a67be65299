/*
 * Checks that a file can be edited at the fixed offsets before anything reads or writes it. The
 * path overload opens the file for reading and hands it to the ImageFile overload, which a caller
 * can also use to keep reading in the same open. The checks run in order: the 16-byte iNES header,
 * then the trainer flag, then the length. The first one that fails throws ImageError with a
 * message built by notOpened.
 */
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

void checkImageForEditing(const std::filesystem::path& image) {
    ImageFile file = ImageFile::openForReading(image);
    checkImageForEditing(file);
}

void checkImageForEditing(ImageFile& file) {
    const std::filesystem::path& image = file.path();
    std::array<std::uint8_t, kInesHeaderSize> header{};
    // A file shorter than the header is never read. It falls into the same refusal as a wrong
    // magic, so a 10-byte file reads as "not an iNES image".
    const bool headed = file.size() >= header.size();
    if (headed) {
        file.read(0, header);
    }
    if (!headed || !std::equal(kInesMagic.begin(), kInesMagic.end(), header.begin())) {
        throw ImageError(image, notOpened(image,
                                          "is not an iNES image: it does not begin with the iNES "
                                          "header (\"NES\" and the byte 0x1A)"));
    }
    if ((header[6] & kTrainerFlag) != 0) {
        throw ImageError(image, notOpened(image,
                                          "holds a 512-byte trainer before its program (bit 2 of "
                                          "header byte 6 is set)"));
    }
    // The length is checked only after the header passes, so a headerless or trainer image is
    // refused for its header and not for being short.
    file.requireSize(kRoomSetBlockEnd, "the room sets");
}

}  // namespace varnel
