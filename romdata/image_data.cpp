#include "romdata/image_data.h"
#include "romdata/room_set_cache.h"

#include "romdata/image_access.h"
#include "romdata/image_messages.h"

#include <algorithm>
#include <span>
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
};

std::vector<Piece> buildPieces() {
    std::vector<Piece> pieces;
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        pieces.push_back({Piece::Kind::Layout, layout, 0, layoutRecordOffset(layout), kColumnsPerLayout});
    }
    for (int set = 1; set <= kRoomSetCount; ++set) {
        pieces.push_back({Piece::Kind::RoomSet, set, 0, *roomTableStart(set, "NS"), kRoomSetSize});
    }
    // A level record is three pieces around the game's own bytes 4, 5, 8 and 9.
    constexpr std::uint32_t kLevelRuns[][2] = {{kItemTilesOffset, 4},
                                               {kEntranceOffset, 2},
                                               {kLevelNumberOffset, kLevelRecordSize - kLevelNumberOffset}};
    for (int quest = 1; quest <= kQuestCount; ++quest) {
        for (int level = 1; level <= kLevelsPerQuest; ++level) {
            for (const auto& [first, length] : kLevelRuns) {
                pieces.push_back(
                    {Piece::Kind::Level, quest, level, levelRecordBase(quest, level) + first, length});
            }
        }
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.offset < b.offset; });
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

ImageData dataFrom(const Buffer& bytes) {
    ImageData data;
    for (int set = 1; set <= kRoomSetCount; ++set) {
        auto& rooms = data.roomSets[static_cast<std::size_t>(set - 1)];
        const std::uint32_t start = *roomTableStart(set, "NS");
        for (std::size_t room = 0; room < rooms.size(); ++room) {
            RoomRecordBytes record{};
            for (std::size_t t = 0; t < record.size(); ++t) {
                record[t] = bytes[at(start + kRoomTableSize * t + room)];
            }
            rooms[room] = recordFromBytes(record);
        }
    }
    for (int quest = 1; quest <= kQuestCount; ++quest) {
        for (int level = 1; level <= kLevelsPerQuest; ++level) {
            const std::span<const std::uint8_t, kLevelRecordSize> record(
                bytes.data() + at(levelRecordBase(quest, level)), kLevelRecordSize);
            data.levels[static_cast<std::size_t>(quest - 1)][static_cast<std::size_t>(level - 1)] =
                parseLevelRecord(record);
        }
    }
    for (int layout = 0; layout < kLayoutCount; ++layout) {
        auto& codes = data.layouts[static_cast<std::size_t>(layout)];
        std::copy_n(bytes.begin() + static_cast<long>(at(layoutRecordOffset(layout))), codes.size(),
                    codes.begin());
    }
    return data;
}

// The bytes outside the pieces stay 0: they are never compared or written.
Buffer bytesOf(const ImageData& data) {
    Buffer bytes(at(imageDataEnd()), 0);
    for (int set = 1; set <= kRoomSetCount; ++set) {
        const auto& rooms = data.roomSets[static_cast<std::size_t>(set - 1)];
        const std::uint32_t start = *roomTableStart(set, "NS");
        for (std::size_t room = 0; room < rooms.size(); ++room) {
            const RoomRecordBytes record = recordBytes(rooms[room]);
            for (std::size_t t = 0; t < record.size(); ++t) {
                bytes[at(start + kRoomTableSize * t + room)] = record[t];
            }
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
    std::uint64_t end = 0;
    for (const Piece& piece : pieces()) {
        end = std::max<std::uint64_t>(end, piece.offset + piece.length);
    }
    return end;
}

ImageData readImageData(const std::filesystem::path& image) {
    ImageFile file = ImageFile::openForReading(image);
    file.requireSize(imageDataEnd(), kImageDataRegion);
    // One read of everything from the layout table to the last level record: the few bytes between the
    // regions cost less than a read each.
    Buffer bytes(at(imageDataEnd()));
    file.read(imageDataStart(), bytes);
    file.close();
    return dataFrom(bytes);
}

std::vector<ChangedByte> writeImageData(const std::filesystem::path& image, const ImageData& data,
                                        const ImageData& onDisk) {
    const Buffer was = bytesOf(onDisk);
    const Buffer wanted = bytesOf(data);
    const std::vector<Run> runs = differingRuns(was, wanted);
    if (runs.empty()) {
        return {};
    }
    const std::span<const std::uint8_t> before(was);
    const std::span<const std::uint8_t> after(wanted);
    ImageFile file = ImageFile::openForWriting(image, imageDataEnd(), kImageDataRegion);
    for (const Run& run : runs) {
        file.requireBytes(run.offset, before.subspan(at(run.offset), run.length), recordName(*run.piece),
                          kSeeExport);
    }
    for (const Run& run : runs) {
        file.write(run.offset, after.subspan(at(run.offset), run.length));
    }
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
