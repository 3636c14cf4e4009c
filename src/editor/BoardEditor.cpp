// The level editor's rules.
#include "editor/BoardEditor.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "board/Board.h"
#include "board/BoardSaveLoad.h"
#include "board/BoardTab.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/TextFormat.h"
#include "platform/Tween.h"
#include "tokens/Token.h"

namespace mw {

namespace {

// One row ties a tool's operation to its name and its button, and the lookups below scan the same
// table in both directions. A tool without a row cannot be found by name or button.
struct ToolRow {
    EditorOperation op;
    const char* name;
    const char* button;
};

// The button names are the ones the level designers know, misspelling included.
const ToolRow kTools[] = {
    {EditorOperation::CreateTab, "CreateTab", "btTab"},
    {EditorOperation::Gold, "Gold", "btGold"},
    {EditorOperation::Metal, "Metal", "btMetal"},
    {EditorOperation::Chain, "Chain", "btChain"},
    {EditorOperation::Rock, "Rock", "btRock"},
    {EditorOperation::Ice, "Ice", "btIce"},
    {EditorOperation::NoSpawn, "NoSpawn", "btNoSpawn"},
    {EditorOperation::EmptyAtStart, "EmptyAtStart", "btEmpty"},
    {EditorOperation::Imp, "Imp", "btImp"},
    {EditorOperation::LevelItem, "LevelItem", "btLevelItem"},
    {EditorOperation::Gate, "Gate", "btGate"},
    {EditorOperation::PowerUp1, "PowerUp1", "btPowerUp1"},
    {EditorOperation::PowerUp3a, "PowerUp3a", "btPowerUp3a"},
    {EditorOperation::PowerUp3b, "PowerUp3b", "btPowerUp3b"},
    {EditorOperation::PowerUp2, "PowerUp2", "btPowerUp2"},
    {EditorOperation::Key, "Key", "btKey"},
    {EditorOperation::Lock, "Lock", "btLock"},
    {EditorOperation::Bigrock, "Bigrock", "btBigRock"},
    {EditorOperation::PowerUpHammer, "PowerUpHammer", "btPowerUpHammer"},
    {EditorOperation::PowerUpLightning, "PowerUpLightning", "btPowerUpLighning"},
    {EditorOperation::PowerUpStake, "PowerUpStake", "btPowerUpStake"},
    {EditorOperation::PowerUpTorch, "PowerUpTorch", "btPowerUpTorch"},
    {EditorOperation::PowerUpWand, "PowerUpWand", "btPowerUpWand"},
    {EditorOperation::PowerUpWhirlwind, "PowerUpWhirlwind", "btPowerUpWhirlwind"},
    {EditorOperation::Token, "Token", "btToken"},
};

// The kind a "place" tool puts down; NoToken for the tools with rules of their own.
TipoToken PlacedKind(EditorOperation op) {
    // Tools with a kind here share one rule in Apply: the left button places that kind. The
    // default covers those with their own case there, such as Gold, Chain, Key and Bigrock, so a
    // new simple tool needs a line here and a row in kTools.
    switch (op) {
        case EditorOperation::Metal:
            return TipoToken::Metal;
        case EditorOperation::Rock:
            return TipoToken::Rock;
        case EditorOperation::Imp:
            return TipoToken::Imp;
        case EditorOperation::Gate:
            return TipoToken::Gate;
        case EditorOperation::PowerUp1:
            return TipoToken::PowerUp01;
        case EditorOperation::PowerUp3a:
            return TipoToken::PowerUp03A;
        case EditorOperation::PowerUp3b:
            return TipoToken::PowerUp03B;
        case EditorOperation::PowerUp2:
            return TipoToken::PowerUp02;
        case EditorOperation::PowerUpHammer:
            return TipoToken::PowerUpHammer;
        case EditorOperation::PowerUpLightning:
            return TipoToken::PowerUpLightning;
        case EditorOperation::PowerUpStake:
            return TipoToken::PowerUpStake;
        case EditorOperation::PowerUpTorch:
            return TipoToken::PowerUpTorch;
        case EditorOperation::PowerUpWand:
            return TipoToken::PowerUpWand;
        case EditorOperation::PowerUpWhirlwind:
            return TipoToken::PowerUpWhirlwind;
        case EditorOperation::Token:
            return TipoToken::Token;
        default:
            return TipoToken::NoToken;
    }
}

// A cell without a token is left as it is, so callers need not check first.
void RemoveToken(BoardTab& cell) {
    if (Token* t = cell.Token()) t->Despawn();
}

// Shows the cell as part of the board; with `clearGold` its gold tile goes.
void MakeVisible(BoardTab& cell, bool clearGold) {
    // The gold value is changed before Configure is called, the same order Apply uses when it
    // edits gold.
    if (clearGold) cell.GoldTile = 0;
    cell.Configure();
    // Borders depend on which cells are visible, so they are rebuilt only when this cell was
    // hidden; painting over a visible cell skips that work.
    if (!cell.Visible()) {
        cell.SetVisible(true);
        if (cell.Board) cell.Board->CreateBorders();
    }
}

// The old token goes before the new one is spawned, so the cell is not asked to hold two. Gold
// under the token is kept.
void Place(BoardTab& cell, TipoToken kind) {
    MakeVisible(cell, false);
    RemoveToken(cell);
    cell.SpawnToken(false, kind);
}

// The first key (or lock) group 1 ... 4 not yet on the board; 0 when all four are.
int FreeGroup(Board& b, bool lock) {
    // A null slot pointer means the board has no such slot, while a null inside it means the group
    // is unused. With keys 1 and 3 on the board the result is 2.
    for (int n = 1; n <= 4; ++n) {
        Token** slot = lock ? b.LockSlot(n) : b.KeySlot(n);
        if (slot && !*slot) return n;
    }
    return 0;
}

// The empty string is refused, so a later std::stoi has digits to read. The character is taken as
// unsigned because std::isdigit is undefined for negative values.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

// The result is written only on a match, so on false the caller's value is unchanged and may be
// uninitialised.
bool EditorOperationFromName(const std::string& name, EditorOperation& op) {
    for (const ToolRow& t : kTools) {
        if (name == t.name) {
            op = t.op;
            return true;
        }
    }
    return false;
}

// The pointer refers to a literal in the table, so it stays valid for the whole run. An operation
// without a row gives an empty string, not null.
const char* EditorOperationName(EditorOperation op) {
    for (const ToolRow& t : kTools)
        if (t.op == op) return t.name;
    return "";
}

bool EditorOperationFromButton(const std::string& button, EditorOperation& op) {
    for (const ToolRow& t : kTools) {
        // The ingredient tool is chosen in the ingredient list, which names the picture too.
        if (t.op != EditorOperation::LevelItem && button == t.button) {
            op = t.op;
            return true;
        }
    }
    return false;
}

// Unlike the lookup from a button, this also answers for the ingredient tool.
std::string EditorToolButton(EditorOperation op) {
    for (const ToolRow& t : kTools)
        if (t.op == op) return t.button;
    return "";
}

// The list is built once, on the first call, and keeps the table's order. The ingredient tool is
// left out here as in EditorOperationFromButton, so that lookup accepts each name returned.
const std::vector<std::string>& EditorToolButtons() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const ToolRow& t : kTools)
            if (t.op != EditorOperation::LevelItem) v.push_back(t.button);
        return v;
    }();
    return names;
}

