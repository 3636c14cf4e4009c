// Loading and saving "save.sav": log lines, hooks, preferences, surviving broken files, keeping the ones
// set aside, and saves written off the caller's thread.
#include "app/SaveGame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/SpecialFiles.h"
#include "platform/TempFolder.h"
#include "platform/WriterGate.h"

namespace mw {
namespace {

using testing_support::FifoFeeder;
using testing_support::KindAt;
using testing_support::MakeFifo;
using testing_support::TempFolder;
using WriterGate = testing_support::WriterGate;

// A save folder of its own, the controller's hooks recorded as text.
class SaveGameTest : public ::testing::Test {
  protected:
    // Members are built in the order they are declared, so files exists before prefs asks it for a
    // path, and save comes after all three things it is given. The hooks are filled in the body,
    // when calls and externalTranslation exist too.
    SaveGameTest()
        : files(dir / "save", dir / "assets"),
          prefs(files.SavePath("prefs.json")),
          save(files, prefs, config) {
        save.Hooks.SetFullScreen = [this](bool f) { calls.push_back(f ? "full screen" : "window"); };
        // std::to_string prints six decimals, so 0.25 is recorded as "music 0.250000". The tests
        // build the expected text with the same call rather than spelling it out.
        save.Hooks.SetMusicVolume = [this](float v) { calls.push_back("music " + std::to_string(v)); };
        save.Hooks.SetSFXVolume = [this](float v) { calls.push_back("sfx " + std::to_string(v)); };
        save.Hooks.CheckExternalTranslation = [this] {
            calls.push_back("external");
            // The answer steers Load: true means a translation was imported, and the language hook
            // is then not called.
            return externalTranslation;
        };
        save.Hooks.ConfiguraGameLanguage = [this] { calls.push_back("language"); };
    }

    std::string SavePath(const char* name = SaveGame::kSaveFile) const { return files.SavePath(name); }

    // Two profiles with something to lose, saved with Bob active.
    SaveData Profiles(int gold = 50) {
        SaveData data;
        data.MusicVolume = 0.25f;
        data.SfxVolume = 0.5f;
        data.FullScreen = false;
        data.GameLanguage = "German";
        // emplace_back returns the new entry, so each profile is changed in place. Ann's gold is
        // what tells one save from another in the tests below, for example 10 against 20 or 99.
        data.playerList.emplace_back("Ann").SaveData.AddGold(gold);
        data.playerList.emplace_back("Bob").SaveData.LevelInfo(4).SetCompleted();
        return data;
    }

    // Declaration order matters here: files takes its folders from dir, prefs takes its path from
    // files, and save is given files, prefs and config. Moving a member above one it depends on
    // would hand it an unbuilt object.
    TempFolder dir;
    // Tests change this after save was built and expect Load to follow the new values.
    GameConfig config;
    Files files;
    Prefs prefs;
    SaveGame save;
    // One entry per hook call, in call order. Tests compare the whole list, so an extra, missing
    // or reordered call fails them as well.
    std::vector<std::string> calls;
    bool externalTranslation = false;
};

// With an empty player list Save must return false before it touches anything, so an unused game
// leaves no traces.
TEST_F(SaveGameTest, NoProfilesWritesNothingAtAll) {
    SaveData data;
    EXPECT_FALSE(save.Save(data, nullptr));
    EXPECT_FALSE(Files::Exists(files.SaveFolder()));  // not even the folder, let alone prefs.json
    // The check above looks at the disk; this one looks at the live preferences, which must not
    // have taken the volume either.
    EXPECT_FALSE(prefs.HasKey("MusicVolume"));
}

TEST_F(SaveGameTest, SaveThenLoadRestoresProfilesAndAppliesSettings) {
    SaveData data = Profiles();
    ASSERT_TRUE(save.Save(data, &data.playerList[1]));
    // Save works out the index from the pointer it is given and stores it in the caller's own
    // data: the address of playerList[1] becomes 1.
    EXPECT_EQ(data.ActivePlayerIndex, 1);
    // 0.25 and 0.5 are exact in binary, so comparing the floats for equality is sound here.
    EXPECT_EQ(prefs.GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(prefs.GetFloat("SfxVolume"), 0.5f);
    EXPECT_EQ(prefs.GetString("Language"), "German");
    EXPECT_EQ(Prefs(files.SavePath("prefs.json")).GetString("Language"), "German");  // on disk too

    SaveData loaded;
    // The capture starts after the save, so the exact list below holds the lines of the load
    // alone.
    LogCapture log;
    save.Load(loaded);
    EXPECT_EQ(ToJson(loaded), ToJson(data));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "info: Load Game",
                               "info: Persistent Data Path = " + files.SaveFolder(),
                               "info: Loading Previous Saved Game",
                           }));
    // The order is part of the contract: screen mode, music, effects, then the external
    // translation, and the configured language last because it depends on that answer.
    EXPECT_EQ(calls, (std::vector<std::string>{"window", "music " + std::to_string(0.25f),
                                               "sfx " + std::to_string(0.5f), "external", "language"}));
}

