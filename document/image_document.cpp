/*
 * Holds the open image's path, the active room set's cache, and the open room, level and layout
 * records, and every change to them goes through here. Commands that read the image do their reads
 * into local copies first and assign the members only afterwards, so a read that throws leaves
 * every member as it was. Edits become RecordEdit commands pushed onto one of three QUndoStacks.
 * Pushing runs the command's redo, which calls setRoomValue, setLevelRecord or setLayoutCodes, and
 * each of those setters emits the signal the windows redraw on. Opening a record afresh clears its
 * history.
 */
#include "document/image_document.h"

#include "document/edits.h"
#include "document/path_text.h"
#include "romdata/codecs.h"
#include "romdata/image_access.h"
#include "romdata/image_header.h"
#include "romdata/image_messages.h"
#include "romdata/room_set_cache.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace varnel {

namespace {

// Layout numbers from kLayoutCount up have no layout record: nothing is read for them, and they
// never become a room's columnsLayout.
bool holdsLayoutRecord(std::uint8_t layout) {
    return layout < kLayoutCount;
}

}  // namespace

ImageDocument::ImageDocument() = default;

// The histories go before the records their commands refer to.
ImageDocument::~ImageDocument() {
    roomHistory_.clear();
    levelHistory_.clear();
    layoutHistory_.clear();
}

void ImageDocument::setDefaultPath(const std::filesystem::path& path) {
    // Takes effect only before an image is open; once one is, path_ is the open image until
    // another is opened.
    if (!open_) {
        path_ = path;
    }
}

void ImageDocument::requireOpenImage() const {
    if (!open_) {
        throw std::logic_error(kNoImageOpen);
    }
}

OpenRoom ImageDocument::roomFromCache(const RoomSetCache& cache, std::int16_t room) const {
    // Valid rooms are 0 to kRoomsPerSet − 1; anything else throws before the cache is read.
    if (room < 0 || room >= kRoomsPerSet) {
        throw std::out_of_range("Room " + std::to_string(room) +
                                " is not one of the 128 rooms of a room set.");
    }
    const RoomRecord bytes = cache.room(room);
    // base and record both start as the cached bytes, while onDisk is taken separately from
    // cache.roomOnDisk, which roomModified compares the encoded record against.
    OpenRoom opened{cache.roomSet(), room,  roomFieldsOf(decodeRoomRecord(bytes)),
                    bytes,           bytes, cache.roomOnDisk(room)};
    if (holdsLayoutRecord(layoutNumberOf(bytes))) {
        opened.columnsLayout = layoutNumberOf(bytes);
    }
    return opened;
}

void ImageDocument::rememberLayout(std::uint8_t layout, const std::filesystem::path& image) {
    if (holdsLayoutRecord(layout)) {
        // Reads straight from the image, and a read that throws leaves shownLayouts_ unchanged.
        // openRoom, editRoom and changeRoomLayout each call it before changing the open room.
        shownLayouts_[layout] = readLayoutRecord(image, layout);
    }
}

void ImageDocument::open(const std::filesystem::path& image) {
    // Everything is read before anything changes, so a file that fails anywhere leaves the image open before
    // as it was, with everything the user has in the editor. It is all read in the one open that checked the
    // header: a file renamed over the path meanwhile cannot slip in behind the check.
    ImageFile file = ImageFile::openForReading(image);
    checkImageForEditing(file);
    // The room set is loaded into a copy that keeps the chosen set number, so cache_ is replaced
    // only once every read has succeeded.
    RoomSetCache cache = cache_;
    cache.load(file);
    std::optional<OpenRoom> room;
    std::map<std::uint8_t, LayoutColumns> shown;
    if (room_) {
        room = roomFromCache(cache, room_->room);
        const std::uint8_t layout = layoutNumberOf(room->record);
        if (holdsLayoutRecord(layout)) {
            shown[layout] = readLayoutRecord(file, layout);
        }
    }
    std::optional<OpenLayout> columns;
    // The column editor keeps its current and shown layout numbers. Only the codes are read again,
    // at the shown layout, and they also become onDisk, so layoutModified starts out false.
    if (layout_) {
        columns = *layout_;
        columns->codes = readLayoutRecord(file, columns->shown);
        columns->onDisk = columns->codes;
        columns->image = image;
    }
    file.close();

    path_ = image;
    open_ = true;
    cache_ = cache;
    cacheImage_ = image;
    // Replaced, not merged: layouts remembered from the previous image are dropped, and only the
    // open room's layout is kept.
    shownLayouts_ = shown;
    room_ = room;
    layout_ = columns;
    roomHistory_.clear();
    layoutHistory_.clear();
    emit imageOpened(pathText(image));
    emit roomSetLoaded(cache_.roomSet());
    if (room_) {
        emit roomOpened(room_->set, room_->room);
        emit roomChanged(room_->set, room_->room);
    }
    if (layout_) {
        emit layoutChanged(layout_->shown);
    }
}

