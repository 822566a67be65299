// Saving the room on screen: its six bytes into its own set in the image, then into the cache.

#include "romdata/room_set_cache.h"
#include "roomdialogs/room_properties.h"
#include "roomeditor/room_editor.h"
#include "roommap/room_grid.h"
#include "shell/application.h"
#include "shell/image_path_window.h"

namespace varnel {

std::optional<RoomRecord> RoomEditor::recordToSave() {
    if (!app_.roomProperties().checkExitsFor(layoutNumber_)) {
        return std::nullopt;
    }
    std::optional<RoomRecord> record;
    app_.attempt(this, [&] { record = encodeRoomSave(shownRoom(), loadedRecord_); });
    return record;
}

// The cache holds one room set, the active one; a room of another set goes only into the image, where a
// later "Save" of the active set cannot carry it into the wrong tables.
bool RoomEditor::storeInCache(const RoomRecord& record) {
    RoomSetCache& cache = app_.roomGrid().cache();
    if (cache.roomSet() != currentSet_) {
        return false;
    }
    cache.resetRoom(currentRoom_, record.roomNS, record.roomWE, record.roomMonster, record.roomLayout,
                    record.roomItems, record.roomSpecial);
    return true;
}

void RoomEditor::Save_Menu_Click() {
    if (!open_) {
        return;
    }
    // The room set of another image may have failed to load after that image was opened: its bytes must
    // not go into the image open now.
    const std::filesystem::path image = app_.romHolder().romPath();
    if (image != roomImage_) {
        app_.tell(this, QString::fromUtf8(kRoomOfAnotherImage).arg(pathText(roomImage_), pathText(image)));
        return;
    }
    const RoomFields shown = shownRoom();
    const std::optional<RoomRecord> record = recordToSave();
    if (!record) {
        return;
    }
    if (!app_.attempt(this,
                      [&] { writeRoomRecord(image, currentSet_, currentRoom_, *record, diskRecord_); })) {
        return;
    }
    // The cache knows the image holds these bytes now, so a later "Save" of the set does not take this
    // save for another program's change.
    RoomSetCache& cache = app_.roomGrid().cache();
    if (cache.roomSet() == currentSet_) {
        cache.roomSaved(currentRoom_, *record);
    }
    loadedRecord_ = *record;
    diskRecord_ = *record;
    loaded_ = shown;
    app_.tell(this, QString::fromUtf8(kRoomSaved));
}

bool RoomEditor::getAndReset() {
    if (!open_) {
        return false;
    }
    const std::optional<RoomRecord> record = recordToSave();
    return record && storeInCache(*record);
}

}  // namespace varnel
