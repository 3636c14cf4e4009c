// The level editor: painting, header steps, goal clamps, saving and loading level files, stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/GameConfig.h"
#include "app/GameWorld.h"
#include "board/Board.h"
#include "board/BoardSaveLoad.h"
#include "board/BoardTab.h"
#include "editor/BoardEditor.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/TempFolder.h"
#include "platform/ui/Button.h"
#include "tokens/Token.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

// Returns an empty string when the file cannot be opened, so a caller that compares two results
// must first check that one is not empty.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game with the editor switched on, started in the "editor" scene on a fresh save folder.
class EditorWorld : public ::testing::Test {
  protected:
    // The flag is set before the world starts the scene, and two frames run before the editor is
    // looked up. `editor` is a plain pointer the fixture does not own; after a scene change,
    // BoardEditor::instance has to be read again.
    EditorWorld() {
        GameConfig::LevelEditorFromCommandLine = true;
        world = std::make_unique<GameWorld>(folder.Path());
        world->Start("editor");
        world->Frames(2);
        editor = BoardEditor::instance;
    }
    // The world goes first, then the static switches are put back, because they outlive the test
    // and would carry over into the next one in the same process.
    ~EditorWorld() override {
        world.reset();
        GameConfig::LevelEditorFromCommandLine = false;
        BoardSaveLoad::EditorFolderFirst = false;
        BoardEditor::Running = false;
    }
    Board& board() { return *editor->Board; }
    BoardTab& Cell(int c, int r) { return *board().Tabs(c, r); }
    std::string Levels() const { return folder / "levels"; }
    std::string LevelFile(int n) const { return BoardSaveLoad::FileName(Levels() + "/", n); }
    // An empty cell gives NoToken, so tests can compare kinds without checking for a null token.
    TipoToken KindAt(int c, int r) {
        const Token* t = Cell(c, r).Token();
        return t ? t->Info.TipoToken : TipoToken::NoToken;
    }
    // Drags with a button held over the cells in turn, one cell a frame, then releases.
    void Paint(const std::vector<std::pair<int, int>>& cells, bool right = false) {
        // Exactly one button is down during the stroke: the left one paints, the right one
        // removes.
        for (const auto& [c, r] : cells)
            editor->PaintFrame(&Cell(c, r), !right, right);
        // A frame with no cell and no button ends the stroke. Without it, a second Paint on the
        // same cell would count as the same visit and change nothing.
        editor->PaintFrame(nullptr, false, false);
    }
    // Choosing a tool leaves IgnoreClick set, which makes the editor pass over painting in that
    // frame. Clearing it here lets Paint follow at once without running a frame.
    void Tool(const char* button) {
        editor->SetOperation(button);
        editor->IgnoreClick = false;  // the frame of the button press is over
    }
    // The frame lets the editor see the key. Pair it with Release, or the key stays down for
    // whatever the test does next.
    void Hold(Key key) {
        world->GetPlatform().GetEngine().GetInput().KeyDown(key);
        world->Frames(1);
    }
    void Release(Key key) {
        world->GetPlatform().GetEngine().GetInput().KeyUp(key);
        world->Frames(1);
    }

