// The editor's panels: the goals, the token kinds, the ingredients and the key toggles, their rules and
// their widgets; the read-outs and the cell marks.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/UiBuild.h"
#include "board/Board.h"
#include "board/BoardSaveLoad.h"
#include "board/BoardTab.h"
#include "editor/BoardEditor.h"
#include "editor/EditorPanels.h"
#include "level/BoardObjectives.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "platform/TextFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "tokens/Token.h"

namespace mw {

namespace {

// Turns presses in the editor's panels into changes of the edited Board and shows the Board's
// state back in the widgets. BuildEditorPanels creates the dialogs and toggles and wires their
// buttons to BoardEditor methods, which write to the Board and then bring goals, counts or borders
// into line. The buttons do not refresh the panel widgets themselves: EditorPanelsView reads the
// Board anew in its Update, while RefreshReadouts does the same for the header labels and the cell
// marks. The form pointers and the root of the cell marks are null until BuildEditorPanels has
// run, so the methods here test them first.
struct GoalRow {
    BoardObjectiveType type;
    const char* name;
    // A pointer to member, not to an object: the table names a counter once, and Goal() binds it
    // to whichever board is being edited.
    BoardObjective BoardObjectives::*goal;
    const char* picture;  // token goals take the kind's picture instead
};

// The order here is the order of the panel's rows and of EditorGoalTypes(). A goal type without a
// row is unknown to the editor: Goal() gives null for it and EditorGoalName() an empty string.
const GoalRow kGoals[] = {
    {BoardObjectiveType::GoldenTile, "GoldenTile", &BoardObjectives::GoldTile, "gold_tile"},
    {BoardObjectiveType::Token1, "Token1", &BoardObjectives::Token1, ""},
    {BoardObjectiveType::Token2, "Token2", &BoardObjectives::Token2, ""},
    {BoardObjectiveType::Token3, "Token3", &BoardObjectives::Token3, ""},
    {BoardObjectiveType::Token4, "Token4", &BoardObjectives::Token4, ""},
    {BoardObjectiveType::Token5, "Token5", &BoardObjectives::Token5, ""},
    {BoardObjectiveType::Gate, "Gate", &BoardObjectives::Gate, "gate"},
    {BoardObjectiveType::Chain, "Chain", &BoardObjectives::Chain, "chain"},
    {BoardObjectiveType::Rock, "Rock", &BoardObjectives::Rock, "rock_01"},
    {BoardObjectiveType::Imp, "Imp", &BoardObjectives::Imp, "imp"},
    {BoardObjectiveType::Metal, "Metal", &BoardObjectives::Metal, "metal_01"},
    {BoardObjectiveType::Ice, "Ice", &BoardObjectives::Ice, "ice_01"},
};

// A range test, so it holds only while Token1 to Token5 stay consecutive in the enum;
// GoalOffered's subtraction relies on the same numbering.
bool IsTokenGoal(BoardObjectiveType t) {
    return t >= BoardObjectiveType::Token1 && t <= BoardObjectiveType::Token5;
}

const GoalRow* FindGoal(BoardObjectiveType t) {
    for (const GoalRow& g : kGoals)
        if (g.type == t) return &g;
    return nullptr;
}

// Without a platform the term itself comes back, so callers still get a text to show.
std::string EditorText(const std::string& term) {
    Platform* p = Platform::Get();
    return p ? p->GetLocalization().Text(term) : term;
}

std::string TermWith(const std::string& term, int n) {
    return FormatNumber(EditorText(term), n);
}

// Skips a missing label and a text that is already shown. The callers run again and again with
// mostly unchanged values, so only real changes reach the label.
void SetText(Label* l, const std::string& text) {
    if (l && l->Text() != text) l->SetText(text);
}

// The smallest number of kinds that still lets a board be filled without matches everywhere.
constexpr int kMinTokenKinds = 3;

}  // namespace

// The list is derived from kGoals on the first call and kept for the rest of the run, so the two
// cannot drift apart and the returned reference stays valid.
const std::vector<BoardObjectiveType>& EditorGoalTypes() {
    static const std::vector<BoardObjectiveType> types = [] {
        std::vector<BoardObjectiveType> v;
        for (const GoalRow& g : kGoals)
            v.push_back(g.type);
        return v;
    }();
    return types;
}

const char* EditorGoalName(BoardObjectiveType type) {
    const GoalRow* g = FindGoal(type);
    return g ? g->name : "";
}

// The position in this list matters: SetTokenKind puts the level's kinds back into this order.
// Each name also serves as the picture of its button in the kinds panel.
const std::vector<std::string>& EditorTokenKinds() {
    static const std::vector<std::string> kinds{"token1", "token2", "token3", "token4", "token5", "token6"};
    return kinds;
}

// One string does several jobs: it is the picture of the pick button, the key of the record in
// LevelItems, and the sprite name that LevelItemsOnBoard looks for. Changing an entry changes all
// of them together.
const std::vector<std::string>& EditorLevelItemPictures() {
    static const std::vector<std::string> items{"item_mushroom", "item_feather",  "item_egg",
                                                "item_scroll",   "item_mandrake", "chest_closed"};
    return items;
}

std::string EditorToolTerm(EditorOperation op) {
    return std::string("editor_tool_") + EditorOperationName(op);
}

// ---------------------------------------------------------------- goals

BoardObjective* BoardEditor::Goal(BoardObjectiveType type) {
    const GoalRow* g = FindGoal(type);
    // The result points into the board's own Objectives, so writing through it edits the level
    // directly. Fetch it anew for each use, as it is only good while that board lives.
    return Board && g ? &(Board->Objectives.*(g->goal)) : nullptr;
}

bool BoardEditor::GoalOffered(BoardObjectiveType type) const {
    if (!Board) return false;
    if (!IsTokenGoal(type)) return true;
    // Compares the goal's position with the number of kinds, whichever kinds they are. With three
    // kinds Token1, Token2 and Token3 give 0, 1 and 2 and are offered; Token4 gives 3 and is not.
    return static_cast<size_t>(type) - static_cast<size_t>(BoardObjectiveType::Token1) <
           Board->Info.AvailableTokens.size();
}

void BoardEditor::GoalPlus(BoardObjectiveType type) {
    BoardObjective* g = Goal(type);
    // A token goal beyond the level's kinds has no visible row, so raising it is refused here as
    // well.
    if (!g || !GoalOffered(type)) return;
    // The sum is made in long long, so a count near the top of int cannot overflow before it is
    // cut to kMaxLimit.
    g->Qtde = static_cast<int>(std::min<long long>(static_cast<long long>(g->Qtde) + StepSize(Shift(), Alt()),
                                                   BoardSaveLoad::kMaxLimit));
    ClampGoals();  // the clamp shows at once, not a frame late
    PlaySfx("sfx_editor_step");
}

void BoardEditor::GoalMinus(BoardObjectiveType type) {
    BoardObjective* g = Goal(type);
    if (!g) return;
    // A step larger than the count ends at 0: 7 with a step of 10 gives -3, which becomes 0.
    g->Qtde = std::max(0, g->Qtde - StepSize(Shift(), Alt()));
    ClampGoals();
    PlaySfx("sfx_editor_step");
}

void BoardEditor::ShowGoals() {
    // Clamped before the dialog is shown, because the board may have been painted since the goals
    // were last set.
    ClampGoals();
    if (formGoals) Dialogs::ShowDialog(formGoals, 0.f, ShowDialogEffect::Fade);
}

// ---------------------------------------------------------------- token kinds

void BoardEditor::SetTokenKind(const std::string& kind, bool on) {
    if (!Board) return;
    const std::vector<std::string>& all = EditorTokenKinds();
    if (std::find(all.begin(), all.end(), kind) == all.end()) return;
    std::vector<std::string>& level = Board->Info.AvailableTokens;
    const bool has = std::find(level.begin(), level.end(), kind) != level.end();
    // Asking for the state a kind already has ends here, before the minimum is tested. Switching
    // off an absent kind in a three-kind level therefore shows no error.
    if (has == on) return;
    // Four kinds may drop to three; with three, the switch is refused and the level stays as it
    // was.
    if (!on && static_cast<int>(level.size()) <= kMinTokenKinds) {
        ShowMessage(TermWith("editor_kinds_minimum", kMinTokenKinds), true);
        return;
    }
    // Built apart from the level's list, since that list is still searched while the new one
    // grows. Walking the panel's order keeps the result sorted: token1, token4, token6 with token2
    // switched on becomes token1, token2, token4, token6. A kind the panel does not list would
    // drop out here.
    std::vector<std::string> next;
    for (const std::string& k : all) {
        const bool was = std::find(level.begin(), level.end(), k) != level.end();
        // The switched kind takes its new state, and the other kinds keep the one they had.
        if (k == kind ? on : was) next.push_back(k);
    }
    level = next;
    // Must follow the new list, as the clamp drops goals for kinds the level no longer spawns.
    ClampGoals();
    PlaySfx("sfx_editor_step");
}

void BoardEditor::ShuffleTokens() {
    if (!Board) return;
    // A copy, because the shuffle reorders it and the panel's own list has to keep its order.
    std::vector<std::string> kinds = EditorTokenKinds();
    Random& r = engine().Random().Game();
    // Shuffles from the back: with six kinds, slot 5 swaps with one of slots 0 to 5, then slot 4
    // with one of 0 to 4, down to slot 1. The drawn index has to stay below i, or the swap would
    // reach past the slots still in play.
    for (size_t i = kinds.size(); i > 1; --i)
        std::swap(kinds[i - 1], kinds[static_cast<size_t>(r.Range(0, static_cast<int>(i)))]);
    // Cutting the shuffled list leaves out whichever kind landed last. The panel must list at
    // least five kinds, since a shorter list would be filled up with empty names.
    kinds.resize(5);
    // The kinds are stored in the order drawn, not the panel's; the next change through
    // SetTokenKind sorts them again.
    Board->Info.AvailableTokens = kinds;
    ClampGoals();
    PlaySfx("sfx_editor_shuffle");
}

void BoardEditor::ShowHideAvailableTokens() {
    if (!formTokens) return;
    // One button serves both ways: the dialog's own active state decides, so closing it by its
    // Close button does not put the toggle out of step.
    if (formTokens->gameObject()->ActiveSelf())
        Dialogs::CloseDialog(formTokens);
    else
        Dialogs::ShowDialog(formTokens, 0.f, ShowDialogEffect::Fade);
}

// ---------------------------------------------------------------- keys

namespace {
// Gives the board's own flag, so the caller can read or write it. Null for a group outside 1 to 4,
// which KeyShown reports as not shown and SetActiveKeyLock ignores.
bool* KeyLocked(Board& b, int group) {
    switch (group) {
        case 1:
            return &b.Key1Locked;
        case 2:
            return &b.Key2Locked;
        case 3:
            return &b.Key3Locked;
        case 4:
            return &b.Key4Locked;
        default:
            return nullptr;
    }
}
}  // namespace

bool BoardEditor::KeyShown(int group) const {
    bool* locked = Board ? KeyLocked(*Board, group) : nullptr;
    // The board stores "locked" while the editor speaks of "shown", so the flag is turned round
    // here and in SetActiveKeyLock.
    return locked && !*locked;
}

void BoardEditor::SetActiveKeyLock(int group, bool shown) {
    bool* locked = Board ? KeyLocked(*Board, group) : nullptr;
    if (!locked) return;
    *locked = !shown;
    // Comes after the flag is written, so the borders are rebuilt for the new state.
    Board->CreateBorders();
    PlaySfx("sfx_editor_step");
}

// ---------------------------------------------------------------- ingredients

void BoardEditor::ShowLevelItems() {
    if (!Board) return;
    // Called for its effect alone: asking for an item gives it a record, even when its count stays
    // 0.
    for (const std::string& picture : EditorLevelItemPictures())
        Board->LevelItems.GetItem(picture);
    UpdateCounts();
    if (formLevelItems) Dialogs::ShowDialog(formLevelItems, 0.f, ShowDialogEffect::Fade);
}

int BoardEditor::LevelItemsOnBoard(const std::string& picture) const {
    if (!Board) return 0;
    int n = 0;
    // Counts the ingredients that lie on the board now, told apart by sprite name. Empty entries
    // and tokens without an item sprite add nothing. This is separate from a record's Qtde, which
    // the panel shows as the number to appear.
    for (const mw::Token* t : Board->LevelItemsList)
        n += t && t->ItemSprite && t->ItemSprite->sprite == picture;
    return n;
}

void BoardEditor::LevelItemPlus(const std::string& picture) {
    if (!Board) return;
    BoardLevelItem& item = Board->LevelItems.GetItem(picture);
    // One at a time whatever the modifier keys, unlike the goals, and held at kMaxLimit.
    item.Qtde = std::min(item.Qtde + 1, BoardSaveLoad::kMaxLimit);
    UpdateCounts();
    PlaySfx("sfx_editor_step");
}

void BoardEditor::LevelItemMinus(const std::string& picture) {
    if (!Board) return;
    BoardLevelItem& item = Board->LevelItems.GetItem(picture);
    item.Qtde = std::max(0, item.Qtde - 1);
    UpdateCounts();
    PlaySfx("sfx_editor_step");
}

void BoardEditor::PickLevelItem(const std::string& picture) {
    // The tool can also be picked while the panel is closed or was never built; then there is
    // nothing to close.
    if (formLevelItems && formLevelItems->gameObject()->ActiveSelf()) Dialogs::CloseDialog(formLevelItems);
    SetLevelItemTool(picture);
}

// ---------------------------------------------------------------- read-outs

void BoardEditor::RefreshReadouts() {
    if (!Board) return;
    const BoardInfo& i = Board->Info;
    // The level number comes from the board's Info, not from the editor's own Level field; -1
    // stands for a level without a number.
    SetText(labelLevelName, i.Level == -1 ? EditorText("editor_new_level") : TermWith("level", i.Level));
    SetText(labelMovimentsLimitValue, std::to_string(i.MovementsLimit));
    // While typing, the raw text is shown with a trailing underscore as cursor: "12" reads "12_",
    // and an empty entry shows the underscore alone. The limit in Info is not displayed until
    // typing ends.
    SetText(labelTimeLimitValue, EditingTime ? EditingTimeText + "_" : std::to_string(i.TimeLimit));
    if (labelTimeLimitValue) {
        // Blinks white while typed, on the whole seconds of the game clock.
        const bool lit = static_cast<long long>(engine().GetClock().time) % 2 == 0;
        // At 12.7 seconds the whole part 12 is even and the text is visible; at 13.2 it is fully
        // transparent. The colour is set on both paths, so the normal one returns once typing
        // ends.
        labelTimeLimitValue->color = EditingTime ? Color(1, 1, 1, lit ? 1.f : 0.f) : Color::Hex(0xFF8E00);
    }
    SetText(labelBackground, std::to_string(i.Background));
    SetText(labelMaxLevelItems, std::to_string(i.MaxLevelItems));
    SetText(labelGoldValue, std::to_string(i.LevelGold));
    SetText(labelAvailableTokens,
            TermWith("editor_available_tokens", static_cast<int>(i.AvailableTokens.size())));
    // Counts visible cells only. Both bounds are inclusive and stop at the total minus 2, so a
    // TotalColunas of 10 visits columns 0 to 8. A position without a cell is skipped.
    int cells = 0;
    for (int c = 0; c <= i.TotalColunas - 2; ++c)
        for (int r = 0; r <= i.TotalLinhas - 2; ++r)
            if (const BoardTab* t = Board->Tabs(c, r)) cells += t->Visible();
    SetText(labelSize, TermWith("editor_tiles", cells));
    SetText(labelLevelGold, std::to_string(i.TotalGold));
    SetText(labelLevelMetal, std::to_string(i.TotalMetal));
    SetText(labelLevelChain, std::to_string(i.TotalChain));
    SetText(labelLevelRock, std::to_string(i.TotalRock));
    SetText(labelLevelImp, std::to_string(i.TotalImp));
    SetText(labelLevelGate, std::to_string(i.TotalGate));
    SetText(labelLevelItems, TermWith("editor_chests", i.TotalLevelItems));
    SetText(labelTool, EditorText(EditorToolTerm(ActiveOperation)));
    RefreshCellMarks();
}

void BoardEditor::RefreshCellMarks() {
    if (!cellMarks || !Board) return;
    Engine& e = engine();
    for (BoardTab* t : Board->Tabs.All()) {
        if (!t) continue;
        // Column and row make the name under which a cell's marks are found again on later
        // refreshes, so it has to be unique among the children of cellMarks.
        const std::string name = std::to_string(t->Coluna) + "," + std::to_string(t->Linha);
        GameObject* marks = cellMarks->Find(name);
        const bool any = t->NoSpawn || t->Emptyatstart || t->Locked > 0;
        // Marks are made only for cells that need one. A cell that has marks but no longer needs
        // them must go on, so that they are switched off below.
        if (!marks && !any) continue;
        if (!marks) {
            marks = e.CreateObject(name, cellMarks);
            marks->layer = "Board";
            const float half = static_cast<float>(mw::Board::TabSize) / 2.f;
            auto mark = [&](const char* n, const char* picture, Vec3 at) {
                GameObject* o = e.CreateObject(n, marks);
                o->layer = "Board";
                o->localPosition = at;
                o->AddComponent<Sprite>(picture, 8);
            };
            // The three names used here are looked up again below without a null test, so both
            // places must be changed together.
            mark("labelNoSpawnEditor", "editor_nospawn", {-half + 14, half - 14, 0});
            mark("labelEmptyEditor", "editor_empty", {half - 14, half - 14, 0});
            GameObject* lock = e.CreateObject("EditorLabel", marks);
            lock->layer = "Board";
            lock->localPosition = {-half + 14, -half + 16, 0};
            Label* l = lock->AddComponent<Label>("", 24.f);
            l->sortingOrder = 9;
            l->color = Color::Hex(0xF2C14E);
        }
        // Set on each refresh, not just at creation, so marks kept from earlier follow their cell.
        marks->SetPosition(t->gameObject()->Position());
        marks->Find("labelNoSpawnEditor")->SetActive(t->NoSpawn);
        marks->Find("labelEmptyEditor")->SetActive(t->Emptyatstart);
        GameObject* lock = marks->Find("EditorLabel");
        lock->SetActive(t->Locked > 0);
        // The number is written only while a lock group is set; otherwise the label is hidden and
        // its old text does not matter.
        if (t->Locked > 0) SetText(lock->GetComponent<Label>(), std::to_string(t->Locked));
    }
}

void BoardEditor::PlaySfx(const char* name) const {
    if (Platform* p = Platform::Get()) p->GetAudio().Play(name);
}

// ---------------------------------------------------------------- widgets

namespace {

Label* Text(Engine& e, GameObject* parent, const std::string& name, const std::string& term, Vec2 at,
            Vec2 size, float fontSize, TextAlign align = TextAlign::Center) {
    Label* l = ui::MakeLabel(e, parent, name, term, at, size, fontSize);
    l->alignment = align;
    // The label takes no pointer hits, so a caption lying on a button does not get in the way of
    // the press.
    l->raycastTarget = false;
    return l;
}

Button* SmallButton(Engine& e, GameObject* parent, const std::string& operation, const std::string& text,
                    Vec2 at, Vec2 size, std::function<void()> action) {
    Button* b = ui::MakeButton(e, parent, operation, "", "button_violet", at, size, std::move(action));
    Label* l = Text(e, b->gameObject(), "Text", "", {0, 1}, {size.x - 6, size.y - 4}, 20);
    // The caption is set directly with an empty term, as signs such as "+" and "-" are shown as
    // they are and not translated.
    l->SetText(text);
    return b;
}

// A button with a check mark that shows while `on` says so.
Button* CheckButton(Engine& e, GameObject* parent, const std::string& operation, const std::string& picture,
                    Vec2 at, Vec2 size, std::function<void()> action) {
    Button* b = ui::MakeButton(e, parent, operation, "", "check_box", at, size, std::move(action));
    ui::MakeImage(e, b->gameObject(), "Picture", picture, {0, 0}, {size.x - 14, size.y - 14});
    // Half the button's size and a quarter off centre: on a 40 by 40 button it is 20 by 20 at (10,
    // -10). The helper only creates the mark; EditorPanelsView switches it, and BuildEditorPanels
    // finds it by this name.
    ui::MakeImage(e, b->gameObject(), "Checkmark", "check_mark", {size.x / 4, -size.y / 4},
                  {size.x / 2, size.y / 2});
    return b;
}

// The action keeps the bare dialog pointer; the button is a child of that dialog's object.
Button* CloseButton(Engine& e, Dialog* form, Vec2 at) {
    return ui::MakeButton(e, form->gameObject(), "Close", "editor_close", "button_gold", at, {180, 56},
                          [form] { Dialogs::CloseDialog(form); });
}

// Keeps the widgets of the panels in step with the board: shown goals, counts, checks.
class EditorPanelsView : public Component {
  public:
    BoardEditor* editor = nullptr;
    // Pointers to one row's widgets, gathered while the panel is built so that Update need not
    // search for them by name.
    struct GoalWidget {
        BoardObjectiveType type;
        GameObject* row;
        Label* label;
        Image* picture;
    };
    std::vector<GoalWidget> goals;
    struct ItemWidget {
        std::string picture;
        Label* onBoard;
        Label* toAppear;
    };
    std::vector<ItemWidget> items;
    // Each pair ties a kind, or below a lock group, to the check mark that shows its state.
    std::vector<std::pair<std::string, GameObject*>> kindChecks;
    std::vector<std::pair<int, GameObject*>> keyChecks;
    Label* goalsCount = nullptr;

