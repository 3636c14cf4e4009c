// Preference store: values by kind across runs, when the file is written, and broken files.
#include "platform/Prefs.h"

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"

namespace mw {
namespace {

using testing_support::TempFolder;

TEST(Prefs, ValuesSurviveARestartAsTheirKind) {
    TempFolder dir;
    const std::string path = dir / "prefs.json";
    {
        Prefs prefs(path);
        prefs.SetInt("StartCount", 3);
        prefs.SetFloat("MusicVolume", 0.7f);
        prefs.SetString("LastVersionRated", "0.1 Beta");
        prefs.SetInt("Gone", 1);
        prefs.DeleteKey("Gone");
    }
    const Prefs prefs(path);
    EXPECT_EQ(prefs.GetInt("StartCount"), 3);
    EXPECT_EQ(prefs.GetFloat("MusicVolume"), 0.7f);
    EXPECT_EQ(prefs.GetString("LastVersionRated"), "0.1 Beta");
    EXPECT_FALSE(prefs.HasKey("Gone"));
    // Absent keys and other kinds give the caller's default; an int reads as a float.
    EXPECT_EQ(prefs.GetInt("CrossGame", 5), 5);
    EXPECT_EQ(prefs.GetInt("LastVersionRated", -1), -1);
    EXPECT_EQ(prefs.GetString("StartCount", "none"), "none");
    EXPECT_EQ(prefs.GetFloat("StartCount"), 3.f);
}

TEST(Prefs, ChangeIsWrittenAtOnceUnlessAutoSaveIsOff) {
    TempFolder dir;
    const std::string path = dir / "sub/prefs.json";  // folder made on first write
    Prefs prefs(path);
    prefs.SetInt("EventCount", 1);
    EXPECT_EQ(Prefs(path).GetInt("EventCount"), 1);

    prefs.SetAutoSave(false);
    prefs.SetInt("EventCount", 2);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_EQ(Prefs(path).GetInt("EventCount"), 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Prefs(path).GetInt("EventCount"), 2);
}

TEST(Prefs, SettingTheSameValueWritesNothing) {
    TempFolder dir;
    const std::string path = dir / "prefs.json";
    Prefs prefs(path);
    prefs.SetString("Language", "French");
    ASSERT_TRUE(Files::Write(path, "{}"));  // would be overwritten by a needless save
    prefs.SetString("Language", "French");
    EXPECT_EQ(Files::Read(path), "{}");
}

class PrefsBrokenFile : public ::testing::TestWithParam<const char*> {};

TEST_P(PrefsBrokenFile, IsLoggedTreatedAsEmptyAndReplaced) {
    TempFolder dir;
    const std::string path = dir / "prefs.json";
    ASSERT_TRUE(Files::Write(path, GetParam()));
    LogCapture log;
    Prefs prefs(path);
    EXPECT_TRUE(log.Contains("prefs.json")) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(prefs.HasKey("MusicVolume"));
    EXPECT_EQ(prefs.GetFloat("MusicVolume", 0.5f), 0.5f);

    prefs.SetInt("ShowCount", 4);
    EXPECT_EQ(Prefs(path).GetInt("ShowCount"), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsBrokenFile,
                         ::testing::Values("", "{\"MusicVolume\":", "[0.5]", "\x01\x02garbage"));

}  // namespace
}  // namespace mw