const char* SaveSlotPicture(SaveSlot slot) {
    switch (slot) {
        case SaveSlot::Editing:
            return "base_yellow";
        case SaveSlot::Taken:
            return "base_blue";
        case SaveSlot::Free:
            return "base_black";
    }
    return "base_black";
}

BoardEditor* BoardEditor::instance = nullptr;
bool BoardEditor::Running = false;

// Keeps names of one to three digits followed by ".txt": "7.txt" has 5 characters and "120.txt"
// has 7, while "1000.txt" has 8 and is dropped. The stems come back as written, so "007.txt" gives
// "007", in the order of the entries. The length test comes first because the extension test
// subtracts 4 from the size.
std::vector<std::string> BoardEditor::LevelFileNames(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    for (const std::string& e : entries) {
        if (e.size() < 5 || e.size() > 7 || e.compare(e.size() - 4, 4, ".txt") != 0) continue;
        const std::string stem = e.substr(0, e.size() - 4);
        // "000" names no level: numbers start at 1.
        if (AllDigits(stem) && std::stoi(stem) >= 1) out.push_back(stem);
    }
    return out;
}

// Slot n is at index n - 1. The level being edited is tested before the disk, so its slot shows as
// Editing whether or not its file exists; with -1, the number of an unsaved level, no slot does.
std::vector<SaveSlot> BoardEditor::SaveSlots(int editing, const std::string& folder) {
    std::vector<SaveSlot> slots;
    slots.reserve(kEditorSaveSlots);
    for (int n = 1; n <= kEditorSaveSlots; ++n) {
        if (n == editing)
            slots.push_back(SaveSlot::Editing);
        else if (Files::Exists(BoardSaveLoad::FileName(folder + "/", n)))
            slots.push_back(SaveSlot::Taken);
        else
            slots.push_back(SaveSlot::Free);
    }
    return slots;
}

