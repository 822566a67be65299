/*
 * Exports patches between image files and applies them in place. exportPatch reads the unmodified
 * and edited images whole and hands both to makePatch. planPatch reads the image, lets readPatch
 * turn the patch into byte runs checked against it, and refuses a patch that would spoil an
 * editable header. writePatchChanges then writes those runs in one open, after confirming that
 * every byte it replaces still holds what planPatch saw. applyPatch runs the two in that order,
 * and the plan carries the expected old bytes between them.
 */
#include "romdata/patches/patch_files.h"

#include "romdata/image_access.h"
#include "romdata/image_header.h"
#include "romdata/image_messages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

namespace varnel {

namespace {

namespace msg = image_messages;

// Given to openForWriting in writePatchChanges as the name of what the required file length is
// for.
constexpr std::string_view kChangedRegion = "the bytes the patch changes";
// Ends each export refusal, whose caller would otherwise save the bytes it gets back.
constexpr std::string_view kNoPatch = " No patch was made.";

constexpr std::string_view kAnyImage = "any NES image";
constexpr std::string_view kAnyPatch = "any patch of an NES image";

// The whole of an open file, `any` ("any NES image") saying in the refusal what it was taken for.
std::vector<std::uint8_t> readWhole(ImageFile& file, std::string_view any) {
    // The size is checked before the buffer is allocated, so a huge file chosen by mistake fails
    // at once. A file of exactly 64 MiB is still read; one byte more is refused.
    if (file.size() > kLargestPatchedFile) {
        throw ImageError(file.path(), msg::displayPath(file.path()) + " has " + std::to_string(file.size()) +
                                          " bytes, far more than " + std::string(any) + "; it was not read.");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
    file.read(0, bytes);
    return bytes;
}

// Why the header of `image` would make it an image the editor cannot edit once `changes` are applied.
std::optional<std::string_view> patchedHeaderFault(std::span<const std::uint8_t> image,
                                                   const std::vector<ByteChange>& changes) {
    std::array<std::uint8_t, kInesHeaderSize> header{};
    // An image shorter than the header yields a header that short, so headerFault judges what the
    // patched file would really begin with.
    const std::size_t length = std::min<std::size_t>(image.size(), header.size());
    std::copy_n(image.begin(), length, header.begin());
    for (const ByteChange& change : changes) {
        // Only the part of each run that falls inside the copied header is applied. With a length
        // of 16, a 4-byte run at offset 14 sets bytes 14 and 15, and a run starting at 16 sets
        // nothing. A later run overwrites an earlier one where they overlap.
        for (std::size_t i = 0; i < change.after.size() && change.offset + i < length; ++i) {
            header.at(static_cast<std::size_t>(change.offset + i)) = change.after[i];
        }
    }
    return headerFault(std::span(header).first(length));
}

bool isInes(ImageFile& file) {
    std::array<std::uint8_t, kInesHeaderSize> header{};
    // A file shorter than the header reads only the bytes it has, so beginsWithInesHeader gets a
    // short span.
    const auto start =
        std::span(header).first(static_cast<std::size_t>(std::min(file.size(), kInesHeaderSize)));
    file.read(0, start);
    return beginsWithInesHeader(start);
}

}  // namespace

std::vector<std::uint8_t> exportPatch(const std::filesystem::path& image,
                                      const std::filesystem::path& original, PatchFormat format) {
    ImageFile edited = ImageFile::openForReading(image);
    ImageFile unmodified = ImageFile::openForReading(original);
    // The sizes come from the open files, so both this check and the length check refuse before
    // either image is read whole.
    if (!isInes(unmodified)) {
        throw ImageError(original, msg::displayPath(original) + " " + std::string(kNotInesReason) +
                                       ". Choose the unmodified image that the open image was made from." +
                                       std::string(kNoPatch));
    }
    if (edited.size() != unmodified.size()) {
        throw ImageError(original, msg::displayPath(image) + " has " + std::to_string(edited.size()) +
                                       " bytes and the unmodified image " + msg::displayPath(original) +
                                       " has " + std::to_string(unmodified.size()) +
                                       ": they differ in length, and a patch records only bytes changed in "
                                       "place." +
                                       std::string(kNoPatch));
    }
    const std::vector<std::uint8_t> before = readWhole(unmodified, kAnyImage);
    const std::vector<std::uint8_t> after = readWhole(edited, kAnyImage);
    // Identical files would give a patch with no changes, so they are refused instead.
    if (before == after) {
        throw ImageError(image, msg::displayPath(image) + " holds the same bytes as " +
                                    msg::displayPath(original) + ": there is no change to put in a patch." +
                                    std::string(kNoPatch));
    }
    try {
        return makePatch(format, before, after);
    } catch (const PatchError& e) {
        throw ImageError(image, "Cannot make an " + std::string(patchFormatName(format)) + " patch of " +
                                    msg::displayPath(image) + ": " + e.what() +
                                    ". Export a BPS patch instead." + std::string(kNoPatch));
    }
}

std::vector<std::uint8_t> readPatchFile(const std::filesystem::path& patchFile) {
    ImageFile file = ImageFile::openForReading(patchFile);
    return readWhole(file, kAnyPatch);
}

PatchPlan planPatch(const std::filesystem::path& image, std::span<const std::uint8_t> patch,
                    const std::filesystem::path& patchFile) {
    ImageFile file = ImageFile::openForReading(image);
    const std::vector<std::uint8_t> bytes = readWhole(file, kAnyImage);
    // The image is closed before the patch is parsed, so it is not held open while readPatch works
    // through the patch.
    file.close();
    PatchPlan plan;
    try {
        // Each run comes back with the bytes it replaces, which writePatchChanges later compares
        // with the file.
        plan.changes = readPatch(patch, bytes);
    } catch (const PatchError& e) {
        throw ImageError(image, "Cannot apply " + msg::displayPath(patchFile) + " to " +
                                    msg::displayPath(image) + ": " + e.what() + ". Nothing was written.");
    }
    // A patch may rewrite the header like any other bytes: one that turns an image the editor can edit into
    // one where it could no longer find the rooms is refused as a whole. (An image that was never editable is
    // refused by the write itself.)
    if (const auto fault = patchedHeaderFault(bytes, plan.changes);
        fault && !headerFault(std::span(bytes).first(std::min<std::size_t>(bytes.size(), kInesHeaderSize)))) {
        // A header that passes headerFault now and fails after the patch is refused. One that
        // fails both before and after passes this check.
        throw ImageError(image, "Cannot apply " + msg::displayPath(patchFile) + " to " +
                                    msg::displayPath(image) + ": the patched image " + std::string(*fault) +
                                    ", so the editor could no longer read or write it. Nothing was written.");
    }
    // Reached only after readPatch has accepted the patch.
    plan.format = *detectPatchFormat(patch);
    return plan;
}

void writePatchChanges(const std::filesystem::path& image, const PatchPlan& plan) {
    if (plan.changes.empty()) {
        return;
    }
    // The end of the furthest run is passed to openForWriting as the extent the writes need. For
    // example, runs ending at 0x20 and 0x8010 give 0x8010.
    std::uint64_t end = 0;
    for (const ByteChange& change : plan.changes) {
        end = std::max(end, change.end());
    }
    std::vector<ImageBytes> before;
    std::vector<ImageBytes> after;
    before.reserve(plan.changes.size());
    after.reserve(plan.changes.size());
    for (const ByteChange& change : plan.changes) {
        // Each run goes into both lists at the same offset: its expected bytes for requireBytes
        // and its new bytes for write.
        before.push_back({change.offset, change.before, kPatchedBytesRecord});
        after.push_back({change.offset, change.after, kPatchedBytesRecord});
    }
    ImageFile file = ImageFile::openForWriting(image, end, kChangedRegion);
    // Every comparison before the first write, so that a change by another program anywhere the patch writes
    // leaves the whole patch unapplied.
    file.requireBytes(before, kSeePatchedImage);
    file.write(after);
    file.close();
}

PatchPlan applyPatch(const std::filesystem::path& image, std::span<const std::uint8_t> patch,
                     const std::filesystem::path& patchFile) {
    PatchPlan plan = planPatch(image, patch, patchFile);
    writePatchChanges(image, plan);
    return plan;
}

}  // namespace varnel
