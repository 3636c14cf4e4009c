// The "editor" scene: the board in editor mode, the tool bar, the header controls and the two dialogs.
#include <string>
#include <vector>

#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/PlaceholderScreen.h"
#include "app/UiBuild.h"
#include "board/BackgroundCover.h"
#include "board/Board.h"
#include "board/BoardSaveLoad.h"
#include "board/LevelScene.h"
#include "editor/BoardEditor.h"
#include "editor/EditorPanels.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace mw {

namespace {

// The 14 × 11 grid spans x −37.5 … 1012.5 and y 187.5 … 1012.5; the camera shows it at 0.75 canvas pixels
// a unit on the left, between the file row at the top and the header values at the bottom, with the tool
// column on the right.
constexpr Vec3 kEditorCameraPosition{615.0f, 580.0f, -10.0f};
// Half of the visible height, in board units: around the camera's y of 580 the view runs from 70
// to 1090. That leaves 117.5 units under the grid and 77.5 above it for the header values and the
// file row. A change here changes the 0.75 scale and shifts the board against the canvas controls.
constexpr float kEditorCameraSize = 510.0f;

// Makes the label with an empty term and sets the text afterwards, so that a level name or a
// number is never handed over as a term. The label takes no pointer hits, which leaves them to the
// button it may lie on.
Label* PlainLabel(Engine& e, GameObject* parent, const std::string& name, const std::string& text, Vec2 at,
                  Vec2 size, float fontSize) {
    Label* l = ui::MakeLabel(e, parent, name, "", at, size, fontSize);
    l->SetText(text);
    l->raycastTarget = false;
    return l;
}

// The counterpart of PlainLabel: the text is given as a term. An empty term makes a blank label
// for the editor to fill later, as with labelTool and labelSize.
Label* TermLabel(Engine& e, GameObject* parent, const std::string& name, const std::string& term, Vec2 at,
                 Vec2 size, float fontSize) {
    Label* l = ui::MakeLabel(e, parent, name, term, at, size, fontSize);
    l->raycastTarget = false;
    return l;
}

// A button named by the editor operation it calls, with a term (or, with `term` starting with "=", that
// plain sign) on it.
Button* EditorButton(Engine& e, GameObject* parent, const std::string& operation, const std::string& term,
                     Vec2 at, Vec2 size, std::function<void()> action, float fontSize = 15) {
    // The button gets no text of its own; the label is added below as a child, 8 narrower and 6
    // lower than the button, so that the plate's edge stays free.
    Button* b = ui::MakeButton(e, parent, operation, "", "button_violet", at, size, std::move(action));
    const Vec2 inner{size.x - 8, size.y - 6};
    // "=<" becomes a plain "<" at size 21 (15 + 6), while "editor_save" goes through as a term at
    // 15 and may wrap. Both branches name the child "Text", and EditorToolBar finds the mode
    // buttons' labels by that name.
    if (!term.empty() && term[0] == '=')
        PlainLabel(e, b->gameObject(), "Text", term.substr(1), {0, 1}, inner, fontSize + 6);
    else
        TermLabel(e, b->gameObject(), "Text", term, {0, 1}, inner, fontSize)->wordWrap = true;
    return b;
}

// Empties a dialog's button container before it is filled again; a null container is left alone. A
// child that is itself named "Buttons" survives.
void ClearButtons(Engine& e, GameObject* container) {
    if (!container) return;
    // The loop walks a copy of the child list, so it stays valid even if Destroy takes children
    // out of the container.
    for (GameObject* child : std::vector<GameObject*>(container->Children()))
        if (child->name != "Buttons") e.Destroy(child);
}

// The picture on each tool's button.
const char* ToolPicture(EditorOperation op) {
    switch (op) {
        case EditorOperation::CreateTab:
            return "tile1";
        case EditorOperation::Gold:
            return "gold_tile";
        case EditorOperation::Metal:
            return "metal_01";
        case EditorOperation::Chain:
            return "chain";
        case EditorOperation::Rock:
            return "rock_01";
        case EditorOperation::Ice:
            return "ice_01";
        case EditorOperation::NoSpawn:
            return "editor_nospawn";
        case EditorOperation::EmptyAtStart:
            return "editor_empty";
        case EditorOperation::Imp:
            return "imp";
        case EditorOperation::LevelItem:
            // A starting picture: EditorToolBar replaces it with the sprite of the ingredient in
            // hand.
            return "item_egg";
        case EditorOperation::Gate:
            return "gate";
        case EditorOperation::PowerUp1:
            return "onboard_powerup_01";
        case EditorOperation::PowerUp3a:
            return "onboard_powerup_03a";
        case EditorOperation::PowerUp3b:
            return "onboard_powerup_03b";
        case EditorOperation::PowerUp2:
            return "onboard_powerup_02";
        case EditorOperation::Key:
            return "key";
        case EditorOperation::Lock:
            return "lock";
        case EditorOperation::Bigrock:
            return "bigrock_09";
        case EditorOperation::PowerUpHammer:
            return "powerup_hammer";
        case EditorOperation::PowerUpLightning:
            return "powerup_lightning";
        case EditorOperation::PowerUpStake:
            return "powerup_stake";
        case EditorOperation::PowerUpTorch:
            return "powerup_torch";
        case EditorOperation::PowerUpWand:
            return "powerup_wand";
        case EditorOperation::PowerUpWhirlwind:
            return "powerup_whirlwind";
        case EditorOperation::Token:
            return "token1";
    }
    // Reached by a value that has no case above. Without a default label, a compiler that checks
    // enum switches can point out a newly added operation.
    return "";
}

// Lights the active tool's plate; the ingredient tool shows the ingredient it paints.
class EditorToolBar : public Component {
  public:
    // Set by BuildEditorScene right after the component is added; until then Update does nothing.
    BoardEditor* editor = nullptr;
    // Each tool's operation with the Image of the button itself, not of the picture lying on it.
    // The pointers are not owned, so the buttons must live as long as the bar updates.
    std::vector<std::pair<EditorOperation, Image*>> plates;
    Image* levelItemPicture = nullptr;
    Image* modeMoves = nullptr;  // the game mode's buttons: the level's mode is lit
    Image* modeTimed = nullptr;

