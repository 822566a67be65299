// The document's saves: each writes one record into the image, in one open, after checking that the file
// still holds there what the editor last read or wrote, and only then takes the written value as the one on
// the disk. A save leaves the histories as they are, undoing past it makes the record differ from the file
// again; but it ends the step being typed, so that the value saved stays one undo away.

#include "document/image_document.h"

#include "romdata/image_access.h"
#include "romdata/image_messages.h"
#include "romdata/room_set_cache.h"

#include <array>
#include <stdexcept>

namespace varnel {

namespace {

// The bytes a save that failed part-way left in the file where `offset(i)` lies: those it wrote are the new
// ones, the others are still the old. The editor's own writing is no other program's change, so the same save
// tried again compares with these and writes the rest.
template <typename Bytes, typename Offset>
Bytes afterFailedWrite(const ImageError& error, Bytes before, const Bytes& wanted, Offset offset) {
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (error.wrote(offset(i))) {
            before[i] = wanted[i];
        }
    }
    return before;
}

}  // namespace

// QUndoStack merges no step into the one at its clean index.
void ImageDocument::endMerging(QUndoStack& history) {
    history.setClean();
}

bool ImageDocument::saveRoomSet() {
    if (!holdsRoomSet()) {
        return false;
    }
    RoomSetCache cache = cache_;
    // The open room is written as the windows show it: a save of the set that left out the room on screen
    // would say "saved" while the room's edits were not.
    const bool withRoom = room_ && room_->set == cache.roomSet();
    if (withRoom) {
        cache.setRoom(room_->room, room_->record);
    }
    try {
        if (!cache.SaveAllRooms(path_)) {
            return false;
        }
    } catch (const ImageError&) {
        // The cache knows which of its bytes reached the file; its cells stay as they were.
        const RoomSetCache written = cache;
        cache = cache_;
        cache_ = written;
        for (std::int16_t room = 0; room < RoomSetCache::kCells; ++room) {
            cache_.setRoom(room, cache.room(room));
        }
        if (withRoom) {
            room_->onDisk = cache_.roomOnDisk(room_->room);
        }
        throw;
    }
    cache_ = cache;
    // The open room's bytes in the image are now the cache's: a later save of the room compares with them.
    if (withRoom) {
        room_->onDisk = cache_.roomOnDisk(room_->room);
        endMerging(roomHistory_);
        emit roomChanged(room_->set, room_->room);
    }
    emit imageWritten();
    return true;
}

void ImageDocument::saveRoom() {
    if (!room_) {
        return;
    }
    requireOpenImage();
    const OpenRoom saving = *room_;
    try {
        writeRoomRecord(path_, saving.set, saving.room, saving.record, saving.onDisk);
    } catch (const ImageError& error) {
        const std::uint32_t start = *roomTableStart(saving.set, kRoomTableNames[0]);
        room_->onDisk = recordFromBytes(afterFailedWrite(
            error, recordBytes(saving.onDisk), recordBytes(saving.record), [&](std::size_t table) {
                return start + kRoomTableSize * table + static_cast<std::size_t>(saving.room);
            }));
        throw;
    }
    room_->onDisk = saving.record;
    endMerging(roomHistory_);
    // The cache holds the active set only: a room of another set goes into the image alone, so that a later
    // "Save" of the active set cannot carry it into the wrong tables.
    if (cache_.roomSet() == saving.set && cacheImage_ == path_) {
        cache_.roomSaved(saving.room, saving.record);
    }
    emit roomChanged(saving.set, saving.room);
    emit imageWritten();
}

bool ImageDocument::storeOpenRoomInCache() {
    if (!room_ || cache_.roomSet() != room_->set) {
        return false;
    }
    cache_.setRoom(room_->room, room_->record);
    emit roomChanged(room_->set, room_->room);
    return true;
}

void ImageDocument::saveLevel() {
    if (!level_) {
        return;
    }
    requireOpenImage();
    const OpenLevel saving = *level_;
    try {
        writeLevelRecord(path_, saving.id.quest, saving.id.level, saving.record, saving.onDisk);
    } catch (const ImageError& error) {
        std::array<std::uint8_t, kLevelRecordSize> before{};
        std::array<std::uint8_t, kLevelRecordSize> wanted{};
        storeLevelRecord(saving.onDisk, before);
        storeLevelRecord(saving.record, wanted);
        const std::uint32_t base = levelRecordBase(saving.id.quest, saving.id.level);
        const auto reached =
            afterFailedWrite(error, before, wanted, [base](std::size_t i) { return base + i; });
        level_->onDisk = parseLevelRecord(reached);
        throw;
    }
    level_->onDisk = saving.record;
    endMerging(levelHistory_);
    emit levelChanged(saving.id.quest, saving.id.level);
    emit imageWritten();
}

bool ImageDocument::saveLayout() {
    // Only the layout shown can be saved, and only once it is the current one.
    if (!layout_ || !layout_->current || *layout_->current != layout_->shown) {
        return false;
    }
    requireOpenImage();
    const OpenLayout saving = *layout_;
    // Codes read from another image must not land in this one.
    if (saving.image != path_) {
        throw std::runtime_error("The layout on screen was read from " +
                                 image_messages::displayPath(saving.image) +
                                 ", not from the image open now, " + image_messages::displayPath(path_) +
                                 ". Nothing was saved. Load the layout again with Go to read it from " +
                                 image_messages::displayPath(path_) + ".");
    }
    try {
        writeLayoutRecord(path_, *saving.current, saving.codes, saving.onDisk);
    } catch (const ImageError& error) {
        const std::uint32_t base = layoutRecordOffset(*saving.current);
        layout_->onDisk =
            afterFailedWrite(error, saving.onDisk, saving.codes, [base](std::size_t i) { return base + i; });
        throw;
    }
    layout_->onDisk = saving.codes;
    endMerging(layoutHistory_);
    shownLayouts_[static_cast<std::uint8_t>(*saving.current)] = saving.codes;
    emit layoutChanged(*saving.current);
    emit imageWritten();
    return true;
}

PatchPlan ImageDocument::applyPatch(const std::filesystem::path& patchFile) {
    requireOpenImage();
    const PatchPlan plan = planPatch(path_, readPatchFile(patchFile), patchFile);
    if (plan.changes.empty()) {
        return plan;
    }
    writePatchChanges(path_, plan);
    emit imageWritten();
    // Every record the windows hold is read again from the patched file, as opening it does.
    open(path_);
    return plan;
}

}  // namespace varnel