// Alt wins over Shift, so holding both gives 100.
int BoardEditor::StepSize(bool shift, bool alt) {
    return alt ? 100 : (shift ? 10 : 1);
}

// Tries to create the folder on each call and returns the path even if that fails, with the
// failure logged; a later write then reports its own error. Without a platform the path is
// relative.
std::string BoardEditor::LevelsFolder() {
    Platform* p = Platform::Get();
    if (!p) return "levels";
    const std::string folder = p->GetFiles().SavePath("levels");
    std::string error;
    if (!Files::CreateFolder(folder, &error)) Log::Error("The editor's level folder: " + error);
    return folder;
}

// ---------------------------------------------------------------- life

void BoardEditor::OnCreate() {
    instance = this;
    // Called to create the folder; the path it returns is not needed here.
    LevelsFolder();
    BoardSaveLoad::EditorFolderFirst = true;
}

// The comparison keeps an editor destroyed late from clearing the pointer of a newer one.
void BoardEditor::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// A board assigned beforehand is kept, otherwise the current one is taken. Without a board Running
// stays false and the other methods return early.
void BoardEditor::Start() {
    if (!Board) Board = mw::Board::board;
    if (!Board) return;
    const int first = Platform::Get() ? Platform::Get()->GetPrefs().GetInt("Level", -1) : -1;
    // A missing preference reads as -1 and skips the load. An unreadable level takes the same way
    // out, so the editor opens on a blank board.
    if (first < 1 || !LoadLevel(first)) EditorNew();
    Running = true;
}

bool BoardEditor::Shift() const {
    return engine().GetInput().GetKey(Key::LeftShift);
}

bool BoardEditor::Alt() const {
    return engine().GetInput().GetKey(Key::LeftAlt);
}

// The order matters: a level change comes first, so painting acts on the new board, and the counts
// and readouts come last, so they show this frame's edits.
void BoardEditor::Update(float) {
    if (!Board) return;
    Input& in = engine().GetInput();
    if (in.GetKeyDown(Key::Left)) PriorLevel();
    if (in.GetKeyDown(Key::Right)) NextLevel();
    if (EditingTime) TypeTime(in.TypedText(), in.GetKeyDown(Key::Return), in.GetKeyDown(Key::Escape));
    // The cell the board reports as focused is preferred; the static one is used when the board
    // reports none.
    PaintFrame(Board->TabFocused ? Board->TabFocused : BoardTab::TabFocused(), in.GetMouseButton(0),
               in.GetMouseButton(1));
    // Cleared after PaintFrame has seen it, so a button press suppresses painting for that one
    // pass and not for later strokes.
    IgnoreClick = false;
    // The goals are held to the board while the designer looks at them; a level merely opened and
    // saved keeps the goals it was written with.
    if (formGoals && formGoals->gameObject()->ActiveInHierarchy())
        ClampGoals();
    else
        UpdateCounts();
    RefreshReadouts();
}

// ---------------------------------------------------------------- tools

void BoardEditor::SetOperation(const std::string& buttonName) {
    // An unknown button keeps the current tool, and op is read only after a successful lookup. The
    // click is ignored for painting either way.
    EditorOperation op;
    if (EditorOperationFromButton(buttonName, op)) ActiveOperation = op;
    IgnoreClick = true;
}

// The button lookup refuses the ingredient tool, so it is chosen here together with its picture.
// Apply later turns that picture into a sprite through the board.
void BoardEditor::SetLevelItemTool(const std::string& picture) {
    ActiveOperation = EditorOperation::LevelItem;
    ActiveLevelItem = picture;
    IgnoreClick = true;
}

// Treats a held button as one stroke, acting on a cell when the pointer enters it. Without
// LastTabEdited, tools that toggle, such as Gold and NoSpawn, would flip on each frame. Dragging
// over A, B and back to A edits A twice, and letting go of both buttons lets the next click edit
// the same cell again.
void BoardEditor::PaintFrame(BoardTab* focused, bool left, bool right) {
    if (!left && !right) {
        LastTabEdited = nullptr;
        return;
    }
    if (IgnoreClick || !focused || !focused->CanBeEdited()) return;
    if (focused != LastTabEdited) {
        LastTabEdited = focused;
        // The last argument means erase. With both buttons held the left one wins, so the cell is
        // painted.
        Apply(*focused, !left);
        PlaySfx(left ? "sfx_editor_paint" : "sfx_editor_erase");
    }
    UpdateCounts();
}

