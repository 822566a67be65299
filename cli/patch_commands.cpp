/*
 * Runs the patch commands: --make-patch builds an IPS or BPS patch from two images and writes it
 * to a file or standard output, and --apply-patch reads a patch, plans it against an image and
 * writes the changed bytes. Each command reports a failure through trouble and returns
 * kExitTrouble; only full success gives kExitClean. formatOf settles the format before any image
 * is read. In both commands every image is passed to checkImageForEditing, and in --apply-patch it
 * is checked before anything is written.
 */
#include "cli/patch_commands.h"

#include "cli/command_input.h"
#include "cli/exit_status.h"
#include "romdata/image_access.h"
#include "romdata/image_header.h"
#include "romdata/output_file.h"
#include "romdata/patches/patch_files.h"

#include <exception>
#include <string>

namespace varnel {

namespace {

// The format `format` names ("ips", "bps"), else the one OUT's name asks for; a refusal told otherwise.
std::optional<PatchFormat> formatOf(const CommandArgument& out, std::string_view format,
                                    const CommandContext& context) {
    // Standard output has no name to take a format from, so only --format can choose one there.
    const std::optional<PatchFormat> named = out.standardStream ? std::nullopt : patchFormatOfName(out.path);
    if (format.empty()) {
        if (!named) {
            trouble(context,
                    out.standardStream
                        ? "--make-patch writes to standard output only with --format=ips or --format=bps."
                        : out.shown +
                              " names no patch format: end it in .ips or .bps, or give "
                              "--format=ips or --format=bps. Nothing was written.");
        }
        // When no name matched, the refusal has already been told and the empty result ends the
        // command.
        return named;
    }
    // Here format is non-empty: "bps" selects BPS and any other value selects IPS.
    const PatchFormat asked = format == "bps" ? PatchFormat::Bps : PatchFormat::Ips;
    // A name and a flag that disagree are refused, for example OUT "fix.ips" with --format=bps.
    if (named && *named != asked) {
        trouble(context, out.shown + " names an " + std::string(patchFormatName(*named)) +
                             " patch, but --format asks for " + std::string(format) +
                             ". Nothing was written.");
        return std::nullopt;
    }
    return asked;
}

}  // namespace

int runMakePatch(const CommandArgument& original, const CommandArgument& image, const CommandArgument& out,
                 std::string_view format, const CommandContext& context) {
    // A slip of the arguments that names an image as the output is told as such, whatever else is amiss.
    if (!out.standardStream && (sameFile(out.path, image.path) || sameFile(out.path, original.path))) {
        return trouble(context, "The patch cannot be written over " + out.shown +
                                    ": that is one of the two images it is made from. Nothing was written.");
    }
    const std::optional<PatchFormat> chosen = formatOf(out, format, context);
    // formatOf has already told why, so only the status is returned.
    if (!chosen) {
        return kExitTrouble;
    }
    std::vector<std::uint8_t> patch;
    try {
        // A patch is made from an image the editor could open, as "Export Patch..." makes it from the open
        // one.
        checkImageForEditing(image.path);
        // The patch is made between the two checks. An ImageError from any of the three steps is
        // told with its own message, while other failures are prefixed with the image's name.
        patch = exportPatch(image.path, original.path, *chosen);
        checkImageForEditing(original.path);
    } catch (const ImageError& e) {
        return trouble(context, e.what());
    } catch (const std::exception& e) {
        return trouble(context, "No patch of " + image.shown + " could be made: " + e.what());
    }
    try {
        const std::vector<std::filesystem::path> images = {image.path, original.path};
        if (out.standardStream) {
            writeOutputDescriptor(context.out, patch, images, out.shown);
        } else {
            writeOutputFile(out.path, patch, images, out.shown);
        }
    } catch (const OutputFileError& e) {
        return trouble(context, e.what());
    }
    return kExitClean;
}

// The patch is fully planned against the image before writePatchChanges runs, so a failure while
// reading or planning leaves the image unwritten.
int runApplyPatch(const CommandArgument& patch, const CommandArgument& image, const CommandContext& context) {
    PatchPlan plan;
    try {
        checkImageForEditing(image.path);
        std::vector<std::uint8_t> bytes;
        if (patch.standardStream) {
            // Standard input is read up to kLargestPatchedFile. An empty result means readInput
            // has already told the trouble.
            const std::optional<std::string> read =
                readInput(patch, kLargestPatchedFile, "any patch of an NES image", context);
            if (!read) {
                return kExitTrouble;
            }
            bytes.assign(read->begin(), read->end());
        } else {
            bytes = readPatchFile(patch.path);
        }
        // For standard input the shown name stands in for a path, so planPatch's messages name "-"
        // rather than an empty path.
        plan = planPatch(image.path, bytes,
                         patch.standardStream ? std::filesystem::path(patch.shown) : patch.path);
        writePatchChanges(image.path, plan);
    } catch (const ImageError& e) {
        return trouble(context, e.what());
    } catch (const std::exception& e) {
        return trouble(context, patch.shown + " could not be applied to " + image.shown + ": " + e.what());
    }
    // The count is the sum of the replacement lengths, so changes of 3 and 1 bytes report "changed
    // 4 bytes". A total of 0 means the image already matched.
    std::size_t bytes = 0;
    for (const ByteChange& change : plan.changes) {
        bytes += change.after.size();
    }
    const std::string told =
        bytes == 0
            ? image.shown + " already holds what " + patch.shown + " puts there. Nothing was written.\n"
            : "The " + std::string(patchFormatName(plan.format)) + " patch " + patch.shown + " changed " +
                  std::to_string(bytes) + (bytes == 1 ? " byte of " : " bytes of ") + image.shown + ".\n";
    // The image has already been written by this point, yet a failed report still yields
    // kExitTrouble.
    if (writeText(context.out, told) != 0) {
        return trouble(context, "What " + patch.shown + " did to " + image.shown + " could not be written.");
    }
    return kExitClean;
}

}  // namespace varnel
