#include "romdata/image_data.h"
#include "romdata/room_set_cache.h"

#include "romdata/image_access.h"
#include "romdata/image_messages.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace varnel {

namespace {

// A run of bytes that belongs to one record and that the editor owns wholly.
struct Piece {
    enum class Kind { RoomSet, Level, Layout };
    Kind kind = Kind::RoomSet;
    int first = 0;   // the room set, the quest, the layout
    int second = 0;  // the level
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::string name;  // how a refused compare names its record
};

std::string recordName(const Piece& piece);

std::vector<Piece> buildPieces() {
    std::vector<Piece> pieces;
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        pieces.push_back({Piece::Kind::Layout, layout, 0, layoutRecordOffset(layout), kColumnsPerLayout, {}});
    }
    for (int set = 1; set <= kRoomSetCount; ++set) {
        pieces.push_back({Piece::Kind::RoomSet, set, 0, *roomTableStart(set, "NS"), kRoomSetSize, {}});
    }
    // A level record is three pieces around the game's own bytes 4, 5, 8 and 9.
    constexpr std::uint32_t kLevelRuns[][2] = {{kItemTilesOffset, 4},
                                               {kEntranceOffset, 2},
                                               {kLevelNumberOffset, kLevelRecordSize - kLevelNumberOffset}};
    for (int quest = 1; quest <= kQuestCount; ++quest) {
        for (int level = 1; level <= kLevelsPerQuest; ++level) {
            for (const auto& [first, length] : kLevelRuns) {
                pieces.push_back(
                    {Piece::Kind::Level, quest, level, levelRecordBase(quest, level) + first, length, {}});
            }
        }
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.offset < b.offset; });
    for (Piece& piece : pieces) {
        piece.name = recordName(piece);
    }
    return pieces;
}

// In file order.
const std::vector<Piece>& pieces() {
    static const std::vector<Piece> all = buildPieces();
    return all;
}

std::string recordName(const Piece& piece) {
    switch (piece.kind) {
        case Piece::Kind::RoomSet:
            return roomSetName(piece.first);
        case Piece::Kind::Level:
            return levelName(piece.first, piece.second);
        case Piece::Kind::Layout:
            return layoutName(piece.first);
    }
    return {};
}

constexpr std::string_view kSeeExport = "To see what the file holds now, export it again.";

using Buffer = std::vector<std::uint8_t>;  // the bytes from imageDataStart() to imageDataEnd()

std::size_t at(std::uint64_t offset) {
    return static_cast<std::size_t>(offset - imageDataStart());
}

// The six tables of a room set in `bytes`, which hold the file from offset `first` on, in table order.
template <typename Byte>
std::array<Byte*, 6> tablesOf(std::span<Byte> bytes, std::uint64_t first, int set) {
    std::array<Byte*, 6> tables{};
    const auto start = static_cast<std::size_t>(*roomTableStart(set, kRoomTableNames[0]) - first);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        tables[t] = bytes.data() + start + kRoomTableSize * t;
    }
    return tables;
}

// The first byte of the rooms and levels, the first level record of the second quest: the layout table lies
// before them, far enough away that a reader without use for layouts skips it.
std::uint64_t roomsAndLevelsStart() {
    static const std::uint64_t start = [] {
        std::uint64_t first = imageDataEnd();
        for (const Piece& piece : pieces()) {
            if (piece.kind != Piece::Kind::Layout) {
                first = std::min<std::uint64_t>(first, piece.offset);
            }
        }
        return first;
    }();
    return start;
}

// From `bytes`, the file from offset `first` on: the layouts only when `parts` asks for them. Room by room
// from the tables byte by byte rather than through RoomRecordBytes, as this runs on every check and every
// import; the fields of a RoomRecord come in table order.
ImageData dataFrom(std::span<const std::uint8_t> bytes, std::uint64_t first, ImageParts parts) {
    const auto in = [&](std::uint64_t offset) { return bytes.data() + (offset - first); };
    ImageData data;
    for (int set = 1; set <= kRoomSetCount; ++set) {
        auto& rooms = data.roomSets[static_cast<std::size_t>(set - 1)];
        const auto t = tablesOf(bytes, first, set);
        // Each table in a register of its own: a byte stored may be any byte, so pointers left in memory
        // would be loaded again after every store.
        const std::uint8_t* const ns = t[0];
        const std::uint8_t* const ew = t[1];
        const std::uint8_t* const monster = t[2];
        const std::uint8_t* const layout = t[3];
        const std::uint8_t* const items = t[4];
        const std::uint8_t* const special = t[5];
        for (std::size_t room = 0; room < rooms.size(); ++room) {
            rooms[room] = {ns[room], ew[room], monster[room], layout[room], items[room], special[room]};
        }
    }
    for (int quest = 1; quest <= kQuestCount; ++quest) {
        for (int level = 1; level <= kLevelsPerQuest; ++level) {
            const std::span<const std::uint8_t, kLevelRecordSize> record(in(levelRecordBase(quest, level)),
                                                                         kLevelRecordSize);
            data.levels[static_cast<std::size_t>(quest - 1)][static_cast<std::size_t>(level - 1)] =
                parseLevelRecord(record);
        }
    }
    if (parts == ImageParts::All) {
        for (int layout = 0; layout < kLayoutCount; ++layout) {
            auto& codes = data.layouts[static_cast<std::size_t>(layout)];
            std::copy_n(in(layoutRecordOffset(layout)), codes.size(), codes.begin());
        }
    }
    return data;
}