void ImageDocument::chooseRoomSet(int set) {
    if (set < 1 || set > kRoomSetCount) {
        throw std::out_of_range("Room set " + std::to_string(set) + " is not one of the room sets 1 to 4.");
    }
    RoomSetCache cache = cache_;
    cache.setRoomSet(static_cast<std::int16_t>(set));
    if (!open_) {
        cache_ = cache;
        emit roomSetLoaded(set);
        return;
    }
    // The set and the open room's layout come from one open, so they are of one file.
    ImageFile file = ImageFile::openForReading(path_);
    cache.load(file);
    std::optional<OpenRoom> room;
    std::optional<std::pair<std::uint8_t, LayoutColumns>> layout;
    if (room_) {
        room = roomFromCache(cache, room_->room);
        const std::uint8_t number = layoutNumberOf(room->record);
        if (holdsLayoutRecord(number)) {
            layout.emplace(number, readLayoutRecord(file, number));
        }
    }
    file.close();
    // Unlike open, this merges the layout into shownLayouts_, keeping the layouts already
    // remembered from this image.
    if (layout) {
        shownLayouts_[layout->first] = layout->second;
    }
    cache_ = cache;
    cacheImage_ = path_;
    // The open room becomes the same room number in the new set; layout_ and the layout history
    // are left as they are.
    room_ = room;
    roomHistory_.clear();
    emit roomSetLoaded(set);
    if (room_) {
        emit roomOpened(room_->set, room_->room);
        emit roomChanged(room_->set, room_->room);
    }
}

void ImageDocument::openRoom(std::int16_t room) {
    requireOpenImage();
    // holdsRoomSet also requires that the cache was loaded from path_, not from an image that was
    // open before.
    if (!holdsRoomSet()) {
        throw std::runtime_error("Room set " + std::to_string(cache_.roomSet()) + " could not be read from " +
                                 image_messages::displayPath(path_) +
                                 ", so the editor holds none of its rooms.");
    }
    OpenRoom opened = roomFromCache(cache_, room);
    rememberLayout(layoutNumberOf(opened.record), path_);
    std::optional<OpenRoom> before = room_;
    room_ = opened;
    roomHistory_.clear();
    // The previous room gets its own roomChanged only when it is a different room, so opening the
    // same room again emits roomChanged once.
    if (before && (before->set != opened.set || before->room != opened.room)) {
        emit roomChanged(before->set, before->room);
    }
    emit roomOpened(opened.set, opened.room);
    emit roomChanged(opened.set, opened.room);
}

void ImageDocument::closeRoom() {
    if (!room_) {
        return;
    }
    const OpenRoom closed = *room_;
    room_.reset();
    roomHistory_.clear();
    emit roomChanged(closed.set, closed.room);
}

bool ImageDocument::roomModified() const {
    // Compares the record encoded from fields and base, so fields that are edited and then set
    // back count as unmodified.
    return room_ && room_->record != room_->onDisk;
}

void ImageDocument::editRoomFields(const RoomFields& fields, const QString& text, MergeKey mergeKey) {
    if (!room_ || fields == room_->fields) {
        return;
    }
    // Encoded once here, so that a field out of its range is refused before it becomes a step.
    encodeRoomSave(fields, room_->base);
    // The encoded result is discarded here; setRoomValue encodes again each time the step is
    // applied.
    pushRoomValue({fields, room_->base}, text, mergeKey);
}

void ImageDocument::editRoom(const RoomRecord& record, const QString& text) {
    if (!room_) {
        return;
    }
    rememberLayout(layoutNumberOf(record), path_);
    // The bytes are the room's own from now on, the bits no control shows included.
    const RoomValue value{roomFieldsOf(decodeRoomRecord(record)), record};
    // The comparison covers the decoded fields and the raw bytes, so bytes that differ only in
    // bits no field shows still make a step.
    if (value.fields == room_->fields && value.base == room_->base) {
        return;
    }
    pushRoomValue(value, text, MergeKey::None);
}

void ImageDocument::pushRoomValue(const RoomValue& value, const QString& text, MergeKey mergeKey) {
    const RoomValue before{room_->fields, room_->base};
    // QUndoStack::push runs the command's redo at once, which calls setRoomValue. A command with
    // the same nonzero merge key as the top step is folded into that step instead of adding a new
    // one.
    roomHistory_.push(new RoomEdit(*this, &ImageDocument::setRoomValue, before, value, text, mergeKey));
}

