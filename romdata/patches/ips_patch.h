#pragma once

#include "romdata/patches/patch.h"

#include <cstdint>
#include <span>
#include <vector>

// The IPS format: "PATCH", records of bytes to write at 3-byte offsets, "EOF". It has no checksum, so the
// reader checks what it can: that every record lies inside the patch and inside the image.
namespace varnel {

// A record's offset has three bytes: an image beyond 16 MiB has bytes no record can reach.
inline constexpr std::uint64_t kIpsMaxImageSize = 0x1000000;
// A record's size has two bytes; size 0 marks a run instead.
inline constexpr std::size_t kIpsMaxRecordSize = 0xFFFF;
// The offset whose three bytes spell "EOF": a reader takes a record there for the end of the patch.
inline constexpr std::uint64_t kIpsEofOffset = 0x454F46;

// An IPS patch holding exactly the bytes in which `modified` differs from `original` (which must be as long),
// in records of at most 0xFFFF bytes: a stretch of one repeated value in a run record where that is shorter
// than shipping its bytes. A record that would start at 0x454F46 starts one byte earlier, and so also holds
// that byte. Writes no truncation size. Throws PatchError for an image beyond 16 MiB.
std::vector<std::uint8_t> makeIpsPatch(std::span<const std::uint8_t> original,
                                       std::span<const std::uint8_t> modified);

// Reads the whole IPS patch against `image` (see readPatch). Refused: a patch without "PATCH", a record or
// the closing "EOF" cut off by the end of the patch, a record that reaches past the end of the image, a
// truncation size other than the image's length, and anything else after "EOF".
std::vector<ByteChange> readIpsPatch(std::span<const std::uint8_t> patch,
                                     std::span<const std::uint8_t> image);

}  // namespace varnel
