#pragma once

#include "romdata/patches/patch.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

// Patches between image files: exporting one from the open image and the unmodified image it was made from,
// and applying one to the open image in place. Every message names the files, ready to be shown; nothing here
// writes a patch file (the caller saves the bytes it is given).
namespace varnel {

// The largest image or patch these operations read into memory: far beyond any NES image, and far below what
// would make the editor stall on a file chosen by mistake.
inline constexpr std::uint64_t kLargestPatchedFile = 64 * 1024 * 1024;

// The patch in `format` from `original` (the unmodified image) to `image` (the open image, as saved), reading
// each in one open. Throws ImageError, nothing made, when `original` is not an iNES image, when the two
// differ in length or are the same, when an IPS patch cannot reach the whole image, and when either cannot be
// read.
std::vector<std::uint8_t> exportPatch(const std::filesystem::path& image,
                                      const std::filesystem::path& original, PatchFormat format);

// The bytes of a patch file, read in one open. Throws ImageError naming the file.
std::vector<std::uint8_t> readPatchFile(const std::filesystem::path& patchFile);

// What a patch does to an image: the format it is in and the runs it changes, each with the bytes the image
// held there when the patch was checked against it.
struct PatchPlan {
    PatchFormat format = PatchFormat::Ips;
    std::vector<ByteChange> changes;
};

// Reads `image` in one open and checks the whole of `patch` (the bytes of `patchFile`, which names it in the
// messages) against it. Throws ImageError naming both files, and the reason, for a patch that is refused:
// among them one whose patched header would turn an image the editor can edit into one it cannot
// (headerFault).
PatchPlan planPatch(const std::filesystem::path& image, std::span<const std::uint8_t> patch,
                    const std::filesystem::path& patchFile);

// Writes the changes in one open, after comparing the bytes at each with the bytes `plan` found there: when
// another program changed any of them since, it throws ImageError and writes nothing. Writes nothing, and
// opens nothing, for a plan without changes.
void writePatchChanges(const std::filesystem::path& image, const PatchPlan& plan);

// planPatch, then writePatchChanges. Returns what changed, for the editor to read again.
PatchPlan applyPatch(const std::filesystem::path& image, std::span<const std::uint8_t> patch,
                     const std::filesystem::path& patchFile);

// How messages name the record of a refused write, and how the user sees the file as it is now.
inline constexpr std::string_view kPatchedBytesRecord = "A byte the patch changes";
inline constexpr std::string_view kSeePatchedImage =
    "To see what the file holds now, open it again; the patch can then be applied to it anew.";

}  // namespace varnel