// Applies the current tool to one cell, with `right` meaning erase. The cell's own board is
// preferred and the editor's is the fallback; both may be null, so b is checked before use.
void BoardEditor::Apply(BoardTab& cell, bool right) {
    mw::Board* b = cell.Board ? cell.Board : Board;
    const EditorOperation op = ActiveOperation;
    const TipoToken placed = PlacedKind(op);
    // The simple kinds are handled here and do not reach the switch. Erasing removes whatever
    // token is there, of any kind, except with the Token tool, whose right button does nothing.
    if (placed != TipoToken::NoToken) {
        if (!right)
            Place(cell, placed);
        else if (op != EditorOperation::Token)
            RemoveToken(cell);
        return;
    }
    switch (op) {
        case EditorOperation::CreateTab:
            if (!right) {
                // Creating a cell also empties it: its gold and its token go.
                MakeVisible(cell, true);
                RemoveToken(cell);
            } else if (cell.Visible()) {
                // The cell is hidden before the borders are rebuilt, so they follow the new
                // outline. A cell already hidden is skipped.
                cell.SetVisible(false);
                RemoveToken(cell);
                cell.GoldTile = 0;
                cell.Configure();
                if (b) b->CreateBorders();
            }
            break;
        case EditorOperation::Gold:
            // The left button toggles: 0 becomes 1 and 1 becomes 0, while another value such as 2
            // becomes 1. The right button clears. A hidden cell is not made visible by this tool.
            cell.GoldTile = right ? 0 : (cell.GoldTile == 1 ? 0 : 1);
            cell.Configure();
            break;
        case EditorOperation::Chain:
        case EditorOperation::Ice:
            if (!right) {
                // Chain and ice are patterns on a token, not kinds of their own, so a plain token
                // is spawned to carry them. SpawnToken can give null, in which case no pattern is
                // set.
                MakeVisible(cell, false);
                RemoveToken(cell);
                if (Token* t = cell.SpawnToken(false, TipoToken::Token))
                    t->SetPresoPattern(op == EditorOperation::Chain ? TabObstacle::Chain : TabObstacle::Ice);
            } else {
                if (op == EditorOperation::Chain) MakeVisible(cell, false);
                RemoveToken(cell);
            }
            break;
        case EditorOperation::NoSpawn:
            // The left button toggles the mark and the right one clears it. A hidden cell keeps
            // its mark unchanged. EmptyAtStart follows the same rule.
            if (cell.Visible()) cell.NoSpawn = !right && !cell.NoSpawn;
            break;
        case EditorOperation::EmptyAtStart:
            if (cell.Visible()) cell.Emptyatstart = !right && !cell.Emptyatstart;
            break;
        case EditorOperation::LevelItem:
            if (!right) {
                // Ingredients, keys and locks take the gold tile away, while the simple kinds,
                // chains, ice and big rocks leave it.
                MakeVisible(cell, true);
                RemoveToken(cell);
                cell.SpawnToken(false, TipoToken::LevelItem, b ? b->LevelItemSprite(ActiveLevelItem) : "");
            } else {
                RemoveToken(cell);
            }
            break;
        case EditorOperation::Key:
        case EditorOperation::Lock:
            if (!right) {
                const bool lock = op == EditorOperation::Lock;
                // The free number is looked up before the old token is removed, so painting over
                // key 2 while 1 and 2 are in use gives 3. When the four groups are taken n is 0,
                // and the cell is cleared without a new token.
                const int n = b ? FreeGroup(*b, lock) : 0;
                MakeVisible(cell, true);
                RemoveToken(cell);
                if (n > 0) {
                    // Counts up from the first kind, so the four keys, and likewise the four
                    // locks, must stay consecutive in TipoToken: group 3 is the first value plus
                    // 2.
                    const int first = static_cast<int>(lock ? TipoToken::Lock1 : TipoToken::Key1);
                    cell.SpawnToken(false, static_cast<TipoToken>(first + n - 1));
                }
            } else {
                RemoveToken(cell);
            }
            break;
        case EditorOperation::Bigrock:
            if (!right) {
                MakeVisible(cell, false);
                // A big rock is a pattern laid on a token, so one already in the cell is kept and
                // a plain one is spawned just for an empty cell.
                if (!cell.Token()) cell.SpawnToken(false, TipoToken::Token);
                if (Token* t = cell.Token()) t->SetPresoPattern(TabObstacle::BigRock);
            } else if (Token* t = cell.Token()) {
                // The rock is taken off while its token still exists; the token itself is removed
                // after that.
                t->RemoveBigRock();
                RemoveToken(cell);
            }
            break;
        default:
            break;
    }
}