TEST_F(SaveGameTest, ActivePlayerOutsideTheListSavesMinusOne) {
    SaveData data = Profiles();
    // Set to a valid index first, so the -1 below must come from Save and is not left over from a
    // default.
    data.ActivePlayerIndex = 0;
    // This player lives outside data.playerList, so its address matches no entry. Save still
    // succeeds and only the index tells that nobody in the list is active.
    const Player editorPlayer("Editor");
    ASSERT_TRUE(save.Save(data, &editorPlayer));
    EXPECT_EQ(data.ActivePlayerIndex, -1);
    ASSERT_TRUE(save.Save(data, nullptr));
    EXPECT_EQ(data.ActivePlayerIndex, -1);
}

TEST_F(SaveGameTest, WindowsStoreKeepsItsScreenModeOnLoad) {
    SaveData data = Profiles();
    ASSERT_TRUE(save.Save(data, nullptr));
    // Changed only after the save, so the file holds FullScreen = false as usual and it is Load
    // that has to leave the screen mode alone.
    config.Publisher = Publisher::WindowsStore;
    SaveData loaded;
    save.Load(loaded);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "window"), 0);
    // With the screen call skipped the volume comes first, which shows that the remaining settings
    // are still applied.
    EXPECT_EQ(calls.front(), "music " + std::to_string(0.25f));
}

class SaveGameFirstStart : public SaveGameTest, public ::testing::WithParamInterface<bool> {};

// Without a save file the cursor is the opposite of NoCustomCursor: true in the config gives
// CustomCursor false. The starting data then applies full screen, but the two volume hooks stay
// silent.
TEST_P(SaveGameFirstStart, NoFileSetsCursorFromConfigAndAppliesFullScreen) {
    config.NoCustomCursor = GetParam();
    SaveData data;
    LogCapture log;
    save.Load(data);
    EXPECT_TRUE(log.Contains("No Previous Game Found..."));
    EXPECT_EQ(data.CustomCursor, !GetParam());
    EXPECT_EQ(calls, (std::vector<std::string>{"full screen", "external", "language"}));
}

// Bool() runs the test with false and then true; the lambda turns the value into a readable test
// name.
INSTANTIATE_TEST_SUITE_P(Config, SaveGameFirstStart, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "NoCustomCursor" : "CustomCursor"; });

// Compared with a plain first start, the list ends one entry earlier: "language" would come after
// "external" if the hook were called.
TEST_F(SaveGameTest, ImportedExternalTranslationSkipsTheConfiguredLanguage) {
    externalTranslation = true;
    SaveData data;
    save.Load(data);
    EXPECT_EQ(calls.back(), "external");
}