  protected:
    // Reads the editor's state anew on each update instead of being told of changes, so whatever
    // changes the tool, the ingredient or the game mode needs no call to the bar.
    void Update(float) override {
        if (!editor) return;
        for (auto& [op, plate] : plates) {
            const char* want = op == editor->ActiveOperation ? "editor_tool_on" : "editor_tool";
            if (plate->sprite != want) plate->sprite = want;
        }
        if (levelItemPicture && levelItemPicture->sprite != editor->ActiveLevelItem)
            levelItemPicture->sprite = editor->ActiveLevelItem;
        // The two mode buttons are built near the end of BuildEditorScene, and the board pointer
        // is set separately, so all three are checked before use.
        if (modeMoves && modeTimed && editor->Board) {
            const bool timed = editor->Board->BoardGameMode == BoardGameMode::Timed;
            // Exactly one of the two is lit. With a Timed board the pairs are (modeMoves, false)
            // and (modeTimed, true), so the first turns violet and the second gold.
            for (auto [plate, lit] : {std::pair{modeMoves, !timed}, std::pair{modeTimed, timed}}) {
                plate->sprite = lit ? "button_gold" : "button_violet";
                // Ink on gold, candle light on violet.
                if (GameObject* text = plate->gameObject()->Find("Text"))
                    text->GetComponent<Label>()->color = lit ? Color::Hex(0x2A1608) : Color::Hex(0xFFF2C4);
            }
        }
    }
};

}  // namespace