// Counts the board afresh on each call instead of adjusting totals per edit, so painting, loading
// and clearing cannot make them drift. ClampGoals and the saving methods call it first to work
// with current numbers.
void BoardEditor::UpdateCounts() {
    if (!Board) return;
    BoardInfo& i = Board->Info;
    i.TotalGold = i.TotalChain = i.TotalIce = i.TotalMetal = i.TotalGate = i.TotalImp = i.TotalRock = 0;
    // The last column used is the total minus 2, and the same goes for rows: a total of 10 gives 0
    // to 8. EditorNew walks the same range, so a change to one must be made in both.
    for (int c = 0; c <= i.TotalColunas - 2; ++c) {
        for (int r = 0; r <= i.TotalLinhas - 2; ++r) {
            const BoardTab* t = Board->Tabs(c, r);
            // Hidden cells add nothing, even if they still hold gold or a token.
            if (!t || !t->Visible()) continue;
            if (t->GoldTile > 0) ++i.TotalGold;
            const Token* k = t->Token();
            if (!k) continue;
            // The pattern and the kind are counted independently, so a chained Metal token adds to
            // both totals.
            if (k->PresoPattern() == TabObstacle::Chain) ++i.TotalChain;
            if (k->PresoPattern() == TabObstacle::Ice) ++i.TotalIce;
            switch (k->Info.TipoToken) {
                case TipoToken::Metal:
                    ++i.TotalMetal;
                    break;
                case TipoToken::Gate:
                    ++i.TotalGate;
                    break;
                case TipoToken::Imp:
                    ++i.TotalImp;
                    break;
                case TipoToken::Rock:
                    ++i.TotalRock;
                    break;
                default:
                    break;
            }
        }
    }
    BoardObjectives& o = Board->Objectives;
    BoardObjective* tokens[] = {&o.Token1, &o.Token2, &o.Token3, &o.Token4, &o.Token5};
    // Goal k shows the k-th available token. With three available, Token4 and Token5 get an empty
    // sprite, which ClampGoals takes as a kind the level does not spawn.
    for (size_t k = 0; k < std::size(tokens); ++k)
        tokens[k]->spriteId = k < i.AvailableTokens.size() ? i.AvailableTokens[k] : "";
    i.TotalObjectivesNoLevelItem = 0;
    // Counts the goal types in use, not their quantities: goals of 20 and 5 add 2 to the total.
    for (BoardObjectiveType t : EditorGoalTypes())
        if (const BoardObjective* g = Goal(t); g && g->Qtde > 0) ++i.TotalObjectivesNoLevelItem;
    // Adds what the list still asks for to what already lies on the board: a quantity of 3 with 2
    // placed makes 5.
    i.TotalLevelItems = 0;
    for (const BoardLevelItem& item : Board->LevelItems.Items)
        i.TotalLevelItems += item.Qtde + LevelItemsOnBoard(item.Item);
}

// Goals are only ever lowered: one of 12 with 9 gold tiles becomes 9, and one of 5 stays 5. The
// first count makes the caps current, so an erased tile lowers its goal on this same call.
void BoardEditor::ClampGoals() {
    if (!Board) return;
    UpdateCounts();
    const BoardInfo& i = Board->Info;
    // A goal cannot ask for more of a thing than the board holds.
    BoardObjectives& o = Board->Objectives;
    const std::pair<BoardObjective*, int> caps[] = {{&o.GoldTile, i.TotalGold}, {&o.Gate, i.TotalGate},
                                                    {&o.Chain, i.TotalChain},   {&o.Rock, i.TotalRock},
                                                    {&o.Imp, i.TotalImp},       {&o.Metal, i.TotalMetal},
                                                    {&o.Ice, i.TotalIce}};
    for (const auto& [goal, cap] : caps)
        goal->Qtde = std::min(goal->Qtde, cap);
    // A goal for a kind the level does not spawn could never be met.
    for (BoardObjective* t : {&o.Token1, &o.Token2, &o.Token3, &o.Token4, &o.Token5})
        if (t->spriteId.empty()) t->Qtde = 0;
    UpdateCounts();  // the count of goals follows the clamps
}