// Ways "save.sav" arrives broken.
struct BrokenCase {
    // Becomes part of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A std::string rather than a C string, because the contents may hold zero bytes.
    std::string contents;
};
// GoogleTest finds this by argument lookup when it prints a parameter. Without it, it would dump
// the struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveGameBrokenFile : public SaveGameTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(SaveGameBrokenFile, IsLoggedMovedAsideAndNeverOverwritten) {
    // Nothing has been saved yet, so the folder must be made by hand before a file can be put in
    // it.
    ASSERT_TRUE(Files::CreateFolder(files.SaveFolder()));
    ASSERT_TRUE(Files::Write(SavePath(), GetParam().contents));
    SaveData data;
    LogCapture log;
    save.Load(data);

    // Exactly one error line is expected: with no backup to fall back on, the load must not report
    // a second failure. The captured lines are printed if the count is off.
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("error: Error Loading Game - "));
    EXPECT_TRUE(log.Contains(" - Load Data = "));
    EXPECT_TRUE(log.Contains(SaveGame::kBadFile));
    EXPECT_EQ(ToJson(data), ToJson(SaveData{}));  // nothing half-read
    // No screen or volume call: a broken file applies no settings, unlike a first start, which
    // does set full screen. The language is still chosen so that the game can show text.
    EXPECT_EQ(calls, (std::vector<std::string>{"external", "language"}));

    // The damaged file is kept aside, so the next save cannot destroy the profiles in it.
    EXPECT_EQ(Files::Read(SavePath(SaveGame::kBadFile)), GetParam().contents);
    // Save refuses an empty list, so a profile is needed for the next save to write at all and put
    // the kept file to the test.
    data.playerList.emplace_back("New");
    ASSERT_TRUE(save.Save(data, nullptr));
    EXPECT_EQ(Files::Read(SavePath(SaveGame::kBadFile)), GetParam().contents);
}

