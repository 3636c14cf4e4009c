// The bot's measurement of levels and the deterministic replay of recorded plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "board/Board.h"
#include "headless/HeadlessBot.h"
#include "headless/HeadlessLevel.h"
#include "headless/HeadlessLevelPlay.h"
#include "headless/InputTape.h"
#include "headless/LevelBot.h"
#include "platform/Files.h"
#include "platform/Random.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

// A folder of its own for each test's level files and tapes.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "moonwick-bot-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string p = path_ + "/" + name;
        EXPECT_TRUE(Files::WriteAtomic(p, text));
        return p;
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Starts without a move (the colours repeat every second cell), so it is shuffled first; then the
// greedy bot's long lines make power-ups and the refill cascades.
LevelFixture DeadStart() {
    LevelFixture level(
        {"12341234", "34123412", "12341234", "34123412", "12341234", "34123412", "12341234", "34123412"},
        {"token1", "token2", "token3", "token4"});
    level.movementsLimit = 25;
    return level;
}

nlohmann::json WithoutWallClock(const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line);
    j.erase("wall_seconds");
    j.erase("moves_per_second");
    return j;
}

// What a bot run gives, its wall-clock figures left out: the status, the lines, the errors and the
// recorded tape.
struct BotRunResult {
    int status;
    std::vector<nlohmann::json> lines;
    std::string err, tape;
};

BotRunResult RunAndCollect(const BotOptions& o) {
    std::ostringstream out, err;
    BotRunResult r;
    r.status = RunBot(o, out, err);
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);)
        r.lines.push_back(WithoutWallClock(l));
    r.err = err.str();
    r.tape = o.recordFile.empty() ? "" : Files::Read(o.recordFile).value_or("");
    return r;
}

TEST(BotReplay, RecordedBotPlayWithCascadesAShuffleAndPowerUpsReplaysToTheSameBoard) {
    TempDir dir;
    const std::string levelText = DeadStart().ToJson();
    const std::string level = dir.Write("dead.json", levelText);
    BotOptions o;
    o.saveDir = dir.Path();
    o.maxSeconds = 120;
    InputTape tape;
    std::string why;
    const std::optional<BotPlay> play = PlayLevelOnce(levelText, level, 99, o, &tape, &why);
    ASSERT_TRUE(play) << why;
    EXPECT_GE(play->shuffles, 1) << "the dead start was shuffled";
    EXPECT_TRUE(play->sawPowerUp) << "a long line made a power-up";
    const nlohmann::json recorded = nlohmann::json::parse(tape.finalDump);
    EXPECT_GT(recorded["matchs"].get<int>(), recorded["movements"].get<int>())
        << "cascades made more matches";
    ASSERT_FALSE(tape.events.empty());

    const std::string tapeFile = dir.Write("play.tape", tape.Write());
    std::ostringstream out, err;
    ReplayOptions r{level, tapeFile, dir.Path(), ""};
    EXPECT_EQ(RunReplay(r, out, err), kLevelPlayOk) << err.str();
    EXPECT_EQ(out.str(), tape.finalDump + "\n");
    EXPECT_EQ(nlohmann::json::parse(out.str())["scene"], "level");  // the line a level play prints

    // The comparison is real: another seed under the same input ends elsewhere.
    InputTape other = tape;
    other.seed = 100;
    std::ostringstream out2, err2;
    ReplayOptions r2{level, dir.Write("other.tape", other.Write()), dir.Path(), ""};
    EXPECT_EQ(RunReplay(r2, out2, err2), kReplayMismatch);
    EXPECT_NE(err2.str().find("other.tape"), std::string::npos);
}

