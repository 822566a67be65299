#pragma once

#include "romdata/room_record.h"

#include <string_view>
#include <vector>

// The reading of a room of the text form of an image, beside the reading of the whole in
// image_json_import.cpp.
namespace varnel::image_json {

// The names of the room properties lists, read once for a whole text.
struct Lists {
    std::vector<std::string_view> enemies;
    std::vector<std::string_view> items;
    std::vector<std::string_view> specials;
    std::vector<std::string_view> roars;
};
Lists roomLists();

// The six bytes a room's fields say, read from a Place or a DomPlace. Throws ImageJsonError at the first
// fault.
template <class Place>
RoomRecord readRoom(const Place& room, const Lists& lists);

}  // namespace varnel::image_json
