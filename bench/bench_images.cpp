/*
 * Builds the images the benchmarks run on: the one named by VARNEL_BENCH_IMAGE or the demo image,
 * written to a synced file, and variants made from it. withShapedDungeons lays new dungeons over
 * every room set from one fixed xorshift sequence: SetPlan gives each cell to a level's strip and
 * draws every room's fields, then grows each level as a random tree of passages from a bottom-row
 * entrance, adds loops, a boss, a compass and stairs, and encodes the level records and room
 * tables into the image. withRuns flips spread-out bits, and dungeonsAlone zeroes all but the
 * header, layouts and level records. A failed read or write ends the process with status 2.
 */
#include "bench/bench_images.h"

#include "romdata/image_data.h"
#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"
#include "tools/demo_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>

namespace varnel::bench {

namespace {

// An unset or empty variable both mean the demo image.
const char* namedImage() {
    const char* path = std::getenv("VARNEL_BENCH_IMAGE");
    return path != nullptr && *path != '\0' ? path : nullptr;
}

// A fixed xorshift sequence: the same dungeons on every run.
class Random {
public:
    // `count` must be positive, since zero would divide by zero; the modulo bias is accepted.
    int below(int count) { return static_cast<int>(next() % static_cast<std::uint32_t>(count)); }
    // The chance is out of 100: percent(8) is true for 8 of the 100 remainders.
    bool percent(int chance) { return below(100) < chance; }

private:
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // A fixed nonzero seed, because an xorshift state of zero would stay zero for good.
    std::uint32_t state_ = 0x7A11D00Du;
};

// The passages of real dungeons: mostly open doors, then locked doors, bombable walls, shutters and fake
// walls.
constexpr std::array<DoorType, 12> kPassages = {
    DoorType::Opened,   DoorType::Opened,        DoorType::Opened,         DoorType::Opened,
    DoorType::Opened,   DoorType::Locked,        DoorType::Locked,         DoorType::Bombable,
    DoorType::Shutters, DoorType::FakeWallSound, DoorType::FakeWallSilent, DoorType::LockedSecond,
};

constexpr int kNoOwner = -1;
constexpr int kStairCell = -2;  // a tunnel or an item stash, on no level's map
// North and south move a whole row, east and west one cell; beside() catches the wrap at a row's
// ends.
constexpr std::array<int, 4> kStep = {-kMapColumns, kMapColumns, 1, -1};  // in the order of kSides

// One room set: which level owns each cell, and every room's fields.
class SetPlan {
public:
    // Fields are drawn in room order, so the sequence of draws, and with it every dungeon, depends
    // on the order of these loops.
    SetPlan(int set, Random& random) : set_(set), random_(random) {
        for (int level = 1; level <= kLevelsPerQuest; ++level) {
            if (roomSetHoldsLevel(set, level)) {
                levels_.push_back(level);
            }
        }
        for (int room = 0; room < kRoomsPerSet; ++room) {
            // About 8 in 100 cells belong to no level; the others go to the strip their column
            // falls in.
            owner_[static_cast<std::size_t>(room)] = random_.percent(8) ? kNoOwner : stripOf(room);
            RoomFields& f = fields_[static_cast<std::size_t>(room)];
            f.layoutNumber = static_cast<std::uint8_t>(random_.below(kLayoutCount));
            f.enemyListIndex = static_cast<std::uint8_t>(random_.below(128));
            f.enemyQuantityIndex = static_cast<std::uint8_t>(random_.below(4));
            f.itemCode = static_cast<std::uint8_t>(random_.below(32));
            f.itemPosition = static_cast<std::uint8_t>(random_.below(4));
            f.specialCode = static_cast<std::uint8_t>(random_.below(8));
            f.outerColour = static_cast<std::uint8_t>(random_.below(4));
            f.innerColour = static_cast<std::uint8_t>(random_.below(4));
            f.darkRoom = random_.percent(10);
        }
    }

    void write(Bytes& image) {
        for (std::size_t k = 0; k < levels_.size(); ++k) {
            // Levels are built before the rooms are encoded, because building sets doors, tunnel
            // exits and layouts in fields_.
            const LevelRecord record = buildLevel(static_cast<int>(k));
            storeLevelRecord(record, std::span<std::uint8_t, kLevelRecordSize>(
                                         image.data() + levelRecordBase(questOfRoomSet(set_), levels_[k]),
                                         kLevelRecordSize));
        }
        for (int room = 0; room < kRoomsPerSet; ++room) {
            const RoomRecordBytes bytes =
                recordBytes(encodeRoomRecord(fields_[static_cast<std::size_t>(room)]));
            for (std::size_t t = 0; t < bytes.size(); ++t) {
                // Each of the record's bytes goes to its own table, at the room's index within
                // that table.
                image[*roomTableStart(set_, kRoomTableNames[t]) + static_cast<std::uint32_t>(room)] =
                    bytes[t];
            }
        }
    }

private:
    bool owned(int room, int level) const {
        // `level` is a strip index, not a level number; out-of-range rooms count as unowned.
        return room >= 0 && room < kRoomsPerSet && owner_[static_cast<std::size_t>(room)] == level;
    }

