// The "level" scene: cameras, the board built from a level file, the fill and the start of play.
#pragma once

#include <string>

namespace mw {

class Board;
class Engine;
class Pool;

// Where the level comes from: the text when set (named `file` in messages), else the file at `file`,
// else the packaged level `level`.
struct LevelSource {
    std::string text;
    std::string file;
    int level = 1;
};

// The board's hooks into the controller: the input block, open forms, the pointer over the interface,
// the profile's hint switch.
void ConnectBoardToController(Board& board);

// The templates of the pool "BoardItems" the board spawns ("Tab", and the token rules' own).
void RegisterBoardTemplates(Pool& pool);

// Builds the scene's objects and starts play. Returns the board, or nullptr when the level cannot be
// used; `error` then says why, and the caller reports it (without `error` the cause is logged).
Board* BuildLevelScene(Engine& engine, const LevelSource& source, std::string* error = nullptr);

}  // namespace mw
