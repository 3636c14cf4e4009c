// The end of a level on the board: the last power-ups, the stillness before the end, open forms, the
// bonus from moves left, the developers' skip key and level log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "TestWorld.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/UiBuild.h"
#include "board/BoardInvariants.h"
#include "level/ProfileProgress.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// Each test loads a small level into a `TestWorld`, steps it frame by frame and then reads the
// board's status, its statistics, the open modal forms or a file written on the way.
// `WatchToTheEnd` records when things happened, for the tests that care about timing, while
// `CompleteLevel` plays a level with met goals to its end, for the tests about the profile,
// analytics and the log. `Ended` accepts a lost level as well as a won one, so a test that needs a
// win also looks for the level-completed form. Tests that open a form close it again, because the
// list in `Dialogs` is shared.
bool Ended(const Board& b) {
    return b.Status == BoardStatus::bsCompleted || b.Status == BoardStatus::bsNotCompleted;
}

bool EndDialogOpen(const Dialog* d) {
    return std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), d) != Dialogs::Modals.end();
}

// Frame by frame until the level ends: when each of the starting power-ups went off, and the last frame in
// which a token changed cells (a fall; its glide into the cell follows).
struct EndWatch {
    std::vector<int> fired;  // frames, in firing order
    int lastMove = -1;       // the start of the level when nothing fell
    int endFrame = -1;
};

// Plays on from the board's present state, so a drag may come before the call. If the level does
// not end within `maxFrames` (20 seconds at 60 frames a second), or had already ended before the
// call, `endFrame` stays -1; callers check that first.
EndWatch WatchToTheEnd(TestWorld& w, int maxFrames = 60 * 20) {
    Board& b = *w.board();
    Engine& e = w.GetEngine();
    std::map<Token*, ObjectId> powerUps;
    for (Token* t : b.TokenList)
        if (t->Info.IsOnboardPowerUp()) powerUps[t] = t->gameObject()->Id();
    // Holds the cells of the previous frame, keyed by object id and not by pointer, since the
    // address of a destroyed token can be given to a new one.
    std::unordered_map<ObjectId, const BoardTab*> where;
    EndWatch watch;
    for (int f = 0; f < maxFrames && !Ended(b); ++f) {
        w.Frames(1);
        for (auto it = powerUps.begin(); it != powerUps.end();) {
            // The order matters: once the id no longer resolves, the token pointer must not be
            // followed, and the short circuit prevents it. A power-up counts as fired from the
            // first frame in which it is dying or gone.
            if (!e.Resolve(it->second) || it->first->Morrendo) {
                watch.fired.push_back(f);
                it = powerUps.erase(it);
            } else {
                ++it;
            }
        }
        std::unordered_map<ObjectId, const BoardTab*> now;
        for (Token* t : b.TokenList) {
            const ObjectId id = t->gameObject()->Id();
            now[id] = t->Anexasdoem();
            auto before = where.find(id);
            // A token not seen in the previous frame counts as a move too, so refills from above
            // push `lastMove` forward. For the same reason the first frame always counts on a
            // board with tokens. A token that merely disappears does not count.
            if (before == where.end() || before->second != now[id]) watch.lastMove = f;
        }
        where = std::move(now);
        if (Ended(b)) watch.endFrame = f;
    }
    return watch;
}

// A level whose goals are met from the start; no moves to turn into a bonus.
LevelFixture DoneAtOnce(std::vector<std::string> rows) {
    LevelFixture level(std::move(rows));
    level.token1Goal = 0;
    level.movementsLimit = 0;
    return level;
}

struct FinalCase {
    const char* name;
    std::vector<std::string> rows;
    // Must equal the number of P pieces in `rows`: the board FourApart has one in each corner,
    // hence 4.
    size_t powerUps;
};

