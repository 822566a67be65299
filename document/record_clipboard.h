#pragma once

#include "romdata/layout_table.h"
#include "romdata/room_record.h"

#include <QString>

#include <optional>

class QMimeData;

namespace varnel {

// What "Copy Room" and "Copy Layout" put on the clipboard: the record's bytes as the editor would save them,
// in a type of the editor's own and as hexadecimal text ("A6 80 86 D2 E3 25"), so that they can be pasted
// into another room or layout, this editor's or another one's, and read or written anywhere else.
inline constexpr const char* kRoomMimeType = "application/x-varnel-room";
inline constexpr const char* kLayoutMimeType = "application/x-varnel-layout";

QMimeData* roomMimeData(const RoomRecord& record);
QMimeData* layoutMimeData(const LayoutColumns& codes);

// The record the clipboard holds, in the editor's own type or as text of exactly six (or twelve) bytes of two
// hexadecimal digits, apart by blanks or commas; nothing when it holds neither.
std::optional<RoomRecord> roomFromMimeData(const QMimeData* data);
std::optional<LayoutColumns> layoutFromMimeData(const QMimeData* data);

// The bytes as text: "A6 80 86 D2 E3 25".
QString bytesText(const std::uint8_t* bytes, std::size_t count);

inline constexpr const char* kNoRoomToPaste =
    "The clipboard holds no room. Copy one with Edit > Copy Room, or copy its six bytes as hexadecimal text "
    "(such as \"A6 80 86 D2 E3 25\").";
inline constexpr const char* kNoLayoutToPaste =
    "The clipboard holds no layout. Copy one with Edit > Copy Layout, or copy its twelve column codes as "
    "hexadecimal text (such as \"00 01 02 03 04 05 06 07 10 11 12 13\").";

}  // namespace varnel