// The cases fail for different reasons: missing or cut text, a wrong type, bytes that are not
// UTF-8, nesting 5000 levels deep, and numbers beyond a double, whose largest value is about
// 1.8e308. "Binary" passes its length 4, since a constructor that stops at the first zero would
// make it the same as "Empty".
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveGameBrokenFile,
    ::testing::Values(BrokenCase{"Empty", ""},
                      BrokenCase{"CutShort", R"({"playerList":[{"SaveData":{"Name":"Ann")"},
                      BrokenCase{"WrongType",
                                 R"({"FullScreen":false,"playerList":[{"SaveData":{"Gold":"lots"}}]})"},
                      BrokenCase{"NotUtf8", "{\"GameLanguage\":\"\xFF\xFE\"}"},
                      BrokenCase{"Binary", std::string("\0\x01\x02\x03", 4)},
                      // Nested values followed by more keys are copied once per level as the object grows.
                      BrokenCase{"DeepListInAProfile", R"({"playerList":[{"SaveData":{"Name":"Ann","Help":)" +
                                                           std::string(5000, '[') + std::string(5000, ']') +
                                                           R"(,"Gold":1,"Diamond":2}}]})"},
                      BrokenCase{"DeepObjectsUnderAnUnknownKey",
                                 [] {
                                     // The repeated piece is five characters long, so the fill
                                     // constructor used for the brackets cannot build it and a
                                     // loop does.
                                     std::string deep;
                                     for (int i = 0; i < 5000; ++i)
                                         deep += "{\"k\":";
                                     // The 5000 closing braces match the 5000 opened ones, so the
                                     // text is well formed and only its depth can be at fault. The
                                     // settings after it must not be applied either.
                                     return "{\"Old\":" + deep + "0" + std::string(5000, '}') +
                                            R"(,"FullScreen":true,"MusicVolume":0.5})";
                                 }()},
                      BrokenCase{"NumberBeyondADouble", R"({"playerList":[{"SaveData":{"Gold":1e309}}]})"},
                      BrokenCase{"FourHundredDigits", R"({"playerList":[{"SaveData":{"Diamond":)" +
                                                          std::string(400, '9') + "}}]}"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SaveGameTest, BrokenFileFallsBackToThePreviousGoodSave) {
    SaveData first = Profiles(10);
    ASSERT_TRUE(save.Save(first, nullptr));
    SaveData second = Profiles(20);
    ASSERT_TRUE(save.Save(second, nullptr));
    // The second save replaced the first, so the first is now the backup. ToJson(first) is taken
    // after its save, which has set the active index in it.
    EXPECT_EQ(Files::Read(SavePath(SaveGame::kBackupFile)), ToJson(first));

    ASSERT_TRUE(Files::Write(SavePath(), "{\"playerList\":[{\"Sa"));  // torn by a crash elsewhere
    SaveData loaded;
    LogCapture log;
    save.Load(loaded);
    EXPECT_TRUE(log.Contains("Error Loading Game - "));
    EXPECT_TRUE(log.Contains(SaveGame::kBackupFile));
    // The newest save, with 20 gold, is lost with the torn file; the player gets the one before
    // it, with 10.
    EXPECT_EQ(ToJson(loaded), ToJson(first));
    EXPECT_EQ(calls.front(), "window");  // the backup's settings are applied
}

TEST_F(SaveGameTest, FileDamagedAfterLoadIsMovedAsideNotBackedUp) {
    SaveData good = Profiles(10);
    ASSERT_TRUE(save.Save(good, nullptr));
    // Saved twice so that the backup name holds a good file too: the first save had nothing to
    // replace.
    ASSERT_TRUE(save.Save(good, nullptr));
    ASSERT_TRUE(Files::Write(SavePath(), "{broken"));
    SaveData other = Profiles(99);
    // No load comes between the damage and this save, so Save itself has to notice that the file
    // is not a good one. Backing it up blindly would replace the last good copy with "{broken".
    ASSERT_TRUE(save.Save(other, nullptr));
    EXPECT_EQ(Files::Read(SavePath(SaveGame::kBackupFile)), ToJson(good));
    EXPECT_EQ(Files::Read(SavePath(SaveGame::kBadFile)), "{broken");
}

// The new contents go to the ".tmp" name before they take the place of the old file, so a
// directory under that name makes the save fail while the old file is still whole.
TEST_F(SaveGameTest, FailedWriteKeepsTheOldFileAndIsLogged) {
    SaveData data = Profiles(10);
    ASSERT_TRUE(save.Save(data, nullptr));
    const auto before = Files::Read(SavePath());
    std::filesystem::create_directory(SavePath() + ".tmp");  // the replace cannot be written

    data.playerList[0].SaveData.AddGold(1000);
    LogCapture log;
    EXPECT_FALSE(save.Save(data, nullptr));
    EXPECT_TRUE(log.Contains("error: Error Saving Game : "));
    EXPECT_EQ(Files::Read(SavePath()), before);
    SaveData loaded;
    save.Load(loaded);
    // In memory Ann has 10 + 1000 = 1010 gold; the file must still say 10.
    EXPECT_EQ(loaded.playerList[0].SaveData.Gold, 10);
}

// Files set aside before, as (age, contents): age 0 is "save.sav.bad", age 1 "save.sav.bad.1" …
using Kept = std::vector<std::pair<int, std::string>>;

struct QuarantineCase {
    const char* name;
    // Put in the folder under the names BadFileName gives for each age before the new file is
    // spoilt.
    Kept before;
    Kept after;  // once "{new" is set aside too
};
void PrintTo(const QuarantineCase& c, std::ostream* os) {
    *os << c.name;
}

// The two ways a broken file is met: Load finds it at the start, or Save finds it when about to
// replace it. Both must shift the kept files alike.
enum class SpoiltWhen { BeforeLoad, AfterLoad };
void PrintTo(SpoiltWhen when, std::ostream* os) {
    *os << (when == SpoiltWhen::BeforeLoad ? "before the load" : "after the load");
}

class SaveGameQuarantine : public SaveGameTest,
                           public ::testing::WithParamInterface<std::tuple<QuarantineCase, SpoiltWhen>> {};

// Each case fills the folder, spoils the save file with "{new", and then reads back which ages
// exist and what they hold.
TEST_P(SaveGameQuarantine, KeepsTheLastFewNewestFirst) {
    const auto& [c, when] = GetParam();
    ASSERT_TRUE(Files::CreateFolder(files.SaveFolder()));
    for (const auto& [age, text] : c.before)
        ASSERT_TRUE(Files::Write(SavePath(SaveGame::BadFileName(age).c_str()), text));
    SaveData other = Profiles(99);
    if (when == SpoiltWhen::BeforeLoad) {
        ASSERT_TRUE(Files::Write(SavePath(), "{new"));
        SaveData loaded;
        save.Load(loaded);
    } else {
        SaveData good = Profiles(10);
        // A good save comes first, so that the file is spoilt behind the back of a SaveGame that
        // has already written it.
        ASSERT_TRUE(save.Save(good, nullptr));
        ASSERT_TRUE(Files::Write(SavePath(), "{new"));  // spoilt while the game runs
        ASSERT_TRUE(save.Save(other, nullptr));
        EXPECT_EQ(Files::Read(SavePath()), ToJson(other));
    }
    Kept found;
    // A listing that fails counts as an empty folder. The comparison below then fails, since each
    // case expects at least one file.
    const std::vector<std::string> names =
        Files::List(files.SaveFolder()).value_or(std::vector<std::string>{});
    for (const std::string& name : names) {
        // Ages up to 9 are looked for although at most five files, ages 0 to 4, may stay, so one
        // kept too many shows up as a difference.
        for (int age = 0; age < 10; ++age)
            if (name == SaveGame::BadFileName(age))
                found.emplace_back(age, *Files::Read(SavePath(name.c_str())));
    }
    // The listing need not come in order of age; sorting the pairs puts age 0, the newest, first.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.after);
}

// Combine runs the four cases at both moments, eight tests in all. With a gap, "a" moves from 0 to
// 1 and the shift stops there, so "c" stays at 2. When all five places are taken, each file moves
// up by one and "e" is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveGameQuarantine,
    ::testing::Combine(
        ::testing::Values(QuarantineCase{"First", {}, {{0, "{new"}}},
                          QuarantineCase{"SecondKeepsTheFirst", {{0, "a"}}, {{0, "{new"}, {1, "a"}}},
                          QuarantineCase{
                              "AGapEndsTheShift", {{0, "a"}, {2, "c"}}, {{0, "{new"}, {1, "a"}, {2, "c"}}},
                          QuarantineCase{"FullDropsTheOldest",
                                         {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}},
                                         {{0, "{new"}, {1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}}),
        ::testing::Values(SpoiltWhen::BeforeLoad, SpoiltWhen::AfterLoad)),
    [](const auto& row) {
        return std::string(std::get<0>(row.param).name) +
               (std::get<1>(row.param) == SpoiltWhen::BeforeLoad ? "_BeforeLoad" : "_AfterLoad");
    });

