#pragma once

#include "romdata/check/dungeon_check.h"
#include "romdata/image_data.h"
#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/patches/patch_files.h"
#include "romdata/room_record.h"
#include "romdata/room_set_cache.h"

#include "document/merge_key.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace varnel {

// The room open in the room editor: the fields its windows show, which are the room as the user edits it;
// the bytes it was opened or pasted with (those keep the bits a tunnel or item stash shows no control for,
// through any edit of the fields); its six bytes as a save would write them, encoded from the two; and the
// bytes the image held when they were last read or written.
//
// The fields, not the bytes, are what the user edits: a tunnel's bytes cannot hold the doors, colours and
// enemies of a normal room, yet a room made a tunnel and then a normal room again has them back, as its
// windows kept showing them.
struct OpenRoom {
    int set = 1;
    std::int16_t room = 0;
    RoomFields fields;
    RoomRecord base;
    RoomRecord record;
    RoomRecord onDisk;
    // The layout of columns the room had last since it was opened, if it had one: a room made a tunnel or
    // item stash and then a normal room again gets it back.
    std::optional<std::uint8_t> columnsLayout;
};

// What one step of the room's history swaps: the room's fields and the bytes they are encoded against.
struct RoomValue {
    RoomFields fields;
    RoomRecord base;
    friend bool operator==(const RoomValue&, const RoomValue&) = default;
};

// The level open in the level dialog.
struct OpenLevel {
    LevelId id;
    LevelRecord record;
    LevelRecord onDisk;
};

// The layout the column editor shows. `current` is the layout a save writes: none until the user has chosen
// one, although the codes of layout 00 are shown from the start.
struct OpenLayout {
    std::optional<int> current;
    int shown = 0;
    LayoutColumns codes{};
    LayoutColumns onDisk{};
    std::filesystem::path image;  // the image the codes were read from
};

// How the column editor loads a layout: only to show it (the codes of layout 00 before the user has chosen
// one), or as the layout a save writes.
enum class LayoutLoad { ShowOnly, MakeCurrent };

// The open image as the user edits it: one per run of the editor, owning the image's path, the active room
// set and its cached tables, and the records the editing windows have open, each with its undo history.
// Every read and write of the image goes through it. A command that touches the image reads everything it
// needs first and changes the document only once nothing can fail any more: if it throws (ImageError with a
// message ready to show, std::invalid_argument for a value out of range), nothing has changed. Windows are
// views of it: they draw from its values, turn input into its edits and redraw on its signals.
class ImageDocument : public QObject {
    Q_OBJECT

public:
    ImageDocument();
    ~ImageDocument() override;

    // --- the image and its room sets ---

    bool isOpen() const { return open_; }
    // The open image; before the first, the path the editor would use (beside the program).
    const std::filesystem::path& path() const { return path_; }
    void setDefaultPath(const std::filesystem::path& path);

    // Opens an image: checks that it can be edited, reads the active room set, the open room's layout and the
    // column editor's layout from it, then makes it the open image. Unsaved edits of the open room and layout
    // are discarded (the records are shown again as the new image holds them), and their histories start
    // afresh.
    void open(const std::filesystem::path& image);

    // The active room set, 1-4. Choosing one reads it (and the open room's new layout) from the image when
    // one is open; before that it only records the choice. The open room becomes the same room of the new
    // set, unsaved edits discarded.
    int activeSet() const { return cache_.roomSet(); }
    void chooseRoomSet(int set);

    // The cached tables of the active set: what the room editor opens rooms from and "Save" writes.
    const RoomSetCache& roomSet() const { return cache_; }
    // Whether the cache holds the active set read from the open image.
    bool holdsRoomSet() const { return open_ && cache_.holdsRoomSet() && cacheImage_ == path_; }

    // Writes the cached set into the image, with the open room as the windows show it in place of its cached
    // bytes, so that what the windows show is what the file holds. Returns false, writing nothing, when there
    // is no set of the open image to write.
    bool saveRoomSet();

    // --- the room open in the room editor ---

    const std::optional<OpenRoom>& openRoom() const { return room_; }
    // Opens room 0-127 of the active set as the cache holds it, discarding unsaved edits of the room open
    // before; reads the room's layout from the image to draw it.
    void openRoom(std::int16_t room);
    void closeRoom();
    // Whether the open room differs from what the image held when it was last read or written.
    bool roomModified() const;

    // An edit of the open room's fields as the windows show them, undoable as one step named `text` ("North
    // Door: Locked"). Edits with the same nonzero `mergeKey` that follow each other merge into one step, as
    // the typing in one text box does, until a save ends the step. An edit that changes nothing is no step.
    void editRoomFields(const RoomFields& fields, const QString& text, MergeKey mergeKey = MergeKey::None);
    // Makes the open room these six bytes, as one step named `text`; the bytes no control shows included.
    void editRoom(const RoomRecord& record, const QString& text);
    // Gives the open room another layout, everything else left as the windows show it: reads its columns
    // from the image, then edits the room.
    void changeRoomLayout(std::uint8_t layout);
    // Makes the open room the room whose six bytes were copied, as one edit ("Paste Room").
    void pasteRoom(const RoomRecord& record);
    // Writes the open room into its set in the image and into the cache.
    void saveRoom();
    // Puts the open room into the cache only, without touching the image; false when the cache holds
    // another set than the room's.
    bool storeOpenRoomInCache();

