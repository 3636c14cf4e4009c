// The level file: reading with every check, writing, and building the live board from it.
#include "board/BoardSaveLoad.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "board/LevelFileReader.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "tokens/Token.h"

namespace mw {

namespace {

using nlohmann::json;

// Turns level text into a BoardSaveLoad record, a record into JSON text, and a record into cells
// on the live board. Loading runs from Load through LoadText, Parse and ApplyTo to FinishLoading,
// which spawns the whole grid and then lets the cell records fill their cells. Parse works on a
// local record, so the live board is touched only once the whole text has been accepted. A
// non-empty error string ends the parse, while doubtful values are repaired with a warning from
// LevelFileReader. The live-board half works on Board::board and takes its objects from the
// BoardItems pool.
bool IsColourName(const std::string& name) {
    // The size test also rejects a bare "token", which has the prefix but no number.
    if (name.size() <= 5 || name.compare(0, 5, "token") != 0) return false;
    for (size_t i = 5; i < name.size(); ++i) {
        // isdigit is undefined for negative arguments, so the cast matters for bytes above 127
        // where char is signed.
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    // The number must fit an int: TokenID is read from it.
    return name.size() - 5 <= 9;
}

// Only a bad colour list sets `error` and stops the reading. The method returns nothing, so Parse
// tests `error` for being non-empty afterwards.
void ReadInfo(const LevelFileReader& r, BoardInfo& info, std::string& error) {
    if (const json* list = r.Child("AvailableTokens")) {
        if (!list->is_array()) {
            error = "\"Info.AvailableTokens\" is not a list";
            return;
        }
        // The defaults are dropped only once the file is known to bring its own list. A list that
        // is present but empty therefore leaves no colours, and Parse then rejects the level.
        info.AvailableTokens.clear();
        for (size_t i = 0; i < list->size(); ++i) {
            const json& e = (*list)[i];
            // The type is tested first because get<std::string>() throws on a JSON value that is
            // not a string.
            if (!e.is_string() || !IsColourName(e.get<std::string>())) {
                error = "colour " + std::to_string(i) + " of \"Info.AvailableTokens\" is " +
                        LevelFileReader::Describe(e) + ", not \"token\" followed by a number";
                return;
            }
            info.AvailableTokens.push_back(e.get<std::string>());
        }
    }
    r.Read("Background", info.Background);
    r.Read("Level", info.Level);
    r.Read("Offsetx", info.Offsetx);
    r.Read("Offsety", info.Offsety);
    r.Read("TabHeight", info.TabHeight);
    r.Read("TabWidth", info.TabWidth);
    r.Read("TotalColunas", info.TotalColunas);
    r.Read("TotalLinhas", info.TotalLinhas);
    r.Read("TotalMovimentos", info.TotalMovimentos);
    r.Read("MovementsLimit", info.MovementsLimit);
    r.Read("TimeLimit", info.TimeLimit);
    // The board subtracts moves made and seconds played from these; a limit outside what the level
    // screen can show (six digits) is a broken file, and near the int range it would overflow.
    for (auto [key, field] : {std::pair<const char*, int*>{"MovementsLimit", &info.MovementsLimit},
                              std::pair<const char*, int*>{"TimeLimit", &info.TimeLimit}}) {
        // For example, -5 becomes 0 and 1500000 becomes 999999, each with a warning; a value
        // already in range is unchanged and passes silently.
        const int clamped = std::clamp(*field, 0, BoardSaveLoad::kMaxLimit);
        if (clamped != *field) {
            r.Warn("\"" + std::string(key) + "\" " + std::to_string(*field) + " is not 0-" +
                   std::to_string(BoardSaveLoad::kMaxLimit) + "; read as " + std::to_string(clamped));
            *field = clamped;
        }
    }
    r.Read("LevelGold", info.LevelGold);
    r.Read("MaxLevelItems", info.MaxLevelItems);
    r.Read("TotalGold", info.TotalGold);
    r.Read("TotalMetal", info.TotalMetal);
    r.Read("TotalChain", info.TotalChain);
    r.Read("TotalIce", info.TotalIce);
    r.Read("TotalGate", info.TotalGate);
    r.Read("TotalImp", info.TotalImp);
    r.Read("TotalRock", info.TotalRock);
    r.Read("TotalLevelItems", info.TotalLevelItems);
    r.Read("TotalObjectivesNoLevelItem", info.TotalObjectivesNoLevelItem);
}

// Both speeds are tested after the reading, so the check covers whatever the record holds by then,
// whether it came from the file or from the defaults.
void ReadConfiguration(const LevelFileReader& r, BoardConfiguration& c) {
    r.Read("FadeOutSpeed", c.FadeOutSpeed);
    r.Read("QuedaSpeed", c.QuedaSpeed);
    // A speed of 0 would leave tokens fading or falling for ever and the board never still.
    if (c.FadeOutSpeed <= 0) {
        r.Warn("\"FadeOutSpeed\" " + std::to_string(c.FadeOutSpeed) + " is not positive; using 5");
        c.FadeOutSpeed = 5;
    }
    if (c.QuedaSpeed <= 0) {
        r.Warn("\"QuedaSpeed\" " + std::to_string(c.QuedaSpeed) + " is not positive; using 400");
        c.QuedaSpeed = 400;
    }
}

// Pairs each goal's JSON key with a pointer to its member. ReadObjectives and ToJsonText both walk
// this list, so a goal added here is read and written alike, and the order here is the order in
// the written file.
std::vector<std::pair<const char*, BoardObjective BoardObjectives::*>> ObjectiveKeys() {
    return {{"GoldTile", &BoardObjectives::GoldTile}, {"Token1", &BoardObjectives::Token1},
            {"Token2", &BoardObjectives::Token2},     {"Token3", &BoardObjectives::Token3},
            {"Token4", &BoardObjectives::Token4},     {"Token5", &BoardObjectives::Token5},
            {"Gate", &BoardObjectives::Gate},         {"Chain", &BoardObjectives::Chain},
            {"Ice", &BoardObjectives::Ice},           {"Rock", &BoardObjectives::Rock},
            {"Imp", &BoardObjectives::Imp},           {"Metal", &BoardObjectives::Metal}};
}

void ReadObjectives(const LevelFileReader& r, BoardObjectives& o) {
    for (const auto& [key, member] : ObjectiveKeys()) {
        const json* child = r.Child(key);
        if (child == nullptr) continue;
        if (!child->is_object()) {
            r.Warn(std::string("goal \"") + key + "\" is not an object; ignored");
            continue;
        }
        // The goal gets a reader of its own, labelled for example "goal Token1", and fills the
        // member that the pair points to.
        LevelFileReader g(*child, r.Source(), std::string("goal ") + key);
        g.Read("Qtde", (o.*member).Qtde);
        g.Read("spriteId", (o.*member).spriteId);
    }
}

// A broken list or entry costs only the ingredients concerned: it is warned about and skipped, and
// the level still loads.
void ReadLevelItems(const LevelFileReader& r, BoardLevelItems& items) {
    const json* list = r.Child("Items");
    if (list == nullptr) return;
    if (!list->is_array()) {
        r.Warn("\"Items\" is not a list; no ingredients");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        // The reader is made before the type test so that the warning about an entry that is not
        // an object can carry its index.
        LevelFileReader e((*list)[i], r.Source(), "ingredient " + std::to_string(i));
        if (!(*list)[i].is_object()) {
            e.Warn("not an object; ignored");
            continue;
        }
        BoardLevelItem item;
        e.Read("Item", item.Item);
        e.Read("Qtde", item.Qtde);
        items.Items.push_back(item);
    }
}

// Returns false, with `error` set, only for a record that is not an object or lies off the
// playable area. Every other doubtful value is replaced and warned about, so one odd field does
// not cost the whole level.
bool ReadTab(const json& object, size_t index, const std::string& source, BoardTabSave& t,
             std::string& error) {
    if (!object.is_object()) {
        error = "cell record " + std::to_string(index) + " is not an object";
        return false;
    }
    LevelFileReader r(object, source, "cell record " + std::to_string(index));
    r.Read("Coluna", t.Coluna);
    r.Read("Linha", t.Linha);
    // Cells are indexes into the grid: one off the playable area cannot be placed anywhere.
    if (t.Coluna < 1 || t.Coluna > Board::GridColunas - 2 || t.Linha < 1 || t.Linha > Board::GridLinhas - 2) {
        // The limits in this message are literal text, while the test uses the Board constants; a
        // change of grid size has to be made in both.
        error = "cell record " + std::to_string(index) + " is at column " + std::to_string(t.Coluna) +
                ", row " + std::to_string(t.Linha) + ", outside columns 1-12 and rows 1-9";
        return false;
    }
    // A second reader over the same object: now that the position is known, later warnings can
    // name the cell instead of the record's index.
    LevelFileReader c(object, source,
                      "cell (" + std::to_string(t.Coluna) + ", " + std::to_string(t.Linha) + ")");
    c.Read("EmptyAtStart", t.EmptyAtStart);
    c.Read("NoSpawn", t.NoSpawn);
    // Read as a plain int first, so that the range is tested before the number is cast to the
    // enum.
    int preso = 0;
    c.Read("PresoPattern", preso);
    if (preso < 0 || preso > 3) {
        c.Warn("\"PresoPattern\" " + std::to_string(preso) + " is not 0-3; read as None");
        preso = 0;
    }
    t.PresoPattern = static_cast<TabObstacle>(preso);
    int tipo = 0;
    c.Read("TipoToken", tipo);
    if (!TipoTokenFromInt(tipo, t.TipoToken)) {
        c.Warn("\"TipoToken\" " + std::to_string(tipo) + " is no token kind; read as NoToken");
        t.TipoToken = TipoToken::NoToken;
    }
    c.Read("Token", t.Token);
    // Only kind Token holds a colour here. For a LevelItem the same field holds a picture name,
    // which the colour rule would wrongly refuse. An empty name is accepted without a warning.
    if (t.TipoToken == TipoToken::Token && !t.Token.empty() && !IsColourName(t.Token)) {
        c.Warn("colour \"" + t.Token + "\" is not \"token\" followed by a number; a random colour is used");
        t.Token.clear();
    }
    c.Read("TokenSpecial", t.TokenSpecial);
    c.Read("TokenSpecial2", t.TokenSpecial2);
    c.Read("Locked", t.Locked);
    // Values 1 to 4 are the locks that a cell asks Board::KeyLocked about; 0 means no lock.
    if (t.Locked < 0 || t.Locked > 4) {
        c.Warn("\"Locked\" " + std::to_string(t.Locked) + " is not 0-4; read as 0");
        t.Locked = 0;
    }
    c.Read("TokenFixo", t.TokenFixo);
    return true;
}

// The enums are written as their numbers, the form that ReadTab reads back and checks.
nlohmann::ordered_json TabToJson(const BoardTabSave& t) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["Coluna"] = t.Coluna;
    j["EmptyAtStart"] = t.EmptyAtStart;
    j["Linha"] = t.Linha;
    j["NoSpawn"] = t.NoSpawn;
    j["PresoPattern"] = static_cast<int>(t.PresoPattern);
    j["TipoToken"] = static_cast<int>(t.TipoToken);
    j["Token"] = t.Token;
    j["TokenSpecial"] = t.TokenSpecial;
    j["TokenSpecial2"] = 0;
    j["Locked"] = t.Locked;
    j["TokenFixo"] = t.TokenFixo;
    return j;
}

}  // namespace

std::optional<BoardSaveLoad> BoardSaveLoad::Parse(const std::string& text, const std::string& source,
                                                  std::string& error) {
    // Cleared first because a non-empty `error` after ReadInfo is taken as failure; text left from
    // an earlier call would reject a good level.
    error.clear();
    // Load already limits its read to the same size; this test covers text handed to LoadText or
    // Parse directly.
    if (text.size() > kMaxFileBytes) {
        error = "the level is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    // A byte-order mark is not part of the format, but editors add one; it is harmless to skip.
    std::string_view body(text);
    // compare() shortens its range to what the text has, so a text of fewer than three bytes
    // simply does not match. The view skips the mark without copying the text.
    if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) body.remove_prefix(3);
    json root;
    std::string cause;
    if (!json_detail::Parse(body, root, cause)) {
        error = "not valid JSON (" + cause + ")";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "the level is not a JSON object";
        return std::nullopt;
    }
    BoardSaveLoad level;
    LevelFileReader r(root, source, "root");
    int mode = 0;
    r.Read("BoardGameMode", mode);
    if (mode != 0 && mode != 1) {
        r.Warn("\"BoardGameMode\" " + std::to_string(mode) + " is not 0 or 1; read as MovesLimited");
        mode = 0;
    }
    level.BoardGameMode = static_cast<mw::BoardGameMode>(mode);
    // Records the file lacks keep the defaults of a fresh root record.
    for (const char* key : {"Info", "Configuration", "Objetives", "LevelItems"}) {
        const json* child = r.Child(key);
        // All four sections are tested before any is read, so the readers made below can take
        // their section as an object without asking again. An absent section passes.
        if (child != nullptr && !child->is_object()) {
            error = std::string("\"") + key + "\" is not an object";
            return std::nullopt;
        }
    }
    if (const json* info = r.Child("Info")) {
        ReadInfo(LevelFileReader(*info, source, "Info"), level.Info, error);
        if (!error.empty()) return std::nullopt;
    }
    // Tested outside the Info branch, so it holds for a level without that section too.
    if (level.Info.AvailableTokens.empty()) {
        error = "\"Info.AvailableTokens\" names no colour; a level needs at least one";
        return std::nullopt;
    }
    if (const json* c = r.Child("Configuration"))
        ReadConfiguration(LevelFileReader(*c, source, "Configuration"), level.Configuration);
    if (const json* o = r.Child("Objetives"))
        ReadObjectives(LevelFileReader(*o, source, "Objetives"), level.Objetives);
    if (const json* li = r.Child("LevelItems"))
        ReadLevelItems(LevelFileReader(*li, source, "LevelItems"), level.LevelItems);
    // Without this key the level still parses, but FinishLoading then leaves every cell hidden.
    if (const json* tabs = r.Child("BoardTabs")) {
        if (!tabs->is_array()) {
            error = "\"BoardTabs\" is not a list";
            return std::nullopt;
        }
        level.BoardTabs.reserve(tabs->size());
        for (size_t i = 0; i < tabs->size(); ++i) {
            BoardTabSave t;
            // One unusable cell record rejects the whole level, not just that cell.
            if (!ReadTab((*tabs)[i], i, source, t, error)) return std::nullopt;
            level.BoardTabs.push_back(t);
        }
    }
    return level;
}

// ordered_json keeps keys in the order they are inserted, so the order of the assignments below is
// the order in the file. Moving one changes the layout of every saved level.
std::string BoardSaveLoad::ToJsonText() const {
    using ojson = nlohmann::ordered_json;
    ojson root = ojson::object();
    root["BoardGameMode"] = static_cast<int>(BoardGameMode);
    ojson tabs = ojson::array();
    for (const BoardTabSave& t : BoardTabs)
        tabs.push_back(TabToJson(t));
    root["BoardTabs"] = tabs;
    // nlohmann turns a braced list of pairs into an object when the first part of each pair is a
    // string.
    root["Configuration"] =
        ojson{{"FadeOutSpeed", Configuration.FadeOutSpeed}, {"QuedaSpeed", Configuration.QuedaSpeed}};
    const BoardInfo& i = Info;
    ojson info = ojson::object();
    info["AvailableTokens"] = i.AvailableTokens;
    info["Background"] = i.Background;
    info["Level"] = i.Level;
    info["Offsetx"] = i.Offsetx;
    info["Offsety"] = i.Offsety;
    info["TabHeight"] = i.TabHeight;
    info["TabWidth"] = i.TabWidth;
    info["TotalColunas"] = i.TotalColunas;
    info["TotalLinhas"] = i.TotalLinhas;
    info["TotalMovimentos"] = i.TotalMovimentos;
    info["MovementsLimit"] = i.MovementsLimit;
    info["TimeLimit"] = i.TimeLimit;
    info["LevelGold"] = i.LevelGold;
    info["MaxLevelItems"] = i.MaxLevelItems;
    info["TotalGold"] = i.TotalGold;
    info["TotalMetal"] = i.TotalMetal;
    info["TotalChain"] = i.TotalChain;
    info["TotalIce"] = i.TotalIce;
    info["TotalGate"] = i.TotalGate;
    info["TotalImp"] = i.TotalImp;
    info["TotalRock"] = i.TotalRock;
    info["TotalLevelItems"] = i.TotalLevelItems;
    info["TotalObjectivesNoLevelItem"] = i.TotalObjectivesNoLevelItem;
    root["Info"] = info;
    ojson goals = ojson::object();
    for (const auto& [key, member] : ObjectiveKeys()) {
        goals[key] = ojson{{"Qtde", (Objetives.*member).Qtde}, {"spriteId", (Objetives.*member).spriteId}};
    }
    root["Objetives"] = goals;
    ojson items = ojson::array();
    for (const BoardLevelItem& it : LevelItems.Items)
        items.push_back(ojson{{"Item", it.Item}, {"Qtde", it.Qtde}});
    root["LevelItems"] = ojson{{"Items", items}};
    // An indent of -1 gives one line, and `false` leaves UTF-8 text unescaped. The replace handler
    // puts U+FFFD in place of invalid UTF-8, where the default handler would throw during a save.
    return root.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

// The folder is joined as it stands, so the caller must end it with a slash, as Load and Save do.
// From 1000 on the name simply grows a digit.
std::string BoardSaveLoad::FileName(const std::string& folder, int level) {
    const char* zeros = level < 10 ? "00" : (level < 100 ? "0" : "");
    return folder + zeros + std::to_string(level) + ".txt";
}

std::string BoardSaveLoad::ResourceName(int level) {
    const char* zeros = level < 10 ? "00" : (level < 100 ? "0" : "");
    return std::string("Levels/") + zeros + std::to_string(level);
}

}  // namespace mw

// ---------------------------------------------------------------- the live board

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Pool.h"
#include "tokens/Pictures.h"
#include "tokens/TokenServices.h"

namespace mw {

// Captures one live cell. The gold tile is stored in TokenSpecial, and a cell without a token
// keeps the record's defaults for the token fields.
BoardTabSave::BoardTabSave(const BoardTab& tab) {
    Linha = tab.Linha;
    Coluna = tab.Coluna;
    NoSpawn = tab.NoSpawn;
    EmptyAtStart = tab.Emptyatstart;
    TokenSpecial = tab.GoldTile;
    Locked = tab.Locked;
    // The members TipoToken and Token hide the types of the same name, hence the mw:: qualifiers
    // in this block.
    if (const mw::Token* t = tab.Token()) {
        TipoToken = t->Info.TipoToken;
        if (TipoToken == mw::TipoToken::Token) Token = t->tokenname;
        // For an ingredient the field holds its picture name, which BoardTab::Init passes to
        // Board::LevelItemSprite to find the sprite again.
        if (TipoToken == mw::TipoToken::LevelItem) Token = PictureName(t->ItemSprite);
        PresoPattern = t->PresoPattern();
        TokenFixo = t->TokenFixo;
    }
}

void BoardTabSave::Load(BoardTab& tab) const {
    tab.Linha = Linha;
    tab.Coluna = Coluna;
    tab.NoSpawn = NoSpawn;
    tab.Emptyatstart = EmptyAtStart;
    // Init does not reset Locked, and its Configure step asks whether the cell is locked before
    // showing the gold tile, so the lock must be set before Init runs.
    tab.Locked = Locked;
    // A copy, so that gold collected earlier can be dropped for this play while the record itself
    // stays unchanged.
    BoardTabSave record = *this;
    mw::Board* b = tab.Board ? tab.Board : Board::board;
    // The editor skips this test, so a level being edited keeps all its gold tiles.
    // GoldAlreadyCollected is a callable that may be unset, so it is tested before it is called.
    if (b && !b->EditorMode && record.TokenSpecial > 0 && b->GoldAlreadyCollected) {
        // Level 7, column 3, row 5 gives the key "7_3_5".
        const std::string key =
            std::to_string(b->Info.Level) + "_" + std::to_string(Coluna) + "_" + std::to_string(Linha);
        if (b->GoldAlreadyCollected(key)) {
            // Collected in an earlier play: the tile is gone, and it still counts for the gold goal.
            record.TokenSpecial = 0;
            // This relies on ApplyTo having copied the goals into the board before the cells load;
            // copying them afterwards would wipe the count.
            b->Objectives.GoldTile.QtdeCompleted += 1;
        }
    }
    tab.GoldTile = record.TokenSpecial;
    // Init resets the cell, takes its flags and gold from the altered copy, and spawns its token.
    // A TokenSpecial of 2 ends up as GoldTile 1.
    tab.Init(b, record);
}

BoardSaveLoad::BoardSaveLoad(const Board& board) {
    Info = board.Info;
    Configuration = board.Configuration;
    Objetives = board.Objectives;
    LevelItems = board.LevelItems;
    BoardGameMode = board.BoardGameMode;
    // Hidden cells need no record: FinishLoading creates every cell hidden, and only a record
    // makes one visible.
    for (const BoardTab* t : board.Tabs.All()) {
        if (t && t->Visible()) BoardTabs.emplace_back(*t);
    }
}

// Sends the cells and tokens of the live board back to the pool. A token can be reached both
// through its cell and through TokenList, so IsSpawned is asked before each Despawn to avoid
// returning an object twice.
void BoardSaveLoad::ClearCurrentBoard() {
    Board* b = Board::board;
    if (!b) return;
    Pool& pool = BoardItems();
    if (b->Tabs.Exists()) {
        for (BoardTab* t : b->Tabs.All()) {
            if (!t) continue;
            if (t->Token() && pool.IsSpawned(t->Token()->gameObject()))
                pool.Despawn(t->Token()->gameObject());
            if (pool.IsSpawned(t->gameObject())) pool.Despawn(t->gameObject());
        }
        b->Tabs.Clear();
    }
    // Walks a copy of the list, so the loop stays valid even if despawning a token changes
    // TokenList.
    for (mw::Token* t : std::vector<mw::Token*>(b->TokenList)) {
        if (t && pool.IsSpawned(t->gameObject())) pool.Despawn(t->gameObject());
    }
    // These lists would otherwise go on pointing at tokens that are back in the pool.
    b->TokenList.clear();
    b->ImpList.clear();
    b->LevelItemsList.clear();
}

// Rebuilds the grid at the size held in the live board's Info, so Info must be set before the
// call, as ApplyTo does.
void BoardSaveLoad::FinishLoading(const std::vector<BoardTabSave>& tabs) {
    ClearCurrentBoard();
    Board* b = Board::board;
    if (!b) return;
    b->Tabs.Reset(b->Info.TotalColunas, b->Info.TotalLinhas);
    for (int c = 0; c < b->Info.TotalColunas; ++c) {
        for (int r = 0; r < b->Info.TotalLinhas; ++r) {
            // Spawn can give null; the slot is then stored as null, which is why walks over
            // Tabs.All() test each pointer.
            GameObject* o = BoardItems().Spawn("Tab", {}, b->gameObject());
            BoardTab* tab = o ? o->GetComponent<BoardTab>() : nullptr;
            if (tab) tab->Init(b, c, r);
            b->Tabs.At(c, r) = tab;
        }
    }
    for (const BoardTabSave& s : tabs) {
        // This second pass runs once the whole grid stands. A record whose position yields no cell
        // is skipped.
        if (BoardTab* tab = b->Tabs(s.Coluna, s.Linha)) s.Load(*tab);
    }
    // Borders come after the records because BoardTab::Init blanks a cell's border pieces; any
    // drawn earlier would be lost on each cell that has a record.
    b->CreateBorders();
    b->LoadBackground();
}

// The fields are copied before the grid is built, since FinishLoading and the cells read size,
// level number and goals from the board.
void BoardSaveLoad::ApplyTo(Board& board) const {
    board.Info = Info;
    board.Configuration = Configuration;
    board.Objectives = Objetives;
    board.LevelItems = LevelItems;
    board.BoardGameMode = BoardGameMode;
    // The grid is fixed whatever the file says.
    board.Info.TotalLinhas = Board::GridLinhas;
    board.Info.TotalColunas = Board::GridColunas;
    board.Info.TabWidth = Board::TabSize;
    board.Info.TabHeight = Board::TabSize;
    // FinishLoading works on Board::board, not on the argument, so `board` must be the live board,
    // as it is when LoadText calls this.
    FinishLoading(BoardTabs);
}

// The chain stops at the first obstacle, and `why` holds its cause. On success `*error` is left as
// it was, so a caller must go by the return value.
bool BoardSaveLoad::LoadText(const std::string& text, const std::string& source, std::string* error) {
    std::string why;
    if (text.empty()) {
        why = "the file is empty";
    } else if (!Board::board) {
        why = "there is no board to load into";
    } else if (std::optional<BoardSaveLoad> level = Parse(text, source, why)) {
        level->ApplyTo(*Board::board);
        return true;
    }
    // A caller that takes the error reports it in its own words; logging it too would say it twice.
    if (error)
        *error = why;
    else
        Log::Error("Level file " + source + " cannot be used: " + why);
    return false;
}

// Finds the file, reads it and passes the text on. Each failure on the way is logged here, so the
// caller gets only true or false.
bool BoardSaveLoad::Load(int level) {
    Platform* p = Platform::Get();
    if (!p) return false;
    // Packaged levels: the resource "Levels/007" is the assets file "levels/007.txt".
    std::string path = p->GetFiles().AssetPath(FileName("levels/", level));
    if (EditorFolderFirst) {
        const std::string own = FileName(p->GetFiles().SavePath("levels") + "/", level);
        // The editor's own file wins only if it exists; otherwise the packaged level is used.
        if (Files::Exists(own)) path = own;
    }
    if (!Files::Exists(path)) {
        Log::Error("Level " + std::to_string(level) + ": no level file " + path);
        return false;
    }
    std::string error;
    std::optional<std::string> text = Files::Read(path, &error, kMaxFileBytes);
    if (!text) {
        Log::Error("Level file " + path + " cannot be read: " + error);
        return false;
    }
    // No error string is passed, so LoadText logs the cause itself, with the path as the source.
    return LoadText(*text, path);
}

// Writes under the same folder and name that Load looks at first when EditorFolderFirst is set, so
// a saved level is picked up again only with that flag on.
bool BoardSaveLoad::Save() const {
    Platform* p = Platform::Get();
    if (!p) return false;
    const std::string folder = p->GetFiles().SavePath("levels");
    std::string error;
    if (!Files::CreateFolder(folder, &error)) {
        Log::Error("Level " + std::to_string(Info.Level) + " cannot be saved: " + error);
        return false;
    }
    const std::string path = FileName(folder + "/", Info.Level);
    if (!Files::WriteAtomic(path, ToJsonText(), &error)) {
        Log::Error("Level file " + path + " cannot be written: " + error);
        return false;
    }
    return true;
}

}  // namespace mw