class FinalPowerUps : public testing::TestWithParam<FinalCase> {};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const FinalCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(FinalPowerUps, GoOffOneAfterAnotherAndTheLevelEndsAfterASecondOfStillness) {
    const FinalCase& c = GetParam();
    TestWorld w;
    ASSERT_TRUE(w.Load(DoneAtOnce(c.rows)));
    const EndWatch watch = WatchToTheEnd(w);
    ASSERT_NE(watch.endFrame, -1) << "the level never ended";
    ASSERT_EQ(watch.fired.size(), c.powerUps) << "every power-up left on the board goes off";
    // With fewer than two power-ups there is no gap to measure and the loop does not run.
    for (size_t i = 1; i < watch.fired.size(); ++i) {
        // At 60 frames a second 0.05 s is 3 frames, and one more is allowed for a delay that runs
        // out between two frames. Power-ups going off at frames 100, 103 and 107 would pass with
        // gaps of 3 and 4; two in the same frame would give 0 and fail.
        const int gap = watch.fired[i] - watch.fired[i - 1];
        EXPECT_GE(gap, 3) << "power-up " << i << " came less than 0.05 s after the one before";
        EXPECT_LE(gap, 4) << "power-up " << i << " waited longer than 0.05 s";
    }
    // A second of stillness after the last fall and the last power-up; a fall's glide and a blast's
    // fading take a little more, but not half a second more.
    const int lastEvent = std::max(watch.lastMove, watch.fired.empty() ? -1 : watch.fired.back());
    // The window is 60 to 90 frames, 1 to 1.5 seconds. With the last event at frame 200, the end
    // must fall within frames 260 to 290.
    EXPECT_GE(watch.endFrame - lastEvent, 60) << "the level ended on a board that was not still";
    EXPECT_LE(watch.endFrame - lastEvent, 90) << "the level waited on after the board was still";
    EXPECT_TRUE(EndDialogOpen(w.board()->formLevelCompleted)) << "the end opens the level-completed form";
    Dialogs::CloseModals();
}

INSTANTIATE_TEST_SUITE_P(
    LevelEnd, FinalPowerUps,
    testing::Values(FinalCase{"NoPowerUpLeft", {"12341234", "34123412", "12341234"}, 0},
                    FinalCase{
                        "FourApart", {"P1234123P", "341234123", "123412341", "341234123", "P1234123P"}, 4}),
    [](const testing::TestParamInfo<FinalCase>& i) { return std::string(i.param.name); });

TEST(LevelEnd, WaitsForAnOpenFormToClose) {
    TestWorld w;
    ASSERT_TRUE(w.Load(DoneAtOnce({"12341234", "34123412", "12341234"})));
    Board& b = *w.board();
    Engine& e = w.GetEngine();
    Dialog* notice = ui::MakeForm(e, ui::MakeCanvas(e, "Notice", 30), "formNotice", {300, 200}, "menu");
    Dialogs::ShowDialog(notice);
    // Four seconds is far beyond the 1.5 seconds in which a still board must end, so only the open
    // form can be holding the level back.
    w.Seconds(4);
    EXPECT_EQ(b.Status, BoardStatus::bsCompletedWaitFinish) << "no end while a form is open";
    EXPECT_FALSE(EndDialogOpen(b.formLevelCompleted));
    Dialogs::CloseDialog(notice);
    // Two frames are too few for a new second of stillness: closing the form must release an end
    // that is already due, not start the wait again.
    w.Frames(2);
    EXPECT_TRUE(Ended(b)) << "the end comes once the form is closed";
    EXPECT_TRUE(EndDialogOpen(b.formLevelCompleted));
    Dialogs::CloseModals();
}

TEST(LevelEnd, GoalReachedWithTheLastMoveCompletesTheLevel) {
    TestWorld w;
    // Row 1 starts 1, 1, 2 and the cell under that 2 holds a 1. Swapping columns 3 of rows 1 and 2
    // makes row 1 start 1, 1, 1, which meets the goal of 3 and uses up the limit of 1 in the same
    // move.
    LevelFixture level({"11234552", "34123435", "43412343"});
    level.movementsLimit = 1;
    level.token1Goal = 3;
    ASSERT_TRUE(w.Load(level));
    Board& b = *w.board();
    w.Seconds(1);
    w.Drag(3, 1, 3, 2);  // lines up three of token1 with the only move
    const EndWatch watch = WatchToTheEnd(w);
    ASSERT_NE(watch.endFrame, -1) << "out of moves, the reached goal still ends the level as a win";
    EXPECT_EQ(b.Statistics.MovementsLeftOnLevelCompleted, 0);
    EXPECT_EQ(b.Statistics.MovementsOnLevelCompleted, 1);
    // `endFrame` is also set for a lost level, so this form is what shows that the reached goal
    // won over running out of moves.
    EXPECT_TRUE(EndDialogOpen(b.formLevelCompleted));
    Dialogs::CloseModals();
}

