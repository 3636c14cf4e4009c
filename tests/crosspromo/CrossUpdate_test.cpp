/*
 * Steps CrossUpdate frame by frame against a scripted HTTP table and a temporary save folder, then
 * compares what it requested, wrote, logged and left in the CrossUpdated preference. A test fills
 * the table and the cache first, because the update reads them while it runs, and then drives it
 * with Run on virtual time, so no server or real clock is involved. The fixture owns the folder,
 * client, preferences and log that the update works on. Two parameterised fixtures put faulty
 * pictures and faulty catalogues through one test body each.
 */
#include "crosspromo/CrossUpdate.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CrossTestSupport.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/TempFolder.h"

namespace mw {
namespace {

using testing_support::FakeHttp;
using testing_support::MakePng;
using testing_support::Snapshot;
using testing_support::TempFolder;

// Url() appends names directly, so the closing slash is needed. FakeHttp looks the address up as a
// plain string and opens no connection.
constexpr const char* kUpdateBase = "https://127.0.0.1:1/cross/";

// Writes one game per pair, with icon name first and banner name second. The picture names go
// through ToJson, so quotes and control bytes in the awkward names still give valid JSON; an empty
// list gives {"Games":[]}.
std::string PictureCatalogue(const std::vector<std::pair<std::string, std::string>>& pictures) {
    std::string text = R"({"Games":[)";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (i) text += ",";
        text += R"({"Name":"Game )" + std::to_string(i) + R"(","AvatarImageName":)" +
                ToJson(pictures[i].first) + R"(,"BannerImageName":)" + ToJson(pictures[i].second) +
                R"(,"Platforms":[{"GamePlatform":8,"Link":"https://harrowmere.example/","Free":true}]})";
    }
    return text + "]}";
}

class CrossUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Files::Write(folder / "save.sav", kSave));
        // MakePng removes its scratch file again, so snapshots taken later in a test do not
        // contain it.
        png = MakePng(folder.Path(), 8, 8);
    }
    // Runs frames of 1/60 s until the update ends; false when it is still going after `frames`.
    bool Run(CrossUpdate& update, int frames = 600) {
        // Finished() is checked before each step, so an update that has ended is not stepped
        // again. The default of 600 frames is ten virtual seconds.
        for (int i = 0; i < frames && !update.Finished(); ++i)
            update.Step(1.f / 60.f);
        return update.Finished();
    }
    std::string Url(const std::string& name) const { return std::string(kUpdateBase) + name; }
    std::string Cached(const std::string& name) const {
        return CrossUpdate::PictureFolder(folder.Path()) + "/" + name + ".png";
    }
    // Everything outside "crosspromotion/" is as it was before the run.
    void ExpectOnlyCacheChanged(const std::map<std::string, std::string>& before) {
        auto after = Snapshot(folder.Path());
        // rfind from position 0 can match only at the start, which makes this a prefix test. Only
        // `after` is filtered, so `before` must be taken while crosspromotion/ holds no files;
        // otherwise the two maps would differ.
        std::erase_if(after, [](const auto& e) { return e.first.rfind("crosspromotion/", 0) == 0; });
        EXPECT_EQ(after, before);
    }

    static constexpr const char* kSave = R"({"Players":[{"Name":"Ann","Coins":900}]})";
    TempFolder folder;
    std::string png;
    FakeHttp http;
    Prefs prefs;
    LogCapture log;
};

TEST_F(CrossUpdateTest, GoodCatalogueKeepsEveryPictureAndCountsAsUpdated) {
    const std::string text = PictureCatalogue({{"owl", "owl_banner"}, {"fox", "fox_banner"}});
    http.Answer(Url("games.txt"), text);
    for (const char* n : {"owl", "owl_banner", "fox", "fox_banner"})
        http.Answer(Url(std::string("iconsbanners/") + n + ".png"), png);
    CrossUpdate update(http, prefs, folder.Path(), kUpdateBase);
    // Nothing is asked for in the first second.
    for (int i = 0; i < 50; ++i)
        update.Step(1.f / 60.f);
    // 50 steps of 1/60 s come to about 0.83 s, still inside that second. Run then carries on with
    // the same update.
    EXPECT_TRUE(http.requested.empty());
    ASSERT_TRUE(Run(update));
    EXPECT_EQ(prefs.GetInt("CrossUpdated"), 1);
    EXPECT_EQ(Files::Read(CrossUpdate::Folder(folder.Path()) + "/games.txt"), text);
    for (const char* n : {"owl", "owl_banner", "fox", "fox_banner"})
        EXPECT_EQ(Files::Read(Cached(n)), png) << n;
    EXPECT_TRUE(log.Contains("CrossPromotion - Update Completed"));
}

