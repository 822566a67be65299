/*
 * Writes and reads BPS patches. makeBpsPatch writes the header's three sizes with no metadata and
 * lets putBpsActions append the actions. It then adds the little-endian CRC32s of the source, of
 * the target, and of every byte written before that last CRC32. readBpsPatch checks in stages,
 * each of which can throw a PatchError: the magic, the length, the patch's own CRC32, then the
 * sizes and source CRC32 against the image. It then replays the actions into a fresh target and
 * compares that target's CRC32 before diffing it against the image. BodyReader holds the read
 * position that all these stages share, and it stops every read where the CRC32s begin.
 */
#include "romdata/patches/bps_patch.h"

#include "romdata/patches/bps_encoder.h"

#include "romdata/image_access.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace varnel {

namespace {

// The four bytes that open every BPS patch; BodyReader starts reading after them.
constexpr std::string_view kMagic = "BPS1";
// The header's three numbers take a byte each at least.
constexpr std::size_t kSmallestPatch = kMagic.size() + 3 + kBpsCrcBytes;
// No size in a patch of an NES image comes near 2^49; a number beyond that is damage, and the bound keeps the
// decoding free of overflow.
constexpr std::uint64_t kLargestShift = std::uint64_t{1} << 49;

// The low two bits of each action's number pick one of these, and the remaining bits hold its
// length less one.
enum Action : std::uint64_t { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

std::uint32_t crcOf(std::span<const std::uint8_t> bytes) {
    // crc32_z(0, Z_NULL, 0) gives zlib's starting value, and the outer call runs the CRC32 over
    // all of `bytes`.
    return static_cast<std::uint32_t>(crc32_z(crc32_z(0, Z_NULL, 0), bytes.data(), bytes.size()));
}

// Written as hexadecimal, as every tool shows a CRC32: eight bare digits would read as a decimal number.
std::string crcText(std::uint32_t crc) {
    // Sixteen bytes hold "0x", eight digits and the terminator, with room to spare.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", crc);
    return buffer;
}

// Little-endian, low byte first, as crcAt reads it back: 0x12345678 is written as 78 56 34 12.
void putCrc(std::vector<std::uint8_t>& out, std::uint32_t crc) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
}

// Reads the four bytes at `at` as a little-endian value, the inverse of putCrc; each caller passes
// an `at` that leaves four bytes in the patch.
std::uint32_t crcAt(std::span<const std::uint8_t> patch, std::size_t at) {
    std::uint32_t crc = 0;
    for (int i = 3; i >= 0; --i) {
        crc = crc << 8U | patch[at + static_cast<std::size_t>(i)];
    }
    return crc;
}

// Every message about a structural fault in the patch carries this prefix.
PatchError damaged(const std::string& what) {
    return PatchError("the patch is damaged: " + what);
}

// Takes numbers and bytes off the part of a patch between its name and its CRC32s, refusing any that would
// run into the CRC32s. Positions are those of the whole patch, for the messages.
class BodyReader {
public:
    // `end` is where the three CRC32s begin, and no read may pass it.
    BodyReader(std::span<const std::uint8_t> patch, std::size_t end) : patch_(patch), end_(end) {}

    std::size_t at() const { return at_; }

    // Each byte adds its low seven bits times the current shift, and a byte without the high bit
    // also adds the next shift. Example: 0x00 0x80 adds 0, then 128, then 0 × 128, giving 128,
    // while a lone 0x81 gives 1. Once eight bytes have gone by without the high bit, the shift has
    // passed 2^49 and the number is refused.
    std::uint64_t number() {
        const std::size_t start = at_;
        std::uint64_t data = 0;
        std::uint64_t shift = 1;
        for (;;) {
            if (at_ >= end_) {
                throw damaged("the number at byte " + offsetText(start) + " runs into its CRC32s");
            }
            const std::uint8_t x = patch_[at_++];
            data += (x & 0x7FU) * shift;
            if ((x & 0x80U) != 0) {
                return data;
            }
            shift <<= 7;
            if (shift > kLargestShift) {
                throw damaged("the number at byte " + offsetText(start) + " is far too large");
            }
            data += shift;
        }
    }

