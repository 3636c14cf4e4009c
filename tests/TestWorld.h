// A headless engine with a level loaded from a small fixture, driven frame by frame on the virtual clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "platform/Platform.h"
#include "tokens/Token.h"

namespace mw::test {

// A level drawn as text: one string per playable row (rows 1..9), one character per playable column
// (columns 1..12). Rows or columns left out are not part of the board.
//   ' ' or '#'  not part of the board        '.'  a cell filled with a random colour
//   '1'..'9'    a plain token of "tokenN"    'e'  a cell left empty at the start
//   'n'         a cell that may not spawn    'R' rock  'G' gate  'I' imp  'M' metal  'P' PowerUp01
//   'L'         a level item ("item_egg")   'K'  key 1
//   'c' / 'i'   a random token under a chain / under ice
struct LevelFixture {
    LevelFixture() = default;
    explicit LevelFixture(std::vector<std::string> r) : rows(std::move(r)) {}
    LevelFixture(std::vector<std::string> r, std::vector<std::string> c)
        : rows(std::move(r)), colours(std::move(c)) {}

    std::vector<std::string> rows;
    std::vector<std::string> colours{"token1", "token2", "token3", "token4", "token5"};
    int movementsLimit = 100;
    int gameMode = 0;
    int maxLevelItems = 4;
    // A goal keeps the level playing: a level without goals completes at once.
    int token1Goal = 1000;
    std::vector<std::pair<std::string, int>> levelItems;  // ingredient name, how many

    std::string ToJson() const;
};

class TestWorld {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit TestWorld(uint64_t seed = 7);
    ~TestWorld();

    Platform& GetPlatform() { return *platform_; }
    Engine& GetEngine() { return platform_->GetEngine(); }

    // Builds the level scene from a level text; nullptr (and `error`) when it cannot be used.
    Board* Load(const std::string& levelJson, std::string* error = nullptr);
    Board* Load(const LevelFixture& fixture, std::string* error = nullptr) {
        return Load(fixture.ToJson(), error);
    }
    Board* board() const { return board_; }

    void Frames(int n);
    void Seconds(double s);

    BoardTab* Cell(int c, int r) const { return board_ ? board_->Tabs(c, r) : nullptr; }
    Token* TokenAt(int c, int r) const;
    // Sets the colours of plain tokens from rows drawn like a fixture ('1'..'9'; other characters
    // leave the cell alone), bypassing the fill's random colours.
    void Paint(const std::vector<std::string>& rows);
    // The playable area as text: colour digit, 'R' 'G' 'I' 'M' 'L' 'K' 'P'/'Q'/'A'/'B' (power-ups),
    // '.' an empty shown cell, ' ' a hidden cell.
    std::vector<std::string> Picture() const;
    // The board stands still: no token moving, appearing, dying or swapping, and no empty spawn cell.
    bool Still() const;
    // Advances until Still() (at most `maxSeconds`); true when it got there.
    bool Settle(double maxSeconds = 10);

    // The pointer at the centre of a cell.
    Vec2 Centre(int c, int r) const { return board_->CellScreenCentre(c, r); }
    void Tap(int c, int r);                     // press in one frame, release in the next
    void Drag(int c1, int r1, int c2, int r2);  // press, move over four frames, release

    // Sound names played since the last call.
    std::vector<std::string> Sounds();

  private:
    std::string saveDir_;
    std::unique_ptr<Platform> platform_;
    Board* board_ = nullptr;
};

}  // namespace mw::test