TEST(BotReplay, RecordedScriptReplaysToItsLastDump) {
    TempDir dir;
    const std::string level =
        dir.Write("level.json", LevelFixture{{"11234552", "34123435", "43412343"}}.ToJson());
    const std::string script =
        dir.Write("play.txt", "wait 1\ndrag 3 1 3 2\nwait 1\ndump\ntap 8 1\ntap 8 2\nwait 2\ndump\n");
    LevelPlayOptions p;
    p.levelFile = level;
    p.scriptFile = script;
    p.seed = 5;
    p.saveDir = dir.Path();
    p.recordFile = dir.Path() + "/script.tape";
    std::ostringstream out, err;
    ASSERT_EQ(RunLevelPlay(p, out, err), kLevelPlayOk) << err.str();
    std::istringstream lines(out.str());
    std::string line, last;
    while (std::getline(lines, line))
        last = line;
    ASSERT_NE(nlohmann::json::parse(last)["matchs"].get<int>(), 0);

    std::ostringstream replayed, err2;
    ReplayOptions r{level, p.recordFile, dir.Path(), ""};
    EXPECT_EQ(RunReplay(r, replayed, err2), kLevelPlayOk) << err2.str();
    EXPECT_EQ(replayed.str(), last + "\n");
}

TEST(Bot, SameSeedGivesTheSameLineAndAFolderGivesALinePerLevel) {
    TempDir dir;
    LevelFixture a({"........", "........", "........", "........"});
    a.movementsLimit = 6;
    LevelFixture b({".....", ".....", "....."});
    b.movementsLimit = 4;
    dir.Write("a.json", a.ToJson());
    dir.Write("b.json", b.ToJson());
    BotOptions o;
    o.levelDir = dir.Path();
    o.plays = 2;
    o.seed = 11;
    o.saveDir = dir.Path() + "/save";
    std::ostringstream first, second, err;
    ASSERT_EQ(RunBot(o, first, err), 0) << err.str();
    ASSERT_EQ(RunBot(o, second, err), 0) << err.str();
    std::istringstream l1(first.str()), l2(second.str());
    std::string x, y;
    int lines = 0;
    while (std::getline(l1, x) && std::getline(l2, y)) {
        ++lines;
        const nlohmann::json j = WithoutWallClock(x);
        EXPECT_EQ(j, WithoutWallClock(y));
        EXPECT_EQ(j["plays"], 2);
        EXPECT_EQ(j["wins"], 0) << "a goal of a thousand is out of reach";
        EXPECT_EQ(j["pass_rate"], 0.0);
        EXPECT_GT(j["moves_mean"].get<double>(), 0);
        EXPECT_LE(j["moves_p95"].get<double>(), lines == 1 ? 6 : 4);
        EXPECT_TRUE(nlohmann::json::parse(x).contains("moves_per_second"));
    }
    EXPECT_EQ(lines, 2);
}

// Levels played side by side print what one at a time prints, in the folder's order, though the longest
// level comes first and finishes last; a broken level is named in its place and the first level's first
// play is the one recorded.
TEST(Bot, JobsPrintTheLinesOfOneJobInLevelOrder) {
    TempDir dir, outputs;
    LevelFixture longest({"........", "........", "........", "........"});
    longest.movementsLimit = 12;
    LevelFixture small({".....", ".....", "....."});
    small.movementsLimit = 3;
    dir.Write("a.json", longest.ToJson());
    dir.Write("b.json", "{\"BoardTabs\": [");
    dir.Write("c.json", small.ToJson());
    dir.Write("d.json", small.ToJson());
    auto run = [&](int jobs) {
        BotOptions o;
        o.levelDir = dir.Path();
        o.plays = 2;
        o.seed = 5;
        o.jobs = jobs;
        o.saveDir = outputs.Path() + "/save";
        o.recordFile = outputs.Path() + "/tape-" + std::to_string(jobs);
        return RunAndCollect(o);
    };
    const BotRunResult one = run(1);
    ASSERT_EQ(one.lines.size(), 3u);
    EXPECT_EQ(one.status, kBotBadLevel);
    EXPECT_NE(one.err.find("b.json"), std::string::npos);
    EXPECT_FALSE(one.tape.empty());
    for (int jobs : {2, 4}) {
        const BotRunResult many = run(jobs);
        EXPECT_EQ(many.status, one.status) << jobs << " jobs";
        EXPECT_EQ(many.lines, one.lines) << jobs << " jobs";
        EXPECT_EQ(many.err, one.err) << jobs << " jobs";
        EXPECT_EQ(many.tape, one.tape) << jobs << " jobs";
    }
}

