// The level editor: painting tools over the editor board, the header values, saving, loading and
// stepping through the numbered level files of the save folder's "levels/".
#pragma once

#include <string>
#include <vector>

#include "level/BoardObjective.h"
#include "platform/Component.h"

namespace mw {

class Board;
class BoardTab;
class Dialog;
class Engine;
class GameObject;
class Label;

enum class EditorOperation {
    CreateTab = 0,
    Gold = 1,
    Metal = 2,
    Chain = 3,
    Rock = 4,
    Ice = 5,
    NoSpawn = 6,
    EmptyAtStart = 7,
    Imp = 8,
    LevelItem = 9,
    Gate = 10,
    PowerUp1 = 11,
    PowerUp3a = 12,
    PowerUp3b = 13,
    PowerUp2 = 14,
    Key = 15,
    Lock = 16,
    Bigrock = 17,
    PowerUpHammer = 18,
    PowerUpLightning = 19,
    PowerUpStake = 20,
    PowerUpTorch = 21,
    PowerUpWand = 22,
    PowerUpWhirlwind = 23,
    Token = 24,
};

// "Rock" -> Rock; false for a name that is no tool.
bool EditorOperationFromName(const std::string& name, EditorOperation& op);
const char* EditorOperationName(EditorOperation op);
// The tool button's object name ("btRock", "btPowerUpLighning" ...) -> its tool.
bool EditorOperationFromButton(const std::string& button, EditorOperation& op);
// The object names of every tool button, in the order they sit on the tool bar.
const std::vector<std::string>& EditorToolButtons();
// The tool's button object name ("btRock"); the ingredient tool's is "btLevelItem".
std::string EditorToolButton(EditorOperation op);

// The picture of a save-dialog button.
enum class SaveSlot { Editing, Taken, Free };  // base_yellow, base_blue, base_black
const char* SaveSlotPicture(SaveSlot slot);
constexpr int kEditorSaveSlots = 150;

// The goal counters of the goal panel, in its order, and their names ("GoldenTile", "Token1", "Gate" ...).
const std::vector<BoardObjectiveType>& EditorGoalTypes();
const char* EditorGoalName(BoardObjectiveType type);
// The token kinds the kind panel offers, in its order ("token1" ... "token6").
const std::vector<std::string>& EditorTokenKinds();
// The ingredient pictures of the ingredient panel.
const std::vector<std::string>& EditorLevelItemPictures();
// The term of a tool's name ("editor_tool_Rock").
std::string EditorToolTerm(EditorOperation op);

class BoardEditor : public Component {
  public:
    static BoardEditor* instance;
    static bool Running;  // set for the rest of the run once an editor started

    EditorOperation ActiveOperation = EditorOperation::CreateTab;
    mw::Board* Board = nullptr;
    bool IgnoreClick = false;
    BoardTab* LastTabEdited = nullptr;
    bool EditingTime = false;
    std::string EditingTimeText;
    std::string ActiveLevelItem = "item_egg";
    int Level = -1;  // the level being edited; -1 = never saved
    Dialog* formLoad = nullptr;
    Dialog* formSave = nullptr;
    GameObject* loadButtons = nullptr;  // the dialogs' button containers
    GameObject* saveButtons = nullptr;
    Dialog* formGoals = nullptr;
    Dialog* formLevelItems = nullptr;
    Dialog* formTokens = nullptr;
    Label* labelLevelSaved = nullptr;
    Label* labelLevelName = nullptr;
    // Read-outs, refreshed each frame; any of them may be missing.
    Label* labelMovimentsLimitValue = nullptr;
    Label* labelTimeLimitValue = nullptr;
    Label* labelBackground = nullptr;
    Label* labelMaxLevelItems = nullptr;
    Label* labelAvailableTokens = nullptr;
    Label* labelSize = nullptr;
    Label* labelLevelGold = nullptr;
    Label* labelLevelMetal = nullptr;
    Label* labelLevelChain = nullptr;
    Label* labelLevelRock = nullptr;
    Label* labelLevelImp = nullptr;
    Label* labelLevelGate = nullptr;
    Label* labelLevelItems = nullptr;
    Label* labelGoldValue = nullptr;
    Label* labelTool = nullptr;
    GameObject* cellMarks = nullptr;  // the marks' root in the world
    // The last message shown by a save ("Level 7 Saved!" or the cause of a failure).
    std::string LastMessage;
    bool LastSaveFailed = false;

