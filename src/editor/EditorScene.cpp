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

// The 14 × 11 grid spans x −37.5 … 1012.5 and y 187.5 … 1012.5; the camera shows it on the left with
// the tool bar beside it on the right and the header controls below.
constexpr Vec3 kEditorCameraPosition{580.0f, 560.0f, -10.0f};
constexpr float kEditorCameraSize = 480.0f;

Label* PlainLabel(Engine& e, GameObject* parent, const std::string& name, const std::string& text, Vec2 at,
                  Vec2 size, float fontSize) {
    Label* l = ui::MakeLabel(e, parent, name, "", at, size, fontSize);
    l->SetText(text);
    return l;
}

// A button whose text is plain (the editor is a tool of the team, in English) and whose object is
// named "bt" + operation.
Button* EditorButton(Engine& e, GameObject* parent, const std::string& operation, const std::string& text,
                     Vec2 at, Vec2 size, std::function<void()> action) {
    Button* b = ui::MakeButton(e, parent, operation, "", "button_violet", at, size, std::move(action));
    Label* l = PlainLabel(e, b->gameObject(), "Text", text, {0, 1}, {size.x - 8, size.y - 6}, 15);
    l->raycastTarget = false;
    return b;
}

void ClearButtons(Engine& e, GameObject* container) {
    if (!container) return;
    for (GameObject* child : std::vector<GameObject*>(container->Children()))
        if (child->name != "Buttons") e.Destroy(child);
}

// Short names for the tool bar.
std::string ToolText(const std::string& button) {
    std::string s = button.substr(2);
    if (s.rfind("PowerUp", 0) == 0) s = "P" + s.substr(7);
    return s;
}

}  // namespace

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
        const int n = std::stoi(names[i]);
        const Vec2 at{-315.f + 70.f * static_cast<float>(i % 10), 170.f - 48.f * static_cast<float>(i / 10)};
        Button* b = ui::MakeButton(
            e, loadButtons, "LoadLevel" + names[i], "",
            SaveSlotPicture(n == (Board ? Board->Info.Level : -1) ? SaveSlot::Editing : SaveSlot::Taken), at,
            {64, 44}, [this, n] { LoadLevel(n); });
        b->gameObject()->name = names[i];
        PlainLabel(e, b->gameObject(), "Text", names[i], {0, 2}, {60, 36}, 16)->raycastTarget = false;
    }
}

void BoardEditor::BuildSaveButtons() {
    Engine& e = engine();
    ClearButtons(e, saveButtons);
    const std::vector<SaveSlot> slots = SaveSlots(Board ? Board->Info.Level : -1, LevelsFolder());
    if (!saveButtons) return;
    for (int n = 1; n <= static_cast<int>(slots.size()); ++n) {
        const int i = n - 1;
        const Vec2 at{-351.f + 52.f * static_cast<float>(i % 15), 200.f - 38.f * static_cast<float>(i / 15)};
        Button* b = ui::MakeButton(e, saveButtons, "SaveLevel" + std::to_string(n), "",
                                   SaveSlotPicture(slots[static_cast<size_t>(i)]), at, {48, 34},
                                   [this, n] { SaveAsNumber(n); });
        b->gameObject()->name = std::to_string(n);
        PlainLabel(e, b->gameObject(), "Text", std::to_string(n), {0, 2}, {44, 28}, 14)->raycastTarget =
            false;
    }
}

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
    camera->layers = {"Background", "Board", "Default"};
    camObj->AddComponent<BackgroundCover>(camera);

    GameObject* boardObj = e.CreateObject("Board");
    auto* board = boardObj->AddComponent<Board>();
    board->EditorMode = true;
    // Every lock group is shown while editing; the key toggles hide them for a preview.
    board->Key1Locked = board->Key2Locked = board->Key3Locked = board->Key4Locked = false;
    board->BoardCamera = camera;
    board->CameraBackground = camObj;
    ConnectBoardToController(*board);
    if (Platform* p = Platform::Get()) {
        if (auto list = Files::List(p->GetFiles().AssetPath("sprites"))) {
            for (const std::string& f : *list)
                if (f.size() > 4 && f.compare(f.size() - 4, 4, ".svg") == 0)
                    board->Sprites.push_back(f.substr(0, f.size() - 4));
        }
    }

    GameObject* canvas = ui::MakeCanvas(e, "EditorCanvas", 0);
    auto* editor = canvas->AddComponent<BoardEditor>();
    editor->Board = board;

    // The tool bar: two columns at the right.
    const std::vector<std::string>& tools = EditorToolButtons();
    for (size_t i = 0; i < tools.size(); ++i) {
        const std::string name = tools[i];
        const Vec2 at{392.f + 76.f * static_cast<float>(i % 2), 330.f - 50.f * static_cast<float>(i / 2)};
        EditorButton(e, canvas, name.substr(2), ToolText(name), at, {72, 44},
                     [editor, name] { editor->SetOperation(name); });
    }
    EditorButton(e, canvas, "LevelItem", "Item", {392.f, 330.f - 50.f * 12}, {72, 44},
                 [editor] { editor->SetLevelItemTool(editor->ActiveLevelItem); });

    // The header controls along the bottom.
    const char* header[][2] = {{"New", "New"},
                               {"Load", "Load"},
                               {"Save", "Save"},
                               {"SaveAs", "Save as"},
                               {"Play", "Play"},
                               {"PriorLevel", "<"},
                               {"NextLevel", ">"},
                               {"LessMoviments", "Moves-"},
                               {"MoreMovimentsLimit", "Moves+"},
                               {"LessTime", "Time-"},
                               {"MoreTime", "Time+"},
                               {"EditTime", "Time?"},
                               {"PriorBackground", "Bg-"},
                               {"NextBackground", "Bg+"},
                               {"MovesLimited", "Moves"},
                               {"Timed", "Timed"}};
    for (size_t i = 0; i < std::size(header); ++i) {
        const std::string op = header[i][0];
        EditorButton(e, canvas, op, header[i][1], {-480.f + 60.f * static_cast<float>(i), -350.f}, {56, 40},
                     [editor, op] { editor->Operation(op); });
    }
    editor->labelLevelName = PlainLabel(e, canvas, "labelLevelName", "New", {-430, 350}, {160, 40}, 26);
    editor->labelLevelSaved = PlainLabel(e, canvas, "labelLevelSaved", "", {0, 350}, {600, 40}, 26);
    editor->labelLevelSaved->gameObject()->SetActive(false);

    editor->formLoad = ui::MakeForm(e, canvas, "formLoad", {760, 520}, "");
    editor->loadButtons = ui::MakeRect(e, editor->formLoad->gameObject(), "Buttons", {0, -20}, {720, 440});
    editor->formSave = ui::MakeForm(e, canvas, "formSave", {820, 520}, "");
    editor->saveButtons = ui::MakeRect(e, editor->formSave->gameObject(), "Buttons", {0, -20}, {800, 440});
    (void)main;
}

}  // namespace mw
