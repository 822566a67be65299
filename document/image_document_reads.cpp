// What the views of the whole dungeon read of the image as the file holds it.

#include "document/image_document.h"

namespace varnel {

ImageData ImageDocument::readImage() const {
    requireOpenImage();
    return readImageData(path_);
}

std::vector<DungeonFinding> ImageDocument::checkImage() const {
    requireOpenImage();
    return checkDungeonImage(path_);
}

}  // namespace varnel
