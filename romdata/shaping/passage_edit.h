#pragma once

#include "romdata/check/passage_pairing.h"
#include "romdata/image_data.h"
#include "romdata/room_record.h"

#include <optional>
#include <string>

namespace varnel {

// The door types a passage's two sides have in a set, or nothing when either room is a tunnel or an item
// stash, where the bytes of the doors hold exits.
std::optional<PassageDoors> passageDoors(const ImageData& image, int set, const Passage& passage);

// Gives both sides of a passage the kind `chosen`, as pairedDoors() pairs it: the two rooms' door bytes
// change in the bits of those two sides only, their other doors and colours stay. A room that is a tunnel or
// an item stash has no doors to set: refused with ShapeRefused, naming it.
ImageData setPassage(const ImageData& image, int set, const Passage& passage, DoorType chosen);

// How the history names the step: "Passage 22-23: Locked", with the door dialog's caption of the kind.
std::string passageStepName(const Passage& passage, const std::string& kindCaption);

}  // namespace varnel