    // The neighbour on a side, or -1 off the grid.
    static int beside(int room, Side side) {
        const int column = room % kMapColumns;
        if ((side == Side::East && column == kMapColumns - 1) || (side == Side::West && column == 0)) {
            return -1;
        }
        const int next = room + kStep[sideIndex(side)];
        return next >= 0 && next < kRoomsPerSet ? next : -1;
    }

    void join(int room, Side side, DoorType type, bool oneWay) {
        fields_[static_cast<std::size_t>(room)].setDoor(side, type);
        // An off-grid side gets its door on this room only; a one-way join leaves the neighbour's
        // side walled.
        if (const int next = beside(room, side); next >= 0) {
            fields_[static_cast<std::size_t>(next)].setDoor(oppositeSide(side),
                                                            oneWay ? DoorType::Wall : type);
        }
    }

    bool walled(int room, Side side) const {
        // Compares encoded values, since a door's stored value depends on its side.
        return fields_[static_cast<std::size_t>(room)].door(side) == doorValue(DoorType::Wall, side);
    }

    DoorType passage() { return kPassages[static_cast<std::size_t>(random_.below(kPassages.size()))]; }

    // Gathers the strip's rooms before the entrance is claimed, so only those rooms are walled in
    // below.
    LevelRecord buildLevel(int strip) {
        std::vector<int> rooms;
        for (int room = 0; room < kRoomsPerSet; ++room) {
            if (owned(room, strip)) {
                rooms.push_back(room);
            }
        }
        LevelRecord record;
        record.levelNumber = static_cast<std::uint8_t>(levels_[static_cast<std::size_t>(strip)]);
        for (std::uint8_t& tile : record.itemTiles) {
            tile = static_cast<std::uint8_t>(random_.below(256));
        }
        // The entrance on the bottom row, entered from the south; every room walled in to start with.
        const int first = static_cast<int>(rooms.front() % kMapColumns);
        // The entrance sits in the bottom row, in the column of the strip's first room, which lies
        // in the same strip.
        const int entrance = (kMapRows - 1) * kMapColumns + first;
        // The entrance is claimed even if its cell drew no owner.
        owner_[static_cast<std::size_t>(entrance)] = strip;
        for (const int room : rooms) {
            for (const Side side : kSides) {
                fields_[static_cast<std::size_t>(room)].setDoor(side, DoorType::Wall);
            }
        }
        fields_[static_cast<std::size_t>(entrance)].setDoor(Side::South, DoorType::Opened);
        // A tree of passages from the entrance, so that every room is reached, then a few loops, one-way
        // passages and passages off the grid as real dungeons have.
        std::array<int, kRoomsPerSet> depth{};
        depth.fill(-1);
        std::vector<int> frontier = {entrance};
        depth[static_cast<std::size_t>(entrance)] = 0;
        int boss = entrance;
        // Taking the frontier at a random position each time gives a random spanning tree instead
        // of a breadth-first one.
        while (!frontier.empty()) {
            const std::size_t pick =
                static_cast<std::size_t>(random_.below(static_cast<int>(frontier.size())));
            const int room = frontier[pick];
            frontier.erase(frontier.begin() + static_cast<std::ptrdiff_t>(pick));
            for (const Side side : kSides) {
                const int next = beside(room, side);
                if (next < 0) {
                    // One side in 100 facing off the grid gets a bombable wall there.
                    if (random_.percent(1)) {
                        join(room, side, DoorType::Bombable, false);
                    }
                    continue;
                }
                if (!owned(next, strip)) {
                    continue;
                }
                if (depth[static_cast<std::size_t>(next)] < 0) {
                    // A new room is one step deeper than the room it was reached from, and the
                    // tree joins it with a two-way passage.
                    depth[static_cast<std::size_t>(next)] = depth[static_cast<std::size_t>(room)] + 1;
                    join(room, side, passage(), false);
                    frontier.push_back(next);
                    if (depth[static_cast<std::size_t>(next)] > depth[static_cast<std::size_t>(boss)]) {
                        // Strictly greater keeps the first room found at the greatest depth as the
                        // boss.
                        boss = next;
                    }
                } else if (walled(room, side) && random_.percent(12)) {
                    join(room, side, passage(), random_.percent(25));
                }
            }
        }
        record.entrance = static_cast<std::uint8_t>(entrance);
        record.boss = static_cast<std::uint8_t>(boss);
        std::vector<int> reached;
        for (int room = 0; room < kRoomsPerSet; ++room) {
            // Depth above zero leaves out the entrance and every unreached room.
            if (depth[static_cast<std::size_t>(room)] > 0) {
                reached.push_back(room);
            }
        }
        // Each call draws from the sequence, so the compass is drawn before the stairs' exits.
        const auto anyReached = [&] {
            return static_cast<std::uint8_t>(
                reached[static_cast<std::size_t>(random_.below(static_cast<int>(reached.size())))]);
        };
        record.compass = reached.empty() ? record.entrance : anyReached();
        record.stairs.fill(0xFF);
        if (reached.size() >= 2) {
            placeStairs(strip, record, anyReached);
        }
        for (int room = 0; room < kRoomsPerSet; ++room) {
            if (depth[static_cast<std::size_t>(room)] >= 0) {
                // One byte per column, one bit per row from the top: a reached room in row 2 of
                // column 5 sets 0x20 in map[5].
                record.map[static_cast<std::size_t>(room % kMapColumns)] |=
                    static_cast<std::uint8_t>(0x80U >> static_cast<unsigned>(room / kMapColumns));
            }
        }
        return record;
    }