    // The numbers of the level files in `folder`, in listing order: names of one to three digits plus
    // ".txt" only, so a stray "notes.txt" or "1234.txt" is never offered as a level.
    static std::vector<std::string> LevelFileNames(const std::vector<std::string>& entries);
    // The save dialog's slots 1 ... 150: which are the level being edited, taken by a file, or free.
    static std::vector<SaveSlot> SaveSlots(int editing, const std::string& folder);
    // Steps of the header values: Left Alt 100, else Left Shift 10, else 1.
    static int StepSize(bool shift, bool alt);
    // The level folder of the save folder, created when missing.
    static std::string LevelsFolder();

    // --- tools ---
    void SetOperation(const std::string& buttonName);
    void SetLevelItemTool(const std::string& picture);
    // One cell of painting with the active tool: `right` removes.
    void Apply(BoardTab& cell, bool right);
    // One frame of painting: the cell under the pointer and the buttons held.
    void PaintFrame(BoardTab* focused, bool left, bool right);

    // --- header values (modifier keys read from the input) ---
    void MoreMovimentsLimit();
    void LessMoviments();
    void MoreTime();
    void LessTime();
    void MoreLevelGold();
    void LessLevelGold();
    void MoreLevelItems();
    void LessLevelItems();
    void NextBackground();
    void PriorBackground();
    void EditTime();
    void MovesLimited();
    void Timed();
    // One frame of typing the time: text typed, Return or Escape pressed.
    void TypeTime(const std::string& typed, bool enter, bool escape);

    // --- files ---
    void EditorNew();
    void Save();
    bool SaveOk();  // false (and an error shown) when the file could not be written
    void SaveAs();
    void SaveAsNumber(int n);  // a save-dialog button
    void Load();
    bool LoadLevel(int n);  // a load-dialog button; a failure leaves a usable grid
    void NextLevel();
    void PriorLevel();
    void Play();

    // --- goal panel ---
    BoardObjective* Goal(BoardObjectiveType type);
    // Token goals are offered for the level's kinds only; the others always.
    bool GoalOffered(BoardObjectiveType type) const;
    void GoalPlus(BoardObjectiveType type);   // by the step of the modifier keys
    void GoalMinus(BoardObjectiveType type);  // likewise, not below 0
    void ShowGoals();

    // --- token kinds ---
    // Switches a kind on or off; the level's kinds keep the panel's order.
    void SetTokenKind(const std::string& kind, bool on);
    // Five kinds drawn at random from the panel.
    void ShuffleTokens();
    void ShowHideAvailableTokens();

    // --- keys: whether lock group 1 ... 4 is shown while editing ---
    bool KeyShown(int group) const;
    void SetActiveKeyLock(int group, bool shown);

    // --- ingredients ---
    // Opens the ingredient panel; every ingredient gets a record, so a saved level lists each kind.
    void ShowLevelItems();
    int LevelItemsOnBoard(const std::string& picture) const;
    void LevelItemPlus(const std::string& picture);
    void LevelItemMinus(const std::string& picture);
    void PickLevelItem(const std::string& picture);

    // The counts of the board and the token goals' kinds.
    void UpdateCounts();
    // The goals held to what the board holds (and none for a kind the level does not spawn): while
    // the goals panel is open, and when a goal or the level's kinds change.
    void ClampGoals();
    // Read-outs and cell marks from the board as it is.
    void RefreshReadouts();

    // Every "bt…" operation a button of the editor calls, by name; false for an unknown one.
    bool Operation(const std::string& name);

  protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    void Update(float dt) override;

  private:
    void StepLevel(int delta);
    void ShowMessage(const std::string& text, bool failed);
    void RefreshCellMarks();
    void PlaySfx(const char* name) const;
    void BuildLoadButtons();
    void BuildSaveButtons();
    bool Shift() const;
    bool Alt() const;
};

// Builds the "editor" scene: the board in editor mode, the tool bar, the read-outs and the dialogs.
void BuildEditorScene(Engine& engine);

}  // namespace mw
