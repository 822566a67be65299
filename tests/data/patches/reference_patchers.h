#pragma once

// The two patch formats as any patcher reads them, written from their published descriptions and sharing
// nothing with the editor's own code, so a patch the editor writes is checked by a reader that did not come
// from the same hands. Plain patchers check little: these grow the file when a record reaches past its end,
// and throw std::out_of_range when the patch ends early.

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace varnel::test {

using PatchBytes = std::vector<std::uint8_t>;

inline std::uint32_t bigEndianAt(const PatchBytes& patch, std::size_t& at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = value << 8U | patch.at(at++);
    }
    return value;
}

struct IpsRecord {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;  // bytes written
    bool run = false;
};

// The records of an IPS patch up to "EOF", and the truncation size after it (-1 for none).
inline std::vector<IpsRecord> ipsRecords(const PatchBytes& patch, long* truncateTo = nullptr) {
    std::size_t at = 0;
    for (const char c : {'P', 'A', 'T', 'C', 'H'}) {
        if (patch.at(at++) != static_cast<std::uint8_t>(c)) {
            throw std::invalid_argument("not an IPS patch");
        }
    }
    std::vector<IpsRecord> records;
    for (;;) {
        const std::uint32_t offset = bigEndianAt(patch, at, 3);
        if (offset == 0x454F46) {  // "EOF"
            break;
        }
        const std::uint32_t size = bigEndianAt(patch, at, 2);
        if (size > 0) {
            records.push_back({offset, size, false});
            at += size;
        } else {
            records.push_back({offset, bigEndianAt(patch, at, 2), true});
            at += 1;
        }
        if (at > patch.size()) {
            throw std::out_of_range("record past the end of the patch");
        }
    }
    if (truncateTo != nullptr) {
        *truncateTo = patch.size() - at == 3 ? static_cast<long>(bigEndianAt(patch, at, 3)) : -1;
    }
    return records;
}

inline PatchBytes applyIps(const PatchBytes& patch, PatchBytes file) {
    std::size_t at = 5;
    for (;;) {
        const std::uint32_t offset = bigEndianAt(patch, at, 3);
        if (offset == 0x454F46) {
            break;
        }
        const std::uint32_t size = bigEndianAt(patch, at, 2);
        const std::uint32_t length = size > 0 ? size : bigEndianAt(patch, at, 2);
        if (file.size() < offset + length) {
            file.resize(offset + length);
        }
        for (std::uint32_t i = 0; i < length; ++i) {
            file[offset + i] = patch.at(size > 0 ? at + i : at);
        }
        at += size > 0 ? size : 1;
    }
    if (patch.size() - at == 3) {
        file.resize(bigEndianAt(patch, at, 3));
    }
    return file;
}

inline std::uint64_t bpsNumber(const PatchBytes& patch, std::size_t& at) {
    std::uint64_t data = 0;
    std::uint64_t shift = 1;
    for (;;) {
        const std::uint8_t x = patch.at(at++);
        data += (x & 0x7FU) * shift;
        if ((x & 0x80U) != 0) {
            return data;
        }
        shift <<= 7;
        data += shift;
    }
}

inline void putBpsNumber(PatchBytes& out, std::uint64_t n) {
    for (;;) {
        const auto x = static_cast<std::uint8_t>(n & 0x7F);
        n >>= 7;
        if (n == 0) {
            out.push_back(static_cast<std::uint8_t>(0x80 | x));
            return;
        }
        out.push_back(x);
        n -= 1;
    }
}

inline std::uint32_t crcOf(const std::uint8_t* bytes, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(0L, bytes, static_cast<uInt>(size)));
}

inline std::uint32_t littleEndianAt(const PatchBytes& patch, std::size_t at) {
    return static_cast<std::uint32_t>(patch.at(at) | patch.at(at + 1) << 8 | patch.at(at + 2) << 16 |
                                      patch.at(at + 3) << 24);
}