// Nobody writes to a FIFO: a read that waited for a writer would hold the start for ever.
TEST_F(SaveGameTest, AFifoAsTheSaveFileIsSetAsideAndTheBackupLoaded) {
    SaveData first = Profiles(10);
    ASSERT_TRUE(save.Save(first, nullptr));
    SaveData second = Profiles(20);
    ASSERT_TRUE(save.Save(second, nullptr));
    // The name has to be free before a FIFO can be made under it.
    ASSERT_TRUE(Files::Remove(SavePath()));
    ASSERT_TRUE(MakeFifo(SavePath()));
    // Answers a read that does wait, so such a read fails this test instead of hanging it.
    const FifoFeeder feeder(SavePath(), "{}");
    ASSERT_TRUE(feeder.Ok());

    SaveData loaded;
    LogCapture log;
    save.Load(loaded);
    EXPECT_TRUE(log.Contains("it is a FIFO, not a regular file")) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(ToJson(loaded), ToJson(first));
    // The FIFO itself was renamed, not read into a new file.
    EXPECT_EQ(KindAt(SavePath(SaveGame::kBadFile)), 'p');
    // Moving the FIFO away has freed the name, so this save makes a regular file again.
    ASSERT_TRUE(save.Save(loaded, nullptr));
    EXPECT_EQ(Files::Read(SavePath()), ToJson(loaded));
}

// The backup is the replaced file itself under a second name: nothing is read back or copied.
TEST_F(SaveGameTest, TheBackupIsThePreviousFileNotACopy) {
    SaveData first = Profiles(10);
    ASSERT_TRUE(save.Save(first, nullptr));
    // The word struct is needed because a function called stat shares the name.
    struct stat written {};
    ASSERT_EQ(::stat(SavePath().c_str(), &written), 0);
    SaveData second = Profiles(20);
    ASSERT_TRUE(save.Save(second, nullptr));
    struct stat backup {};
    ASSERT_EQ(::stat(SavePath(SaveGame::kBackupFile).c_str(), &backup), 0);
    // Equal inode numbers mean one and the same file; a copy would have been given a new inode.
    EXPECT_EQ(backup.st_ino, written.st_ino);
    EXPECT_EQ(Files::Read(SavePath(SaveGame::kBackupFile)), ToJson(first));
    EXPECT_EQ(Files::Read(SavePath()), ToJson(second));
}

