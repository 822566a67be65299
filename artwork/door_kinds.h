#pragma once

#include "artwork/artwork_names.h"
#include "romdata/room_record.h"

#include <optional>
#include <string_view>

// How the door types of a room meet the door pictures of the room editor and the options of the door dialog.
namespace varnel {

using artwork::DoorKind;

// The picture a side with this door type shows; a wall shows none, only the plain wall.
constexpr std::optional<DoorKind> doorKindOf(DoorType type) {
    switch (type) {
        case DoorType::Opened:
            return DoorKind::Opened;
        case DoorType::Wall:
            return std::nullopt;
        case DoorType::FakeWallSound:
        case DoorType::FakeWallSilent:
            return DoorKind::FakeWall;
        case DoorType::Bombable:
            return DoorKind::Bombable;
        case DoorType::Locked:
        case DoorType::LockedSecond:
            return DoorKind::Locked;
        case DoorType::Shutters:
            return DoorKind::Shutters;
    }
    return std::nullopt;
}

// The door dialog's option that gives this kind, as the user reads it.
constexpr std::string_view doorKindCaption(DoorKind kind) {
    switch (kind) {
        case DoorKind::Opened:
            return "Opened Door";
        case DoorKind::FakeWall:
            return "Fake Wall";
        case DoorKind::Bombable:
            return "Bombable";
        case DoorKind::Locked:
            return "Locked";
        case DoorKind::Shutters:
            return "Shutters";
    }
    return "Opened Door";
}

// The end of the room editor's door picture names: DN_O, DS_SE, DE_B, DW_L, DN_SH.
constexpr std::string_view doorKindSuffix(DoorKind kind) {
    switch (kind) {
        case DoorKind::Opened:
            return "O";
        case DoorKind::FakeWall:
            return "SE";
        case DoorKind::Bombable:
            return "B";
        case DoorKind::Locked:
            return "L";
        case DoorKind::Shutters:
            return "SH";
    }
    return "O";
}

constexpr std::size_t doorKindIndex(DoorKind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace varnel
