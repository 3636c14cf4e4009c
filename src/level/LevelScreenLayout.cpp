// The level screen's three arrangements, chosen by the canvas's shape.
#include "level/LevelScreenLayout.h"

#include <algorithm>

namespace mw {

namespace {

// The playable area with a margin of a fifth of a cell on every side, in world units.
constexpr float kFramedWidth = kPlayableWidth + 30.f;
constexpr float kFramedHeight = kPlayableHeight + 30.f;
constexpr float kCounterHeight = 96.f;
constexpr float kPauseSize = 72.f;
constexpr float kGap = 12.f;

// The largest rectangle of the framed board's shape centred in `room`.
Rect FitBoard(Rect room) {
    const float s = std::max(0.f, std::min(room.w / kFramedWidth, room.h / kFramedHeight));
    const float w = kPlayableWidth * s, h = kPlayableHeight * s;
    return {room.x + (room.w - w) / 2, room.y + (room.h - h) / 2, w, h};
}

void Standard(LevelScreenLayout& l) {
    const float W = l.canvas.x, H = l.canvas.y;
    // The bar above the board: level, moves, score, coins, then the pause button at the right edge.
    const float widths[] = {170, 200, 240, 200};
    float used = kPauseSize;
    for (float w : widths)
        used += w;
    const float gap = (W - 32.f - used) / 4.f;
    float x = 16.f;
    const float y = H - 12.f - kCounterHeight;
    for (int i = 0; i < LevelScreenLayout::kCounters; ++i) {
        l.counters[static_cast<size_t>(i)] = {x, y, widths[i], kCounterHeight};
        x += widths[i] + gap;
    }
    l.pause = {W - 16.f - kPauseSize, y + (kCounterHeight - kPauseSize) / 2, kPauseSize, kPauseSize};
    // Goals in a column at the right, the booster bar's room at the left, the board between.
    const float top = y - kGap, columnWidth = 104.f;
    l.goalColumns = 1;
    l.goalCell = {columnWidth, std::min(102.f, (top - 12.f) / 6.f)};
    l.goals = {W - 8.f - columnWidth, top - l.goalCell.y * 6.f, columnWidth, l.goalCell.y * 6.f};
    l.boosters = {8.f, 12.f, columnWidth, top - 12.f};
    l.board = FitBoard({8.f + columnWidth + kGap, 12.f, W - 2 * (8.f + columnWidth + kGap), top - 12.f});
}

void WideLayout(LevelScreenLayout& l) {
    const float W = l.canvas.x, H = l.canvas.y;
    const float column = 270.f, panelWidth = 236.f;
    // Left column: the four counters from the top, the booster bar's room below them.
    float y = H - 20.f - kCounterHeight;
    for (Rect& r : l.counters) {
        r = {(column - panelWidth) / 2, y, panelWidth, kCounterHeight};
        y -= kCounterHeight + kGap;
    }
    l.boosters = {(column - panelWidth) / 2, 20.f, panelWidth, y + kCounterHeight - 20.f};
    // Right column: the pause button in the corner, the goals in two columns below it.
    l.pause = {W - 20.f - kPauseSize, H - 20.f - kPauseSize, kPauseSize, kPauseSize};
    l.goalColumns = 2;
    l.goalCell = {112.f, 112.f};
    const float goalsTop = l.pause.y - kGap;
    l.goals = {W - column + (column - 2 * l.goalCell.x) / 2, goalsTop - 3 * l.goalCell.y, 2 * l.goalCell.x,
               3 * l.goalCell.y};
    l.board = FitBoard({column, 16.f, W - 2 * column, H - 32.f});
}

void Tall(LevelScreenLayout& l) {
    const float W = l.canvas.x, H = l.canvas.y;
    const float topBand = 12.f + kCounterHeight + 24.f;           // the counters' row
    const float bottomBand = 24.f + 116.f + kGap + 116.f + 16.f;  // the goals' row, the booster bar
    const float s =
        std::max(0.f, std::min((W - 20.f) / kFramedWidth, (H - topBand - bottomBand) / kFramedHeight));
    const float boardHeight = kFramedHeight * s;
    // The rows stay beside the board; what the board leaves over is split above and below them.
    const float spare = std::max(0.f, H - topBand - bottomBand - boardHeight) / 2;
    const float rowY = H - spare - 12.f - kCounterHeight;
    const float panelWidth = (W - 32.f - kPauseSize - 4 * kGap) / 4.f;
    float x = 16.f;
    for (Rect& r : l.counters) {
        r = {x, rowY, panelWidth, kCounterHeight};
        x += panelWidth + kGap;
    }
    l.pause = {W - 16.f - kPauseSize, rowY + (kCounterHeight - kPauseSize) / 2, kPauseSize, kPauseSize};
    const float bottom = spare + 16.f;
    l.boosters = {(W - 600.f) / 2, bottom, 600.f, 116.f};
    l.goalColumns = 6;
    l.goalCell = {124.f, 116.f};
    l.goals = {(W - 6 * l.goalCell.x) / 2, bottom + 116.f + kGap, 6 * l.goalCell.x, l.goalCell.y};
    l.board = FitBoard({10.f, bottom + bottomBand - 16.f, W - 20.f, boardHeight});
}

}  // namespace

LevelScreenLayout LevelScreenLayout::For(Vec2 canvasSize) {
    LevelScreenLayout l;
    l.canvas = canvasSize;
    const float aspect = canvasSize.y > 0 ? canvasSize.x / canvasSize.y : 1.f;
    if (aspect >= 1.6f) {
        l.shape = LevelScreenShape::Wide;
        WideLayout(l);
    } else if (aspect >= 1.2f) {
        l.shape = LevelScreenShape::Standard;
        Standard(l);
    } else {
        l.shape = LevelScreenShape::Tall;
        Tall(l);
    }
    return l;
}

Rect LevelScreenLayout::GoalsUsed(int count) const {
    const int columns = std::max(1, goalColumns);
    count = std::max(1, count);
    const int used = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    const float w = goalCell.x * static_cast<float>(used), h = goalCell.y * static_cast<float>(rows);
    return {goals.x + (goals.w - w) / 2, goals.y + goals.h - h, w, h};
}

Vec2 LevelScreenLayout::GoalCentre(int i, int count) const {
    const int columns = std::max(1, goalColumns);
    const Rect used = GoalsUsed(count);
    const int column = i % columns, row = i / columns;
    return {used.x + goalCell.x * (static_cast<float>(column) + 0.5f),
            used.y + used.h - goalCell.y * (static_cast<float>(row) + 0.5f)};
}

}  // namespace mw
