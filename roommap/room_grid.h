#pragma once

#include "romdata/room_set_cache.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>

class QLabel;
class QPushButton;

namespace varnel {

class Application;
class RoomCell;

// The room grid: the 128 rooms of the active room set as a 16 x 8 grid of cells, the way into the room
// editor. It owns the cache of the active room set.
class RoomGrid : public QWidget {
    Q_OBJECT

public:
    explicit RoomGrid(Application& app);

    RoomSetCache& cache() { return cache_; }
    const RoomSetCache& cache() const { return cache_; }

    // Reads a room set from the open image and makes it the active one. If it cannot be read the user is
    // told, false is returned and the cache keeps the set it held. Before an image is open it only records
    // the set.
    bool loadRoomSet(std::int16_t set);
    // The image the cache was last loaded from; empty before the first load.
    const std::filesystem::path& loadedImage() const { return loadedImage_; }
    // Whether the cache holds a room set read from `image`. It holds none when the first load failed, and
    // the set of the image open before when the load of another image failed.
    bool holdsRoomSetOf(const std::filesystem::path& image) const;
    // Why it does not, naming the files, followed by `consequence` ("Nothing was saved.") and the way out.
    QString roomSetUnreadMessage(const std::filesystem::path& image,
                                 const char* consequence = "Nothing was saved.") const;

    // The index of the room last clicked, -1 when none.
    std::int16_t selectedRoom() const { return selectedRoom_; }

    RoomCell* cell(std::int16_t room) const { return Rm.at(static_cast<std::size_t>(room)); }
    QPushButton* editRoomButton() const { return EditRoomButton; }

    // Shows the properties of a level of the active room set's quest in a modal dialog and returns when it
    // has closed. A level the active set does not hold, or a record that cannot be read, is refused with a
    // message.
    void LP_Load(std::int16_t level);

    // Shows the grid again if the user closed it.
    void bringBack();

protected:
    // The close box only hides the grid: it holds the cache and the selection, which the menus rely on.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Rm_Click(int room);
    void Rm_DblClick(int room);
    void EditRoomButton_Click();

private:
    Application& app_;
    RoomSetCache cache_;
    std::filesystem::path loadedImage_;
    std::array<RoomCell*, kRoomsPerSet> Rm{};
    std::array<QLabel*, 24> Label{};  // column headings 0-F, then row headings 0-7
    QPushButton* EditRoomButton = nullptr;
    std::int16_t selectedRoom_ = -1;
    bool dismissed_ = false;
};

inline constexpr const char* kNoRoomSelected = "No room has been selected";
// %1: the active room set; %2: the image open now; %3: what did not happen; %4: the image read before.
inline constexpr const char* kRoomSetNotRead =
    "Room set %1 could not be read from %2, so the editor holds none of its rooms. %3 Choose the set under "
    "Editor > Select Set to read it again.";
inline constexpr const char* kRoomSetOfAnotherImage =
    "Room set %1 could not be read from %2; the rooms the editor holds were read from %4. %3 Choose the set "
    "under Editor > Select Set to read it again.";
inline constexpr const char* kNoRoomOpened = "No room was opened.";
// %1: the level asked for.
inline constexpr const char* kLevelNotInRoomSet =
    "Level %1 is not part of the room set in use. Choose its room set under Editor > Select Set first.";

}  // namespace varnel
