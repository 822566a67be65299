#pragma once

#include "romdata/patches/patch.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The BPS format (version 1): "BPS1", the source, target and metadata sizes, actions that build the target
// from the source and the patch, then the CRC32s of the source, the target and the patch itself.
namespace varnel {

// The three trailing CRC32s.
inline constexpr std::size_t kBpsCrcBytes = 12;

// A BPS patch that turns `original` into `modified` (which must be as long), with no metadata: source reads
// where the bytes stay, source and target copies where the new bytes repeat bytes of either image, target
// reads for the rest (see putBpsActions).
std::vector<std::uint8_t> makeBpsPatch(std::span<const std::uint8_t> original,
                                       std::span<const std::uint8_t> modified);

// Reads the whole BPS patch against `image` (see readPatch), checking in this order: the patch's own CRC32,
// the source size and CRC32 against the image, a target as long as the source, every action and cursor
// inside its file and nothing left over, and last the target's CRC32.
std::vector<ByteChange> readBpsPatch(std::span<const std::uint8_t> patch,
                                     std::span<const std::uint8_t> image);

}  // namespace varnel
