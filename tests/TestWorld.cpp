// A headless engine with a level loaded from a small fixture, driven frame by frame on the virtual clock.
#include "TestWorld.h"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "board/BoardSaveLoad.h"
#include "board/LevelScene.h"

namespace mw::test {

// Turns the text picture in `rows` into level JSON, one character per cell. Cells are numbered
// from 1, so '3' at rows[1][4] becomes Coluna 5, Linha 2 with token "token3".
std::string LevelFixture::ToJson() const {
    nlohmann::ordered_json tabs = nlohmann::ordered_json::array();
    for (int c = 1; c <= 12; ++c) {
        for (int r = 1; r <= 9; ++r) {
            const size_t ri = static_cast<size_t>(r - 1), ci = static_cast<size_t>(c - 1);
            // Rows may be short or absent; the positions they don't cover get no cell.
            if (ri >= rows.size() || ci >= rows[ri].size()) continue;
            const char ch = rows[ri][ci];
            // These two characters leave a hole in the board. A character that matches none of the
            // cases below, such as '.', still yields a cell, with nothing but its coordinates.
            if (ch == ' ' || ch == '#') continue;
            nlohmann::ordered_json t = {{"Coluna", c}, {"Linha", r}};
            if (ch >= '1' && ch <= '9') {
                t["TipoToken"] = 1;
                t["Token"] = std::string("token") + ch;
            }
            if (ch == 'e') t["EmptyAtStart"] = true;
            if (ch == 'n') t["NoSpawn"] = true;
            if (ch == 'R') t["TipoToken"] = 2;
            if (ch == 'G') t["TipoToken"] = 3;
            if (ch == 'I') t["TipoToken"] = 4;
            if (ch == 'L') {
                t["TipoToken"] = 5;
                t["Token"] = "item_egg";
            }
            if (ch == 'K') t["TipoToken"] = 6;
            if (ch == 'P') t["TipoToken"] = 14;
            if (ch == 'M') t["TipoToken"] = 32;
            if (ch == 'c') t["PresoPattern"] = 1;
            if (ch == 'i') t["PresoPattern"] = 2;
            tabs.push_back(t);
        }
    }
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& [name, n] : levelItems)
        items.push_back({{"Item", name}, {"Qtde", n}});
    // The key names have to match what the level loader reads, since this text goes through the
    // same path as a level's own.
    nlohmann::ordered_json root = {
        {"BoardGameMode", gameMode},
        {"BoardTabs", tabs},
        {"Info",
         {{"AvailableTokens", colours},
          {"MovementsLimit", movementsLimit},
          {"MaxLevelItems", maxLevelItems}}},
        {"Objetives", {{"Token1", {{"Qtde", token1Goal}, {"spriteId", "token1"}}}}},
        {"LevelItems", {{"Items", items}}}};
    return root.dump();
}

TestWorld::TestWorld(uint64_t seed) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "moonwick-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, which is why it gets the string's own buffer. If it
    // fails, saveDir_ stays empty and the destructor removes nothing.
    if (char* made = mkdtemp(tmpl.data())) saveDir_ = made;
    PlatformSettings settings;
    settings.headless = true;
    settings.seed = seed;
    settings.saveDir = saveDir_;
    platform_ = std::make_unique<Platform>(settings);
}

TestWorld::~TestWorld() {
    // Cells and tokens go back to the pool first, so none is torn down half-built with the engine.
    if (board_ && Board::board == board_) BoardSaveLoad::ClearCurrentBoard();
    // The platform was given this directory for its saves, so it is destroyed before the directory
    // is deleted.
    platform_.reset();
    // The error_code form reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ec;
    if (!saveDir_.empty()) std::filesystem::remove_all(saveDir_, ec);
}

Board* TestWorld::Load(const std::string& levelJson, std::string* error) {
    LevelSource source;
    source.text = levelJson;
    source.file = "fixture";
    board_ = BuildLevelScene(GetEngine(), source, error);
    // Takes and drops the names of sounds played while loading, so a test's first call to Sounds
    // sees only what came after.
    Sounds();
    return board_;
}

void TestWorld::Frames(int n) {
    for (int i = 0; i < n; ++i)
        platform_->Step(kFrame);
}

void TestWorld::Seconds(double s) {
    // Rounds to the nearest whole frame at 60 per second: 0.33 s is 19.8 frames and runs 20.
    Frames(static_cast<int>(s * 60.0 + 0.5));
}

Token* TestWorld::TokenAt(int c, int r) const {
    BoardTab* t = Cell(c, r);
    return t ? t->Token() : nullptr;
}

