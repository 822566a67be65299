#pragma once

namespace varnel {

// The boxes whose typing, keystroke after keystroke, becomes one step of a history rather than one a key.
// Every box of every window has its own key, so that typing in two boxes in turn never merges.
enum class MergeKey {
    None = 0,  // every edit a step of its own
    OuterColour,
    InnerColour,
    TunnelExit1,
    TunnelExit2,
    LevelNumber,
    Entrance,
    Compass,
    Boss,
    Stair0,                   // Stair0 + n for stair-list entry n, 0-9
    ItemTile0 = Stair0 + 10,  // ItemTile0 + n for item tile n, 0-3
};

constexpr MergeKey operator+(MergeKey first, int n) {
    return static_cast<MergeKey>(static_cast<int>(first) + n);
}

}  // namespace varnel
