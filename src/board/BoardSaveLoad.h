// The level file: its root record, reading with every check, writing, and building the live board.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardConfiguration.h"
#include "board/BoardGameMode.h"
#include "board/BoardInfo.h"
#include "board/BoardTabSave.h"
#include "level/BoardLevelItems.h"
#include "level/BoardObjectives.h"

namespace mw {

class Board;

struct BoardSaveLoad {
    // Shipped levels are about 20 KB; fifty times that is still a level, more is a broken file.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
    // "MovementsLimit" and "TimeLimit" are read into 0 ... this: the six digits the level screen shows.
    static constexpr int kMaxLimit = 999999;

    mw::BoardGameMode BoardGameMode = mw::BoardGameMode::MovesLimited;
    std::vector<BoardTabSave> BoardTabs;
    BoardConfiguration Configuration;
    BoardInfo Info;
    BoardObjectives Objetives;  // the key is spelled so in every level file
    BoardLevelItems LevelItems;

    BoardSaveLoad() = default;
    explicit BoardSaveLoad(const Board& board);  // capture the live board, Visible cells only

    // Reads a level file's text. Lenient: missing keys keep their defaults, unknown keys are ignored,
    // doubtful values are repaired with a logged warning naming `source` and the cell. A text that
    // cannot make a board (not JSON, no colour, a bad colour name, a cell off the grid) gives
    // std::nullopt and `error` says why.
    static std::optional<BoardSaveLoad> Parse(const std::string& text, const std::string& source,
                                              std::string& error);
    std::string ToJsonText() const;  // compact, one line, fields in file order

    // "{folder}{00|0|}{n}.txt": level 7 -> "007.txt", 42 -> "042.txt", 100 -> "100.txt".
    static std::string FileName(const std::string& folder, int level);
    // Packaged resource path "Levels/{00|0|}{n}" (no extension).
    static std::string ResourceName(int level);

    // With the editor on, the save folder's "levels/" is read before the packaged levels.
    static inline bool EditorFolderFirst = false;
    // Reads level `level` from the packaged levels (or the editor's folder) into the live board.
    static bool Load(int level);
    // Reads the given text into the live board; false (board untouched) when it cannot be used, with
    // the cause in `error`, or logged when no `error` is given.
    static bool LoadText(const std::string& text, const std::string& source, std::string* error = nullptr);
    // Copies an already checked record into the live board and builds its grid.
    void ApplyTo(Board& board) const;
    bool Save() const;  // writes to the editor's level folder under Info.Level

    static void FinishLoading(const std::vector<BoardTabSave>& tabs);
    static void ClearCurrentBoard();
};

}  // namespace mw
