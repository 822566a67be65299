#pragma once

#include <array>
#include <string_view>

// The words of the text form of an image, shared by its writer and its reader so that the two cannot drift
// apart. docs/image-json.md describes the format for its users.
namespace varnel::image_json {

// What the first key says, so that any other JSON file is told apart at once.
inline constexpr std::string_view kFormat = "Varnel Dungeon Editor image";

// Door types by name, indexed by their code. Type 6, the game's second locked code, has no name in the door
// dialog and is written as the number 6; the reader takes any code 0-7 as a number too.
inline constexpr std::array<std::string_view, 8> kDoorNames = {
    "opened", "wall", "fakeWallSound", "fakeWallSilent", "bombable", "locked", "", "shutters"};

// The enemy quantity index 0-3 as the room properties show it.
inline constexpr std::array<int, 4> kEnemyQuantities = {3, 5, 6, 8};

// The special list names codes 0-7; codes 8-15 are kept as numbers.
inline constexpr int kLastSpecialCode = 15;

// A map row: one character a map column, left to right.
inline constexpr char kMapRoom = '#';
inline constexpr char kMapEmpty = '.';

namespace key {
inline constexpr std::string_view kFormat = "format";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kRoomSets = "roomSets";
inline constexpr std::string_view kRooms = "rooms";
inline constexpr std::string_view kQuests = "quests";
inline constexpr std::string_view kLevels = "levels";
inline constexpr std::string_view kLayouts = "layouts";

inline constexpr std::string_view kLayout = "layout";
inline constexpr std::string_view kDoors = "doors";  // its keys are sideName(): north, south, east, west
inline constexpr std::string_view kOuterColour = "outerColour";
inline constexpr std::string_view kInnerColour = "innerColour";
inline constexpr std::string_view kExits = "exits";            // a tunnel's two exits
inline constexpr std::string_view kExit = "exit";              // an item stash's exit
inline constexpr std::string_view kSecondExit = "secondExit";  // only where it differs from the exit
inline constexpr std::string_view kEnemy = "enemy";
inline constexpr std::string_view kEnemyQuantity = "enemyQuantity";
inline constexpr std::string_view kItem = "item";
inline constexpr std::string_view kItemPosition = "itemPosition";
inline constexpr std::string_view kSpecial = "special";
inline constexpr std::string_view kSpecialHighBits = "specialHighBits";  // only where not 0
inline constexpr std::string_view kRoar = "roar";
inline constexpr std::string_view kPushableBlock = "pushableBlock";
inline constexpr std::string_view kDarkRoom = "darkRoom";
inline constexpr std::string_view kEntry = "entry";
inline constexpr std::string_view kName = "name";

inline constexpr std::string_view kItemTiles = "itemTiles";
inline constexpr std::string_view kEntrance = "entrance";
inline constexpr std::string_view kCompass = "compass";
inline constexpr std::string_view kLevelNumber = "levelNumber";
inline constexpr std::string_view kStairs = "stairs";
inline constexpr std::string_view kBoss = "boss";
inline constexpr std::string_view kMap = "map";
}  // namespace key

}  // namespace varnel::image_json
