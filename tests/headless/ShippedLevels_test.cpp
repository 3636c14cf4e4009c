// Every shipped level loads, and the lookahead bot wins it within a hundred plays: a level it never wins
// is broken or far off the curve. Plays stop at the first win, so a sound level costs a few plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/BoardSaveLoad.h"
#include "headless/HeadlessBot.h"
#include "platform/Files.h"
#include "platform/Random.h"

namespace mw {
namespace {

// Makes one test case of each .txt file in the source levels folder and plays it with the
// lookahead bot until the first win or until kPlays plays are lost. The seeds come from one
// generator started at kSeed, so a rerun meets the same sequence. An empty folder would give no
// cases to fail, which is why a separate test asks for at least one file.
constexpr int kPlays = 100;
constexpr uint64_t kSeed = 1;

std::vector<std::string> ShippedLevelFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception while the cases are being registered.
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(MOONWICK_SOURCE_ASSETS) + "/levels", ec))
        if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path().string());
    // Directory order is unspecified; sorting keeps the order of the cases stable.
    std::sort(files.begin(), files.end());
    return files;
}

class ShippedLevel : public testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, LoadsAndTheBotWinsItWithinAHundredPlays) {
    const std::string& file = GetParam();
    std::string why;
    const std::optional<std::string> text = Files::Read(file, &why, BoardSaveLoad::kMaxFileBytes);
    ASSERT_TRUE(text) << file << " cannot be read: " << why;
    std::string tmpl = (std::filesystem::temp_directory_path() / "moonwick-shipped-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on tmpl holds the real folder name.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    BotOptions o;
    o.policy = BotPolicy::Lookahead;
    o.saveDir = tmpl;
    Random seeds;
    seeds.Seed(kSeed);
    int plays = 0;
    bool won = false;
    while (!won && plays < kPlays) {
        // An empty result means the level could not be used at all, which fails at once; a lost
        // play comes back with won false.
        const std::optional<BotPlay> play = PlayLevelOnce(*text, file, seeds.Next(), o, nullptr, &why);
        ASSERT_TRUE(play) << file << " cannot be used: " << why;
        won = play->won;
        ++plays;
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    EXPECT_TRUE(won) << file << ": the lookahead bot lost all " << kPlays << " plays";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, testing::ValuesIn(ShippedLevelFiles()),
                         [](const testing::TestParamInfo<std::string>& i) {
                             // The stem drops folder and extension, so 12.txt becomes Level12.
                             return "Level" + std::filesystem::path(i.param).stem().string();
                         });

TEST(ShippedLevelFolder, HoldsLevels) {
    EXPECT_FALSE(ShippedLevelFiles().empty())
        << "no level files under " << MOONWICK_SOURCE_ASSETS << "/levels";
}

}  // namespace
}  // namespace mw
