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
    // The first store is gone by now, so these values can only come from the file.
    const Prefs prefs(path);
    EXPECT_EQ(prefs.GetInt("StartCount"), 3);
    // An exact comparison: the float must come back from the text without any loss.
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
    // A second, short-lived store reads the file afresh, so this checks what was written and not
    // what the first store remembers.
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
    // The file is changed behind the store's back; finding it still "{}" at the end proves that no
    // save took place.
    ASSERT_TRUE(Files::Write(path, "{}"));  // would be overwritten by a needless save
    prefs.SetString("Language", "French");
    EXPECT_EQ(Files::Read(path), "{}");
}

// Lists nested to the given depth around nothing: a depth of 2 gives "[[]]".
std::string Deep(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

struct BrokenPrefs {
    const char* name;
    std::string contents;
    const char* cause;  // part of the logged error
};
void PrintTo(const BrokenPrefs& c, std::ostream* os) {
    *os << c.name;
}

class PrefsBrokenFile : public ::testing::TestWithParam<BrokenPrefs> {};

TEST_P(PrefsBrokenFile, IsLoggedTreatedAsEmptyAndReplaced) {
    TempFolder dir;
    const std::string path = dir / "prefs.json";
    ASSERT_TRUE(Files::Write(path, GetParam().contents));
    // Capturing must begin before the store is made, because the broken file is reported while it
    // is being loaded.
    LogCapture log;
    Prefs prefs(path);
    EXPECT_TRUE(log.Contains("prefs.json")) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_TRUE(log.Contains(GetParam().cause)) << (log.Lines().empty() ? "" : log.Lines().front());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(prefs.HasKey("MusicVolume"));
    EXPECT_EQ(prefs.GetFloat("MusicVolume", 0.5f), 0.5f);

    // The store stays usable after the failed load, and its first saved change puts a readable
    // file in place of the broken one, as the new store below shows.
    prefs.SetInt("ShowCount", 4);
    prefs.SetString("Language", "French");
    EXPECT_EQ(Prefs(path).GetInt("ShowCount"), 4);
}

// Some cases sit just past a limit. 64 nested lists inside the object make 65 levels, one more
// than the 64 allowed. 1e309 exceeds the largest double, about 1.8e308, and so does a number of
// 400 digits. The oversize text is valid JSON with as many letters as the file limit allows, so
// the 15 characters around them push it over.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsBrokenFile,
    ::testing::Values(
        BrokenPrefs{"Empty", "", "syntax error"},
        BrokenPrefs{"CutShort", "{\"MusicVolume\":", "syntax error"},
        BrokenPrefs{"NotAnObject", "[0.5]", "expected an object"},
        BrokenPrefs{"Garbage", "\x01\x02garbage", "syntax error"},
        // Deep values followed by more keys: the store would copy them, once per level, as it grows.
        BrokenPrefs{"DeepList", "{\"Language\":" + Deep(5000) + ",\"MusicVolume\":0.5,\"SfxVolume\":0.5}",
                    "nested deeper than 64"},
        BrokenPrefs{"JustTooDeep", "{\"Language\":" + Deep(64) + "}", "nested deeper than 64"},
        BrokenPrefs{"NumberBeyondADouble", R"({"MusicVolume":1e309})", "number overflow"},
        BrokenPrefs{"FourHundredDigits", "{\"StartCount\":" + std::string(400, '7') + "}", "number overflow"},
        BrokenPrefs{"Oversize", "{\"Language\":\"" + std::string(Prefs::kMaxFileBytes, 'x') + "\"}",
                    "larger than 1048576 bytes"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Prefs, LoadTextReplacesTheValues) {
    Prefs prefs;
    std::string error;
    ASSERT_TRUE(prefs.LoadText(R"({"StartCount":3,"Language":"Polish"})", error)) << error;
    EXPECT_EQ(prefs.GetInt("StartCount"), 3);
    // A failed load does not keep the earlier values: StartCount was 3 before this call and is
    // absent after it. The error names the line where reading stopped.
    EXPECT_FALSE(prefs.LoadText(R"({"StartCount":)", error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    EXPECT_FALSE(prefs.HasKey("StartCount"));
}

}  // namespace
}  // namespace mw
