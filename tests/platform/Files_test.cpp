// File operations in a temp folder: round trips, listing, failures with messages, atomic replace, and
// FIFOs, sockets, folders and links where a file is expected.
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/SpecialFiles.h"
#include "platform/TempFolder.h"

namespace mw {
namespace {

using testing_support::FifoFeeder;
using testing_support::FifoReader;
using testing_support::KindAt;
using testing_support::MakeFifo;
using testing_support::SocketFile;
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
void PrintTo(const AtomicFailure& c, std::ostream* os) {
    *os << c.name;
}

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

// Something that is not a regular file where a write or a read is aimed. `make` puts it at `path` and
// returns what keeps it alive (a socket's descriptor, a FIFO's reader), or nullptr when it failed.
struct SpecialFile {
    const char* name;
    char kind;  // as KindAt tells it
    const char* says;
    std::function<std::shared_ptr<void>(const std::string& path, const std::string& victim)> make;
};
void PrintTo(const SpecialFile& c, std::ostream* os) {
    *os << c.name;
}

std::shared_ptr<void> Alive() {
    return std::make_shared<int>(0);
}

const SpecialFile kFifo{"Fifo", 'p', "a FIFO", [](const std::string& path, const std::string&) {
                            // With a reader open a faulty write cannot block: it fills the pipe.
                            if (!MakeFifo(path)) return std::shared_ptr<void>();
                            auto reader = std::make_shared<FifoReader>(path);
                            return reader->Ok() ? std::shared_ptr<void>(reader) : nullptr;
                        }};
const SpecialFile kFolder{"Folder", 'd', "a folder", [](const std::string& path, const std::string&) {
                              return std::filesystem::create_directory(path) ? Alive() : nullptr;
                          }};
const SpecialFile kSocket{"Socket", 's', "a socket", [](const std::string& path, const std::string&) {
                              auto socket = std::make_shared<SocketFile>(path);
                              return socket->Ok() ? std::shared_ptr<void>(socket) : nullptr;
                          }};
// A link to another file, which must not be written through nor lost.
const SpecialFile kSymlinkFile{
    "LinkToAFile", 'l', "a symbolic link", [](const std::string& path, const std::string& victim) {
        return Files::Write(victim, "victim") && ::symlink(victim.c_str(), path.c_str()) == 0 ? Alive()
                                                                                              : nullptr;
    }};
// A link to nothing yet: following it would create the file it names.
const SpecialFile kDanglingLink{"LinkToNothing", 'l', "a symbolic link",
                                [](const std::string& path, const std::string& victim) {
                                    return ::symlink(victim.c_str(), path.c_str()) == 0 ? Alive() : nullptr;
                                }};

struct WriteCall {
    const char* name;
    std::function<bool(const std::string& path, std::string* error)> call;
};
void PrintTo(const WriteCall& c, std::ostream* os) {
    *os << c.name;
}

const WriteCall kWriteCalls[] = {
    {"Write", [](const std::string& p, std::string* e) { return Files::Write(p, "new", e); }},
    {"WriteAtomic", [](const std::string& p, std::string* e) { return Files::WriteAtomic(p, "new", e); }},
    {"Append", [](const std::string& p, std::string* e) { return Files::Append(p, "new", "head\n", e); }},
};

class FilesRefusedTarget : public ::testing::TestWithParam<std::tuple<WriteCall, SpecialFile>> {};

// Run as root, a replace of "/dev/null" once left a regular file in its place.
TEST_P(FilesRefusedTarget, IsNamedInTheErrorAndLeftAsItWas) {
    const auto& [write, special] = GetParam();
    TempFolder dir;
    const std::string path = dir / "target";
    const std::string victim = dir / "victim";
    const std::shared_ptr<void> keep = special.make(path, victim);
    ASSERT_TRUE(keep) << special.name;
    const std::optional<std::string> victimBefore = Files::Read(victim);

    std::string error;
    EXPECT_FALSE(write.call(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("it is ") + special.says + ", not a regular file"), std::string::npos)
        << error;
    EXPECT_EQ(KindAt(path), special.kind);
    EXPECT_EQ(Files::Read(victim), victimBefore);
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
}

auto RefusedName = [](const auto& row) {
    return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
};
INSTANTIATE_TEST_SUITE_P(Cases, FilesRefusedTarget,
                         ::testing::Combine(::testing::ValuesIn(kWriteCalls),
                                            ::testing::Values(kFifo, kFolder, kSocket)),
                         RefusedName);
// A write in place would go through a link to what it names.
INSTANTIATE_TEST_SUITE_P(Links, FilesRefusedTarget,
                         ::testing::Combine(::testing::Values(kWriteCalls[0], kWriteCalls[2]),
                                            ::testing::Values(kSymlinkFile, kDanglingLink)),
                         RefusedName);

struct AppendCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file yet
    const char* header;
    const char* after;
};

TEST(FilesAppend, WritesTheHeaderOnlyIntoAFileItCreates) {
    const AppendCase cases[] = {
        {"NewFileGetsTheHeader", std::nullopt, "h\r\n", "h\r\nrow\r\n"},
        {"NewFileWithoutHeader", std::nullopt, "", "row\r\n"},
        {"ExistingFileKeepsItsBytes", std::string("old\r\nhalf"), "h\r\n", "old\r\nhalfrow\r\n"},
        {"EmptyExistingFileGetsNoHeader", std::string(), "h\r\n", "row\r\n"},
    };
    for (const AppendCase& c : cases) {
        TempFolder dir;
        const std::string path = dir / "log.csv";
        if (c.before) {
            ASSERT_TRUE(Files::Write(path, *c.before)) << c.name;
        }
        const std::optional<FileStamp> stamp = Files::Stamp(path);
        std::string error;
        EXPECT_TRUE(Files::Append(path, "row\r\n", c.header, &error)) << c.name << ": " << error;
        EXPECT_EQ(Files::Read(path).value_or("(none)"), c.after) << c.name;
        if (stamp) {
            EXPECT_EQ(Files::Stamp(path)->inode, stamp->inode) << c.name << ": the file was replaced";
        }
    }
}

TEST(FilesAppend, AMissingFolderIsNamedInTheError) {
    TempFolder dir;
    const std::string path = dir / "no/such/log.csv";
    std::string error;
    EXPECT_FALSE(Files::Append(path, "row", "h", &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

class FilesReplacedLink : public ::testing::TestWithParam<SpecialFile> {};

// An atomic replace renames over a link: the link gives way to the new file, and what it named (a
// file, or nothing yet) stays as it was.
TEST_P(FilesReplacedLink, GivesWayAndLeavesWhatItNamed) {
    TempFolder dir;
    const std::string path = dir / "target";
    const std::string victim = dir / "victim";
    const std::shared_ptr<void> keep = GetParam().make(path, victim);
    ASSERT_TRUE(keep) << GetParam().name;
    const std::optional<std::string> victimBefore = Files::Read(victim);
    std::string error;
    EXPECT_TRUE(Files::WriteAtomic(path, "new", &error)) << error;
    EXPECT_EQ(KindAt(path), 'f');
    EXPECT_EQ(Files::Read(path), "new");
    EXPECT_EQ(Files::Read(victim), victimBefore);
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(Links, FilesReplacedLink, ::testing::Values(kSymlinkFile, kDanglingLink),
                         [](const auto& row) { return std::string(row.param.name); });

class FilesPlantedTemporary : public ::testing::TestWithParam<SpecialFile> {};

// Whatever waits at "<path>.tmp" is neither opened nor written through, and the target keeps its bytes.
TEST_P(FilesPlantedTemporary, IsRefusedAndLeftAlone) {
    TempFolder dir;
    const std::string path = dir / "save.sav";
    const std::string victim = dir / "victim";
    ASSERT_TRUE(Files::Write(path, "old contents"));
    const std::shared_ptr<void> keep = GetParam().make(path + ".tmp", victim);
    ASSERT_TRUE(keep) << GetParam().name;
    const std::optional<std::string> victimBefore = Files::Read(victim);

    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(path, "new contents", &error));
    EXPECT_NE(error.find(path + ".tmp"), std::string::npos) << error;
    EXPECT_EQ(KindAt(path), 'f');
    EXPECT_EQ(Files::Read(path), "old contents");
    EXPECT_EQ(KindAt(path + ".tmp"), GetParam().kind);
    EXPECT_EQ(Files::Read(victim), victimBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilesPlantedTemporary,
                         ::testing::Values(kFifo, kFolder, kSocket, kSymlinkFile, kDanglingLink),
                         [](const auto& row) { return std::string(row.param.name); });

// A crash's leftover temporary is a plain file and goes; one that is a second name of another file
// (a hard link) must not be truncated with it.
TEST(FilesAtomic, ALeftoverTemporaryIsReplacedNotWrittenThrough) {
    TempFolder dir;
    const std::string path = dir / "save.sav";
    const std::string other = dir / "other";
    ASSERT_TRUE(Files::Write(other, "other file"));
    ASSERT_EQ(::link(other.c_str(), (path + ".tmp").c_str()), 0);
    ASSERT_TRUE(Files::WriteAtomic(path, "saved"));
    EXPECT_EQ(Files::Read(path), "saved");
    EXPECT_EQ(Files::Read(other), "other file");
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
}

// A read aimed at what never ends or never answers: refused at once, saying what it is.
struct ReadCase {
    const char* name;
    const char* says;
    std::function<std::shared_ptr<void>(const std::string& folder, std::string& path)> make;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class FilesReadRefused : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FilesReadRefused, WithoutWaitingAndNamingThePath) {
    TempFolder dir;
    std::string path;
    const std::shared_ptr<void> keep = GetParam().make(dir.Path(), path);
    ASSERT_TRUE(keep) << GetParam().name;
    std::string error;
    EXPECT_EQ(Files::Read(path, &error), std::nullopt);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("it is ") + GetParam().says + ", not a regular file"), std::string::npos)
        << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesReadRefused,
    ::testing::Values(
        // Nobody writes to it: a blocking open would wait for ever. The feeder writes once a reader
        // waits, so a read that does wait gets bytes and an end rather than hanging the test.
        ReadCase{"Fifo", "a FIFO",
                 [](const std::string& folder, std::string& path) {
                     path = folder + "/level.txt";
                     if (!MakeFifo(path)) return std::shared_ptr<void>();
                     auto feeder = std::make_shared<FifoFeeder>(path, "{}");
                     return feeder->Ok() ? std::shared_ptr<void>(feeder) : nullptr;
                 }},
        // A device never ends (a zero device would fill memory); the null device stands in for it.
        ReadCase{"Device", "a character device",
                 [](const std::string&, std::string& path) {
                     path = "/dev/null";
                     return Alive();
                 }},
        ReadCase{"Folder", "a folder",
                 [](const std::string& folder, std::string& path) {
                     path = folder + "/levels";
                     return std::filesystem::create_directory(path) ? Alive() : nullptr;
                 }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Files, ALinkToARegularFileIsRead) {
    TempFolder dir;
    ASSERT_TRUE(Files::Write(dir / "level.txt", "level"));
    ASSERT_EQ(::symlink((dir / "level.txt").c_str(), (dir / "link").c_str()), 0);
    EXPECT_EQ(Files::Read(dir / "link"), "level");
}

// New names for a file: a hard link (no bytes copied) or a rename, and whether an existing name is kept.
struct FileNameCase {
    const char* name;
    std::function<bool(const std::string& from, const std::string& to, std::string* error)> call;
    bool toTaken;  // "to" holds "taken" before the call
    bool succeeds;
    bool fromStays;       // "from" is still there afterwards
    bool sameFileAsFrom;  // "to" is the very file "from" was (same inode)
};
void PrintTo(const FileNameCase& c, std::ostream* os) {
    *os << c.name;
}

class FilesNewName : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(FilesNewName, KeepsOrReplacesAsItSays) {
    const FileNameCase& c = GetParam();
    TempFolder dir;
    const std::string from = dir / "save.sav";
    const std::string to = dir / "save.sav.bak";
    ASSERT_TRUE(Files::Write(from, "current"));
    if (c.toTaken) {
        ASSERT_TRUE(Files::Write(to, "taken"));
    }
    const std::optional<FileStamp> fromStamp = Files::Stamp(from);
    ASSERT_TRUE(fromStamp);

    std::string error;
    EXPECT_EQ(c.call(from, to, &error), c.succeeds) << error;
    if (!c.succeeds) {
        EXPECT_NE(error.find("save.sav"), std::string::npos) << error;
    }
    EXPECT_EQ(Files::Read(to), c.succeeds ? "current" : "taken");
    EXPECT_EQ(Files::Exists(from), c.fromStays);
    if (c.sameFileAsFrom) {
        const std::optional<FileStamp> toStamp = Files::Stamp(to);
        ASSERT_TRUE(toStamp);
        EXPECT_EQ(toStamp->inode, fromStamp->inode);
    }
    EXPECT_FALSE(Files::Exists(to + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilesNewName,
    ::testing::Values(FileNameCase{"LinkAtomicReplaces", Files::LinkAtomic, true, true, true, true},
                      FileNameCase{"LinkAtomicCreates", Files::LinkAtomic, false, true, true, true},
                      FileNameCase{"LinkKeepsWhatIsThere", Files::Link, true, false, true, false},
                      FileNameCase{"LinkCreates", Files::Link, false, true, true, true},
                      FileNameCase{"RenameNoReplaceKeepsWhatIsThere", Files::RenameNoReplace, true, false,
                                   true, false},
                      FileNameCase{"RenameNoReplaceMoves", Files::RenameNoReplace, false, true, false, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Files, StampTellsVersionsApart) {
    TempFolder dir;
    const std::string path = dir / "save.sav";
    EXPECT_EQ(Files::Stamp(path), std::nullopt);
    ASSERT_TRUE(Files::Write(path, "first"));
    const std::optional<FileStamp> first = Files::Stamp(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(Files::Stamp(path), first);
    ASSERT_TRUE(Files::Write(path, "first, rewritten in place"));  // same file, other size
    EXPECT_NE(Files::Stamp(path), first);
    const std::optional<FileStamp> second = Files::Stamp(path);
    ASSERT_TRUE(Files::WriteAtomic(path, "first, rewritten in PLACE"));  // same size, another file
    EXPECT_NE(Files::Stamp(path), second);
}

struct SaveFolderCase {
    const char* name;
    const char* xdgDataHome;  // nullptr = unset
    const char* home;
    const char* expected;
};
void PrintTo(const SaveFolderCase& c, std::ostream* os) {
    *os << c.name;
}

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
                      SaveFolderCase{"OnlyHome", nullptr, "/home/u/", "/home/u/.local/share/moonwick"},
                      // A relative one would follow the working folder; the XDG rules say to ignore it.
                      SaveFolderCase{"RelativeDataHome", "data", "/home/u", "/home/u/.local/share/moonwick"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Files, OverriddenFoldersAreUsedAsGiven) {
    const Files files("/tmp/saves", "/opt/assets");
    EXPECT_EQ(files.SavePath("save.sav"), "/tmp/saves/save.sav");
    EXPECT_EQ(files.AssetPath("i18n"), "/opt/assets/i18n");
}

}  // namespace
}  // namespace mw
