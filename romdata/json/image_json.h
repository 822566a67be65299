#pragma once

#include "romdata/image_data.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// The text form of an image (docs/image-json.md): its rooms, levels and layouts as JSON with named fields,
// for version control and for editing by hand. Nothing of the bytes is lost: exporting an image and
// importing the text into any image of the same kind makes its rooms, levels and layouts those of the first.
// Like every reader and writer of the data library, these work at fixed offsets and do not look at the
// header: a caller checks the image with checkImageForEditing (romdata/image_header.h) first.

// A text refused by the import, and where: `pointer()` is the JSON pointer of the first fault
// ("/roomSets/1/rooms/3A/doors/north"), empty when the text as a whole is at fault (not JSON at all). The
// message says both, ready to be shown after the name of the file it came from.
class ImageJsonError : public std::runtime_error {
public:
    ImageJsonError(std::string pointer, const std::string& reason);
    const std::string& pointer() const { return pointer_; }

private:
    std::string pointer_;
};

// The version the export writes and the only one the import reads.
inline constexpr int kImageJsonVersion = 1;

// The text of `data`: pretty-printed, one field a line, so that a change shows as a change of its line.
std::string imageJsonText(const ImageData& data);

// Reads and checks the whole text: it must be the format and version above, with every field present, of
// its type and in its range, no field the format does not have, no key twice in an object, and every name
// beside an entry number the name of that entry. Throws ImageJsonError at the first fault.
ImageData imageDataFromJson(std::string_view text);

// The text of the image: readImageData and imageJsonText. Throws ImageError naming the file.
std::string exportImageJson(const std::filesystem::path& image);

// Checks the whole text first (ImageJsonError, nothing opened), then reads the image in one open and writes
// the bytes that differ in another, as writeImageData does (ImageError naming the file, nothing written when
// another program changed them in between). Returns the bytes changed: none when the image already holds
// what the text says, and then the image is not even opened for writing.
std::vector<ChangedByte> importImageJson(const std::filesystem::path& image, std::string_view text);

}  // namespace varnel