    std::span<const std::uint8_t> take(std::uint64_t count, const char* what, std::size_t start) {
        // at_ never passes end_, so this subtraction cannot wrap; `start` points the message at
        // the action, not at where its bytes begin.
        if (count > end_ - at_) {
            throw damaged(std::string(what) + " at byte " + offsetText(start) + " runs into its CRC32s");
        }
        const auto taken = patch_.subspan(at_, static_cast<std::size_t>(count));
        at_ += static_cast<std::size_t>(count);
        return taken;
    }

private:
    std::span<const std::uint8_t> patch_;
    std::size_t end_;
    // Starts after "BPS1", which the caller has already matched.
    std::size_t at_ = kMagic.size();
};

// Moves a copy cursor by the signed distance that follows a copy action.
std::int64_t movedCursor(BodyReader& in, std::int64_t cursor) {
    // The low bit is the sign and the rest is the distance: 5 moves the cursor back by 2, and 4
    // moves it forward by 2.
    const std::uint64_t moved = in.number();
    const auto distance = static_cast<std::int64_t>(moved >> 1);
    return (moved & 1) != 0 ? cursor - distance : cursor + distance;
}

}  // namespace

std::vector<std::uint8_t> makeBpsPatch(std::span<const std::uint8_t> original,
                                       std::span<const std::uint8_t> modified) {
    if (original.size() != modified.size()) {
        throw std::invalid_argument("a BPS patch is made here between images of the same length");
    }
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    putBpsNumber(out, original.size());
    putBpsNumber(out, modified.size());
    // A metadata size of 0, so no metadata bytes follow the header.
    putBpsNumber(out, 0);
    putBpsActions(out, original, modified);
    putCrc(out, crcOf(original));
    putCrc(out, crcOf(modified));
    // Written last, because this CRC32 covers every byte before it, both other CRC32s included;
    // readBpsPatch checks it against patch.first(size - 4).
    putCrc(out, crcOf(out));
    return out;
}

