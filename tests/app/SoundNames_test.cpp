// Every sound the game's code plays by name has a row in the shipped recipe table, and the table
// itself reads without a broken row: a missing row would make that sound silently absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/Log.h"
#include "platform/SoundRecipe.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShippedSounds, EveryNamePlayedInTheCodeHasARecipe) {
    const fs::path assets = MOONWICK_SOURCE_ASSETS;
    LogCapture log;
    const SoundRecipeTable table =
        SoundRecipeTable::Parse(ReadAll(assets / "sounds" / "recipes.tsv"), "recipes.tsv");
    EXPECT_TRUE(log.Lines().empty()) << "the shipped recipe table has broken rows: " << log.Lines().front();
    std::set<std::string> known;
    for (const SoundRecipe& r : table.sounds)
        known.insert(r.name);

    // Sounds are played through PlaySfx("name") in the rules and Play("name") elsewhere.
    const std::regex call(R"re(\b(?:PlaySfx|Play)\(\s*"([^"]+)")re");
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets.parent_path() / "src")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        const std::string text = ReadAll(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator();
             ++it) {
            ++found;
            EXPECT_TRUE(known.count((*it)[1].str()))
                << entry.path().filename().string() << " plays \"" << (*it)[1].str()
                << "\", which has no row in assets/sounds/recipes.tsv";
        }
    }
    EXPECT_GT(found, 10) << "the scan found almost no sound calls; has the calling convention changed?";
}

}  // namespace
}  // namespace mw