// A level's plays cut into chunks, spread over jobs and put together again give what one job playing
// them in turn gives: every figure, the errors, the status and the recorded tape.
TEST(Bot, ChunksOfPlaysSpreadOverJobsGiveWhatOneJobGives) {
    TempDir good, mixed, outputs;
    LevelFixture longer({"........", "........", "........", "........"});
    longer.movementsLimit = 8;
    LevelFixture small({".....", ".....", "....."});
    small.movementsLimit = 3;
    good.Write("a.json", longer.ToJson());
    good.Write("b.json", small.ToJson());
    mixed.Write("a.json", "{\"BoardTabs\": [");
    mixed.Write("b.json", longer.ToJson());
    mixed.Write("c.json", small.ToJson());
    const struct Row {
        const char* name;
        const TempDir* dir;
        const char* levelFile;  // one file of the folder, or all of it
        int plays, chunkPlays, jobs;
        bool record;
    } rows[] = {
        {"plays not divisible by the chunk", &good, nullptr, 5, 2, 3, true},
        {"one play", &good, nullptr, 1, 0, 4, false},
        {"a play per chunk, more jobs than chunks", &good, nullptr, 3, 1, 8, false},
        {"a chunk larger than the plays", &good, nullptr, 3, 10, 2, false},
        {"a broken level first among good ones", &mixed, nullptr, 3, 2, 3, true},
        {"chunks played in one process", &mixed, nullptr, 5, 2, 1, true},
        {"one level file spread over jobs", &good, "a.json", 4, 0, 3, true},
    };
    int runs = 0;
    auto run = [&](const Row& row, int chunkPlays, int jobs) {
        BotOptions o;
        if (row.levelFile)
            o.levelFile = row.dir->Path() + "/" + row.levelFile;
        else
            o.levelDir = row.dir->Path();
        o.plays = row.plays;
        o.chunkPlays = chunkPlays;
        o.jobs = jobs;
        o.seed = 9;
        o.saveDir = outputs.Path() + "/save";
        if (row.record) o.recordFile = outputs.Path() + "/tape-" + std::to_string(runs++);
        return RunAndCollect(o);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BotRunResult one = run(row, 0, 1);
        const bool broken = row.dir == &mixed;
        ASSERT_EQ(one.lines.size(), row.levelFile ? 1u : 2u);
        EXPECT_EQ(one.status, broken ? kBotBadLevel : 0);
        EXPECT_EQ(one.err.find("a.json") != std::string::npos, broken) << one.err;
        EXPECT_EQ(one.tape.empty(), !row.record);
        const BotRunResult chunked = run(row, row.chunkPlays, row.jobs);
        EXPECT_EQ(chunked.status, one.status);
        EXPECT_EQ(chunked.lines, one.lines);
        EXPECT_EQ(chunked.err, one.err);
        EXPECT_TRUE(chunked.tape == one.tape) << "the same first play recorded";
    }
}

// A bot play's saves are never looked at again: none of them reaches the disk, and a stale save
// there does not reach the play.
TEST(Bot, APlayWritesNothingToDisk) {
    TempDir dir;
    BotOptions o;
    o.saveDir = dir.Path();
    LevelFixture level({"......", "......", "......"});
    level.movementsLimit = 3;
    const std::string stale = Files::Join(dir.Path(), o.saveName + "/save.sav");
    ASSERT_TRUE(Files::CreateFolder(Files::Join(dir.Path(), o.saveName)));
    ASSERT_TRUE(Files::Write(stale, "not a save"));
    const long before = Files::Flushes();
    std::string why;
    ASSERT_TRUE(PlayLevelOnce(level.ToJson(), "level", 3, o, nullptr, &why)) << why;
    EXPECT_EQ(Files::Flushes(), before);
    EXPECT_EQ(Files::List(Files::Join(dir.Path(), o.saveName)), std::vector<std::string>{"save.sav"});
    EXPECT_EQ(Files::Read(stale), "not a save");
    // Outside a play a save still reaches the disk.
    ASSERT_TRUE(Files::WriteAtomic(dir.Path() + "/kept", "x"));
    EXPECT_GT(Files::Flushes(), before);
}

