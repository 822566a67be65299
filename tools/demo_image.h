#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace varnel::demo {

// A complete image of the project's own: a 16-byte iNES header and eight 16 KiB program banks.
inline constexpr std::size_t kImageSize = 0x20010;

// The same bytes on every call.
std::vector<std::uint8_t> buildDemoImage();

// Writes the demo image to `path`, replacing any file there.
void writeDemoImage(const std::filesystem::path& path);

}  // namespace varnel::demo
