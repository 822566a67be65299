#include "tools/demo_image.h"

#include <fstream>
#include <stdexcept>

namespace varnel::demo {

std::vector<std::uint8_t> buildDemoImage() {
    std::vector<std::uint8_t> image(kImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return image;
}

void writeDemoImage(const std::filesystem::path& path) {
    const auto image = buildDemoImage();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace varnel::demo
