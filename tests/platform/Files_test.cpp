// File operations in a temp folder: round trips, listing, failures with messages, atomic replace.
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/TempFolder.h"

namespace mw {
namespace {

using testing_support::TempFolder;

TEST(Files, WriteReadExistsListRenameRemove) {
    TempFolder dir;
    const std::string nested = dir / "a/b";
    ASSERT_TRUE(Files::CreateFolder(nested));
    ASSERT_TRUE(Files::Write(nested + "/two.txt", "2"));
    ASSERT_TRUE(Files::Write(nested + "/one.txt", std::string("bytes\0kept", 10)));
    EXPECT_EQ(Files::Read(nested + "/one.txt"), std::string("bytes\0kept", 10));
    EXPECT_EQ(Files::List(nested), (std::vector<std::string>{"one.txt", "two.txt"}));

    ASSERT_TRUE(Files::Rename(nested + "/one.txt", nested + "/two.txt"));  // replaces
    EXPECT_FALSE(Files::Exists(nested + "/one.txt"));
    EXPECT_EQ(Files::Read(nested + "/two.txt"), std::string("bytes\0kept", 10));

    ASSERT_TRUE(Files::Remove(nested + "/two.txt"));
    EXPECT_TRUE(Files::Remove(nested + "/two.txt"));  // already gone is fine
    EXPECT_EQ(Files::List(nested), std::vector<std::string>{});
}

TEST(Files, FailuresNameThePathAndNeverThrow) {
    TempFolder dir;
    const std::string missing = dir / "missing/file.txt";
    std::string error;

    EXPECT_FALSE(Files::Read(missing, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(Files::Write(missing, "x", &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(Files::List(dir / "missing", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    ASSERT_TRUE(Files::Write(dir / "plain", "x"));
    error.clear();
    EXPECT_FALSE(Files::CreateFolder(dir / "plain/sub", &error));
    EXPECT_NE(error.find("plain/sub"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(Files::Rename(dir / "nothing", dir / "else", &error));
    EXPECT_NE(error.find("nothing"), std::string::npos) << error;
}

// The read limit: a file up to it reads whole, one byte more fails naming the path and the limit.
TEST(FilesReadLimit, StopsAtTheLimit) {
    TempFolder dir;
    const struct {
        const char* name;
        std::size_t size;
        std::size_t limit;
        bool reads;
    } cases[] = {
        {"empty under no room", 0, 0, true},      {"one byte over no room", 1, 0, false},
        {"exactly the limit", 100, 100, true},    {"one over the limit", 101, 100, false},
        {"past one buffer", 40000, 39999, false}, {"several buffers within", 40000, 40000, true},
    };
    for (const auto& row : cases) {
        const std::string path = dir / "file.bin";
        ASSERT_TRUE(Files::Write(path, std::string(row.size, 'x')));
        std::string error;
        const auto text = Files::Read(path, &error, row.limit);
        EXPECT_EQ(text.has_value(), row.reads) << row.name;
        if (row.reads) {
            EXPECT_EQ(text->size(), row.size) << row.name;
        } else {
            EXPECT_NE(error.find(path), std::string::npos) << row.name << ": " << error;
            EXPECT_NE(error.find("larger than " + std::to_string(row.limit) + " bytes"), std::string::npos)
                << row.name << ": " << error;
        }
    }
}

TEST(FilesReadLimit, DefaultIsGenerous) {
    TempFolder dir;
    const std::string path = dir / "big.bin";
    ASSERT_TRUE(Files::Write(path, std::string(std::size_t{3} << 20, 'x')));
    EXPECT_TRUE(Files::Read(path));
    EXPECT_GE(Files::kDefaultMaxReadBytes, std::size_t{32} << 20);
}

TEST(FilesAtomic, ReplacesContentsAndLeavesNoTemporary) {
    TempFolder dir;
    const std::string path = dir / "save.sav";
    ASSERT_TRUE(Files::WriteAtomic(path, "first"));
    ASSERT_TRUE(Files::WriteAtomic(path, "second, longer"));
    EXPECT_EQ(Files::Read(path), "second, longer");
    EXPECT_EQ(Files::List(dir.Path()), std::vector<std::string>{"save.sav"});
}

// Ways a write can fail for real; in each the old file must survive whole.
struct AtomicFailure {
    const char* name;
    std::function<void(const std::string& path)> arrange;  // make the next write of `path` fail
    std::function<void()> undo;
};

rlimit savedFileSizeLimit{};

class FilesAtomicFailure : public ::testing::TestWithParam<AtomicFailure> {};

TEST_P(FilesAtomicFailure, KeepsTheOldFile) {
    TempFolder dir;
    const std::string path = dir / "save.sav";
    ASSERT_TRUE(Files::Write(path, "old contents"));
    GetParam().arrange(path);
    std::string error;
    const bool written = Files::WriteAtomic(path, std::string(256 * 1024, 'n'), &error);
    GetParam().undo();
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("save.sav"), std::string::npos) << error;
    EXPECT_EQ(Files::Read(path), "old contents");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesAtomicFailure,
    ::testing::Values(
        // Something in the way of the temporary file.
        AtomicFailure{"TemporaryBlocked",
                      [](const std::string& path) { std::filesystem::create_directory(path + ".tmp"); },
                      [] {}},
        // The disk fills up halfway through the write (a file size limit gives a real short write).
        AtomicFailure{"DiskFullMidWrite",
                      [](const std::string&) {
                          std::signal(SIGXFSZ, SIG_IGN);
                          getrlimit(RLIMIT_FSIZE, &savedFileSizeLimit);
                          rlimit limit = savedFileSizeLimit;
                          limit.rlim_cur = 4096;
                          setrlimit(RLIMIT_FSIZE, &limit);
                      },
                      [] {
                          setrlimit(RLIMIT_FSIZE, &savedFileSizeLimit);
                          std::signal(SIGXFSZ, SIG_DFL);
                      }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FilesAtomic, FailedWriteRemovesItsTemporary) {
    TempFolder dir;
    const std::string path = dir / "target";
    // A non-empty folder at the target: the temporary is written, the rename over it fails.
    ASSERT_TRUE(Files::CreateFolder(path + "/inside"));
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(path, "data", &error));
    EXPECT_NE(error.find("target"), std::string::npos) << error;
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
}

struct SaveFolderCase {
    const char* name;
    const char* xdgDataHome;  // nullptr = unset
    const char* home;
    const char* expected;
};

class FilesDefaultSaveFolder : public ::testing::TestWithParam<SaveFolderCase> {};

TEST_P(FilesDefaultSaveFolder, FollowsTheEnvironment) {
    const auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto put = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    const auto oldXdg = keep("XDG_DATA_HOME");
    const auto oldHome = keep("HOME");
    put("XDG_DATA_HOME",
        GetParam().xdgDataHome ? std::optional<std::string>(GetParam().xdgDataHome) : std::nullopt);
    put("HOME", GetParam().home ? std::optional<std::string>(GetParam().home) : std::nullopt);
    const std::string folder = Files::DefaultSaveFolder();
    put("XDG_DATA_HOME", oldXdg);
    put("HOME", oldHome);
    EXPECT_EQ(folder, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesDefaultSaveFolder,
    ::testing::Values(SaveFolderCase{"DataHome", "/data", "/home/u", "/data/moonwick"},
                      SaveFolderCase{"EmptyDataHome", "", "/home/u", "/home/u/.local/share/moonwick"},
                      SaveFolderCase{"OnlyHome", nullptr, "/home/u/", "/home/u/.local/share/moonwick"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Files, OverriddenFoldersAreUsedAsGiven) {
    const Files files("/tmp/saves", "/opt/assets");
    EXPECT_EQ(files.SavePath("save.sav"), "/tmp/saves/save.sav");
    EXPECT_EQ(files.AssetPath("i18n"), "/opt/assets/i18n");
}

}  // namespace
}  // namespace mw