// ---------------------------------------------------------------- header values

namespace {

// The sum is made in a wider type, so a large value plus the step cannot overflow before it is cut
// to the limit.
void Raise(int& field, int by) {
    field =
        static_cast<int>(std::min<long long>(static_cast<long long>(field) + by, BoardSaveLoad::kMaxLimit));
}

// Stops at zero: 7 lowered by 10 gives 0.
void Lower(int& field, int by) {
    field = std::max(0, field - by);
}

}  // namespace

// This and the buttons for time and gold move by 1, by 10 with Shift or by 100 with Alt, read at
// the moment of the click.
void BoardEditor::MoreMovimentsLimit() {
    if (Board) Raise(Board->Info.MovementsLimit, StepSize(Shift(), Alt()));
}
void BoardEditor::LessMoviments() {
    if (Board) Lower(Board->Info.MovementsLimit, StepSize(Shift(), Alt()));
}
void BoardEditor::MoreTime() {
    if (Board) Raise(Board->Info.TimeLimit, StepSize(Shift(), Alt()));
}
void BoardEditor::LessTime() {
    if (Board) Lower(Board->Info.TimeLimit, StepSize(Shift(), Alt()));
}
void BoardEditor::MoreLevelGold() {
    if (Board) Raise(Board->Info.LevelGold, StepSize(Shift(), Alt()));
}
void BoardEditor::LessLevelGold() {
    if (Board) Lower(Board->Info.LevelGold, StepSize(Shift(), Alt()));
}
// Moves by 1 whatever keys are held, unlike the limits above.
void BoardEditor::MoreLevelItems() {
    if (Board) Raise(Board->Info.MaxLevelItems, 1);
}
void BoardEditor::LessLevelItems() {
    if (Board) Lower(Board->Info.MaxLevelItems, 1);
}

void BoardEditor::NextBackground() {
    if (!Board) return;
    // Backgrounds run from 1 to 6 and wrap, so 6 goes to 1. A value outside the range, such as 0
    // or 9, also lands on 1.
    Board->Info.Background =
        Board->Info.Background >= 6 || Board->Info.Background < 1 ? 1 : Board->Info.Background + 1;
    Board->LoadBackground();
}

void BoardEditor::PriorBackground() {
    if (!Board) return;
    // The mirror of NextBackground: 1 goes to 6, and so does a value outside the range.
    Board->Info.Background =
        Board->Info.Background <= 1 || Board->Info.Background > 6 ? 6 : Board->Info.Background - 1;
    Board->LoadBackground();
}

// Starts with no digits, while the limit keeps its value until the first one is typed. Update
// passes the keys to TypeTime as long as the flag is set.
void BoardEditor::EditTime() {
    EditingTime = true;
    EditingTimeText.clear();
}

void BoardEditor::MovesLimited() {
    if (Board) Board->BoardGameMode = BoardGameMode::MovesLimited;
}

void BoardEditor::Timed() {
    if (Board) Board->BoardGameMode = BoardGameMode::Timed;
}

void BoardEditor::TypeTime(const std::string& typed, bool enter, bool escape) {
    if (!EditingTime || !Board) return;
    // Six digits are as long as a limit gets.
    if (AllDigits(typed) && EditingTimeText.size() + typed.size() <= 6) {
        // The limit follows the typing at once: 9 and then 0 gives 9, then 90. Text that would
        // make more than six digits is not added.
        EditingTimeText += typed;
        Board->Info.TimeLimit = std::stoi(EditingTimeText);
    } else if (enter) {
        // Enter with nothing typed leaves the limit as it was.
        if (AllDigits(EditingTimeText)) Board->Info.TimeLimit = std::stoi(EditingTimeText);
        EditingTimeText.clear();
        EditingTime = false;
    } else if (escape) {
        EditingTime = false;
    }
}

// ---------------------------------------------------------------- files