// Saves through a background writer, as the desktop game makes them.
class SaveGameQueued : public SaveGameTest {
  protected:
    // Declared before queued, which keeps a pointer to it: members are destroyed in reverse order,
    // so the writer outlives its user.
    FileWriter writer{FileWriter::Mode::Background};
    // Shares files, prefs and config with the base's save, but no hook is set on it, so Load must
    // cope with empty ones.
    SaveGame queued{files, prefs, config, &writer};
};

TEST_F(SaveGameQueued, SavesReturnBeforeTheDiskAndTheLatestWins) {
    WriterGate gate;
    // The gate's job occupies the writer until Open, so both saves below are sure to be waiting
    // together.
    writer.Post("busy", gate.Job());
    SaveData data = Profiles(10);
    // True means only that the save was queued; the result of the write comes from Flush.
    EXPECT_TRUE(queued.Save(data, nullptr));
    data.playerList[0].SaveData.AddGold(5);
    EXPECT_TRUE(queued.Save(data, nullptr));
    EXPECT_FALSE(Files::Exists(SavePath()));  // still waiting behind the busy writer
    gate.Open();
    ASSERT_TRUE(queued.Flush());
    // The later save replaced the waiting one, so the file holds 10 + 5 = 15 gold.
    EXPECT_EQ(Files::Read(SavePath()), ToJson(data));
    EXPECT_FALSE(Files::Exists(SavePath(SaveGame::kBackupFile)));  // one write: nothing was replaced
}

TEST_F(SaveGameQueued, AFailedWriteIsLoggedAndFlushSaysSo) {
    SaveData data = Profiles(10);
    ASSERT_TRUE(queued.Save(data, nullptr));
    // Waited for, so that a good file is on disk before the next write is made to fail.
    ASSERT_TRUE(queued.Flush());
    std::filesystem::create_directory(SavePath() + ".tmp");  // the replace cannot be written

    data.playerList[0].SaveData.AddGold(1000);
    LogCapture log;
    EXPECT_TRUE(queued.Save(data, nullptr));
    // Flush waits for the writer and reports the failure, which Save could not know when it
    // returned true. The log is checked only after this, since the line appears once the write has
    // been tried.
    EXPECT_FALSE(queued.Flush());
    EXPECT_TRUE(log.Contains("error: Error Saving Game : ")) << ::testing::PrintToString(log.Lines());
    SaveData loaded;
    queued.Load(loaded);
    EXPECT_EQ(loaded.playerList[0].SaveData.Gold, 10);
}

// The file keeps its inode while its bytes change, so knowing the file by its identity is not
// enough to tell that it was spoilt.
TEST_F(SaveGameQueued, AFileSpoiltSinceTheLastSaveIsSetAsideNotBackedUp) {
    SaveData good = Profiles(10);
    // Each waited for: two saves still waiting would be one write, and no backup.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(queued.Save(good, nullptr));
        ASSERT_TRUE(queued.Flush());
    }
    // Spoilt in place: the same file (inode) as the one written last, other bytes.
    const std::string spoilt = "{broken";
    ASSERT_TRUE(Files::Write(SavePath(), spoilt));
    SaveData other = Profiles(99);
    ASSERT_TRUE(queued.Save(other, nullptr));
    ASSERT_TRUE(queued.Flush());
    // All three names are checked: the new save in place, the last good one as backup, and the
    // spoilt bytes set aside.
    EXPECT_EQ(Files::Read(SavePath()), ToJson(other));
    EXPECT_EQ(Files::Read(SavePath(SaveGame::kBackupFile)), ToJson(good));
    EXPECT_EQ(Files::Read(SavePath(SaveGame::kBadFile)), spoilt);
}

// Numbers out of range do not make a file broken: -7 becomes 0 and 99999999999 becomes INT_MAX,
// and the profile is kept. A value no double can hold, such as 1e309, rejects the whole file
// instead.
TEST_F(SaveGameTest, LoadedCountersAreClamped) {
    ASSERT_TRUE(Files::CreateFolder(files.SaveFolder()));
    ASSERT_TRUE(
        Files::Write(SavePath(), R"({"playerList":[{"SaveData":{"Gold":-7,"Diamond":99999999999}}]})"));
    SaveData data;
    save.Load(data);
    EXPECT_EQ(data.playerList[0].SaveData.Gold, 0);
    EXPECT_EQ(data.playerList[0].SaveData.Diamond, INT_MAX);
}

}  // namespace
}  // namespace mw