// Names that would reach outside the picture folder once joined into a path or an address.
TEST_F(CrossUpdateTest, UnsafePictureNamesAreSkippedAndNothingLeavesTheCache) {
    // The explicit length 5 keeps the zero byte inside the string; without it the name would end
    // as plain "owl", which is acceptable. The last entry is UTF-8 letters outside ASCII.
    const std::vector<std::string> hostile = {
        "../../save", "/tmp/owl",   std::string("owl\0x", 5), "..",     "icons/owl",
        "owl.png",    "owl banner", std::string(65, 'a'),     "%2e%2e", "\xc3\xa9t\xc3\xa9"};
    std::vector<std::pair<std::string, std::string>> pictures = {{"owl", ""}};
    for (const auto& name : hostile)
        pictures.push_back({name, name});
    http.Answer(Url("games.txt"), PictureCatalogue(pictures));
    http.Answer(Url("iconsbanners/owl.png"), png);
    // A server that would answer every one of them.
    for (const auto& name : hostile)
        http.Answer(Url("iconsbanners/" + name + ".png"), png);
    const auto before = Snapshot(folder.Path());
    CrossUpdate update(http, prefs, folder.Path(), kUpdateBase);
    ASSERT_TRUE(Run(update));
    // Comparing the whole list proves that no refused name was requested, neither as icon nor as
    // banner, and that the empty banner of the first game caused no request either.
    EXPECT_EQ(http.requested, (std::vector<std::string>{Url("games.txt"), Url("iconsbanners/owl.png")}));
    ExpectOnlyCacheChanged(before);
    const auto cached = *Files::List(CrossUpdate::PictureFolder(folder.Path()));
    EXPECT_EQ(cached, std::vector<std::string>{"owl.png"});
    // Skipped names do not count as missing pictures, so the update is still complete.
    EXPECT_EQ(prefs.GetInt("CrossUpdated"), 1);
    EXPECT_TRUE(log.Contains("\"../../save\" is not letters, digits"));
}

struct BadPicture {
    const char* name;
    bool answered;
    // Makes the served body from a good picture. It is called only when `answered` is true, so the
    // unanswered row can leave it null.
    std::string (*bytes)(const std::string& png);
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const BadPicture& c, std::ostream* os) {
    *os << c.name;
}

class CrossUpdateBadPictureTest : public CrossUpdateTest, public ::testing::WithParamInterface<BadPicture> {};

// A picture that does not arrive whole and decodable is never kept and the update is not complete.
TEST_P(CrossUpdateBadPictureTest, IsNotKeptAndTheUpdateStaysIncomplete) {
    const BadPicture& c = GetParam();
    http.Answer(Url("games.txt"), PictureCatalogue({{"owl", "fox"}}));
    http.Answer(Url("iconsbanners/owl.png"), png);
    if (c.answered) http.Answer(Url("iconsbanners/fox.png"), c.bytes(png));
    // The flag starts at 1, so the 0 expected below shows that the update cleared it rather than
    // that it was never set.
    prefs.SetInt("CrossUpdated", 1);
    CrossUpdate update(http, prefs, folder.Path(), kUpdateBase);
    ASSERT_TRUE(Run(update));
    EXPECT_TRUE(Files::Exists(Cached("owl")));
    EXPECT_FALSE(Files::Exists(Cached("fox")));
    EXPECT_EQ(prefs.GetInt("CrossUpdated"), 0);
    EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Lines());
    // The one game names two pictures, owl as icon and fox as banner, and only owl arrives whole:
    // 1 of 2 missing.
    EXPECT_TRUE(log.Contains("Update incomplete: 1 of 2 pictures missing"));
}

std::string HugeHeader(const std::string& png) {
    // The header claims 40000 x 40000 pixels: 6 GB once decoded.
    std::string b = png;
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, so the width is at 16 and the height at 20, both big-endian. The bytes 00 00 9c 40 are
    // 156 * 256 + 64 = 40000.
    for (int at : {16, 20}) {
        b[at] = 0, b[at + 1] = 0, b[at + 2] = static_cast<char>(0x9c), b[at + 3] = 0x40;
    }
    return b;
}