    // A tunnel between two of the level's rooms and an item stash off one, in cells of its strip that no
    // level owns.
    template <typename Exit>
    void placeStairs(int strip, LevelRecord& record, const Exit& exit) {
        // Takes the first two free cells of the strip in room order; with fewer free cells the
        // unfilled stairs stay 0xFF.
        std::size_t entry = 0;
        for (int room = 0; room < kRoomsPerSet && entry < 2; ++room) {
            if (owner_[static_cast<std::size_t>(room)] != kNoOwner || stripOf(room) != strip) {
                continue;
            }
            // Marked so that no later strip takes the cell and owned() never counts it.
            owner_[static_cast<std::size_t>(room)] = kStairCell;
            RoomFields& f = fields_[static_cast<std::size_t>(room)];
            f.layoutNumber = entry == 0 ? kTunnelLayout : kItemStashLayout;
            f.tunnelExit1 = exit();
            // The tunnel draws two exits, which may be the same room; the stash uses one exit for
            // both.
            f.tunnelExit2 = entry == 0 ? exit() : f.tunnelExit1;
            record.stairs[entry++] = static_cast<std::uint8_t>(room);
        }
    }

    int stripOf(int room) const {
        // Scales the column to a strip index, left to right: with 3 levels and 16 columns, column
        // 10 gives 10 * 3 / 16 = 1.
        return room % kMapColumns * static_cast<int>(levels_.size()) / kMapColumns;
    }

    int set_;
    Random& random_;
    std::vector<int> levels_;
    std::array<int, kRoomsPerSet> owner_{};
    std::array<RoomFields, kRoomsPerSet> fields_{};
};

}  // namespace

Bytes benchImage() {
    const char* path = namedImage();
    if (path == nullptr) {
        return demo::buildDemoImage();
    }
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // eof alone is the normal end of a full read; any other failed state is a read error.
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "Cannot read VARNEL_BENCH_IMAGE=%s\n", path);
        std::exit(2);
    }
    // Anything shorter than the demo image cannot hold the game's tables.
    if (bytes.size() < demo::kImageSize) {
        std::fprintf(stderr, "VARNEL_BENCH_IMAGE=%s has %zu bytes, too few for an image of the game\n", path,
                     bytes.size());
        std::exit(2);
    }
    return bytes;
}

void writeBenchImage(const std::filesystem::path& path) {
    writeFileBytes(path, benchImage());
}

void writeFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Fails on a failed open, a short write or a failed sync.
    const bool written = fd >= 0 &&
                         ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!written) {
        std::fprintf(stderr, "Cannot write %s\n", path.c_str());
        std::exit(2);
    }
}

std::string benchImageName() {
    const char* path = namedImage();
    return path != nullptr ? path : "the demo image";
}

Bytes withShapedDungeons(Bytes image) {
    Random random;
    // One sequence runs through all sets in turn, so each set's dungeons depend on the draws of
    // the sets before it, yet every call gives the same image.
    for (int set = 1; set <= kRoomSetCount; ++set) {
        SetPlan(set, random).write(image);
    }
    return image;
}

Bytes withRuns(Bytes image, std::size_t count) {
    // The number of 4-byte places in the room set block.
    constexpr std::size_t kPlaces = kRoomSetCount * kRoomSetSize / 4;
    for (std::size_t i = 0; i < count; ++i) {
        // Spreads the flips evenly over those places: a count of 4 flips places 0, a quarter, a
        // half and three quarters of the way in. With count no larger than kPlaces each flip is
        // its own one-byte run; larger counts flip some bytes twice, which undoes them.
        image.at(kRoomSetBlockStart + 4 * (i * kPlaces / count)) ^= 0x01;
    }
    return image;
}

Bytes dungeonsAlone(const Bytes& image) {
    Bytes alone(image.size(), 0);
    // The first 16 bytes, the file's header, are kept as they are.
    std::copy_n(image.begin(), 16, alone.begin());
    const auto keep = [&](std::uint32_t first, std::uint32_t end) {
        std::copy(image.begin() + first, image.begin() + end, alone.begin() + first);
    };
    keep(layoutRecordOffset(0), kLayoutTableEnd);
    // A single range, from quest 2 level 1's record to the end of quest 1 level 9's record.
    keep(levelRecordBase(2, 1), levelRecordBase(1, 9) + static_cast<std::uint32_t>(kLevelRecordSize));
    return alone;
}

}  // namespace varnel::bench