// The bytes outside the pieces stay 0: they are never compared or written.
Buffer bytesOf(const ImageData& data) {
    Buffer bytes(at(imageDataEnd()), 0);
    for (int set = 1; set <= kRoomSetCount; ++set) {
        const auto& rooms = data.roomSets[static_cast<std::size_t>(set - 1)];
        const auto t = tablesOf(std::span(bytes), imageDataStart(), set);
        for (std::size_t room = 0; room < rooms.size(); ++room) {
            const RoomRecord& r = rooms[room];
            t[0][room] = r.roomNS;
            t[1][room] = r.roomWE;
            t[2][room] = r.roomMonster;
            t[3][room] = r.roomLayout;
            t[4][room] = r.roomItems;
            t[5][room] = r.roomSpecial;
        }
    }
    for (int quest = 1; quest <= kQuestCount; ++quest) {
        for (int level = 1; level <= kLevelsPerQuest; ++level) {
            const std::span<std::uint8_t, kLevelRecordSize> record(
                bytes.data() + at(levelRecordBase(quest, level)), kLevelRecordSize);
            storeLevelRecord(
                data.levels[static_cast<std::size_t>(quest - 1)][static_cast<std::size_t>(level - 1)],
                record);
        }
    }
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        const auto& codes = data.layouts[static_cast<std::size_t>(layout)];
        std::copy(codes.begin(), codes.end(),
                  bytes.begin() + static_cast<long>(at(layoutRecordOffset(layout))));
    }
    return bytes;
}

// A run of bytes to write, within one piece.
struct Run {
    const Piece* piece = nullptr;
    std::uint64_t offset = 0;
    std::size_t length = 0;
};

std::vector<Run> differingRuns(const Buffer& now, const Buffer& wanted) {
    std::vector<Run> runs;
    for (const Piece& piece : pieces()) {
        std::size_t i = at(piece.offset);
        const std::size_t end = i + piece.length;
        while (i < end) {
            if (now[i] == wanted[i]) {
                ++i;
                continue;
            }
            const std::size_t first = i;
            while (i < end && now[i] != wanted[i]) {
                ++i;
            }
            runs.push_back({&piece, imageDataStart() + first, i - first});
        }
    }
    return runs;
}

}  // namespace

std::uint64_t imageDataStart() {
    return pieces().front().offset;
}

std::uint64_t imageDataEnd() {
    static const std::uint64_t end = [] {
        std::uint64_t last = 0;
        for (const Piece& piece : pieces()) {
            last = std::max<std::uint64_t>(last, piece.offset + piece.length);
        }
        return last;
    }();
    return end;
}

ImageData readImageData(const std::filesystem::path& image) {
    ImageFile file = ImageFile::openForReading(image);
    ImageData data = readImageData(file);
    file.close();
    return data;
}

ImageData readImageData(ImageFile& file, ImageParts parts) {
    file.requireSize(imageDataEnd(), kImageDataRegion);
    // One read of everything from its first byte to the last level record: the few bytes between the regions
    // cost less than a read each. Not filled before the read, which fills it all or throws.
    const std::uint64_t first = parts == ImageParts::All ? imageDataStart() : roomsAndLevelsStart();
    const auto size = static_cast<std::size_t>(imageDataEnd() - first);
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    file.read(first, std::span(bytes.get(), size));
    return dataFrom(std::span(bytes.get(), size), first, parts);
}

ImageData imageDataOf(std::span<const std::uint8_t> image) {
    if (image.size() < imageDataEnd()) {
        throw std::invalid_argument("an image of " + std::to_string(image.size()) +
                                    " bytes ends before the rooms, levels and layouts");
    }
    return dataFrom(image.subspan(imageDataStart()), imageDataStart(), ImageParts::All);
}

std::vector<ChangedByte> writeImageData(const std::filesystem::path& image, const ImageData& data,
                                        const ImageData& onDisk) {
    const Buffer was = bytesOf(onDisk);
    const Buffer wanted = bytesOf(data);
    const std::vector<Run> runs = differingRuns(was, wanted);
    if (runs.empty()) {
        return {};
    }
    std::vector<ImageBytes> before;
    std::vector<ImageBytes> after;
    before.reserve(runs.size());
    after.reserve(runs.size());
    for (const Run& run : runs) {
        const auto bytes = [&](const Buffer& from) {
            return std::span(from).subspan(at(run.offset), run.length);
        };
        before.push_back({run.offset, bytes(was), run.piece->name});
        after.push_back({run.offset, bytes(wanted), run.piece->name});
    }
    ImageFile file = ImageFile::openForWriting(image, imageDataEnd(), kImageDataRegion);
    file.requireBytes(before, kSeeExport);
    file.write(after);
    file.close();
    std::vector<ChangedByte> changes;
    for (const Run& run : runs) {
        for (std::size_t i = at(run.offset); i < at(run.offset) + run.length; ++i) {
            changes.push_back({imageDataStart() + i, was[i], wanted[i]});
        }
    }
    return changes;
}

}  // namespace varnel