std::vector<ByteChange> readBpsPatch(std::span<const std::uint8_t> patch,
                                     std::span<const std::uint8_t> image) {
    if (detectPatchFormat(patch) != PatchFormat::Bps) {
        throw PatchError("it does not begin with \"BPS1\", so it is not a BPS patch");
    }
    if (patch.size() < kSmallestPatch) {
        throw PatchError("the patch is truncated: its " + std::to_string(patch.size()) +
                         " bytes cannot hold a BPS header and three CRC32s");
    }
    // The patch's own CRC32 first: a patch cut short or changed in transit is told apart from one made for
    // another image.
    const std::size_t crcs = patch.size() - kBpsCrcBytes;
    const std::uint32_t patchCrc = crcOf(patch.first(patch.size() - 4));
    if (patchCrc != crcAt(patch, patch.size() - 4)) {
        throw PatchError("the patch is damaged or truncated: the CRC32 of its bytes is " + crcText(patchCrc) +
                         ", but it records " + crcText(crcAt(patch, patch.size() - 4)));
    }
    // The reader ends at `crcs`, so no number or action can consume the source or target CRC32.
    BodyReader in(patch, crcs);
    const std::uint64_t sourceSize = in.number();
    const std::uint64_t targetSize = in.number();
    const std::uint64_t metadataSize = in.number();
    if (sourceSize != image.size()) {
        throw PatchError("the patch was made for an image of " + std::to_string(sourceSize) +
                         " bytes, and this one has " + std::to_string(image.size()));
    }
    const std::uint32_t sourceCrc = crcOf(image);
    if (sourceCrc != crcAt(patch, crcs)) {
        throw PatchError("the patch was made for another image: it expects one whose CRC32 is " +
                         crcText(crcAt(patch, crcs)) + ", and this one's is " + crcText(sourceCrc));
    }
    if (targetSize != sourceSize) {
        throw PatchError("the patch would make the image " + std::to_string(targetSize) +
                         " bytes long, and the editor keeps an image's length (it has " +
                         std::to_string(sourceSize) + ")");
    }
    // Skips the metadata unread; a metadata size that reaches into the CRC32s is refused.
    in.take(metadataSize, "its metadata", in.at());

    // The result is built in a separate buffer and only compared with `image` at the end, so
    // `image` itself is never written.
    std::vector<std::uint8_t> target(image.size());
    std::size_t out = 0;
    std::int64_t sourceCursor = 0;
    std::int64_t targetCursor = 0;
    const auto size = static_cast<std::int64_t>(target.size());
    // Each pass reads one action and fills `length` bytes; since no action may overshoot, the loop
    // ends exactly at the image's length.
    while (out < target.size()) {
        const std::size_t action = in.at();
        const std::uint64_t number = in.number();
        // Example: number 13 is 0b1101, which gives action 1 (target read) and length 3 + 1 = 4; a
        // length is never 0.
        const std::uint64_t length = (number >> 2) + 1;
        const auto where = [&] { return " at byte " + offsetText(action); };
        // Checked before the switch, so every case can write `count` bytes at `out` without
        // checking that bound again.
        if (length > target.size() - out) {
            throw damaged("its action" + where() + " writes past the end of the image");
        }
        const auto count = static_cast<std::size_t>(length);
        const auto to = target.begin() + static_cast<std::ptrdiff_t>(out);
        switch (number & 3) {
            case kSourceRead:
                // Copies from the same offset in the source; this stays in range because both
                // images share a length.
                std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(out), count, to);
                break;
            case kTargetRead: {
                const auto bytes = in.take(length, "its target read", action);
                std::copy(bytes.begin(), bytes.end(), to);
                break;
            }
            case kSourceCopy:
                sourceCursor = movedCursor(in, sourceCursor);
                // The cursors are signed, so a move below 0 shows as negative; rejecting a cursor
                // above `size` first keeps the unsigned subtraction from wrapping.
                if (sourceCursor < 0 || sourceCursor > size ||
                    length > image.size() - static_cast<std::uint64_t>(sourceCursor)) {
                    throw damaged("its source copy" + where() + " reads outside the image");
                }
                std::copy_n(image.begin() + sourceCursor, count, to);
                sourceCursor += static_cast<std::int64_t>(count);
                break;
            default:
                targetCursor = movedCursor(in, targetCursor);
                // A target copy must start among the bytes already produced.
                if (targetCursor < 0 || targetCursor >= static_cast<std::int64_t>(out)) {
                    throw damaged("its target copy" + where() + " reads outside what it has made so far");
                }
                // Byte by byte: the copy may read the bytes it is writing, which is how runs are made.
                for (std::size_t i = 0; i < count; ++i) {
                    // Example: with the cursor at out - 1 and a count of 4, the last byte made is
                    // repeated four times.
                    target[out + i] = target[static_cast<std::size_t>(targetCursor) + i];
                }
                targetCursor += static_cast<std::int64_t>(count);
                break;
        }
        out += count;
    }
    // After the last action the reader must sit exactly at the CRC32s; any bytes left between are
    // refused.
    if (in.at() != crcs) {
        throw damaged("its actions complete the image at byte " + offsetText(in.at()) + ", but " +
                      std::to_string(crcs - in.at()) + " more bytes follow before its CRC32s");
    }
    const std::uint32_t targetCrc = crcOf(target);
    // Checked only after every action has passed its bounds checks.
    if (targetCrc != crcAt(patch, crcs + 4)) {
        throw damaged("the image it makes has the CRC32 " + crcText(targetCrc) + ", but the patch expects " +
                      crcText(crcAt(patch, crcs + 4)));
    }
    // Only differing runs are returned, so bytes that an action rewrites with their old values
    // produce no change.
    return changesBetween(image, target);
}

}  // namespace varnel
