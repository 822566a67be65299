// What the views of the whole dungeon read of the image as the file holds it.

#include "document/image_document.h"

#include "romdata/image_access.h"

namespace varnel {

std::array<LayoutColumns, kLayoutCount> ImageDocument::readLayouts() const {
    requireOpenImage();
    ImageFile file = ImageFile::openForReading(path_);
    std::array<LayoutColumns, kLayoutCount> layouts{};
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        layouts[static_cast<std::size_t>(layout)] = readLayoutRecord(file, layout);
    }
    file.close();
    return layouts;
}

LevelRecord ImageDocument::readLevel(int quest, int level) const {
    requireOpenImage();
    return readLevelRecord(path_, quest, level);
}

std::vector<DungeonFinding> ImageDocument::checkImage() const {
    requireOpenImage();
    return checkDungeonImage(path_);
}

}  // namespace varnel