// Each play builds its level, which names the board's pictures from the sprites folder; the names are
// kept from one play to the next only while that folder is unchanged.
TEST(Bot, ALevelBuiltAfterASpriteIsAddedNamesIt) {
    TempDir dir;
    namespace fs = std::filesystem;
    const fs::path shipped = Files::DefaultAssetsFolder();
    const fs::path assets = fs::path(dir.Path()) / "assets";
    fs::create_directories(assets / "sprites");
    for (const fs::directory_entry& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "sprites")
            fs::create_directory_symlink(e.path(), assets / e.path().filename());
    for (const fs::directory_entry& e : fs::directory_iterator(shipped / "sprites"))
        fs::create_symlink(e.path(), assets / "sprites" / e.path().filename());
    const fs::path added = assets / "sprites" / "zz-added.svg";
    fs::copy_file(shipped / "sprites" / fs::directory_iterator(shipped / "sprites")->path().filename(),
                  added);
    LevelFixture level({"......", "......", "......"});
    auto sprites = [&] {
        HeadlessLevel play(1, 60, dir.Path(), assets.string(), nullptr, false);
        std::string why;
        const Board* b = play.Build(level.ToJson(), "level", &why);
        EXPECT_TRUE(b) << why;
        return b ? b->Sprites : std::vector<std::string>{};
    };
    auto named = [](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), "zz-added") != names.end();
    };
    EXPECT_TRUE(named(sprites()));
    fs::remove(added);
    EXPECT_FALSE(named(sprites())) << "a sprite removed from the folder";
    fs::copy_file(shipped / "sprites" / fs::directory_iterator(shipped / "sprites")->path().filename(),
                  added);
    EXPECT_TRUE(named(sprites())) << "a sprite added to the folder";
}

TEST(Bot, UnreadableLevelIsReportedByName) {
    BotOptions o;
    o.levelFile = "/nonexistent/level-that-is-not.json";
    std::ostringstream out, err;
    EXPECT_EQ(RunBot(o, out, err), kBotBadLevel);
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find("level-that-is-not.json"), std::string::npos);
}

TEST(Bot, GoalsPolicyPrefersAWantedColourWhereGreedyTakesTheLongestLine) {
    TestWorld w;
    // (6,2) up lines up five of token5; (3,3) up three of token1, the colour the level's goal wants.
    Board* b = w.Load(LevelFixture{{"52455355", "11342542", "24134234", "35243423"}});
    ASSERT_NE(b, nullptr);
    b->SpawnActive = false;
    ASSERT_TRUE(w.Settle());
    ASSERT_TRUE(b->ShowHint(true));
    Random random;
    const ValidMoviment* greedy = ChooseMove(*b, BotPolicy::Greedy, random);
    const ValidMoviment* goals = ChooseMove(*b, BotPolicy::Goals, random);
    ASSERT_TRUE(greedy && goals);
    EXPECT_EQ(greedy->Origem, w.Cell(6, 2));
    EXPECT_EQ(goals->Origem, w.Cell(3, 3));
    EXPECT_EQ(ParseBotPolicy("goals"), BotPolicy::Goals);
    EXPECT_FALSE(ParseBotPolicy("best"));
}

// A line of three that appears on a resting board (here painted, in play a landing between two ticks
// of the cascade watcher) is the watcher's to claim: the bot waits for it instead of moving over it.
TEST(Bot, WaitsForTheCascadeWatcherToClaimALineBeforeMoving) {
    TestWorld w;
    Board* b = w.Load(LevelFixture{{"12341234", "34123412", "12341234", "34123412"}});
    ASSERT_NE(b, nullptr);
    b->SpawnActive = false;
    ASSERT_TRUE(w.Settle());
    w.Frames(30);
    ASSERT_TRUE(BotMayMove(*b)) << "the settled board is ready for a move";
    const int matches = b->Statistics.Matchs;
    w.Paint({"", "333"});  // row 2 starts with three of token3
    EXPECT_FALSE(BotMayMove(*b)) << "the bot moved over an unclaimed line";
    int frames = 0;
    while (!BotMayMove(*b) && frames < 600) {
        w.Frames(1);
        ++frames;
    }
    EXPECT_TRUE(BotMayMove(*b));
    EXPECT_GT(b->Statistics.Matchs, matches) << "the watcher claimed the painted line";
    EXPECT_GT(frames, 1);
}

}  // namespace
}  // namespace mw
