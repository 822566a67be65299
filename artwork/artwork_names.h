#pragma once

#include "romdata/side.h"

#include <array>
#include <string>
#include <string_view>

// Names of the wall, door and full-room pictures. Shared by the generator that writes them and the code that
// loads them, so the two cannot drift apart; artwork/CMakeLists.txt spells the same list for rcc.
namespace varnel::artwork {

// The five door pictures of a side. A plain wall has none: the wall picture shows through.
enum class DoorKind { Opened, FakeWall, Bombable, Locked, Shutters };

inline constexpr std::array<DoorKind, 5> kDoorKinds = {
    DoorKind::Opened, DoorKind::FakeWall, DoorKind::Bombable, DoorKind::Locked, DoorKind::Shutters};

constexpr std::string_view doorKindName(DoorKind kind) {
    switch (kind) {
        case DoorKind::Opened:
            return "opened";
        case DoorKind::FakeWall:
            return "fake_wall";
        case DoorKind::Bombable:
            return "bombable";
        case DoorKind::Locked:
            return "locked";
        case DoorKind::Shutters:
            return "shutters";
    }
    return "opened";
}

// Every picture is carried in the form of artwork/picture_file.h.
inline constexpr std::string_view kPictureExtension = ".pixels";

inline std::string wallFileName(Side side) {
    return "wall_" + std::string(sideName(side)) + std::string(kPictureExtension);
}

inline std::string doorFileName(Side side, DoorKind kind) {
    return "door_" + std::string(sideName(side)) + "_" + std::string(doorKindName(kind)) +
           std::string(kPictureExtension);
}

inline constexpr std::string_view kTunnelFileName = "tunnel.pixels";
inline constexpr std::string_view kItemStashFileName = "item_stash.pixels";

// Column pictures live in their own folder, named as the library names them ("Image5A").
inline std::string columnFileName(const std::string& pictureName) {
    return "columns/" + pictureName + std::string(kPictureExtension);
}

}  // namespace varnel::artwork
