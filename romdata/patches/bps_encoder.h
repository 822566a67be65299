#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The actions of a BPS patch, chosen to keep the patch small: source reads where the target keeps its bytes,
// source copies and target copies where its new bytes repeat bytes found elsewhere, target reads for the
// rest.
namespace varnel {

// BPS's variable-length number: seven bits a byte, the last byte marked by its high bit.
void putBpsNumber(std::vector<std::uint8_t>& out, std::uint64_t value);
// How many bytes putBpsNumber takes for `value`.
std::size_t bpsNumberSize(std::uint64_t value);

// Images beyond this length get source reads and target reads only: the matcher's tables grow with the
// images, and no NES image comes near it.
inline constexpr std::size_t kLargestMatchedImage = 8 * 1024 * 1024;

// Appends the actions that build `target` from `source` (which must be as long) to `out`.
void putBpsActions(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> source,
                   std::span<const std::uint8_t> target);

}  // namespace varnel
