// What the dungeon map shows of each room and passage, drawn from the rooms as the windows show them: each
// level's reach and the tunnels' lines, the level chosen, the marks, the passages' two sides.

#include "document/image_document.h"
#include "dungeonmap/dungeon_map.h"
#include "dungeonmap/map_links.h"
#include "dungeonmap/map_passage_button.h"
#include "dungeonmap/map_room_button.h"
#include "dungeonmap/passage_dialog.h"
#include "romdata/level_record.h"
#include "romdata/room_set_cache.h"
#include "romdata/shaping/passage_edit.h"
#include "widgets/messages.h"

#include <QComboBox>

namespace varnel {

void DungeonMap::fillLevelChooser() {
    const int set = document_.activeSet();
    if (set == levelsOfSet_) {
        return;
    }
    levelsOfSet_ = set;
    const QSignalBlocker quiet(levelChooser_);
    levelChooser_->clear();
    levelChooser_->addItem("All", 0);
    for (int level = 1; level <= 9; ++level) {
        if (roomSetHoldsLevel(set, level)) {
            levelChooser_->addItem(QString("Level %1").arg(level), level);
        }
    }
}

int DungeonMap::chosenLevel() const {
    return levelChooser_->currentData().toInt();
}

SetRecords DungeonMap::shownRecords() const {
    SetRecords records{};
    if (!document_.holdsRoomSet()) {
        return records;
    }
    for (int room = 0; room < kRoomsPerSet; ++room) {
        records[static_cast<std::size_t>(room)] = document_.roomSet().room(static_cast<std::int16_t>(room));
    }
    // The room open in the room editor is shown as its windows show it, edits and all.
    const auto& open = document_.openRoom();
    if (open && open->set == document_.activeSet()) {
        records[static_cast<std::size_t>(open->room)] = open->record;
    }
    return records;
}

RoomOnMap DungeonMap::roomOnMap(int room, const SetRecords& records) const {
    RoomOnMap shown;
    if (!document_.holdsRoomSet()) {
        return shown;
    }
    const auto number = static_cast<std::int16_t>(room);
    const auto& open = document_.openRoom();
    const bool isOpen = open && open->set == document_.activeSet() && open->room == number;
    shown.record = records[static_cast<std::size_t>(room)];
    shown.unsaved =
        isOpen ? document_.roomModified() : shown.record != document_.roomSet().roomOnDisk(number);
    const std::uint8_t layout = layoutNumberOf(shown.record);
    if (layout < kLayoutCount) {
        shown.codes = layouts_[layout];
    }
    shown.levels = view_.levels[static_cast<std::size_t>(room)];
    shown.marks = marks_[static_cast<std::size_t>(room)];
    shown.findings = findings_[static_cast<std::size_t>(room)];
    return shown;
}

void DungeonMap::showRooms() {
    const SetRecords records = shownRecords();
    view_ = levelViewOf(levels_, records);
    marks_ = marksOfLevels(levels_, records);
    for (int room = 0; room < kRoomsPerSet; ++room) {
        roomButton(room)->showRoom(roomOnMap(room, records));
    }
    ImageData rooms;
    const int set = document_.activeSet();
    rooms.roomSets.at(static_cast<std::size_t>(set - 1)) = records;
    for (MapPassageButton* passage : canvas_->passages()) {
        passage->showSides(passageDoors(rooms, set, passage->passage()));
    }
    showLevelLook();
}

// Each level outlined where it meets another or none, the rooms of the other levels dimmed when one is
// chosen, and its tunnels' lines.
void DungeonMap::showLevelLook() {
    const int chosen = chosenLevel();
    for (int room = 0; room < kRoomsPerSet; ++room) {
        const LevelMask levels = view_.levels[static_cast<std::size_t>(room)];
        SideFlags edges = 0;
        if (levels != 0) {
            for (const Side side : kSides) {
                const std::optional<std::uint8_t> beside =
                    neighbourRoom(static_cast<std::uint8_t>(room), side);
                if (!beside || view_.levels[*beside] != levels) {
                    edges = static_cast<SideFlags>(edges | sideFlag(side));
                }
            }
        }
        roomButton(room)->setLevelLook(edges, chosen != 0 && (levels & levelBit(chosen)) == 0);
    }
    canvas_->links()->setLinks(view_.links, chosen);
}

void DungeonMap::showRoomOf(int set, int room) {
    if (stale_ || set != document_.activeSet() || room < 0 || room >= kRoomsPerSet) {
        return;
    }
    // One room changed: it, the passages around it, and the rooms whose level it changed (a door may let a
    // level reach further, or no longer) are shown again; the rest look as they did.
    const SetRecords records = shownRecords();
    const LevelView before = view_;
    view_ = levelViewOf(levels_, records);
    marks_ = marksOfLevels(levels_, records);
    for (int other = 0; other < kRoomsPerSet; ++other) {
        const auto index = static_cast<std::size_t>(other);
        if (other == room || view_.levels[index] != before.levels[index]) {
            roomButton(other)->showRoom(roomOnMap(other, records));
        }
    }
    ImageData rooms;
    rooms.roomSets.at(static_cast<std::size_t>(set - 1)) = records;
    for (const Side side : kSides) {
        if (MapPassageButton* beside = canvas_->passage(room, side)) {
            beside->showSides(passageDoors(rooms, set, beside->passage()));
        }
    }
    if (view_ != before) {
        showLevelLook();
    }
}

void DungeonMap::askPassageKind(const Passage& passage) {
    if (!document_.holdsRoomSet()) {
        return;
    }
    const int set = document_.activeSet();
    ImageData rooms;
    rooms.roomSets.at(static_cast<std::size_t>(set - 1)) = shownRecords();
    std::optional<PassageDoors> doors;
    // A tunnel or item stash beside it is refused in the data library's words.
    if (!messages_.attempt(this, [&] {
            (void)setPassage(rooms, set, passage, DoorType::Wall);
            doors = passageDoors(rooms, set, passage);
        })) {
        return;
    }
    if (passageDialog_ == nullptr) {
        passageDialog_ = new PassageDialog(this);
    }
    if (const std::optional<DoorType> kind = passageDialog_->choose(passage, *doors)) {
        emit passageKindChosen(set, passage, *kind);
    }
}

}  // namespace varnel
