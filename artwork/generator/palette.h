#pragma once

#include <QColor>

// One palette for every picture, so walls, doors, floors and the full-room views read as one set. The walls
// are cool slate, the floors warm stone: the floor plan stands out from the frame around it.
namespace varnel::artwork::palette {

inline constexpr QRgb kLine = 0xff000000;  // grout, joints and the room's grid lines

// Wall courses from the outer edge inwards: darker towards the floor, so the wall reads as sloping into the
// room.
inline constexpr QRgb kWallCourse[4] = {0xff7385ad, 0xff61729a, 0xff505f85, 0xff404d6e};
inline constexpr QRgb kWallLight = 0xff95a6cc;
inline constexpr QRgb kWallShade = 0xff2c3550;
inline constexpr QRgb kPillar = 0xff8193bb;
inline constexpr QRgb kPillarLight = 0xffb2c0de;
inline constexpr QRgb kPillarShade = 0xff3a4565;

inline constexpr QRgb kFrame = 0xffa9b4cf;
inline constexpr QRgb kFrameLight = 0xffd9e0ef;
inline constexpr QRgb kFrameShade = 0xff5d6885;
inline constexpr QRgb kPassageFar = 0xff000000;
inline constexpr QRgb kPassageNear = 0xff2b2733;
inline constexpr QRgb kWood = 0xff8f5b2c;
inline constexpr QRgb kWoodGrain = 0xff5f3a18;
inline constexpr QRgb kIron = 0xff3d4048;
inline constexpr QRgb kBar = 0xffaab3bf;
inline constexpr QRgb kBarLight = 0xffe4e9f0;
inline constexpr QRgb kBarShade = 0xff4e5560;
inline constexpr QRgb kGold = 0xffe8bf45;
inline constexpr QRgb kGoldShade = 0xff9a7621;
inline constexpr QRgb kCrackLight = 0xffb6c3e2;
inline constexpr QRgb kHint = 0xff9fb0d6;

inline constexpr QRgb kFloor = 0xff9d8c72;
inline constexpr QRgb kFloorInset = 0xffaa9a7f;
inline constexpr QRgb kFloorLight = 0xffb9aa8f;
inline constexpr QRgb kFloorShade = 0xff7a6b55;
inline constexpr QRgb kBlock = 0xffcdb88f;
inline constexpr QRgb kBlockLight = 0xfff0e0bb;
inline constexpr QRgb kBlockShade = 0xff6c5c43;
inline constexpr QRgb kStatue = 0xff7e8b87;
inline constexpr QRgb kStatueLight = 0xffb3bdb8;
inline constexpr QRgb kStatueShade = 0xff454e4b;
inline constexpr QRgb kStatueEye = 0xffd2392f;
inline constexpr QRgb kWater = 0xff2f66ac;
inline constexpr QRgb kWaterDeep = 0xff214b82;
inline constexpr QRgb kWave = 0xff86b9ea;
inline constexpr QRgb kSand = 0xffd8b86f;
inline constexpr QRgb kSandDark = 0xffb4944f;
inline constexpr QRgb kSandLight = 0xffeed79e;
inline constexpr QRgb kDark = 0xff1e1b24;
inline constexpr QRgb kDarkEdge = 0xff302b39;

inline constexpr QRgb kUnderground = 0xff0b0d14;
inline constexpr QRgb kUndergroundBrick = 0xff161b29;
inline constexpr QRgb kChamber = 0xff3b2f22;

}  // namespace varnel::artwork::palette