void BoardEditor::EditorNew() {
    // Turns the current board into a blank, unnumbered one. The sizes are set before NewBoard
    // because the board and the loop below work from them.
    if (!Board) return;
    BoardInfo& i = Board->Info;
    i.TotalLinhas = mw::Board::GridLinhas;
    i.TotalColunas = mw::Board::GridColunas;
    i.TabWidth = i.TabHeight = mw::Board::TabSize;
    // Tokens already chosen carry over to the new level; the five defaults fill in only when there
    // are none.
    if (i.AvailableTokens.empty()) i.AvailableTokens = {"token1", "token2", "token3", "token4", "token5"};
    BoardSaveLoad::ClearCurrentBoard();
    Board->NewBoard();
    // A number below 1 marks a level not yet saved: Save and Play then ask for a number, and
    // StepLevel does nothing.
    i.Level = -1;
    Level = -1;
    // The remembered cell belongs to the board just cleared, so it is forgotten and the next
    // stroke starts fresh.
    LastTabEdited = nullptr;
    for (int c = 0; c <= i.TotalColunas - 2; ++c)
        for (int r = 0; r <= i.TotalLinhas - 2; ++r)
            if (BoardTab* t = Board->Tabs(c, r)) t->SetVisible(true);
    UpdateCounts();
    // Borders are drawn last, once the cells have their final visibility.
    Board->CreateBorders();
}

// UpdateCounts checks the board itself, so it can come before the test here. A level without a
// number goes to the dialog, one with a number is written directly.
void BoardEditor::Save() {
    UpdateCounts();
    if (!Board) return;
    if (Board->Info.Level < 1)
        SaveAs();
    else
        SaveOk();
}

// Writes the board under its present number and reports the outcome on screen and in the return
// value. It refuses a number below 1, so callers set Info.Level first.
bool BoardEditor::SaveOk() {
    if (!Board || Board->Info.Level < 1) return false;
    UpdateCounts();
    // The file is written beside its old self and renamed over it, so a failed write keeps the old one.
    const bool ok = BoardSaveLoad(*Board).Save();
    Platform* p = Platform::Get();
    const std::string term = ok ? "editor_saved" : "editor_save_failed";
    const std::string text = FormatNumber(p ? p->GetLocalization().Text(term) : term, Board->Info.Level);
    // The editor's own number follows the board's only after a successful write, so StepLevel
    // counts from a level that was saved.
    if (ok) Level = Board->Info.Level;
    LastSaveFailed = !ok;
    ShowMessage(text, !ok);
    PlaySfx(ok ? "sfx_editor_saved" : "sfx_editor_error");
    return ok;
}

