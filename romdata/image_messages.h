#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The texts image access fails with, kept apart from the file handling. Each is shown to the user as it is,
// so each reads as a sentence and names the file.
namespace varnel::image_messages {

// The system's text for an errno.
std::string reason(int error);

// Why a path could not be opened, in words where the system's own text would puzzle ("the file does not
// exist").
std::string openFailure(int error);

// "<path> is too short for the room sets: it has 102400 bytes, but the room sets reach offset 0x1930F"
std::string tooShort(const std::filesystem::path& path, std::uint64_t size, std::uint64_t end,
                     std::string_view region);

using Runs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;  // [first, end) of what reached the file

// What a failed save left in the image, appended to the reason it failed: nothing, or which bytes of the
// region were written (before the failure, or without the disk confirming them).
std::string leftBehind(const Runs& written, std::string_view region, bool writtenMayNotBeOnDisk);

}  // namespace varnel::image_messages
