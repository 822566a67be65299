// Rooms rearranged on the demo image, whose levels are real-shaped: written back through the image writer,
// the dungeon check finds nothing it did not find before, while the same rearrangement with the levels left
// behind breaks them.

#include "romdata/check/dungeon_check.h"
#include "romdata/shaping/room_moves.h"
#include "tests/support/image_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace varnel {
namespace {

using test::TempDir;

// The findings about the image, written as `data` (from `onDisk`) into a copy of it, one line each.
std::vector<std::string> findingsOf(const TempDir& dir, const std::filesystem::path& demo,
                                    const ImageData& onDisk, const ImageData& data) {
    const std::filesystem::path copy = dir / "rearranged.nes";
    std::filesystem::copy_file(demo, copy, std::filesystem::copy_options::overwrite_existing);
    (void)writeImageData(copy, data, onDisk);
    std::vector<std::string> lines;
    for (const DungeonFinding& finding : checkDungeonImage(copy)) {
        lines.push_back(compilerLine("image", finding));
    }
    return lines;
}

struct Rearrangement {
    const char* what;
    int set;
    std::function<RoomMapping()> mapping;
};

// Whole levels with the spare cells around them, traded or slid: the kind of change a user makes to
// rearrange a dungeon. Each keeps every level's rooms together and its outer walls facing walls, and each
// moves rooms that level records and tunnels name.
std::vector<Rearrangement> rearrangements() {
    return {
        {"levels 2 and 3 of the first quest traded", 1,
         [] {
             return swapMapping({4, 4, 4, 4}, {9, 4, 4, 4});
         }},
        {"level 2 slid a column east, the spare column it covers coming round to its west", 1,
         [] {
             return moveMapping({4, 4, 4, 4}, 5, 4);
         }},
        {"level 4 moved up a row, the stair rooms above it going round to the bottom", 1,
         [] {
             return moveMapping({13, 1, 3, 7}, 13, 0);
         }},
        {"level 8 slid a column west", 2,
         [] {
             return moveMapping({7, 0, 8, 5}, 6, 0);
         }},
        {"the second quest's corners 00-33 and 4C-7F traded", 3,
         [] {
             return swapMapping({0, 0, 4, 4}, {12, 4, 4, 4});
         }},
        {"the second quest's 5 x 5 rooms at 00 and 08 traded", 4,
         [] {
             return swapMapping({0, 0, 5, 5}, {8, 0, 5, 5});
         }},
    };
}

TEST(RoomMovesOnTheDemo, TheCheckFindsNothingNewWhenTheLevelsFollow) {
    const TempDir dir;
    const std::filesystem::path demo = test::writeDemoImage(dir);
    const ImageData before = readImageData(demo);
    const std::vector<std::string> found = findingsOf(dir, demo, before, before);
    for (const Rearrangement& r : rearrangements()) {
        SCOPED_TRACE(r.what);
        const RoomMapping mapping = r.mapping();
        const ImageData after = rearrangeRooms(before, r.set, mapping);
        EXPECT_EQ(findingsOf(dir, demo, before, after), found);
        EXPECT_FALSE(levelsChanged(before, after, r.set).empty());

        // The rooms alone, the levels and exits left behind: the check sees the levels broken.
        ImageData roomsOnly = before;
        for (std::size_t room = 0; room < mapping.size(); ++room) {
            roomsOnly.roomSets[static_cast<std::size_t>(r.set - 1)][mapping[room]] =
                before.roomSets[static_cast<std::size_t>(r.set - 1)][room];
        }
        const std::vector<std::string> broken = findingsOf(dir, demo, before, roomsOnly);
        EXPECT_GT(broken.size(), found.size());
    }
}

}  // namespace
}  // namespace varnel