// Rebuilds the load dialog from the folder's present contents, one button per level name. The old
// buttons go first, so a folder that cannot be listed leaves the dialog empty and an error in the
// log.
void BoardEditor::BuildLoadButtons() {
    Engine& e = engine();
    ClearButtons(e, loadButtons);
    const std::string folder = LevelsFolder();
    Log::Info("The editor's levels: " + folder);
    if (!loadButtons) return;
    std::string error;
    std::optional<std::vector<std::string>> entries = Files::List(folder, &error);
    if (!entries) {
        Log::Error("The editor's level folder cannot be listed: " + error);
        return;
    }
    const std::vector<std::string> names = LevelFileNames(*entries);
    for (size_t i = 0; i < names.size(); ++i) {
        // std::stoi throws on a name that does not begin with a number, so LevelFileNames has to
        // return names that do.
        const int n = std::stoi(names[i]);
        // Ten buttons a row, by whole-number division: i = 23 is column 3 of row 2, at x = -315 +
        // 210 = -105 and y = 170 - 96 = 74.
        const Vec2 at{-315.f + 70.f * static_cast<float>(i % 10), 170.f - 48.f * static_cast<float>(i / 10)};
        // The level on the board gets the Editing picture and the others Taken; without a board
        // the number compared is -1. The click captures n by value, since the loop variable is
        // gone by then.
        Button* b = ui::MakeButton(
            e, loadButtons, "LoadLevel" + names[i], "",
            SaveSlotPicture(n == (Board ? Board->Info.Level : -1) ? SaveSlot::Editing : SaveSlot::Taken), at,
            {64, 44}, [this, n] { LoadLevel(n); });
        b->gameObject()->name = names[i];
        PlainLabel(e, b->gameObject(), "Text", names[i], {0, 2}, {60, 36}, 16)->raycastTarget = false;
    }
}

// Rebuilds the save dialog with one button per slot, whether or not a file exists there; SaveSlots
// decides how many there are and the state each one shows.
void BoardEditor::BuildSaveButtons() {
    Engine& e = engine();
    ClearButtons(e, saveButtons);
    const std::vector<SaveSlot> slots = SaveSlots(Board ? Board->Info.Level : -1, LevelsFolder());
    if (!saveButtons) return;
    // n is the level number shown and saved to, and i = n - 1 its place in `slots`: level 1 is
    // slots[0].
    for (int n = 1; n <= static_cast<int>(slots.size()); ++n) {
        const int i = n - 1;
        // Fifteen a row: level 17 has i = 16, so column 1 of row 1, at x = -351 + 52 = -299 and y
        // = 200 - 38 = 162.
        const Vec2 at{-351.f + 52.f * static_cast<float>(i % 15), 200.f - 38.f * static_cast<float>(i / 15)};
        Button* b = ui::MakeButton(e, saveButtons, "SaveLevel" + std::to_string(n), "",
                                   SaveSlotPicture(slots[static_cast<size_t>(i)]), at, {48, 34},
                                   [this, n] { SaveAsNumber(n); });
        b->gameObject()->name = std::to_string(n);
        PlainLabel(e, b->gameObject(), "Text", std::to_string(n), {0, 2}, {44, 28}, 14)->raycastTarget =
            false;
    }
}