void ImageDocument::setRoomValue(const RoomValue& value) {
    if (!room_) {
        return;
    }
    room_->fields = value.fields;
    room_->base = value.base;
    // The six bytes are re-encoded from fields and base on every apply, so undo and redo never
    // store the bytes themselves.
    room_->record = encodeRoomSave(value.fields, value.base);
    // Layout numbers without a record leave columnsLayout at the last number that had one.
    if (holdsLayoutRecord(value.fields.layoutNumber)) {
        room_->columnsLayout = value.fields.layoutNumber;
    }
    emit roomChanged(room_->set, room_->room);
}

void ImageDocument::changeRoomLayout(std::uint8_t layout) {
    if (!room_) {
        return;
    }
    rememberLayout(layout, path_);
    RoomFields fields = room_->fields;
    fields.layoutNumber = layout;
    // The step is named "Layout: Tunnel" or "Layout: Item Stash" for those two numbers, and
    // otherwise "Layout " followed by the number in hex; it uses no merge key.
    const QString name = layout == kTunnelLayout      ? QStringLiteral("Layout: Tunnel")
                         : layout == kItemStashLayout ? QStringLiteral("Layout: Item Stash")
                                                      : "Layout " + QString::fromStdString(byteToHex(layout));
    editRoomFields(fields, name);
}

void ImageDocument::pasteRoom(const RoomRecord& record) {
    editRoom(record, QStringLiteral("Paste Room"));
}

LayoutColumns ImageDocument::layoutColumns(std::uint8_t layout) const {
    const auto found = shownLayouts_.find(layout);
    return found != shownLayouts_.end() ? found->second : LayoutColumns{};
}

LayoutColumns ImageDocument::readLayout(int layout) const {
    requireOpenImage();
    // Reads the file on each call and stores nothing, so shownLayouts_ and the open layout are
    // untouched.
    return readLayoutRecord(path_, layout);
}

void ImageDocument::openLevel(int level) {
    requireOpenImage();
    const int set = cache_.roomSet();
    // Only levels of the active set's quest can be opened, and the level id pairs that quest with
    // the level number.
    if (!roomSetHoldsLevel(set, level)) {
        throw std::invalid_argument("Level " + std::to_string(level) +
                                    " is not part of the room set in use. Choose its room set under Editor > "
                                    "Select Set first.");
    }
    const LevelId id{questOfRoomSet(set), level};
    const LevelRecord record = readLevelRecord(path_, id.quest, id.level);
    level_ = OpenLevel{id, record, record};
    levelHistory_.clear();
    emit levelChanged(id.quest, id.level);
}

void ImageDocument::closeLevel() {
    if (!level_) {
        return;
    }
    const LevelId closed = level_->id;
    level_.reset();
    levelHistory_.clear();
    emit levelChanged(closed.quest, closed.level);
}

bool ImageDocument::levelModified() const {
    return level_ && level_->record != level_->onDisk;
}

void ImageDocument::editLevel(const LevelRecord& record, const QString& text, MergeKey mergeKey) {
    if (!level_ || record == level_->record) {
        return;
    }
    levelHistory_.push(
        new LevelEdit(*this, &ImageDocument::setLevelRecord, level_->record, record, text, mergeKey));
}

void ImageDocument::setLevelRecord(const LevelRecord& record) {
    if (!level_) {
        return;
    }
    level_->record = record;
    emit levelChanged(level_->id.quest, level_->id.level);
}

// Reads before any member changes. ShowOnly keeps the previous current layout, or none when no
// layout was open: with current 3, loading layout 7 only to show it gives shown 7 and leaves
// current at 3.
void ImageDocument::loadLayout(int layout, LayoutLoad load) {
    requireOpenImage();
    const LayoutColumns codes = readLayoutRecord(path_, layout);
    OpenLayout loaded = layout_.value_or(OpenLayout{});
    if (load == LayoutLoad::MakeCurrent) {
        loaded.current = layout;
    }
    loaded.shown = layout;
    loaded.codes = codes;
    loaded.onDisk = codes;
    loaded.image = path_;
    layout_ = loaded;
    // The loaded codes also become the codes that rooms using this layout are drawn with.
    shownLayouts_[static_cast<std::uint8_t>(layout)] = codes;
    layoutHistory_.clear();
    emit layoutChanged(layout);
}

bool ImageDocument::layoutModified() const {
    return layout_ && layout_->codes != layout_->onDisk;
}

void ImageDocument::editLayout(const LayoutColumns& codes, const QString& text, MergeKey mergeKey) {
    if (!layout_ || codes == layout_->codes) {
        return;
    }
    layoutHistory_.push(
        new LayoutEdit(*this, &ImageDocument::setLayoutCodes, layout_->codes, codes, text, mergeKey));
}

void ImageDocument::setLayoutCodes(const LayoutColumns& codes) {
    if (!layout_) {
        return;
    }
    layout_->codes = codes;
    emit layoutChanged(layout_->shown);
}

}  // namespace varnel
