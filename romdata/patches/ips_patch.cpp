#include "romdata/patches/ips_patch.h"

#include "romdata/image_access.h"

#include <algorithm>
#include <string>

namespace varnel {

namespace {

constexpr std::string_view kMagic = "PATCH";
constexpr std::string_view kEnd = "EOF";

void putBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Takes the records off a patch, refusing any that the patch cuts short.
class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> patch) : patch_(patch) {}

    std::size_t at() const { return at_; }
    std::size_t left() const { return patch_.size() - at_; }

    std::uint32_t bigEndian(std::size_t bytes, std::size_t record) {
        const auto field = take(bytes, record);
        std::uint32_t value = 0;
        for (const std::uint8_t b : field) {
            value = value << 8U | b;
        }
        return value;
    }

    std::span<const std::uint8_t> take(std::size_t count, std::size_t record) {
        if (count > left()) {
            throw PatchError("the patch is truncated: its record at byte " + offsetText(record) +
                             " ends after the patch does");
        }
        const auto taken = patch_.subspan(at_, count);
        at_ += count;
        return taken;
    }

private:
    std::span<const std::uint8_t> patch_;
    std::size_t at_ = kMagic.size();
};

// The offset and the size that begin a record.
constexpr std::size_t kRecordHead = 5;

// Records holding the bytes [first, end) of `modified`, as many as their size field needs.
void putRecords(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> modified, std::size_t first,
                std::size_t end) {
    for (std::size_t at = first; at < end;) {
        // A record at 0x454F46 would read as the end of the patch; starting one byte earlier rewrites that
        // byte with the value it already has (or, in a long run, the value the previous record just gave it).
        const std::size_t start = at == kIpsEofOffset ? at - 1 : at;
        const std::size_t length = std::min(kIpsMaxRecordSize, end - start);
        putBigEndian(out, start, 3);
        putBigEndian(out, length, 2);
        const auto bytes = modified.subspan(start, length);
        out.insert(out.end(), bytes.begin(), bytes.end());
        at = start + length;
    }
}

// Run records filling [first, end) with the one value `modified` holds there: a size of 0, then the length
// of the run and its byte.
void putRun(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> modified, std::size_t first,
            std::size_t end) {
    for (std::size_t at = first; at < end;) {
        if (at == kIpsEofOffset) {
            putRecords(out, modified, at, at + 1);
            ++at;
            continue;
        }
        const std::size_t length = std::min(kIpsMaxRecordSize, end - at);
        putBigEndian(out, at, 3);
        putBigEndian(out, 0, 2);
        putBigEndian(out, length, 2);
        out.push_back(modified[at]);
        at += length;
    }
}

}  // namespace

std::vector<std::uint8_t> makeIpsPatch(std::span<const std::uint8_t> original,
                                       std::span<const std::uint8_t> modified) {
    if (original.size() != modified.size()) {
        throw std::invalid_argument("an IPS patch is made between images of the same length");
    }
    if (modified.size() > kIpsMaxImageSize) {
        throw PatchError(
            "an IPS patch reaches only the first 16 MiB of an image (offsets up to 0xFFFFFF), and this image "
            "has " +
            std::to_string(modified.size()) + " bytes");
    }
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    for (const auto& [first, end] : differingRuns(original, modified)) {
        std::size_t literal = first;  // the first byte of the run not yet in a record
        for (std::size_t at = first; at < end;) {
            std::size_t same = at + 1;
            while (same < end && modified[same] == modified[at]) {
                ++same;
            }
            // A run record takes eight bytes; it also ends the record of bytes before it and makes the bytes
            // after it start one of their own, each a head of five bytes more.
            const std::size_t pays = 3 + (at > literal ? kRecordHead : 0) + (same < end ? kRecordHead : 0);
            if (same - at > pays) {
                putRecords(out, modified, literal, at);
                putRun(out, modified, at, same);
                literal = same;
            }
            at = same;
        }
        putRecords(out, modified, literal, end);
    }
    out.insert(out.end(), kEnd.begin(), kEnd.end());
    return out;
}

std::vector<ByteChange> readIpsPatch(std::span<const std::uint8_t> patch,
                                     std::span<const std::uint8_t> image) {
    if (detectPatchFormat(patch) != PatchFormat::Ips) {
        throw PatchError("it does not begin with \"PATCH\", so it is not an IPS patch");
    }
    std::vector<std::uint8_t> patched(image.begin(), image.end());
    RecordReader in(patch);
    for (;;) {
        const std::size_t record = in.at();
        if (in.left() < kEnd.size()) {
            throw PatchError("the patch is truncated: it ends at byte " + offsetText(patch.size()) +
                             " without the \"EOF\" that closes an IPS patch");
        }
        const std::uint32_t offset = in.bigEndian(3, record);
        if (offset == kIpsEofOffset) {
            break;
        }
        const std::uint32_t size = in.bigEndian(2, record);
        std::span<const std::uint8_t> bytes;
        std::uint32_t length = size;
        std::uint8_t fill = 0;
        if (size != 0) {
            bytes = in.take(size, record);
        } else {
            length = in.bigEndian(2, record);
            fill = in.take(1, record)[0];
        }
        if (offset + std::uint64_t{length} > patched.size()) {
            throw PatchError("the image is too short for this patch (it has " +
                             std::to_string(patched.size()) + " bytes, but the record at byte " +
                             offsetText(record) + " of the patch writes up to offset " +
                             offsetText(offset + std::uint64_t{std::max<std::uint32_t>(length, 1)} - 1) +
                             ")");
        }
        const auto to = patched.begin() + static_cast<std::ptrdiff_t>(offset);
        if (size != 0) {
            std::copy(bytes.begin(), bytes.end(), to);
        } else {
            std::fill_n(to, length, fill);
        }
    }
    if (in.left() == 3) {
        const std::uint32_t truncateTo = in.bigEndian(3, in.at());
        if (truncateTo != patched.size()) {
            throw PatchError("the patch would make the image " + std::to_string(truncateTo) +
                             " bytes long, and the editor keeps an image's length (it has " +
                             std::to_string(patched.size()) + ")");
        }
    } else if (in.left() != 0) {
        throw PatchError("the patch has " + std::to_string(in.left()) +
                         (in.left() == 1 ? " byte" : " bytes") +
                         " after its closing \"EOF\", where only nothing or a 3-byte size may follow");
    }
    return changesBetween(image, patched);
}

}  // namespace varnel