    // The first object of that name below `root`, depth first.
    static GameObject* Below(GameObject* root, const std::string& name) {
        // A null root gives null, so nested calls can pass on an object that was not found. The
        // root itself is never compared, only what lies below it.
        if (!root) return nullptr;
        for (GameObject* c : root->Children()) {
            if (c->name == name) return c;
            if (GameObject* found = Below(c, name)) return found;
        }
        return nullptr;
    }
    // A press on the button of that operation on the editor's screen or one of its panels, then a frame.
    void Press(GameObject* root, const std::string& operation) {
        // Objects on the screen are named "bt" plus the operation, so "PlusGate" looks for
        // "btPlusGate". A failed ASSERT returns from Press only; the test goes on, already marked
        // as failed.
        const std::string name = "bt" + operation;
        GameObject* o = Below(root, name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_NE(o->GetComponent<Button>(), nullptr) << name;
        o->GetComponent<Button>()->Click();
        world->Frames(1);
    }
    GameObject* Screen() { return editor->gameObject(); }

    TempFolder folder;
    std::unique_ptr<GameWorld> world;
    BoardEditor* editor = nullptr;
};

TEST_F(EditorWorld, StartsANewLevelOnTheTwelveByNineArea) {
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(BoardEditor::Running);
    // -1 stands for a level that has no number yet.
    EXPECT_EQ(board().Info.Level, -1);
    EXPECT_TRUE(board().EditorMode);
    int shown = 0;
    // The board has more cells than the area shown, and an entry may be null, so only visible
    // cells are counted.
    for (const BoardTab* t : board().Tabs.All())
        shown += t && t->Visible();
    EXPECT_EQ(shown, 12 * 9);
    EXPECT_FALSE(Cell(0, 0).Visible());
    EXPECT_TRUE(fs::is_directory(Levels()));
}

TEST_F(EditorWorld, DraggingPaintsEachCellOnceAndAgainWhenEnteredAnew) {
    Tool("btRock");
    // Over three cells, back to the first, and on: five rocks' worth of entries, four cells.
    Paint({{2, 2}, {3, 2}, {4, 2}, {3, 2}, {5, 2}});
    for (int c = 2; c <= 5; ++c)
        EXPECT_EQ(KindAt(c, 2), TipoToken::Rock) << c;
    // Column 3 is entered twice, yet the total is 4: painting a rock over a rock must not count it
    // again. Removing two of them below leaves 2.
    EXPECT_EQ(board().Info.TotalRock, 4);
    Paint({{3, 2}, {4, 2}}, /*right=*/true);
    EXPECT_EQ(KindAt(3, 2), TipoToken::NoToken);
    EXPECT_EQ(board().Info.TotalRock, 2);
}

TEST_F(EditorWorld, AToolButtonPressPaintsNothingThatFrame) {
    // Called directly instead of through Tool(), so IgnoreClick stays set and the click in this
    // same frame is passed over.
    editor->SetOperation("btGate");
    editor->PaintFrame(&Cell(4, 4), true, false);
    EXPECT_EQ(KindAt(4, 4), TipoToken::NoToken);
    EXPECT_EQ(editor->ActiveOperation, EditorOperation::Gate);
}

TEST_F(EditorWorld, KeysAndLocksTakeTheFirstFreeGroupAndStopAtFour) {
    // The same strokes run for both tools on separate rows, 3 for keys and 5 for locks, so the
    // second pass finds empty cells.
    for (const auto& [button, first] : {std::pair{"btKey", TipoToken::Key1}, {"btLock", TipoToken::Lock1}}) {
        Tool(button);
        const int row = first == TipoToken::Key1 ? 3 : 5;
        Paint({{1, row}, {2, row}, {3, row}, {4, row}, {5, row}});
        // Relies on the four kinds being consecutive enumerators: column 1 must hold the first,
        // column 4 the first plus 3. With the four groups used up, the fifth cell stays empty.
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(KindAt(1 + n, row), static_cast<TipoToken>(static_cast<int>(first) + n)) << button << n;
        EXPECT_EQ(KindAt(5, row), TipoToken::NoToken) << button << ": a fifth";
    }
}

TEST_F(EditorWorld, RemovingACellTakesItsTokenAndGold) {
    Tool("btGold");
    Paint({{6, 6}});
    EXPECT_EQ(Cell(6, 6).GoldTile, 1);
    // Each Paint call is a stroke of its own, so the same cell is entered anew and the gold
    // switches off, then on again for the removal below.
    Paint({{6, 6}});
    EXPECT_EQ(Cell(6, 6).GoldTile, 0) << "the gold tool toggles";
    Paint({{6, 6}});
    Tool("btImp");
    Paint({{6, 6}});
    Tool("btTab");
    // The cell now holds both gold and an imp. Removing it must clear both and bring the board's
    // gold total back to 0, or the header would count gold nobody can reach.
    Paint({{6, 6}}, /*right=*/true);
    EXPECT_FALSE(Cell(6, 6).Visible());
    EXPECT_EQ(Cell(6, 6).Token(), nullptr);
    EXPECT_EQ(Cell(6, 6).GoldTile, 0);
    EXPECT_EQ(board().Info.TotalGold, 0);
}

TEST_F(EditorWorld, GoalsFallBackToWhatTheBoardHolds) {
    Tool("btGate");
    Paint({{2, 2}, {3, 2}});
    // The pointer to member lets one loop set and read a different goal per row; `name` only
    // labels failures.
    struct Row {
        const char* name;
        BoardObjective BoardObjectives::*goal;
        int asked, kept;
    };
    const Row rows[] = {{"gate above the two gates", &BoardObjectives::Gate, 5, 2},
                        {"gate within", &BoardObjectives::Gate, 1, 1},
                        {"rock with none on the board", &BoardObjectives::Rock, 3, 0}};
    Tool("btNoSpawn");  // painting recounts; this tool leaves the counts alone
    editor->ShowGoals();  // the goals are held to the board while their panel shows them
    world->Frames(1);
    for (const Row& r : rows) {
        (board().Objectives.*r.goal).Qtde = r.asked;
        // The stroke lands away from the gates, so the number of gates stays 2 through the rows: 5
        // asked becomes 2, while 1 asked stays 1.
        Paint({{9, 9}});
        world->Frames(1);
        EXPECT_EQ((board().Objectives.*r.goal).Qtde, r.kept) << r.name;
    }
}

TEST_F(EditorWorld, HeaderValuesStepByOneTenOrAHundred) {
    struct Row {
        const char* name;
        const char* operation;
        Key modifier;
        int BoardInfo::*field;
        int start, expected;
    };
    // The modifier picks the step: none is 1, shift 10, alt 100. Subtraction stops at zero, so 5
    // minus 10 gives 0. Ingredients move by one even with shift held, and backgrounds run round
    // from 6 to 1 and back.
    const Row rows[] = {
        {"moves plus one", "MoreMovimentsLimit", Key::None, &BoardInfo::MovementsLimit, 5, 6},
        {"moves plus ten", "MoreMovimentsLimit", Key::LeftShift, &BoardInfo::MovementsLimit, 5, 15},
        {"moves plus a hundred", "MoreMovimentsLimit", Key::LeftAlt, &BoardInfo::MovementsLimit, 5, 105},
        {"moves minus ten stops at zero", "LessMoviments", Key::LeftShift, &BoardInfo::MovementsLimit, 5, 0},
        {"time minus a hundred", "LessTime", Key::LeftAlt, &BoardInfo::TimeLimit, 250, 150},
        {"time plus one", "MoreTime", Key::None, &BoardInfo::TimeLimit, 0, 1},
        {"gold plus ten", "MoreLevelGold", Key::LeftShift, &BoardInfo::LevelGold, 250, 260},
        {"gold minus one at zero", "LessLevelGold", Key::None, &BoardInfo::LevelGold, 0, 0},
        {"ingredients ignore shift", "MoreLevelItems", Key::LeftShift, &BoardInfo::MaxLevelItems, 4, 5},
        {"ingredients not below zero", "LessLevelItems", Key::None, &BoardInfo::MaxLevelItems, 0, 0},
        {"background wraps forward", "NextBackground", Key::None, &BoardInfo::Background, 6, 1},
        {"background wraps back", "PriorBackground", Key::None, &BoardInfo::Background, 1, 6},
        {"background steps", "NextBackground", Key::None, &BoardInfo::Background, 3, 4},
    };
    for (const Row& r : rows) {
        if (r.modifier != Key::None) Hold(r.modifier);
        // Set after the key is down, since Hold runs a frame; the operation then starts from
        // exactly this value.
        board().Info.*r.field = r.start;
        ASSERT_TRUE(editor->Operation(r.operation)) << r.name;
        EXPECT_EQ(board().Info.*r.field, r.expected) << r.name;
        if (r.modifier != Key::None) Release(r.modifier);
    }
    // An unknown name is reported by the return value, which is why the rows above assert it: a
    // misspelt operation would otherwise look like a step of zero.
    EXPECT_FALSE(editor->Operation("NoSuchOperation"));
}

TEST_F(EditorWorld, TypedTimeTakesDigitsUntilReturnOrEscape) {
    // Digits are appended as they come: 1, 12, 120. The value reaches the board at once, so ending
    // the edit by either flag keeps it.
    editor->EditTime();
    for (const char* digit : {"1", "2", "0"})
        editor->TypeTime(digit, false, false);
    EXPECT_EQ(board().Info.TimeLimit, 120);
    editor->TypeTime("x", false, false);
    EXPECT_EQ(board().Info.TimeLimit, 120) << "a letter is no digit";
    editor->TypeTime("", false, true);
    EXPECT_FALSE(editor->EditingTime);
    EXPECT_EQ(board().Info.TimeLimit, 120);
    // A new edit starts from nothing: typing 9 gives 9, not 1209.
    editor->EditTime();
    editor->TypeTime("9", false, false);
    editor->TypeTime("", true, false);
    EXPECT_FALSE(editor->EditingTime);
    EXPECT_EQ(board().Info.TimeLimit, 9);
}

TEST_F(EditorWorld, PaintSaveAndLoadGiveTheSameFile) {
    Tool("btRock");
    Paint({{2, 2}, {3, 2}});
    Tool("btKey");
    Paint({{4, 4}});
    Tool("btGold");
    Paint({{5, 5}});
    Tool("btChain");
    Paint({{6, 6}});
    Cell(6, 6).Token()->TokenFixo = true;  // a chained token keeps its colour only when pinned (F)
    board().Objectives.GoldTile.Qtde = 1;
    board().Objectives.Rock.Qtde = 2;
    editor->SaveAsNumber(7);
    ASSERT_FALSE(editor->LastSaveFailed) << editor->LastMessage;
    EXPECT_EQ(editor->LastMessage, "Level 7 Saved!");
    EXPECT_EQ(editor->Level, 7);
    // Read before anything is loaded, to be compared with the second save. The check that it is
    // not empty matters because two missing files would also compare equal.
    const std::string written = ReadAll(LevelFile(7));
    ASSERT_FALSE(written.empty());

    // Clears the board first, so whatever is found after loading must have come from the file.
    editor->EditorNew();
    EXPECT_EQ(KindAt(2, 2), TipoToken::NoToken);
    ASSERT_TRUE(editor->LoadLevel(7));
    EXPECT_EQ(KindAt(2, 2), TipoToken::Rock);
    EXPECT_EQ(KindAt(4, 4), TipoToken::Key1);
    EXPECT_EQ(Cell(5, 5).GoldTile, 1);
    ASSERT_NE(Cell(6, 6).Token(), nullptr);
    EXPECT_EQ(Cell(6, 6).Token()->PresoPattern(), TabObstacle::Chain);
    EXPECT_EQ(board().Objectives.Rock.Qtde, 2);
    ASSERT_TRUE(editor->SaveOk());
    // Compared inside EXPECT_TRUE so that a failure prints the message rather than two whole level
    // files.
    EXPECT_TRUE(ReadAll(LevelFile(7)) == written) << "the second save differs from the first";
}

TEST_F(EditorWorld, AFailedWriteShowsAnErrorAndKeepsTheLevelUnnumbered) {
    // Something that is not a file where the temporary must go: the write cannot happen.
    fs::create_directories(LevelFile(7) + ".tmp");
    editor->SaveAsNumber(7);
    EXPECT_TRUE(editor->LastSaveFailed);
    EXPECT_EQ(editor->LastMessage.find("Saved!"), std::string::npos) << editor->LastMessage;
    // The level takes its new number only when the write succeeds, so a later save cannot pass for
    // a level that never reached the disk.
    EXPECT_EQ(board().Info.Level, -1);
    EXPECT_FALSE(fs::exists(LevelFile(7)));
}

TEST_F(EditorWorld, ArrowKeysStepOnlyBetweenSavedNumbersFromOne) {
    struct Row {
        const char* name;
        int saved;  // -1: never saved
        Key key;
        int expected;
    };
    // Numbers past the shipped levels: only the editor's files are there.
    const Row rows[] = {{"an unsaved level ignores right", -1, Key::Right, -1},
                        {"an unsaved level ignores left", -1, Key::Left, -1},
                        {"level 1 has no level 0", 1, Key::Left, 1},
                        {"a missing next level falls back", 122, Key::Right, 122},
                        {"an existing prior level opens", 122, Key::Left, 121},
                        {"an existing next level opens", 121, Key::Right, 122}};
    // Both files exist before the rows run, so stepping from 121 or 122 has a neighbour to open on
    // one side and none on the other.
    for (int n : {121, 122}) {
        board().Info.Level = n;
        ASSERT_TRUE(editor->SaveOk());
    }
    for (const Row& r : rows) {
        // Back to an unnumbered level, so no row depends on the level the row before ended on.
        editor->EditorNew();
        if (r.saved > 0) {
            board().Info.Level = r.saved;
            ASSERT_TRUE(editor->SaveOk()) << r.name;
        }
        // The step happens in the frame that Hold runs; Release then lets the next row press the
        // same key anew.
        Hold(r.key);
        Release(r.key);
        EXPECT_EQ(board().Info.Level, r.expected) << r.name;
        EXPECT_EQ(editor->Level, r.expected) << r.name;
        // These names would appear if stepping saved a level numbered -1, 0 or 123 along the way.
        EXPECT_FALSE(fs::exists(Levels() + "/00-1.txt")) << r.name;
        EXPECT_FALSE(fs::exists(LevelFile(0))) << r.name;
        EXPECT_FALSE(fs::exists(LevelFile(123))) << r.name;
    }
}

TEST_F(EditorWorld, SteppingWhenNoLevelCanBeReadStartsANewOne) {
    board().Info.Level = 130;
    ASSERT_TRUE(editor->SaveOk());
    // The level's own file vanishes and cannot be written again; level 131 does not exist.
    fs::remove(LevelFile(130));
    fs::create_directories(LevelFile(130) + ".tmp");
    editor->NextLevel();
    EXPECT_EQ(board().Info.Level, -1);
    EXPECT_TRUE(board().Tabs.Exists());
    EXPECT_TRUE(Cell(3, 3).Visible());
}

TEST_F(EditorWorld, PlayOpensTheSavedFileAndItsButtonLeadsBack) {
    Tool("btRock");
    Paint({{2, 2}});
    // The level still has no number here, so there is no file to play and the scene must not
    // change.
    editor->Play();
    world->Frames(2);
    EXPECT_EQ(world->Scene(), "editor") << "a level never saved goes to the save dialog first";
    Dialogs::CloseDialog(editor->formSave);
    // Gives the dialog time to close before the level is saved and played.
    world->Seconds(1);
    editor->SaveAsNumber(140);
    editor->Play();
    ASSERT_TRUE(world->RunUntilScene("level"));
    // The editor's scene is gone by now, so from here the test uses Board::board and not the
    // fixture's `editor`. The rock at 2,2 shows that the painted level travelled through the file.
    ASSERT_NE(Board::board, nullptr);
    EXPECT_EQ(Board::board->Info.Level, 140);
    ASSERT_NE(Board::board->Tabs(2, 2)->Token(), nullptr);
    EXPECT_EQ(Board::board->Tabs(2, 2)->Token()->Info.TipoToken, TipoToken::Rock);
    GameObject* back = world->GetEngine().Find("btBackToEditor");
    ASSERT_NE(back, nullptr);
    back->GetComponent<Button>()->Click();
    ASSERT_TRUE(world->RunUntilScene("editor"));
    // A new editor has been made for the scene, so it is looked up again.
    ASSERT_NE(BoardEditor::instance, nullptr);
}

TEST_F(EditorWorld, TheDialogsOfferTheFilesAndTheNumbers) {
    board().Info.Level = 3;
    ASSERT_TRUE(editor->SaveOk());
    editor->SaveAs();
    ASSERT_NE(editor->saveButtons, nullptr);
    // The save dialog offers each number from 1 to 150 whether or not it is taken; the load dialog
    // below lists just the one file that exists, under its three-digit name.
    EXPECT_EQ(editor->saveButtons->Children().size(), 150u);
    editor->Load();
    ASSERT_NE(editor->loadButtons, nullptr);
    ASSERT_EQ(editor->loadButtons->Children().size(), 1u);
    EXPECT_EQ(editor->loadButtons->Children()[0]->name, "003");
}

TEST_F(EditorWorld, GoalButtonsStepByTheModifierAndClampAtOnce) {
    Tool("btGate");
    Paint({{2, 2}, {3, 2}});
    struct Row {
        const char* name;
        const char* button;
        Key modifier;
        BoardObjective BoardObjectives::*goal;
        int start, expected;
    };
    // Token goals have no upper bound from the board, so 5 plus 100 stays 105, while gates are
    // held to the two painted ones and rocks to none.
    const Row rows[] = {
        {"token goal plus one", "PlusToken1", Key::None, &BoardObjectives::Token1, 5, 6},
        {"token goal plus ten", "PlusToken1", Key::LeftShift, &BoardObjectives::Token1, 5, 15},
        {"token goal plus a hundred", "PlusToken2", Key::LeftAlt, &BoardObjectives::Token2, 5, 105},
        {"minus ten stops at zero", "MinusToken1", Key::LeftShift, &BoardObjectives::Token1, 5, 0},
        {"gate goal held to the two gates", "PlusGate", Key::LeftAlt, &BoardObjectives::Gate, 0, 2},
        {"rock goal with no rock", "PlusRock", Key::None, &BoardObjectives::Rock, 0, 0},
        {"gold goal minus one", "MinusGoldenTile", Key::None, &BoardObjectives::GoldTile, 0, 0},
    };
    editor->ShowGoals();
    world->Frames(1);
    for (const Row& r : rows) {
        if (r.modifier != Key::None) Hold(r.modifier);
        (board().Objectives.*r.goal).Qtde = r.start;
        // Press runs one frame after the click, and the value must already be clamped then.
        Press(editor->formGoals->gameObject(), r.button);
        EXPECT_EQ((board().Objectives.*r.goal).Qtde, r.expected) << r.name;
        if (r.modifier != Key::None) Release(r.modifier);
    }
    board().Objectives.Token1.Qtde = 3;
    world->Frames(1);
    // The label is refreshed by the frame above, not by the assignment to the goal.
    const Label* label =
        Below(Below(editor->formGoals->gameObject(), "ObjectiveToken1"), "label")->GetComponent<Label>();
    EXPECT_EQ(label->Text(), "x 3");
}

// Imps breed during play, so a level may ask for more than its board starts with: a level only opened
// and saved keeps its goals; the goals panel holds them to the board once the designer opens it.
TEST_F(EditorWorld, GoalsAreHeldToTheBoardOnlyOnceThePanelShowsThem) {
    // The board has no imp, so 9 is more than it holds. Three frames with the panel closed must
    // leave it alone, because clamping there would change a level that was merely opened and
    // saved.
    board().Objectives.Imp.Qtde = 9;
    board().Objectives.Token5.Qtde = 4;
    world->Frames(3);
    EXPECT_EQ(board().Objectives.Imp.Qtde, 9);
    EXPECT_EQ(board().Objectives.Token5.Qtde, 4);
    editor->ShowGoals();
    world->Frames(1);
    EXPECT_EQ(board().Objectives.Imp.Qtde, 0) << "no imp on the board";
    EXPECT_EQ(board().Objectives.Token5.Qtde, 4) << "the level spawns a fifth kind";
}

TEST_F(EditorWorld, TokenGoalsFollowTheLevelsKinds) {
    editor->ShowGoals();
    // Both goals are set while their kinds are still in the level, so the zeros below show that
    // switching the kinds off cleared them.
    board().Objectives.Token4.Qtde = 7;
    board().Objectives.Token5.Qtde = 2;
    ASSERT_EQ(board().Info.AvailableTokens.size(), 5u);
    for (const char* kind : {"token4", "token5"})
        editor->SetTokenKind(kind, false);
    world->Frames(1);
    EXPECT_EQ(board().Info.AvailableTokens, (std::vector<std::string>{"token1", "token2", "token3"}));
    GameObject* goals = editor->formGoals->gameObject();
    for (const char* row : {"ObjectiveToken1", "ObjectiveToken2", "ObjectiveToken3", "ObjectiveGate"})
        EXPECT_TRUE(Below(goals, row)->ActiveSelf()) << row;
    for (const char* row : {"ObjectiveToken4", "ObjectiveToken5"})
        EXPECT_FALSE(Below(goals, row)->ActiveSelf()) << row;
    // A goal for a colour the level no longer spawns could never be met.
    EXPECT_EQ(board().Objectives.Token4.Qtde, 0);
    EXPECT_EQ(board().Objectives.Token5.Qtde, 0);
    // Goals take their picture by position in the list of kinds: the third goal shows the third
    // kind, and one past the end of the list shows none.
    EXPECT_EQ(board().Objectives.Token3.spriteId, "token3");
    EXPECT_EQ(board().Objectives.Token4.spriteId, "");

    // Below three kinds the switch refuses; switched back on, a kind takes its place in the panel's order.
    editor->SetTokenKind("token2", false);
    EXPECT_EQ(board().Info.AvailableTokens.size(), 3u);
    // token6 is switched on before token4, yet token4 must come first in the list: the order
    // follows the panel, not the clicks.
    editor->SetTokenKind("token6", true);
    editor->SetTokenKind("token4", true);
    EXPECT_EQ(board().Info.AvailableTokens,
              (std::vector<std::string>{"token1", "token2", "token3", "token4", "token6"}));
    // An unknown name is ignored, so the list keeps its five kinds.
    editor->SetTokenKind("token9", true);
    EXPECT_EQ(board().Info.AvailableTokens.size(), 5u) << "no such kind";
}

TEST_F(EditorWorld, AShuffleDrawsFiveDifferentKinds) {
    editor->ShowHideAvailableTokens();
    world->Frames(1);
    std::set<std::vector<std::string>> draws;
    for (int i = 0; i < 8; ++i) {
        Press(editor->formTokens->gameObject(), "ShuffleTokens");
        // A copy, because it is sorted below while the board must keep the drawn order; the first
        // goal is compared before sorting for the same reason.
        std::vector<std::string> kinds = board().Info.AvailableTokens;
        ASSERT_EQ(kinds.size(), 5u);
        EXPECT_EQ(board().Objectives.Token1.spriteId, kinds[0]);
        std::sort(kinds.begin(), kinds.end());
        // std::unique finds equal neighbours only, so it needs the sorted copy. Reaching the end
        // unchanged means that no kind came up twice.
        EXPECT_EQ(std::unique(kinds.begin(), kinds.end()), kinds.end()) << "a kind drawn twice";
        for (const std::string& k : kinds)
            EXPECT_NE(std::find(EditorTokenKinds().begin(), EditorTokenKinds().end(), k),
                      EditorTokenKinds().end());
        // Stores the order as drawn. Two draws may coincide by chance, so the check below asks
        // merely for more than one distinct order.
        draws.insert(board().Info.AvailableTokens);
    }
    EXPECT_GT(draws.size(), 1u) << "eight draws gave one order";
}

TEST_F(EditorWorld, KeyTogglesHideAndShowTheirLockGroup) {
    // The check mark shows the opposite of the lock flag: ticked means the group is shown, so
    // pressing the button sets Key2Locked and hides the mark, and a second press undoes both. The
    // other three groups must not move.
    GameObject* check = Below(Below(Screen(), "btKey2"), "Checkmark");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(editor->KeyShown(2));
    Press(Screen(), "Key2");
    EXPECT_TRUE(board().Key2Locked);
    EXPECT_FALSE(board().Key1Locked || board().Key3Locked || board().Key4Locked);
    EXPECT_FALSE(check->ActiveSelf());
    Press(Screen(), "Key2");
    EXPECT_FALSE(board().Key2Locked);
    EXPECT_TRUE(check->ActiveSelf());
}

TEST_F(EditorWorld, TheIngredientPanelPicksCountsAndListsEveryIngredient) {
    editor->ShowLevelItems();
    world->Frames(1);
    // Each ingredient must have exactly one entry, since the counts are looked up by name and a
    // second entry would split them.
    for (const std::string& picture : EditorLevelItemPictures()) {
        const auto& items = board().LevelItems.Items;
        EXPECT_EQ(std::count_if(items.begin(), items.end(),
                                [&](const BoardLevelItem& i) { return i.Item == picture; }),
                  1)
            << picture;
    }
    GameObject* panel = editor->formLevelItems->gameObject();
    Press(panel, "Plusitem_scroll");
    Press(panel, "Plusitem_scroll");
    Press(panel, "Minusitem_egg");
    EXPECT_EQ(board().LevelItems.GetItem("item_scroll").Qtde, 2);
    EXPECT_EQ(board().LevelItems.GetItem("item_egg").Qtde, 0) << "not below zero";
    Press(panel, "item_scroll");
    // Lets the panel finish closing, because an open panel would be in the way of painting.
    world->Seconds(1);
    EXPECT_FALSE(panel->ActiveSelf()) << "a pick closes the panel for painting";
    EXPECT_EQ(editor->ActiveOperation, EditorOperation::LevelItem);
    EXPECT_EQ(editor->ActiveLevelItem, "item_scroll");
    // The ingredient was picked through its button rather than Tool(), so the flag has to be
    // cleared by hand before painting.
    editor->IgnoreClick = false;
    Paint({{3, 3}, {4, 3}});
    EXPECT_EQ(KindAt(3, 3), TipoToken::LevelItem);
    EXPECT_EQ(editor->LevelItemsOnBoard("item_scroll"), 2);
    world->Frames(1);
    // The total adds the two cells painted here to the two counted with the plus button.
    EXPECT_EQ(board().Info.TotalLevelItems, 4) << "two on the board and two to appear";

    editor->SaveAsNumber(9);
    // The ingredients with a count of zero must be written as well, so the file holds the whole
    // list.
    const std::string written = ReadAll(LevelFile(9));
    for (const std::string& picture : EditorLevelItemPictures())
        EXPECT_NE(written.find("\"" + picture + "\""), std::string::npos) << picture;
}

TEST_F(EditorWorld, CellMarksShowNoSpawnEmptyAndTheLockGroup) {
    Tool("btNoSpawn");
    Paint({{2, 2}});
    Tool("btEmpty");
    // Cell 2,2 already carries the no-spawn mark, so this shows that the two marks can stand
    // together on one cell.
    Paint({{2, 2}, {3, 3}});
    Cell(4, 4).Locked = 3;
    world->Frames(1);
    struct Row {
        int c, r;
        bool noSpawn, empty;
        const char* lock;  // "" when the cell is in no group
    };
    for (const Row& r :
         {Row{2, 2, true, true, ""}, Row{3, 3, false, true, ""}, Row{4, 4, false, false, "3"}}) {
        // The marks of a cell sit under an object named by its column and row, such as "4,4".
        GameObject* marks = Below(editor->cellMarks, std::to_string(r.c) + "," + std::to_string(r.r));
        ASSERT_NE(marks, nullptr) << r.c << "," << r.r;
        EXPECT_EQ(Below(marks, "labelNoSpawnEditor")->ActiveSelf(), r.noSpawn) << r.c << "," << r.r;
        EXPECT_EQ(Below(marks, "labelEmptyEditor")->ActiveSelf(), r.empty) << r.c << "," << r.r;
        GameObject* lock = Below(marks, "EditorLabel");
        EXPECT_EQ(lock->ActiveSelf(), *r.lock != 0) << r.c << "," << r.r;
        // Tests the first character: an empty text means the cell belongs to no group, and then
        // there is no number to compare.
        if (*r.lock) {
            EXPECT_EQ(lock->GetComponent<Label>()->Text(), r.lock);
        }
    }
    EXPECT_EQ(Below(editor->cellMarks, "5,5"), nullptr) << "a plain cell gets no marks";
}

TEST_F(EditorWorld, MessagesAndReadOutsSpeakTheCurrentLanguage) {
    Localization& texts = world->GetPlatform().GetLocalization();
    ASSERT_TRUE(texts.SetCurrentLanguage("French"));
    Tool("btRock");
    // The texts are renewed by this frame; before it the labels could still hold the former
    // language. 108 is the 12 by 9 area of a new level.
    world->Frames(1);
    EXPECT_EQ(editor->labelTool->Text(), "Rocher");
    EXPECT_EQ(editor->labelSize->Text(), "108 cases");
    editor->SaveAsNumber(7);
    EXPECT_EQ(editor->LastMessage, "Niveau 7 enregistré !");
    // A folder in place of the temporary file makes the write fail, which brings out the other
    // message.
    fs::create_directories(LevelFile(8) + ".tmp");
    editor->SaveAsNumber(8);
    EXPECT_EQ(editor->LastMessage, "Niveau 8 NON enregistré : voir le journal");
}

TEST(EditorFiles, OnlyNamesOfOneToThreeDigitsAreLevels) {
    const std::vector<std::string> entries{"007.txt", "notes.txt", "1234.txt",    "000.txt", "12.txt",
                                           "ab1.txt", "5.TXT",     "042.txt.tmp", "9.txt"};
    // The extension must be exactly ".txt", so "5.TXT" and "042.txt.tmp" drop out, and "000" is
    // refused although it has three digits, since levels count from 1. The names come back without
    // the extension and with their zeros kept.
    EXPECT_EQ(BoardEditor::LevelFileNames(entries), (std::vector<std::string>{"007", "12", "9"}));
}

TEST(EditorFiles, SaveSlotsMarkTheEditedTheTakenAndTheFree) {
    TempFolder folder;
    // The stream is a temporary, so the file is written and closed by the end of the statement,
    // before the folder is examined.
    std::ofstream(BoardSaveLoad::FileName(folder.Path() + "/", 3)) << "{}";
    std::ofstream(BoardSaveLoad::FileName(folder.Path() + "/", 150)) << "{}";
    // Level 5 is the one being edited and has no file, yet it must be marked as Editing rather
    // than Free.
    const std::vector<SaveSlot> slots = BoardEditor::SaveSlots(5, folder.Path());
    ASSERT_EQ(slots.size(), 150u);
    struct Row {
        int n;
        SaveSlot slot;
        const char* picture;
    };
    for (const Row& r : {Row{1, SaveSlot::Free, "base_black"}, Row{3, SaveSlot::Taken, "base_blue"},
                         Row{5, SaveSlot::Editing, "base_yellow"}, Row{150, SaveSlot::Taken, "base_blue"}}) {
        // Slots are stored from index 0 and levels from 1, so level 150 sits at index 149, the
        // last one.
        EXPECT_EQ(slots[static_cast<size_t>(r.n - 1)], r.slot) << r.n;
        EXPECT_STREQ(SaveSlotPicture(slots[static_cast<size_t>(r.n - 1)]), r.picture) << r.n;
    }
}

TEST(EditorTools, EveryButtonNamesItsTool) {
    EXPECT_EQ(EditorToolButtons().size(), 24u);
    for (const std::string& button : EditorToolButtons()) {
        EditorOperation op;
        // Goes from the button to the operation, to its name and back to the operation. A tool
        // missing from either lookup, or two tools sharing a name, would break the circle.
        ASSERT_TRUE(EditorOperationFromButton(button, op)) << button;
        EditorOperation back;
        ASSERT_TRUE(EditorOperationFromName(EditorOperationName(op), back)) << button;
        EXPECT_EQ(back, op) << button;
    }
    EditorOperation op;
    // The button's name is spelled this way on purpose in the lookup and differs from the
    // operation's own; correcting one side alone would leave the button without a tool.
    EXPECT_TRUE(EditorOperationFromButton("btPowerUpLighning", op));
    EXPECT_EQ(op, EditorOperation::PowerUpLightning);
    EXPECT_FALSE(EditorOperationFromButton("btNothing", op));
}

}  // namespace
}  // namespace mw::test
