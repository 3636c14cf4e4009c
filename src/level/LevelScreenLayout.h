// Where the level screen's parts go for a canvas of a given shape: the board, the counters, the goals.
#pragma once

#include <array>

#include "platform/Math.h"

namespace mw {

// Landscape near 4:3 puts the counters in a bar above the board and the goals in a column beside it;
// a wide window puts both in columns beside the board; a tall one puts the counters above the board and
// the goals below it, the board filling the width.
enum class LevelScreenShape { Standard, Wide, Tall };

// Canvas pixels, origin at the bottom left. Every rectangle is x, y of its bottom-left corner, w, h.
struct LevelScreenLayout {
    enum Counter { kLevel, kMoves, kScore, kCoins, kCounters };  // the time panel takes the moves' place

    LevelScreenShape shape = LevelScreenShape::Standard;
    Vec2 canvas;
    Rect board;  // the playable area drawn into this rectangle, its shape kept
    std::array<Rect, kCounters> counters{};
    Rect goals;  // the goal panel; entries in `goalColumns` columns of `goalCell` each
    int goalColumns = 1;
    Vec2 goalCell;
    Rect pause;     // the pause button
    Rect boosters;  // the room kept for the booster bar

    static LevelScreenLayout For(Vec2 canvasSize);
    // The part of the goal panel `count` entries fill: from its top, centred across.
    Rect GoalsUsed(int count) const;
    // Centre of entry `i` (0-based) of `count` entries.
    Vec2 GoalCentre(int i, int count) const;
};

// The board's playable area in world units (12 x 9 cells of 75) and its centre, which the board camera
// frames into `LevelScreenLayout::board`.
inline constexpr float kPlayableWidth = 900.f;
inline constexpr float kPlayableHeight = 675.f;
inline constexpr Vec2 kPlayableCentre{487.5f, 600.f};

}  // namespace mw
