// Building the level screen: counters, pause button, start banner, the level's forms, fitted to the window.
#pragma once

namespace mw {

class Board;
class Engine;
class LevelInterface;

// The level screen over `board`, with its forms. Its parts follow the canvas's shape each frame, and
// the board's camera frames the playable area into the room they leave.
LevelInterface* BuildLevelScreen(Engine& engine, Board& board);

}  // namespace mw