// Builds the scene from back to front: camera and board, then the canvas with the BoardEditor, its
// controls, and the dialogs. The controls hold a pointer to the editor and call it by operation
// name; the editor in turn gets pointers to the labels and containers it has to fill.
void BuildEditorScene(Engine& e) {
    Main* main = Main::main();
    if (!main || !main->Config.LevelEditor) {
        // Builds without the editor show the stand-in, which leads back to the menu.
        Log::Info("The level editor is off in this build; the \"editor\" scene shows its stand-in");
        BuildPlaceholderScene(e, "editor");
        return;
    }
    e.SetCanvasFit(CanvasFit::Expand);
    RegisterBoardTemplates(e.Pools().Get("BoardItems"));
    e.SetSortingLayers({"Background", "Default", "Board", "UI", "UIGlobal"});

    GameObject* camObj = e.CreateObject("BoardCamera");
    camObj->localPosition = kEditorCameraPosition;
    camObj->tag = "MainCamera";
    auto* camera = camObj->AddComponent<Camera>();
    camera->orthographicSize = kEditorCameraSize;
    camera->backgroundColor = Color::Hex(0x141233);
    // The UI and UIGlobal layers are left out, so this camera draws the board and its background
    // but not the canvas controls.
    camera->layers = {"Background", "Board", "Default"};
    camObj->AddComponent<BackgroundCover>(camera);

    GameObject* boardObj = e.CreateObject("Board");
    auto* board = boardObj->AddComponent<Board>();
    board->EditorMode = true;
    // Every lock group is shown while editing; the key toggles hide them for a preview.
    board->Key1Locked = board->Key2Locked = board->Key3Locked = board->Key4Locked = false;
    board->BoardCamera = camera;
    board->CameraBackground = camObj;
    // Comes after the editor mode, the key flags and the camera are set, so whatever the
    // connection reads from the board is already in place.
    ConnectBoardToController(*board);
    if (Platform* p = Platform::Get()) {
        if (auto list = Files::List(p->GetFiles().AssetPath("sprites"))) {
            // "gold_tile.svg" is stored as "gold_tile". The length test keeps size() - 4 from
            // wrapping on short names and drops a file called just ".svg".
            for (const std::string& f : *list)
                if (f.size() > 4 && f.compare(f.size() - 4, 4, ".svg") == 0)
                    board->Sprites.push_back(f.substr(0, f.size() - 4));
        }
    }

    GameObject* canvas = ui::MakeCanvas(e, "EditorCanvas", 0);
    auto* editor = canvas->AddComponent<BoardEditor>();
    editor->Board = board;

    // The tool column at the right: three pictures a row under the name of the tool in hand.
    editor->labelTool = TermLabel(e, canvas, "labelTool", "", {420, 352}, {184, 40}, 15);
    editor->labelTool->wordWrap = true;
    auto* bar = canvas->AddComponent<EditorToolBar>();
    bar->editor = editor;
    std::vector<EditorOperation> tools;
    for (const std::string& name : EditorToolButtons()) {
        // Has no starting value, so it may be read only when EditorOperationFromButton reports
        // success; a name it does not know gets no button.
        EditorOperation op;
        if (EditorOperationFromButton(name, op)) tools.push_back(op);
    }
    // Added last, so the ingredient tool takes the final place in the grid.
    tools.push_back(EditorOperation::LevelItem);
    for (size_t i = 0; i < tools.size(); ++i) {
        const EditorOperation op = tools[i];
        const std::string name = EditorToolButton(op);
        // Three columns at x = 362, 420 and 478, centred under the tool's name at 420. For i = 7
        // the cell is column 1 of row 2: x = 420, y = 318 - 100 = 218.
        const Vec2 at{362.f + 58.f * static_cast<float>(i % 3), 318.f - 50.f * static_cast<float>(i / 3)};
        std::function<void()> action = [editor, name] { editor->SetOperation(name); };
        // The ingredient tool paints the ingredient last picked in the ingredient panel.
        if (op == EditorOperation::LevelItem)
            action = [editor] { editor->SetLevelItemTool(editor->ActiveLevelItem); };
        // The object's name drops the first two characters of the tool's button name, while
        // SetOperation gets the full one. A name shorter than two characters would make substr
        // throw.
        Button* b =
            ui::MakeButton(e, canvas, name.substr(2), "", "editor_tool", at, {54, 46}, std::move(action));
        Image* picture = ui::MakeImage(e, b->gameObject(), "Picture", ToolPicture(op), {0, 1}, {38, 38});
        picture->preserveAspect = true;
        // Takes the button's own Image, whose sprite the bar swaps; the 38 × 38 picture leaves the
        // rim of the 54 × 46 plate visible.
        bar->plates.emplace_back(op, b->gameObject()->GetComponent<Image>());
        if (op == EditorOperation::LevelItem) bar->levelItemPicture = picture;
    }

    // The counts of the board, below the panel buttons.
    const std::pair<const char*, Label * BoardEditor::*> counts[] = {
        {"gold_tile", &BoardEditor::labelLevelGold}, {"metal_01", &BoardEditor::labelLevelMetal},
        {"chain", &BoardEditor::labelLevelChain},    {"rock_01", &BoardEditor::labelLevelRock},
        {"imp", &BoardEditor::labelLevelImp},        {"gate", &BoardEditor::labelLevelGate}};
    for (size_t i = 0; i < std::size(counts); ++i) {
        const Vec2 at{352.f + 60.f * static_cast<float>(i % 3), -262.f - 28.f * static_cast<float>(i / 3)};
        ui::MakeImage(e, canvas, std::string("Count_") + counts[i].first, counts[i].first, at, {24, 24})
            ->preserveAspect = true;
        Label* l = PlainLabel(e, canvas, "", "0", {at.x + 28, at.y}, {34, 24}, 16);
        l->alignment = TextAlign::Left;
        // The row holds a pointer to a BoardEditor member, so this stores the label in the field
        // belonging to that picture. A new count needs a row in the table and a field, but no new
        // code here.
        editor->*counts[i].second = l;
    }
    editor->labelSize = TermLabel(e, canvas, "labelSize", "", {420, -318}, {184, 24}, 16);
    editor->labelLevelItems = TermLabel(e, canvas, "labelLevelItems", "", {420, -342}, {184, 24}, 16);

    // Panels and their buttons: goals, ingredients, token kinds, keys.
    const std::pair<const char*, const char*> panels[] = {
        {"Goals", "objective_done"}, {"LevelItems", "item_mushroom"}, {"ShowHideAvailableTokens", "token3"}};
    for (size_t i = 0; i < std::size(panels); ++i) {
        // Copied into a string that the click captures by value; it serves both as the button's
        // name and as the operation.
        const std::string op = panels[i].first;
        Button* b =
            ui::MakeButton(e, canvas, op, "", "button_violet", {362.f + 58.f * static_cast<float>(i), -222},
                           {54, 38}, [editor, op] { editor->Operation(op); });
        ui::MakeImage(e, b->gameObject(), "Picture", panels[i].second, {0, 1}, {30, 30})->preserveAspect =
            true;
    }

    // The file row at the top, on a strip of night so its texts read over any background.
    ui::MakeImage(e, canvas, "TopStrip", "", {-185, 352}, {1030, 52}, Color(0.05f, 0.06f, 0.19f, 0.85f));
    struct Op {
        const char* op;
        const char* term;
        float x, w;
    };
    // The first column must match what BoardEditor::Operation understands, as it is passed on
    // unchanged. The gap between PriorLevel at -40 and NextLevel at 90 holds the level's name.
    const Op files[] = {{"New", "editor_new", -466, 76},   {"Load", "editor_load", -388, 76},
                        {"Save", "editor_save", -300, 96}, {"SaveAs", "editor_save_as", -192, 112},
                        {"Play", "editor_play", -96, 76},  {"PriorLevel", "=<", -40, 32},
                        {"NextLevel", "=>", 90, 32}};
    for (const Op& o : files) {
        const std::string op = o.op;
        EditorButton(e, canvas, op, o.term, {o.x, 352}, {o.w, 40}, [editor, op] { editor->Operation(op); });
    }
    editor->labelLevelName = PlainLabel(e, canvas, "labelLevelName", "", {22, 352}, {100, 44}, 15);
    editor->labelLevelName->wordWrap = true;
    editor->labelLevelSaved = PlainLabel(e, canvas, "labelLevelSaved", "", {218, 352}, {216, 50}, 14);
    editor->labelLevelSaved->wordWrap = true;
    // Starts hidden, so the header shows no saved note until the object is switched on.
    editor->labelLevelSaved->gameObject()->SetActive(false);

    // The header values along the bottom: a caption, −, the value, + (and the typed time, the mode).
    struct Value {
        const char* caption;
        const char* less;
        const char* more;
        Label* BoardEditor::*label;
        float x;
    };
    // Both operation names are written out because they do not follow one pattern: LessMoviments
    // stands beside MoreMovimentsLimit. Each must stay exactly as Operation expects it.
    const Value values[] = {
        {"editor_moves", "LessMoviments", "MoreMovimentsLimit", &BoardEditor::labelMovimentsLimitValue, -448},
        {"editor_time", "LessTime", "MoreTime", &BoardEditor::labelTimeLimitValue, -318},
        {"editor_background", "PriorBackground", "NextBackground", &BoardEditor::labelBackground, -168},
        {"editor_max_items", "LessLevelItems", "MoreLevelItems", &BoardEditor::labelMaxLevelItems, -48},
        {"editor_gold", "LessLevelGold", "MoreLevelGold", &BoardEditor::labelGoldValue, 72}};
    // All parts are placed from v.x. For the moves at -448 the buttons are centred at -488 and
    // -408, and their inner edges, -472 and -424, meet the sides of the 48 wide value.
    for (const Value& v : values) {
        TermLabel(e, canvas, std::string("Caption_") + v.caption, v.caption, {v.x, -318}, {116, 22}, 14);
        const std::string less = v.less, more = v.more;
        EditorButton(e, canvas, less, "=-", {v.x - 40, -350}, {32, 36},
                     [editor, less] { editor->Operation(less); });
        editor->*v.label = PlainLabel(e, canvas, "", "", {v.x, -350}, {48, 32}, 18);
        EditorButton(e, canvas, more, "=+", {v.x + 40, -350}, {32, 36},
                     [editor, more] { editor->Operation(more); });
    }
    // Stands between the time's plus at -278 and the background's minus at -208.
    EditorButton(e, canvas, "EditTime", "=?", {-253, -350}, {28, 36},
                 [editor] { editor->Operation("EditTime"); });
    TermLabel(e, canvas, "Caption_editor_mode", "editor_mode", {212, -318}, {140, 22}, 14);
    // Keeps the button's Image for the bar. The click just runs the operation; the gold plate
    // follows from the board's mode at the bar's next update.
    bar->modeMoves = EditorButton(
                         e, canvas, "MovesLimited", "editor_mode_moves", {177, -350}, {68, 36},
                         [editor] { editor->Operation("MovesLimited"); }, 13)
                         ->gameObject()
                         ->GetComponent<Image>();
    bar->modeTimed = EditorButton(
                         e, canvas, "Timed", "editor_mode_timed", {248, -350}, {68, 36},
                         [editor] { editor->Operation("Timed"); }, 13)
                         ->gameObject()
                         ->GetComponent<Image>();

    // The panels' dialogs and the file dialogs come last: they draw over the screen.
    BuildEditorPanels(e, canvas, editor);
    editor->formLoad = ui::MakeForm(e, canvas, "formLoad", {760, 520}, "editor_load_title");
    // The level buttons get a container of their own, so ClearButtons can empty it without
    // removing the form's title or its Close button.
    editor->loadButtons = ui::MakeRect(e, editor->formLoad->gameObject(), "Buttons", {0, -50}, {720, 440});
    editor->formSave = ui::MakeForm(e, canvas, "formSave", {820, 560}, "editor_save_title");
    editor->saveButtons = ui::MakeRect(e, editor->formSave->gameObject(), "Buttons", {0, -40}, {800, 440});
    // Close sits 40 above the lower edge in both forms: 260 - 220 for the 520 high one, 280 - 240
    // for the 560 high one. A form's height and this offset have to change together.
    for (Dialog* form : {editor->formLoad, editor->formSave})
        EditorButton(
            e, form->gameObject(), "Close", "editor_close", {0, form == editor->formLoad ? -220.f : -240.f},
            {160, 44}, [form] { Dialogs::CloseDialog(form); }, 18);
    (void)main;
}

}  // namespace mw