// Recolours a loaded board in place. Only digits over an existing ordinary token act; other
// characters, and positions without a token, leave the board as it is, so a blank can mask what
// should stay.
void TestWorld::Paint(const std::vector<std::string>& rows) {
    for (size_t ri = 0; ri < rows.size(); ++ri) {
        for (size_t ci = 0; ci < rows[ri].size(); ++ci) {
            const char ch = rows[ri][ci];
            Token* t = TokenAt(static_cast<int>(ci) + 1, static_cast<int>(ri) + 1);
            if (ch >= '1' && ch <= '9' && t && t->Info.TipoToken == TipoToken::Token)
                t->TrocaTipo(std::string("token") + ch);
        }
    }
}

// Draws the board as nine strings of twelve characters, row 1 first. A token's character replaces
// the '.' of a visible cell, and a space means neither a token nor a visible cell. The fixture's
// 'e', 'n', 'c' and 'i' have no counterpart here.
std::vector<std::string> TestWorld::Picture() const {
    std::vector<std::string> out;
    for (int r = 1; r <= 9; ++r) {
        std::string row;
        for (int c = 1; c <= 12; ++c) {
            const BoardTab* t = Cell(c, r);
            const Token* k = t ? t->Token() : nullptr;
            char ch = ' ';
            if (t && t->Visible()) ch = '.';
            if (k) {
                switch (k->Info.TipoToken) {
                    case TipoToken::Token:
                        // An ID outside 0 to 9 would not fit in one character, so it shows as '?'
                        // and the columns stay aligned.
                        ch = k->TokenID >= 0 && k->TokenID <= 9 ? static_cast<char>('0' + k->TokenID) : '?';
                        break;
                    case TipoToken::Rock:
                        ch = 'R';
                        break;
                    case TipoToken::Gate:
                        ch = 'G';
                        break;
                    case TipoToken::Imp:
                        ch = 'I';
                        break;
                    case TipoToken::Metal:
                        ch = 'M';
                        break;
                    case TipoToken::LevelItem:
                        ch = 'L';
                        break;
                    case TipoToken::Key1:
                        ch = 'K';
                        break;
                    case TipoToken::PowerUp01:
                        ch = 'P';
                        break;
                    case TipoToken::PowerUp02:
                        ch = 'Q';
                        break;
                    case TipoToken::PowerUp03A:
                        ch = 'A';
                        break;
                    case TipoToken::PowerUp03B:
                        ch = 'B';
                        break;
                    default:
                        ch = '*';
                        break;
                }
            }
            row += ch;
        }
        out.push_back(row);
    }
    return out;
}

// True when no token is busy and no spawning cell is waiting to be filled. A world without a board
// counts as still.
bool TestWorld::Still() const {
    if (!board_) return true;
    for (const Token* t : board_->TokenList) {
        if (!t) continue;
        if (t->Aparecendo || t->AnimandoTween || t->Morrendo || t->Blocked || t->FazendoSwapCom ||
            t->EmMovimento != 0)
            return false;
        if (t->Anexasdoem() && !t->NaPosicaoAnexado()) return false;
    }
    for (const BoardTab* t : board_->Tabs.All()) {
        // An empty spawn cell means another token is due, so the board is about to move even if no
        // token does now. With SpawnActive off, such a gap counts as final.
        if (t && t->Spawn && !t->TemAlgo() && board_->SpawnActive) return false;
    }
    return true;
}

bool TestWorld::Settle(double maxSeconds) {
    // A board is only still after the cascade watcher had a look at it.
    for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
        Frames(1);
        if (Still()) {
            // Twelve more frames, 0.2 s, give a follow-up cascade time to start; if one did, the
            // second check fails and the loop goes on waiting.
            Frames(12);
            if (Still()) return true;
        }
    }
    return false;
}

void TestWorld::Tap(int c, int r) {
    Input& in = GetEngine().GetInput();
    const Vec2 p = Centre(c, r);
    in.MouseMove(p);
    in.MouseDown(0, p);
    // A frame passes with the button down, so that press and release reach the game in separate
    // steps.
    Frames(1);
    in.MouseUp(0, p);
    Frames(1);
}

void TestWorld::Drag(int c1, int r1, int c2, int r2) {
    Input& in = GetEngine().GetInput();
    const Vec2 a = Centre(c1, r1), b = Centre(c2, r2);
    in.MouseMove(a);
    in.MouseDown(0, a);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
        // Moves in quarters with a frame after each: from x = 0 to x = 100 the pointer stops at
        // 25, 50, 75 and 100. The game thus sees a drag under way, and the last step lands exactly
        // on the target cell's centre before the release.
        in.MouseMove(Vec2::Lerp(a, b, static_cast<float>(i) / 4.0f));
        Frames(1);
    }
    in.MouseUp(0, b);
    Frames(1);
}

std::vector<std::string> TestWorld::Sounds() {
    // Taking the names empties the record, so each call returns the sounds played since the one
    // before.
    return platform_->GetAudio().TakePlayedNames();
}

}  // namespace mw::test
