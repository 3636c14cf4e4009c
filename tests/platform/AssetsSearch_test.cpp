// Where the program finds its assets: the checkout's only when it runs from its build tree, else
// beside itself, else the installed data folder relative to its real file, wherever it was installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// The installed data folder seen from the program's folder, as the build configured it.
const std::string kInstalled = std::string("bin/") + MOONWICK_INSTALLED_ASSETS;

struct AssetsLayoutCase {
    const char* name;
    std::vector<std::string> assetFolders;  // made, each with an i18n/ folder
    const char* program;                    // the program's file
    const char* startedAs;                  // a link to it the program is started through; nullptr: none
    std::string expected;                   // empty: none found
};
void PrintTo(const AssetsLayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class AssetsSearch : public ::testing::TestWithParam<AssetsLayoutCase> {};

TEST_P(AssetsSearch, FindsTheProgramsOwnAssetsAndNeverTheCheckoutsOutsideItsBuildTree) {
    const AssetsLayoutCase& c = GetParam();
    const testing_support::TempFolder root;
    for (const std::string& folder : c.assetFolders)
        fs::create_directories((fs::path(root / folder) / "i18n").lexically_normal());
    fs::create_directories(fs::path(root / c.program).parent_path());
    ASSERT_TRUE(Files::Write(root / c.program, "#!/bin/false\n"));
    PlatformSettings settings;
    settings.executablePath = root / c.program;
    if (c.startedAs) {
        fs::create_directories(fs::path(root / c.startedAs).parent_path());
        fs::create_symlink(root / c.program, root / c.startedAs);
        settings.executablePath = root / c.startedAs;
    }
    LogCapture log;
    const std::string found = Platform::ResolveAssets(settings);
    EXPECT_FALSE(fs::exists(found) && fs::equivalent(found, MOONWICK_SOURCE_ASSETS)) << found;
    if (c.expected.empty()) {
        EXPECT_TRUE(log.Contains("no assets folder found")) << ::testing::PrintToString(log.Lines());
        EXPECT_FALSE(fs::exists(found)) << found;
    } else {
        ASSERT_TRUE(fs::exists(found)) << found;
        EXPECT_TRUE(fs::equivalent(found, root / c.expected)) << found;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << ::testing::PrintToString(log.Lines());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetsSearch,
    ::testing::Values(
        AssetsLayoutCase{"Installed", {kInstalled}, "bin/moonwick", nullptr, kInstalled},
        AssetsLayoutCase{
            "BesideTheProgramFirst", {"bin/assets", kInstalled}, "bin/moonwick", nullptr, "bin/assets"},
        // A link elsewhere (a launcher folder): the data sits by the real file.
        AssetsLayoutCase{"StartedThroughALink",
                         {"opt/" + kInstalled},
                         "opt/bin/moonwick",
                         "links/moonwick",
                         "opt/" + kInstalled},
        AssetsLayoutCase{"NoneInstalled", {}, "bin/moonwick", nullptr, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AssetsSearch, AProgramInTheBuildTreeUsesTheCheckoutsAssets) {
    // The running test program lives in the build tree; a bare name is looked up as the running program.
    for (const char* path : {"", "moonwick_tests"}) {
        PlatformSettings settings;
        settings.executablePath = path;
        EXPECT_EQ(Platform::ResolveAssets(settings), MOONWICK_SOURCE_ASSETS) << "started as '" << path << "'";
    }
}

TEST(AssetsSearch, AGivenFolderIsUsedAsItIs) {
    PlatformSettings settings;
    settings.assetsDir = "/nowhere/assets";
    EXPECT_EQ(Platform::ResolveAssets(settings), "/nowhere/assets");
}

}  // namespace
}  // namespace mw