struct CheatCase {
    const char* name;
    bool cheats;
    bool skipped;
};

class SkipKey : public testing::TestWithParam<CheatCase> {};

void PrintTo(const CheatCase& c, std::ostream* os) {
    *os << c.name;
}

// The goals are not met and no move is made, so the key is the only thing in the test that can
// take the board out of `bsPlaying`.
TEST_P(SkipKey, CompletesTheLevelOnlyWithCheatsOn) {
    const CheatCase& c = GetParam();
    TestWorld w;
    ASSERT_TRUE(w.Load(LevelFixture({"12341234", "34123412", "12341234"})));
    Board& b = *w.board();
    ASSERT_NE(Main::main(), nullptr);
    Main::main()->Config.CheatMode = c.cheats;
    w.Seconds(1);
    Input& in = w.GetEngine().GetInput();
    // The key is held for one whole frame and released for another, so that the board gets a frame
    // in which to see the press.
    in.KeyDown(Key::N);
    w.Frames(1);
    in.KeyUp(Key::N);
    w.Frames(1);
    // Compares in both directions: with cheats off, the same key press must leave the level
    // playing.
    EXPECT_EQ(b.Status != BoardStatus::bsPlaying, c.skipped);
    if (c.skipped) {
        EXPECT_EQ(b.Statistics.MovementsOnLevelCompleted, 0) << "the finish is recorded";
        EXPECT_EQ(b.Statistics.MovementsLeftOnLevelCompleted, 100);
    }
    // The flag lives in the shared `Main` and not in the board, so it is put back after the case.
    Main::main()->Config.CheatMode = false;
}

INSTANTIATE_TEST_SUITE_P(LevelEnd, SkipKey,
                         testing::Values(CheatCase{"CheatsOn", true, true},
                                         CheatCase{"CheatsOff", false, false}),
                         [](const testing::TestParamInfo<CheatCase>& i) {
                             return std::string(i.param.name);
                         });

struct BonusCase {
    const char* name;
    int movementsLimit;
    int gameMode;
    int bonus;  // power-ups made from the moves left
};

class BonusFromMovesLeft : public testing::TestWithParam<BonusCase> {};

void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << c.name;
}

// The goal is 0, so the level is won at the start with the full limit unspent, and that whole
// limit is what the bonus works from.
TEST_P(BonusFromMovesLeft, EveryMoveLeftBecomesAPowerUpThatGoesOffBeforeTheEnd) {
    const BonusCase& c = GetParam();
    TestWorld w;
    LevelFixture level({"12341234", "34123412", "12341234", "34123412"});
    level.token1Goal = 0;
    level.movementsLimit = c.movementsLimit;
    level.gameMode = c.gameMode;
    ASSERT_TRUE(w.Load(level));
    Board& b = *w.board();
    // A set of ids, because a power-up stays on the board for several frames and must count once.
    std::unordered_set<ObjectId> turned;
    int sounds = 0;
    for (int f = 0; f < 60 * 30 && !Ended(b); ++f) {
        w.Frames(1);
        for (const std::string& s : w.Sounds())
            sounds += s == "bonus_powerup";
        for (Token* t : b.TokenList)
            if (t->Info.IsOnboardPowerUp()) turned.insert(t->gameObject()->Id());
        // A token turned in place leaves the free ones: the board's count must follow.
        const std::vector<std::string> broken = CheckBoardInvariants(b);
        ASSERT_TRUE(broken.empty()) << "frame " << f << ": " << broken.front();
    }
    ASSERT_TRUE(Ended(b));
    EXPECT_EQ(sounds, c.bonus) << "one flying bonus per move left";
    // A lower bound only: the set takes in every power-up seen on the board, whatever made it.
    EXPECT_GE(turned.size(), static_cast<size_t>(c.bonus)) << "each bonus turned a token";
    for (Token* t : b.TokenList)
        EXPECT_FALSE(t->Info.IsOnboardPowerUp()) << "a bonus power-up was left over";
    // Each bonus is booked as a spent move: with a limit of 3, `Movements` ends at 3, while
    // `MovementsLeftOnLevelCompleted` still says 3 because it was recorded before the first bonus.
    // The timed level turns no moves into bonuses and stays at 0, although its limit is 5.
    EXPECT_EQ(b.Statistics.Movements, c.gameMode == 0 ? c.movementsLimit : 0);
    EXPECT_EQ(b.Statistics.MovementsLeftOnLevelCompleted, c.movementsLimit) << "the finish comes first";
    Dialogs::CloseModals();
}