    // The column codes of a layout as read when it was last drawn or saved, for drawing rooms.
    LayoutColumns layoutColumns(std::uint8_t layout) const;
    // Reads a layout's codes from the image now (the layout dialog's previews).
    LayoutColumns readLayout(int layout) const;

    // --- the level open in the level dialog ---

    const std::optional<OpenLevel>& openLevel() const { return level_; }
    // Reads a level of the active set's quest; the set must hold the level (std::invalid_argument otherwise).
    void openLevel(int level);
    void closeLevel();
    bool levelModified() const;
    void editLevel(const LevelRecord& record, const QString& text, MergeKey mergeKey = MergeKey::None);
    void saveLevel();

    // --- the layout open in the column editor ---

    const std::optional<OpenLayout>& openLayout() const { return layout_; }
    // Reads layout 0-41 and shows it; LayoutLoad::MakeCurrent also makes it the layout a save writes.
    // Unsaved edits of the layout shown before are discarded and the history starts afresh.
    void loadLayout(int layout, LayoutLoad load);
    bool layoutModified() const;
    void editLayout(const LayoutColumns& codes, const QString& text, MergeKey mergeKey = MergeKey::None);
    // Writes the current layout. Returns false, writing nothing, when no layout has been made current.
    bool saveLayout();

    // Whether any record the windows hold differs from the file: the open room, level or layout. What the
    // file holds is then not all the user sees.
    bool hasUnsavedEdits() const { return roomModified() || levelModified() || layoutModified(); }

    // Applies the patch in `patchFile` to the open image: the whole patch is checked against the image
    // (planPatch, the patched header among it), then written in one open, and the document takes the new
    // bytes, so that no window goes on showing what the patch replaced. Returns what it changed. Throws
    // ImageError, with nothing written and nothing changed, for a patch that is refused.
    PatchPlan applyPatch(const std::filesystem::path& patchFile);

    // --- the dungeon as the file holds it, for the views of the whole dungeon ---

    // The rooms, levels and layouts, in one open; the findings of the dungeon check. Each reads the open
    // image now, unsaved edits unseen, and throws ImageError when it cannot.
    ImageData readImage() const;
    std::vector<DungeonFinding> checkImage() const;

    // --- histories ---

    QUndoStack& roomHistory() { return roomHistory_; }
    QUndoStack& levelHistory() { return levelHistory_; }
    QUndoStack& layoutHistory() { return layoutHistory_; }

signals:
    void imageOpened(const QString& path);
    void roomSetLoaded(int set);
    // A room of the set changed: the open room was edited, opened, closed or saved, or a room's bytes in the
    // cache changed.
    void roomChanged(int set, int room);
    // A room was opened afresh (from the grid, by moving, or again from another set or image): what the
    // windows held of the room before, typed or chosen, is gone.
    void roomOpened(int set, int room);
    // A layout's codes changed: edited in the column editor, read again, or saved.
    void layoutChanged(int layout);
    void levelChanged(int quest, int level);
    // A save has written into the image: what the file holds changed.
    void imageWritten();

private:
    // Swap in a record's value: the steps of the histories do, going back and forth.
    void setRoomValue(const RoomValue& value);
    void pushRoomValue(const RoomValue& value, const QString& text, MergeKey mergeKey);
    // A save ends the step being merged: what is typed after it is a step of its own, so that undo can come
    // back to the value saved.
    static void endMerging(QUndoStack& history);
    void setLevelRecord(const LevelRecord& record);
    void setLayoutCodes(const LayoutColumns& codes);

    void requireOpenImage() const;
    OpenRoom roomFromCache(const RoomSetCache& cache, std::int16_t room) const;
    void rememberLayout(std::uint8_t layout, const std::filesystem::path& image);

    std::filesystem::path path_;
    bool open_ = false;
    RoomSetCache cache_;
    std::filesystem::path cacheImage_;
    std::optional<OpenRoom> room_;
    std::optional<OpenLevel> level_;
    std::optional<OpenLayout> layout_;
    std::map<std::uint8_t, LayoutColumns> shownLayouts_;  // for drawing rooms: codes as last read or saved
    QUndoStack roomHistory_;
    QUndoStack levelHistory_;
    QUndoStack layoutHistory_;
};

// "Open Rom" has not been used yet.
inline constexpr const char* kNoImageOpen =
    "No image is open yet, so there is nothing to save into. Open one with File > Open Rom first.";

}  // namespace varnel
