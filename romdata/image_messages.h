#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The texts image access fails with, kept apart from the file handling. Each is shown to the user as it is,
// so each reads as a sentence and names the file.
namespace varnel::image_messages {

// A path as messages show it: its own bytes where they are text (UTF-8), and each byte that is not, or that
// belongs to a control character (ESC, a line break, DEL, C1), written as \xFF, so that a name the system
// cannot show as text still names this file and no other, and no name can steer the terminal that shows it.
std::string displayPath(const std::filesystem::path& path);

// The refusal of a save whose bytes in the file are no longer those this editor last read or wrote there:
// "Room set 2 in <path> was changed by another program since the editor last read or saved it. Nothing
// was saved. <howToSee>"
std::string changedSinceRead(const std::filesystem::path& path, std::string_view record,
                             std::string_view howToSee);

// How the user sees what the file holds now, after such a refusal, for each kind of record.
inline constexpr std::string_view kSeeRoomSet =
    "To see what the file holds now, choose the set again under Editor > Select Set.";
inline constexpr std::string_view kSeeRoom =
    "To see what the file holds now, choose the room's set again under Editor > Select Set: the room "
    "editor then shows the room as the file holds it.";
inline constexpr std::string_view kSeeLevel =
    "To see what the file holds now, cancel and open the level again under Tools > Dungeon Properties.";
inline constexpr std::string_view kSeeLayout =
    "To see what the file holds now, load the layout again with Go.";

// The refusal of an image whose header shows that the editor's fixed offsets do not hold in it: "<path> holds
// a 512-byte trainer ..., so its rooms, levels and layouts do not lie where the editor reads and writes
// them." followed by what became of the command, kNotOpened or kNothingSaved.
std::string unusableHeader(const std::filesystem::path& path, std::string_view why, std::string_view outcome);
inline constexpr std::string_view kNotOpened = "The image was not opened.";
inline constexpr std::string_view kNothingSaved = "Nothing was saved.";

// The refusal of a save that waited `seconds` for another program's lock on the image.
std::string lockHeld(const std::filesystem::path& path, int seconds);

// The system's text for an errno.
std::string reason(int error);

// Why a path could not be opened, in words where the system's own text would puzzle ("the file does not
// exist").
std::string openFailure(int error);

// "<path> is too short for the room sets: it has 102400 bytes, but the room sets reach offset 0x1930F"
std::string tooShort(const std::filesystem::path& path, std::uint64_t size, std::uint64_t end,
                     std::string_view region);

using Runs = std::vector<std::pair<std::uint64_t, std::uint64_t>>;  // [first, end) of what reached the file

// What a failed save left in the image, appended to the reason it failed: nothing, or which bytes of the
// region were written (before the failure, or without the disk confirming them).
std::string leftBehind(const Runs& written, std::string_view region, bool writtenMayNotBeOnDisk);

}  // namespace varnel::image_messages
