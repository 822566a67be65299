#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the two patch formats share: the changes a patch makes, and the choice between the formats. Patches
// here never change an image's length: a dungeon edit rewrites bytes in place, and an image of another length
// is not the game the editor knows.
namespace varnel {

enum class PatchFormat { Ips, Bps };

// "IPS" or "BPS", as messages and file types name the formats.
std::string_view patchFormatName(PatchFormat format);

// The format a patch is written in, from its first bytes ("PATCH" or "BPS1"), or nothing for neither.
std::optional<PatchFormat> detectPatchFormat(std::span<const std::uint8_t> patch);

// The format a file name asks for by its extension (".ips" or ".bps", in any case), or nothing.
std::optional<PatchFormat> patchFormatOfName(const std::filesystem::path& name);

// A run of consecutive bytes a patch changes: what the image held there when it was read, and what the patch
// puts there. Both are as long, and every byte of `after` differs from its byte of `before`.
struct ByteChange {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    std::uint64_t end() const { return offset + after.size(); }
    friend bool operator==(const ByteChange&, const ByteChange&) = default;
};

// A patch that cannot be made or applied. The message is the reason, in words a user reads ("the patch is
// truncated: ..."), without file names: the file operations put it into a sentence that names the files.
class PatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The [first, end) runs of offsets at which two images of the same length differ, in order.
std::vector<std::pair<std::size_t, std::size_t>> differingRuns(std::span<const std::uint8_t> original,
                                                               std::span<const std::uint8_t> modified);

// The changes that turn `image` into `patched` (the same length), one per differing run.
std::vector<ByteChange> changesBetween(std::span<const std::uint8_t> image,
                                       std::span<const std::uint8_t> patched);

// A patch in `format` that turns `original` into `modified`, which must be as long. Throws PatchError when
// the format cannot describe the change (an IPS patch of an image beyond 16 MiB).
std::vector<std::uint8_t> makePatch(PatchFormat format, std::span<const std::uint8_t> original,
                                    std::span<const std::uint8_t> modified);

// Reads and checks the whole of `patch`, in the format its first bytes name, against `image`, and returns the
// changes it makes there, in order and apart. Nothing is applied: the caller writes the changes once the
// whole patch is known to be good. Throws PatchError, with the reason, for anything it refuses.
std::vector<ByteChange> readPatch(std::span<const std::uint8_t> patch, std::span<const std::uint8_t> image);

}  // namespace varnel