INSTANTIATE_TEST_SUITE_P(LevelEnd, BonusFromMovesLeft,
                         testing::Values(BonusCase{"ThreeMovesLeft", 3, 0, 3},
                                         BonusCase{"NoMoveLeft", 0, 0, 0}, BonusCase{"TimedLevel", 5, 1, 0}),
                         [](const testing::TestParamInfo<BonusCase>& i) {
                             return std::string(i.param.name);
                         });

// ---------------------------------------------------------------- the developers' level log

std::string LogPath() {
    // The folder comes from `Main`, so a test that prepares the log must ask for the path after
    // the level is loaded; without a `Main` the folder part is empty.
    Main* m = Main::main();
    return Files::Join(m ? m->SaveFolder : std::string(), BoardStatistics::kLogFile);
}

std::string Header() {
    return std::string(BoardStatistics::kLogHeader) + "\r\n";
}

// Loads a level whose goals are met, runs `before` (the controller exists then), and plays to the end.
Board* CompleteLevel(TestWorld& w, int level, const std::function<void()>& before = {}) {
    Board* b = w.Load(DoneAtOnce({"12341234", "34123412", "12341234"}));
    if (!b) return nullptr;
    // The fixture carries no level number, so it is set after loading and before the first frame,
    // in time for the booking and the log row.
    b->Info.Level = level;
    // Calling an empty `std::function` throws, hence the test for the default argument.
    if (before) before();
    for (int i = 0; i < 60 * 10 && !Ended(*b); ++i)
        w.Frames(1);
    // An open form holds back the end of a level, so the results are closed before the same world
    // plays another one.
    Dialogs::CloseModals();
    return Ended(*b) ? b : nullptr;
}

// The win is booked as the level ends, so leaving from the results (quitting, playing again) keeps it.
TEST(LevelEnd, CompletionIsBookedInTheProfileAndSentToAnalytics) {
    TestWorld w;
    // Checks beforehand that level 6 is not yet completed; otherwise the check after the end would
    // prove nothing.
    Board* b = CompleteLevel(w, 6, [] { ASSERT_FALSE(LevelCompletedBefore(6)); });
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(LevelCompletedBefore(6));
    EXPECT_FALSE(LevelCompletedBefore(7));
    ASSERT_NE(Main::main()->PlayerData(), nullptr);
    EXPECT_GE(Main::main()->PlayerData()->UnlockedLevel, 7) << "the next level stays shut";
    const std::vector<std::string>& sent = w.GetPlatform().GetAnalytics().Sent();
    const auto completion = std::find_if(sent.begin(), sent.end(), [](const std::string& line) {
        return line.find("\"event\":\"LevelCompleted - 6\"") != std::string::npos;
    });
    ASSERT_NE(completion, sent.end()) << "no completion event";
    // The goals were met without a move, so the count is 0, and it is sent as quoted text, not as
    // a bare number.
    EXPECT_NE(completion->find("\"Movements\":\"0\""), std::string::npos) << *completion;
    EXPECT_NE(completion->find("\"Score\":\"" + std::to_string(b->Statistics.Score) + "\""),
              std::string::npos)
        << *completion;
}