// The text is kept in LastMessage even when there is no label to show it.
void BoardEditor::ShowMessage(const std::string& text, bool failed) {
    LastMessage = text;
    if (!labelLevelSaved) return;
    labelLevelSaved->SetText(text);
    labelLevelSaved->color = failed ? Color::Hex(0xFF5A4A) : Color::Hex(0xFFF2C4);
    GameObject* o = labelLevelSaved->gameObject();
    o->SetActive(true);
    auto& tw = engine().Tweens();
    // An earlier success message may still have its shrinking tween waiting; without this it would
    // hide the new message too soon.
    tw.Kill(o->Id());
    o->localScale = {0, 0, 1};
    tw.Scale(o, Vec3{1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    // A failure stays until the next message: it must be read.
    if (!failed) tw.Scale(o, Vec3{0, 0, 1}, 0.5f).SetEase(Ease::InBack).SetDelay(1.5f);
}

void BoardEditor::SaveAs() {
    BuildSaveButtons();
    if (formSave) Dialogs::ShowDialog(formSave, 0.f, ShowDialogEffect::Fade);
}

// Numbers outside 1 to kEditorSaveSlots are refused before the dialog closes, so the choice stays
// open.
void BoardEditor::SaveAsNumber(int n) {
    if (!Board || n < 1 || n > kEditorSaveSlots) return;
    if (!Dialogs::Modals.empty()) Dialogs::CloseDialog(Dialogs::Modals.back());
    // SaveOk writes under Info.Level, so the new number is put in first and the old one kept to go
    // back to.
    const int old = Board->Info.Level;
    Board->Info.Level = n;
    // A number that could not be written is not the level's number.
    if (!SaveOk()) Board->Info.Level = old;
}

void BoardEditor::Load() {
    BuildLoadButtons();
    if (formLoad) Dialogs::ShowDialog(formLoad, 0.f, ShowDialogEffect::Fade);
}

// Reports whether level n is now on the board. The top dialog is closed even when the load then
// fails, and on failure the editor's own number stays unchanged, which StepLevel relies on to go
// back.
bool BoardEditor::LoadLevel(int n) {
    if (!Dialogs::Modals.empty()) Dialogs::CloseDialog(Dialogs::Modals.back());
    if (!Board || n < 1) return false;
    if (!BoardSaveLoad::Load(n)) return false;
    Board->Info.Level = n;
    Level = n;
    // The remembered cell is from before the load and must not block the first click on the new
    // board.
    LastTabEdited = nullptr;
    UpdateCounts();
    return true;
}

void BoardEditor::StepLevel(int delta) {
    // A level never saved has no neighbours; stepping would write it under a made-up number.
    if (!Board || Board->Info.Level < 1 || Level < 1) return;
    const int target = Level + delta;
    // There is nothing before level 1: the target would be 0, and the step ends without saving.
    if (target < 1) return;
    // Saved before leaving, since the load that follows replaces the board and its unsaved
    // painting.
    SaveOk();
    // If the target has no readable file, the present level is read back: going on from 40 when 41
    // does not exist returns to 40. Level is still the old number here because a failed LoadLevel
    // does not change it.
    if (LoadLevel(target)) return;
    if (LoadLevel(Level)) return;
    // Neither the next level nor this one could be read back: a blank board beats no grid.
    Log::Error("The editor could read neither level " + std::to_string(target) + " nor level " +
               std::to_string(Level) + "; a new level is started");
    EditorNew();
}

void BoardEditor::NextLevel() {
    StepLevel(1);
}

void BoardEditor::PriorLevel() {
    StepLevel(-1);
}

// A level without a number opens the save dialog and stops here, so Play has to be pressed again
// after a number is chosen.
void BoardEditor::Play() {
    if (!Board) return;
    if (Board->Info.Level < 1) {
        SaveAs();
        return;
    }
    if (!SaveOk()) return;  // playing an old file in place of the painted one would mislead
    // The player's level is set and saved before the scene changes. Without a Main object this is
    // skipped and the scene is still loaded.
    if (Main* m = Main::main()) {
        m->EnsurePlayer().Level = Board->Info.Level;
        m->Save();
    }
    LoadingScreen::LoadLevel("level", true);
}

// The single entry for a press given by name: tools are looked up first, then the commands below.
// False means the name is neither, and nothing has changed.
bool BoardEditor::Operation(const std::string& name) {
    EditorOperation op;
    if (EditorOperationFromButton(name, op)) {
        SetOperation(name);
        return true;
    }
    struct Named {
        const char* name;
        // A pointer to a member function without arguments, so a command that needs one, such as
        // SaveAsNumber, cannot be listed in this table.
        void (BoardEditor::*call)();
    };
    // Built once and shared by later calls. Two names may lead to one method, as "New" and
    // "EditorNew" do.
    static const Named kCalls[] = {{"Save", &BoardEditor::Save},
                                   {"SaveAs", &BoardEditor::SaveAs},
                                   {"Load", &BoardEditor::Load},
                                   {"Play", &BoardEditor::Play},
                                   {"New", &BoardEditor::EditorNew},
                                   {"EditorNew", &BoardEditor::EditorNew},
                                   {"NextLevel", &BoardEditor::NextLevel},
                                   {"PriorLevel", &BoardEditor::PriorLevel},
                                   {"NextBackground", &BoardEditor::NextBackground},
                                   {"PriorBackground", &BoardEditor::PriorBackground},
                                   {"MoreMovimentsLimit", &BoardEditor::MoreMovimentsLimit},
                                   {"LessMoviments", &BoardEditor::LessMoviments},
                                   {"MoreTime", &BoardEditor::MoreTime},
                                   {"LessTime", &BoardEditor::LessTime},
                                   {"EditTime", &BoardEditor::EditTime},
                                   {"MoreLevelGold", &BoardEditor::MoreLevelGold},
                                   {"LessLevelGold", &BoardEditor::LessLevelGold},
                                   {"MoreLevelItems", &BoardEditor::MoreLevelItems},
                                   {"LessLevelItems", &BoardEditor::LessLevelItems},
                                   {"MovesLimited", &BoardEditor::MovesLimited},
                                   {"Timed", &BoardEditor::Timed},
                                   {"Goals", &BoardEditor::ShowGoals},
                                   {"LevelItems", &BoardEditor::ShowLevelItems},
                                   {"ShowHideAvailableTokens", &BoardEditor::ShowHideAvailableTokens},
                                   {"ShuffleTokens", &BoardEditor::ShuffleTokens}};
    for (const Named& c : kCalls) {
        if (name == c.name) {
            IgnoreClick = true;  // a press on a button paints nothing below it
            (this->*c.call)();
            return true;
        }
    }
    return false;
}

}  // namespace mw