// Half of a picture still begins with the PNG signature, so that row gets past the signature check
// and fails in decoding, while "<html>" fails at the signature. The last argument turns `name`
// into part of the test name, so names must be unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pictures, CrossUpdateBadPictureTest,
    ::testing::Values(BadPicture{"Missing", false, nullptr, "Error Downloading Image"},
                      BadPicture{"Truncated", true,
                                 [](const std::string& p) { return p.substr(0, p.size() / 2); },
                                 "does not decode"},
                      BadPicture{"NotAPicture", true,
                                 [](const std::string&) { return std::string("<html>"); }, "not a PNG"},
                      BadPicture{"HugeDimensions", true, &HugeHeader, "40000 x 40000"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CrossUpdateTest, CachedPictureThatDoesNotDecodeIsReplaced) {
    ASSERT_TRUE(Files::CreateFolder(CrossUpdate::PictureFolder(folder.Path())));
    // 30 bytes hold the signature and part of the header chunk, which would end at byte 33, so the
    // file exists but cannot be decoded.
    ASSERT_TRUE(Files::Write(Cached("owl"), png.substr(0, 30)));
    ASSERT_TRUE(Files::Write(Cached("fox"), png));
    http.Answer(Url("games.txt"), PictureCatalogue({{"owl", "fox"}}));
    // fox has no answer here: a needless request for it would get a 404 and show up in the list
    // below.
    http.Answer(Url("iconsbanners/owl.png"), png);
    CrossUpdate update(http, prefs, folder.Path(), kUpdateBase);
    ASSERT_TRUE(Run(update));
    // The good cached picture is not fetched again; the cut one is.
    EXPECT_EQ(http.requested, (std::vector<std::string>{Url("games.txt"), Url("iconsbanners/owl.png")}));
    EXPECT_EQ(Files::Read(Cached("owl")), png);
    EXPECT_EQ(prefs.GetInt("CrossUpdated"), 1);
}

struct BadCatalogue {
    const char* name;
    bool answered;
    const char* body;
    const char* logged;
};

void PrintTo(const BadCatalogue& c, std::ostream* os) {
    *os << c.name;
}

class CrossUpdateBadCatalogueTest : public CrossUpdateTest,
                                    public ::testing::WithParamInterface<BadCatalogue> {};

// The catalogue and pictures of the last good update stay, and so does its flag.
TEST_P(CrossUpdateBadCatalogueTest, KeepsThePreviousCache) {
    const BadCatalogue& c = GetParam();
    const std::string previous = PictureCatalogue({{"owl", ""}});
    ASSERT_TRUE(Files::CreateFolder(CrossUpdate::PictureFolder(folder.Path())));
    ASSERT_TRUE(Files::Write(CrossUpdate::Folder(folder.Path()) + "/games.txt", previous));
    ASSERT_TRUE(Files::Write(Cached("owl"), png));
    prefs.SetInt("CrossUpdated", 1);
    if (c.answered) http.Answer(Url("games.txt"), c.body);
    // Taken after the old cache is in place, so the comparison below covers crosspromotion/ as
    // well as the save.
    const auto before = Snapshot(folder.Path());
    CrossUpdate update(http, prefs, folder.Path(), kUpdateBase);
    ASSERT_TRUE(Run(update));
    EXPECT_EQ(Snapshot(folder.Path()), before);
    EXPECT_EQ(prefs.GetInt("CrossUpdated"), 1);
    // A refused catalogue ends the update at once; no picture is requested.
    EXPECT_EQ(http.requested.size(), 1u);
    EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.Lines());
}

// NotJson is cut off in the middle of a value; WrongShape is valid JSON, but Games is an object
// where an array is expected.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, CrossUpdateBadCatalogueTest,
    ::testing::Values(BadCatalogue{"NotFound", false, "", "the server answered 404"},
                      BadCatalogue{"Empty", true, "", "Empty File Returned"},
                      BadCatalogue{"NotJson", true, "{\"Games\":[{\"Name\":", "previous catalogue is kept"},
                      BadCatalogue{"WrongShape", true, "{\"Games\":{\"Name\":1}}", "Games: expected"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CrossUpdateTest, LargeCatalogueIsCappedAndLoggedOnlyInPart) {
    std::vector<std::pair<std::string, std::string>> pictures;
    // The 200 picture names all differ, so no two games can share a request and the count below is
    // exact.
    for (int i = 0; i < 100; ++i)
        pictures.push_back({"icon" + std::to_string(i), "banner" + std::to_string(i)});
    const std::string text = PictureCatalogue(pictures);
    http.Answer(Url("games.txt"), text);
    for (const auto& [icon, banner] : pictures) {
        http.Answer(Url("iconsbanners/" + icon + ".png"), png);
        http.Answer(Url("iconsbanners/" + banner + ".png"), png);
    }
    CrossUpdate update(http, prefs, folder.Path(), kUpdateBase);
    ASSERT_TRUE(Run(update));
    // One request for the catalogue, plus an icon and a banner for each of the first kMaxGames
    // games.
    EXPECT_EQ(http.requested.size(), 1 + 2 * crosspromo::kMaxGames);
    EXPECT_LE(http.mostAtOnce, CrossUpdate::kPicturesInFlight);
    for (const auto& line : log.Lines())
        EXPECT_LT(line.size(), 400u) << line.substr(0, 80);
    // banner99 belongs to the last game, so it would appear if the catalogue were logged whole.
    EXPECT_FALSE(log.Contains("banner99"));
}

TEST_F(CrossUpdateTest, WithoutAnHttpsAddressNothingIsAsked) {
    for (const char* url : {"", "http://127.0.0.1:1/cross/", "file:///tmp/cross/"}) {
        // The three updates share one client, so the single check after the loop covers them
        // together. 120 frames are two virtual seconds, past the first second in which nothing is
        // requested anyway.
        CrossUpdate update(http, prefs, folder.Path(), url);
        EXPECT_TRUE(Run(update, 120)) << url;
    }
    EXPECT_TRUE(http.requested.empty());
    EXPECT_TRUE(log.Contains("\"http://127.0.0.1:1/cross/\" is not https://"));
}

}  // namespace
}  // namespace mw
