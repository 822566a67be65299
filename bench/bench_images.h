#pragma once

// The images the benchmarks work on. Every benchmark takes the image that VARNEL_BENCH_IMAGE names, or the
// demo image when it is unset, so that the same figures can be taken on any user's image; the benchmarks
// work on copies of it and never write into the file named.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace varnel::bench {

using Bytes = std::vector<std::uint8_t>;

// The bytes of the image. Ends the program with a message when the file named cannot be read.
Bytes benchImage();

// A copy of it at `path`, replacing any file there.
void writeBenchImage(const std::filesystem::path& path);

// How the printed figures name it: the path, or "the demo image".
std::string benchImageName();

// Writes `bytes` to `path`, replacing any file there, and syncs them.
void writeFileBytes(const std::filesystem::path& path, const Bytes& bytes);

// `image` with every room set and level record replaced by dungeons shaped as the game's are: each room set
// filled by its levels side by side, their rooms joined by every kind of door and a few one-way passages and
// doors off the grid among them, tunnels and item stashes in the stair lists, the boss far from the entrance.
// The same bytes on every call.
Bytes withShapedDungeons(Bytes image);

// `image` with `count` (at most 768) runs of one byte changed, four bytes apart at least, spread over the
// room sets: the runs a patch or an import of room edits writes.
Bytes withRuns(Bytes image, std::size_t count);

// An image holding dungeons only, as one made by typing the rooms and levels into a blank file: zeros after
// the header of `image`, but for its layout table, room sets and level records.
Bytes dungeonsAlone(const Bytes& image);

}  // namespace varnel::bench