  protected:
    void Update(float) override {
        // Idle until an editor with a board is attached; the code below relies on both.
        if (!editor || !editor->Board) return;
        mw::Board& b = *editor->Board;
        // Shown goals close ranks from the top; a level of three kinds shows three token goals.
        float y = 200.f;
        int counted = 0;
        for (GoalWidget& g : goals) {
            const bool offered = editor->GoalOffered(g.type);
            g.row->SetActive(offered);
            // A hidden row leaves before y moves on, so it takes no space, and its goal is not
            // counted as set.
            if (!offered) continue;
            // Cannot be null here: the board was tested above, and the types come from kGoals,
            // where Goal() finds them.
            const BoardObjective* o = editor->Goal(g.type);
            SetText(g.label, "x " + std::to_string(o->Qtde));
            // The picture of a token goal depends on the level's kinds and is taken from the goal;
            // the other rows keep the picture from kGoals.
            if (IsTokenGoal(g.type) && g.picture->sprite != o->spriteId) g.picture->sprite = o->spriteId;
            // Rows sit 36 apart from 200 downwards. With all twelve shown the last is at 200 - 11
            // * 36 = -196, which still fits the 440 high area; a further goal would not.
            g.row->GetComponent<UIRect>()->anchoredPosition = {0, y};
            y -= 36.f;
            counted += o->Qtde > 0;
        }
        SetText(goalsCount, TermWith("editor_goals_set", counted));
        for (ItemWidget& w : items) {
            const int on = editor->LevelItemsOnBoard(w.picture);
            int toAppear = 0;
            // Reads the records without GetItem, so merely showing the panel adds none; an
            // ingredient without a record shows 0.
            for (const BoardLevelItem& i : b.LevelItems.Items)
                if (i.Item == w.picture) toAppear = i.Qtde;
            SetText(w.onBoard, std::to_string(on));
            SetText(w.toAppear, std::to_string(toAppear));
        }
        const std::vector<std::string>& level = b.Info.AvailableTokens;
        // Checks are derived from the level's list and not from presses, so a shuffle or a refused
        // switch also shows correctly.
        for (auto& [kind, check] : kindChecks)
            check->SetActive(std::find(level.begin(), level.end(), kind) != level.end());
        for (auto& [group, check] : keyChecks)
            check->SetActive(editor->KeyShown(group));
    }
};

}  // namespace

// Call it once the canvas and the editor exist. The button actions and the view keep the bare
// editor pointer, so the editor has to outlive these widgets.
void BuildEditorPanels(Engine& e, GameObject* canvas, BoardEditor* editor) {
    // Sits on the canvas and not on a dialog, as one view serves all three dialogs and the key
    // toggles outside them.
    auto* view = canvas->AddComponent<EditorPanelsView>();
    view->editor = editor;

    // The key toggles live on the screen: they preview the board with lock groups hidden.
    GameObject* keys = ui::MakeRect(e, canvas, "Keys", {420, -165}, {180, 80});
    Text(e, keys, "labelKeys", "editor_keys", {0, 26}, {180, 26}, 16);
    // The four toggles are centred at x -66, -22, 22 and 66; at 40 wide they leave gaps of 4.
    for (int g = 1; g <= 4; ++g) {
        Button* b = CheckButton(e, keys, "Key" + std::to_string(g), "key",
                                {-66.f + 44.f * static_cast<float>(g - 1), -8}, {40, 40},
                                [editor, g] { editor->SetActiveKeyLock(g, !editor->KeyShown(g)); });
        Text(e, b->gameObject(), "Number", "", {-10, -10}, {20, 20}, 14)->SetText(std::to_string(g));
        view->keyChecks.emplace_back(g, b->gameObject()->Find("Checkmark"));
    }

    // The goals: one row per counter, its count, − and +.
    Dialog* goals = ui::MakeForm(e, canvas, "formGoals", {480, 700}, "editor_goals");
    editor->formGoals = goals;
    GameObject* rows = ui::MakeRect(e, goals->gameObject(), "Objectives", {0, 0}, {420, 440});
    for (const GoalRow& g : kGoals) {
        // A copy per row, so that the button actions hold the goal type itself.
        const BoardObjectiveType type = g.type;
        // All rows start at the same place; EditorPanelsView spreads them out and hides those not
        // offered.
        GameObject* row = ui::MakeRect(e, rows, std::string("Objective") + g.name, {0, 0}, {420, 34});
        Image* picture = ui::MakeImage(e, row, "Picture", g.picture, {-150, 0}, {32, 32});
        picture->preserveAspect = true;
        Label* label = Text(e, row, "label", "", {-50, 0}, {120, 36}, 24, TextAlign::Left);
        SmallButton(e, row, std::string("Minus") + g.name, "-", {90, 0}, {56, 32},
                    [editor, type] { editor->GoalMinus(type); });
        SmallButton(e, row, std::string("Plus") + g.name, "+", {160, 0}, {56, 32},
                    [editor, type] { editor->GoalPlus(type); });
        view->goals.push_back({type, row, label, picture});
    }
    view->goalsCount = Text(e, goals->gameObject(), "labelGoalsSet", "", {0, -240}, {400, 30}, 20);
    CloseButton(e, goals, {0, -292});

    // The ingredients: a press on the picture paints it; − and + set how many are to appear in play.
    Dialog* items = ui::MakeForm(e, canvas, "formLevelItems", {560, 620}, "editor_level_items");
    editor->formLevelItems = items;
    GameObject* content = ui::MakeRect(e, items->gameObject(), "Content", {0, -20}, {520, 420});
    Text(e, content, "labelLevel", "editor_on_board", {-70, 190}, {140, 40}, 15)->wordWrap = true;
    Text(e, content, "labelToAppear", "editor_to_appear", {90, 190}, {170, 40}, 15)->wordWrap = true;
    float y = 140.f;
    for (const std::string& picture : EditorLevelItemPictures()) {
        // The rows share one name, so a search by name cannot tell them apart; the view gets the
        // label pointers instead.
        GameObject* row = ui::MakeRect(e, content, "btLevelItem", {0, y}, {520, 56});
        Button* pick = ui::MakeButton(e, row, picture, "", "base_blue", {-200, 0}, {64, 52},
                                      [editor, picture] { editor->PickLevelItem(picture); });
        ui::MakeImage(e, pick->gameObject(), "Image", picture, {0, 2}, {46, 46});
        Label* on = Text(e, row, "labelLevel", "", {-70, 0}, {80, 40}, 24);
        SmallButton(e, row, "Minus" + picture, "-", {30, 0}, {56, 40},
                    [editor, picture] { editor->LevelItemMinus(picture); });
        Label* toAppear = Text(e, row, "labelToAppear", "", {90, 0}, {60, 40}, 24);
        SmallButton(e, row, "Plus" + picture, "+", {150, 0}, {56, 40},
                    [editor, picture] { editor->LevelItemPlus(picture); });
        view->items.push_back({picture, on, toAppear});
        // Six rows run from 140 down to -160 in steps of 60, within the 420 high content area.
        y -= 60.f;
    }
    CloseButton(e, items, {0, -260});

    // The token kinds: one switch per kind, and a draw of five.
    Dialog* kinds = ui::MakeForm(e, canvas, "formTokens", {560, 420}, "editor_token_kinds");
    editor->formTokens = kinds;
    GameObject* panel = ui::MakeRect(e, kinds->gameObject(), "AvailableTokens", {0, 10}, {500, 100});
    const std::vector<std::string>& all = EditorTokenKinds();
    for (size_t k = 0; k < all.size(); ++k) {
        const std::string kind = all[k];
        Button* b = CheckButton(
            e, panel, kind, kind, {-200.f + 80.f * static_cast<float>(k), 0}, {68, 68}, [editor, kind] {
                const auto& level = editor->Board->Info.AvailableTokens;
                // Asks for the opposite of the present state, looked up at the moment of the
                // press: a kind missing from the level is switched on, a present one off.
                editor->SetTokenKind(kind, std::find(level.begin(), level.end(), kind) == level.end());
            });
        view->kindChecks.emplace_back(kind, b->gameObject()->Find("Checkmark"));
    }
    // Handed to the editor and not to the view, since RefreshReadouts writes this label.
    editor->labelAvailableTokens =
        Text(e, kinds->gameObject(), "labelAvailableTokens", "", {0, -60}, {480, 30}, 22);
    ui::MakeButton(e, kinds->gameObject(), "ShuffleTokens", "editor_shuffle", "button_violet", {-100, -140},
                   {180, 56}, [editor] { editor->ShuffleTokens(); });
    CloseButton(e, kinds, {100, -140});

    // Cell marks are world pictures over the cells.
    editor->cellMarks = e.CreateObject("EditorCellMarks");
    editor->cellMarks->layer = "Board";
}

}  // namespace mw