inline void putLittleEndian(PatchBytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Appends the three CRC32s to a patch whose actions are complete.
inline PatchBytes finishBps(PatchBytes patch, const PatchBytes& source, const PatchBytes& target) {
    putLittleEndian(patch, crcOf(source.data(), source.size()));
    putLittleEndian(patch, crcOf(target.data(), target.size()));
    putLittleEndian(patch, crcOf(patch.data(), patch.size()));
    return patch;
}

enum class BpsKind { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

struct BpsAction {
    BpsKind kind = BpsKind::SourceRead;
    std::uint64_t length = 0;
    std::uint64_t at = 0;   // where in the target it writes
    std::int64_t from = 0;  // where a copy reads, once its cursor has moved
};

// The actions of a BPS patch, in order. Each is a number, the low two bits its kind and the rest its length
// less one; a target read is followed by its bytes, a copy by the distance its cursor moves (the low bit the
// sign, the rest the size). Each copy has a cursor of its own, starting at 0 and left after the bytes it
// read.
inline std::vector<BpsAction> bpsActions(const PatchBytes& patch) {
    std::size_t at = 4;
    bpsNumber(patch, at);
    const std::uint64_t targetSize = bpsNumber(patch, at);
    at += bpsNumber(patch, at);
    std::vector<BpsAction> actions;
    std::int64_t cursors[2] = {0, 0};
    for (std::uint64_t made = 0; made < targetSize;) {
        const std::uint64_t number = bpsNumber(patch, at);
        BpsAction action{static_cast<BpsKind>(number & 3), (number >> 2) + 1, made, 0};
        if (action.kind == BpsKind::TargetRead) {
            at += action.length;
        } else if (action.kind != BpsKind::SourceRead) {
            const std::uint64_t d = bpsNumber(patch, at);
            std::int64_t& cursor = cursors[action.kind == BpsKind::SourceCopy ? 0 : 1];
            cursor += ((d & 1) != 0 ? -1 : 1) * static_cast<std::int64_t>(d >> 1);
            action.from = cursor;
            cursor += static_cast<std::int64_t>(action.length);
        }
        actions.push_back(action);
        made += action.length;
    }
    return actions;
}

// Throws std::runtime_error when one of the CRC32s does not match.
inline PatchBytes applyBps(const PatchBytes& patch, const PatchBytes& source) {
    const std::size_t crcs = patch.size() - 12;
    if (crcOf(patch.data(), patch.size() - 4) != littleEndianAt(patch, patch.size() - 4)) {
        throw std::runtime_error("patch CRC");
    }
    if (crcOf(source.data(), source.size()) != littleEndianAt(patch, crcs)) {
        throw std::runtime_error("source CRC");
    }
    std::size_t at = 4;
    bpsNumber(patch, at);  // the source size, which the source CRC covers
    const std::uint64_t targetSize = bpsNumber(patch, at);
    at += bpsNumber(patch, at);  // metadata
    PatchBytes target;
    std::int64_t sourceCursor = 0;
    std::int64_t targetCursor = 0;
    while (target.size() < targetSize) {
        const std::uint64_t action = bpsNumber(patch, at);
        const std::uint64_t length = (action >> 2) + 1;
        const auto kind = action & 3;
        if (kind >= 2) {
            const std::uint64_t d = bpsNumber(patch, at);
            const auto distance = static_cast<std::int64_t>(d >> 1);
            std::int64_t& cursor = kind == 2 ? sourceCursor : targetCursor;
            cursor += (d & 1) != 0 ? -distance : distance;
        }
        for (std::uint64_t i = 0; i < length; ++i) {
            switch (kind) {
                case 0:
                    target.push_back(source.at(target.size()));
                    break;
                case 1:
                    target.push_back(patch.at(at++));
                    break;
                case 2:
                    target.push_back(source.at(static_cast<std::size_t>(sourceCursor++)));
                    break;
                default: {
                    const std::uint8_t copied = target.at(static_cast<std::size_t>(targetCursor++));
                    target.push_back(copied);
                    break;
                }
            }
        }
    }
    if (crcOf(target.data(), target.size()) != littleEndianAt(patch, crcs + 4)) {
        throw std::runtime_error("target CRC");
    }
    return target;
}

// Patches made by hand, for the cases an editor's patch never holds.

// An IPS patch of one record.
inline PatchBytes ipsRecord(std::uint32_t offset, const PatchBytes& bytes) {
    PatchBytes patch = {'P', 'A', 'T', 'C', 'H'};
    for (const int shift : {16, 8, 0}) {
        patch.push_back(static_cast<std::uint8_t>(offset >> shift));
    }
    patch.push_back(static_cast<std::uint8_t>(bytes.size() >> 8));
    patch.push_back(static_cast<std::uint8_t>(bytes.size()));
    patch.insert(patch.end(), bytes.begin(), bytes.end());
    patch.insert(patch.end(), {'E', 'O', 'F'});
    return patch;
}

// A BPS patch by hand: the header, then `actions` (numbers and bytes), then the CRC32s of `source` and
// `target`.
inline PatchBytes bpsByHand(std::uint64_t sourceSize, std::uint64_t targetSize, const PatchBytes& actions,
                            const PatchBytes& source, const PatchBytes& target) {
    PatchBytes patch = {'B', 'P', 'S', '1'};
    putBpsNumber(patch, sourceSize);
    putBpsNumber(patch, targetSize);
    putBpsNumber(patch, 0);
    patch.insert(patch.end(), actions.begin(), actions.end());
    return finishBps(patch, source, target);
}

inline PatchBytes bpsAction(std::uint64_t kind, std::uint64_t length) {
    PatchBytes out;
    putBpsNumber(out, (length - 1) << 2 | kind);
    return out;
}

inline PatchBytes joined(std::initializer_list<PatchBytes> parts) {
    PatchBytes all;
    for (const PatchBytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Fixes the patch's own CRC32 after a change to the bytes it covers.
inline PatchBytes withPatchCrc(PatchBytes patch) {
    patch.resize(patch.size() - 4);
    putLittleEndian(patch, crcOf(patch.data(), patch.size()));
    return patch;
}

}  // namespace varnel::test
