/*
 * Recognises the two patch formats by their first bytes or by a file's extension, and hands making
 * and reading to the IPS or BPS code. It also finds the runs of offsets where two images of one
 * length differ. differingRuns steps along both images, alternating nextDifference and nextEqual.
 * changesBetween turns each run into a ByteChange holding the image's old bytes and the patched
 * ones, and both readers finish by calling it.
 */
#include "romdata/patches/patch.h"

#include "romdata/patches/bps_patch.h"
#include "romdata/patches/ips_patch.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace varnel {

namespace {

// Compared as raw bytes, with no terminator, against the start of a patch.
constexpr std::array<std::uint8_t, 5> kIpsMagic = {'P', 'A', 'T', 'C', 'H'};
constexpr std::array<std::uint8_t, 4> kBpsMagic = {'B', 'P', 'S', '1'};

template <std::size_t N>
bool beginsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
    // The size test comes first, so a patch shorter than a magic is simply not that format.
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Whole images are compared, most of them equal: equal stretches are skipped a block at a time.
constexpr std::size_t kBlock = 256;

// Returns the first offset at or after `at` where the images differ, or a.size() if there is none;
// `b` must be at least as long as `a`. Equal 256-byte blocks are skipped with one memcmp each, and
// the byte loop then covers the tail and the block that holds the difference.
std::size_t nextDifference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t at) {
    while (at + kBlock <= a.size() && std::memcmp(a.data() + at, b.data() + at, kBlock) == 0) {
        at += kBlock;
    }
    while (at < a.size() && a[at] == b[at]) {
        ++at;
    }
    return at;
}

// The first offset from `at` where the images agree again, or a.size(); this is where a differing
// run ends.
std::size_t nextEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t at) {
    while (at < a.size() && a[at] != b[at]) {
        ++at;
    }
    return at;
}

}  // namespace

std::string_view patchFormatName(PatchFormat format) {
    // Any value other than Ips is named BPS.
    return format == PatchFormat::Ips ? "IPS" : "BPS";
}

std::optional<PatchFormat> detectPatchFormat(std::span<const std::uint8_t> patch) {
    if (beginsWith(patch, kIpsMagic)) {
        return PatchFormat::Ips;
    }
    if (beginsWith(patch, kBpsMagic)) {
        return PatchFormat::Bps;
    }
    return std::nullopt;
}

std::optional<PatchFormat> patchFormatOfName(const std::filesystem::path& name) {
    std::string extension = name.extension().string();
    // Lowers ASCII letters only, so ".IPS" and ".Ips" both match; a name with no extension gives
    // an empty string and so no format.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (extension == ".ips") {
        return PatchFormat::Ips;
    }
    if (extension == ".bps") {
        return PatchFormat::Bps;
    }
    return std::nullopt;
}

std::vector<std::pair<std::size_t, std::size_t>> differingRuns(std::span<const std::uint8_t> original,
                                                               std::span<const std::uint8_t> modified) {
    if (original.size() != modified.size()) {
        throw std::invalid_argument("images of different lengths have no runs of differing bytes");
    }
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    // Example: {1,2,3,4} against {1,9,9,4} gives the single run (1, 3), and equal images give no
    // runs.
    for (std::size_t at = nextDifference(original, modified, 0); at < original.size();) {
        const std::size_t end = nextEqual(original, modified, at);
        runs.emplace_back(at, end);
        at = nextDifference(original, modified, end);
    }
    return runs;
}

std::vector<ByteChange> changesBetween(std::span<const std::uint8_t> image,
                                       std::span<const std::uint8_t> patched) {
    std::vector<ByteChange> changes;
    for (const auto& [first, end] : differingRuns(image, patched)) {
        // `before` is copied from `image` and `after` from `patched`, over the same [first, end).
        changes.push_back({first,
                           {image.begin() + static_cast<std::ptrdiff_t>(first),
                            image.begin() + static_cast<std::ptrdiff_t>(end)},
                           {patched.begin() + static_cast<std::ptrdiff_t>(first),
                            patched.begin() + static_cast<std::ptrdiff_t>(end)}});
    }
    return changes;
}

std::vector<std::uint8_t> makePatch(PatchFormat format, std::span<const std::uint8_t> original,
                                    std::span<const std::uint8_t> modified) {
    // Any value other than Ips goes to the BPS maker.
    return format == PatchFormat::Ips ? makeIpsPatch(original, modified) : makeBpsPatch(original, modified);
}

// Detecting the format here only picks the reader; each reader checks its own magic again.
std::vector<ByteChange> readPatch(std::span<const std::uint8_t> patch, std::span<const std::uint8_t> image) {
    const auto format = detectPatchFormat(patch);
    if (!format) {
        throw PatchError(
            "it is neither an IPS patch (which begins with \"PATCH\") nor a BPS patch (which begins with "
            "\"BPS1\")");
    }
    return *format == PatchFormat::Ips ? readIpsPatch(patch, image) : readBpsPatch(patch, image);
}

}  // namespace varnel