TEST(LevelLog, FirstCompletionCreatesTheFileWithItsHeaderAndLaterOnesAppendARow) {
    TestWorld w;
    Board* first = CompleteLevel(w, 4);
    ASSERT_NE(first, nullptr);
    // `ToExcel` gives the row without a line end. The text is built here, before the second level
    // is loaded, and `first` is not used after that.
    const std::string row1 = first->Statistics.ToExcel(4, first->BoardGameMode) + "\r\n";
    // A missing file reads as "(none)", which gives a readable mismatch where `value()` would
    // throw.
    EXPECT_EQ(Files::Read(LogPath()).value_or("(none)"), Header() + row1);
    const std::optional<FileStamp> stamp = Files::Stamp(LogPath());
    Board* second = CompleteLevel(w, 5);
    ASSERT_NE(second, nullptr);
    const std::string row2 = second->Statistics.ToExcel(5, second->BoardGameMode) + "\r\n";
    EXPECT_EQ(Files::Read(LogPath()).value_or("(none)"), Header() + row1 + row2) << "one header, two rows";
    ASSERT_TRUE(stamp && Files::Stamp(LogPath()));
    // A file rewritten through a temporary copy and a rename would have the same text but another
    // inode.
    EXPECT_EQ(Files::Stamp(LogPath())->inode, stamp->inode) << "the row is appended, the file not replaced";
}

TEST(LevelLog, AnExistingLogIsAppendedToAsItIs) {
    TestWorld w;
    // Rows of an older build (other columns, no line end at the very end) are not read or mended.
    const std::string old = "Level,Time\r\n1,20\r\n2,3";
    // Written from the callback because the save folder is known only once the level is loaded.
    // The old text ends in "2,3" and the new row begins with its level, so the joined line reads
    // "2,37," and so on.
    Board* b = CompleteLevel(w, 7, [&] { ASSERT_TRUE(Files::Write(LogPath(), old)); });
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Files::Read(LogPath()).value_or("(none)"),
              old + b->Statistics.ToExcel(7, b->BoardGameMode) + "\r\n");
}

TEST(LevelLog, NothingIsWrittenWhenTheLogIsOff) {
    TestWorld w;
    // The non-null result proves that the level did end, so the missing file is down to the switch
    // and not to a level that never finished.
    ASSERT_NE(CompleteLevel(w, 3, [] { Main::main()->Config.LogLevelsInfo = false; }), nullptr);
    EXPECT_FALSE(Files::Exists(LogPath()));
}

struct RowCase {
    const char* name;
    BoardStatistics stats;
    int level;
    BoardGameMode mode;
    const char* row;
};

BoardStatistics Stats(float time, int moves, int left, int score, int coins, int timeLeft) {
    BoardStatistics s;
    s.TimePlaying = time;
    s.MovementsOnLevelCompleted = moves;
    s.MovementsLeftOnLevelCompleted = left;
    s.Score = score;
    s.Coins = coins;
    s.TimeLeftOnLevelCompleted = timeLeft;
    return s;
}

TEST(LevelLog, RowHoldsOneValuePerHeaderColumn) {
    // In the first case 61.9 seconds becomes 61, cut and not rounded. The 0 after the score 4350
    // belongs to a value `Stats` does not set, then come 30 coins, -61 seconds left and the mode.
    // Negative values are written as they are.
    const RowCase cases[] = {
        {"MovesLevel", Stats(61.9f, 12, 8, 4350, 30, -61), 12, BoardGameMode::MovesLimited,
         "12,61,12,8,4350,0,30,-61,MovesLimited"},
        {"TimedLevel", Stats(45.2f, 20, -20, 900, 0, 74), 3, BoardGameMode::Timed,
         "3,45,20,-20,900,0,0,74,Timed"},
    };
    // One column more than there are commas: the expected rows hold 8 commas, so the header must
    // name 9 columns. A column added to the header or to the row alone fails here.
    const size_t columns = static_cast<size_t>(
        std::count(BoardStatistics::kLogHeader,
                   BoardStatistics::kLogHeader + std::char_traits<char>::length(BoardStatistics::kLogHeader),
                   ',') +
        1);
    for (const RowCase& c : cases) {
        const std::string row = c.stats.ToExcel(c.level, c.mode);
        EXPECT_EQ(row, c.row) << c.name;
        EXPECT_EQ(static_cast<size_t>(std::count(row.begin(), row.end(), ',') + 1), columns) << c.name;
    }
}

}  // namespace
}  // namespace mw
