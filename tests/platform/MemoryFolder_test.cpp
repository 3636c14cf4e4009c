// A folder kept in memory answers every file operation as the disk does, while nothing reaches the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/FileWriter.h"
#include "platform/Files.h"
#include "platform/TempFolder.h"

namespace mw {
namespace {

using testing_support::TempFolder;

// One step of a run over a folder, and what it showed ("a failure names its path" included).
struct Step {
    const char* name;
    std::function<std::string(const std::string& root)> run;
};

// Turns a call's outcome into text that can be compared between two folders: a failure whose error
// contains the path becomes one fixed phrase, so differing roots don't matter, while any other
// error is shown in full. The error comes by reference, so what a file call writes into it within
// the same argument list is there by the time this body reads it.
std::string Ok(bool ok, const std::string& error, const std::string& path) {
    if (ok) return "ok";
    return error.find(path) != std::string::npos ? "failed, naming the path" : "failed: " + error;
}

// A file that was read gives "read " and its text, so an empty file still differs from a failed
// read. The limit is passed on to the read, and going past it is reported as a failure like any
// other.
std::string ReadOf(const std::string& path, std::size_t max = Files::kDefaultMaxReadBytes) {
    std::string error;
    const std::optional<std::string> text = Files::Read(path, &error, max);
    return text ? "read " + *text : Ok(false, error, path);
}

// Names are joined in the order the listing gives them, with no sorting here, so memory and disk
// must agree on the order too. An empty folder gives just "list", which a missing one can't.
std::string ListOf(const std::string& folder) {
    std::string error;
    const auto names = Files::List(folder, &error);
    if (!names) return Ok(false, error, folder);
    std::string shown = "list";
    for (const std::string& n : *names)
        shown += " " + n;
    return shown;
}

// The folder question comes first, so "file" means something that exists and is not a folder.
std::string EntryKind(const std::string& path) {
    return Files::IsFolder(path) ? "folder" : Files::Exists(path) ? "file" : "nothing";
}

// Each step's parts in order: one result after another.
std::string Seq(std::initializer_list<std::function<std::string()>> parts) {
    // The loop runs the parts strictly from first to last, so a part sees what the earlier ones
    // did to the folder. All of them run before this returns, which is why the callers' lambdas
    // may capture their locals by reference.
    std::string shown;
    for (const auto& part : parts)
        shown += (shown.empty() ? "" : " ") + part();
    return shown;
}

// The steps are one continuous story, not separate cases: each begins with the files the ones
// before it left. The log made by the append step, for instance, is later read, linked and listed,
// so moving or dropping a step changes the answers after it.
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {"nested folders",
         [](const std::string& r) {
             return Seq({[&] {
                             std::string e;
                             return Ok(Files::CreateFolder(r + "/a/b/c", &e), e, r);
                         },
                         [&] { return EntryKind(r + "/a/b"); }, [&] { return EntryKind(r + "/a/b/c"); }});
         }},
        {"write and read",
         [](const std::string& r) {
             return Seq({[&] {
                             std::string e;
                             return Ok(Files::Write(r + "/a/one", "first", &e), e, r);
                         },
                         [&] { return ReadOf(r + "/a/one"); }});
         }},
        {"atomic replace",
         [](const std::string& r) {
             // Taken before the sequence starts, while the file still holds "first", so that the
             // third part can compare it with the stamp after the replacement.
             const auto before = Files::Stamp(r + "/a/one");
             return Seq({[&] {
                             std::string e;
                             return Ok(Files::WriteAtomic(r + "/a/one", "again", &e), e, r);
                         },
                         [&] { return ReadOf(r + "/a/one"); },
                         [&] {
                             const auto after = Files::Stamp(r + "/a/one");
                             // Both stamps must exist and differ; if either is missing the answer
                             // is "same stamp".
                             return std::string(before && after && !(*before == *after) ? "stamp changed"
                                                                                        : "same stamp");
                         },
                         [&] { return EntryKind(r + "/a/one.tmp"); }});
         }},
        {"append writes the header once",
         [](const std::string& r) {
             // Both appends offer the same header. Written once, it makes the file "head;x;y;",
             // nine bytes, which is more than the limit of 4 used by the next step's read.
             return Seq({[&] {
                             std::string e;
                             return Ok(Files::Append(r + "/log", "x;", "head;", &e), e, r);
                         },
                         [&] {
                             std::string e;
                             return Ok(Files::Append(r + "/log", "y;", "head;", &e), e, r);
                         },
                         [&] { return ReadOf(r + "/log"); }});
         }},
        {"read past its limit", [](const std::string& r) { return ReadOf(r + "/log", 4); }},
        {"link, then link over it",
         [](const std::string& r) {
             // The second link aims at a name the first has already made. The closing read shows
             // which text that name holds: "again" if the first link stands, the log's text if it
             // was replaced.
             return Seq({[&] {
                             std::string e;
                             return Ok(Files::Link(r + "/a/one", r + "/a/two", &e), e, r);
                         },
                         [&] {
                             std::string e;
                             return Ok(Files::Link(r + "/log", r + "/a/two", &e), e, r);
                         },
                         [&] { return ReadOf(r + "/a/two"); }});
         }},
        {"link replacing",
         [](const std::string& r) {
             // Here a/two already exists. Reading a/one as well would show a replacement that
             // wrote through the shared file instead of switching the name.
             return Seq({[&] {
                             std::string e;
                             return Ok(Files::LinkAtomic(r + "/log", r + "/a/two", &e), e, r);
                         },
                         [&] { return ReadOf(r + "/a/two"); }, [&] { return ReadOf(r + "/a/one"); }});
         }},
        {"listing",
         [](const std::string& r) {
             // The third listing is asked of a file, not a folder.
             return Seq({[&] { return ListOf(r); }, [&] { return ListOf(r + "/a"); },
                         [&] { return ListOf(r + "/log"); }});
         }},
        {"rename onto a file",
         [](const std::string& r) {
             // The refusing rename has to come first: the plain one uses up a/one, and the same
             // pair could not be tried again.
             return Seq({[&] {
                             std::string e;
                             return Ok(Files::RenameNoReplace(r + "/a/one", r + "/a/two", &e), e, r);
                         },
                         [&] {
                             std::string e;
                             return Ok(Files::Rename(r + "/a/one", r + "/a/two", &e), e, r);
                         },
                         [&] { return ReadOf(r + "/a/two"); }, [&] { return EntryKind(r + "/a/one"); }});
         }},
        {"rename a folder with what is in it",
         [](const std::string& r) {
             // From here on everything that was under a is found under z, and the later steps use
             // that name. Looking for z/b/c shows whether the nested folders moved along.
             return Seq({[&] {
                             std::string e;
                             return Ok(Files::RenameNoReplace(r + "/a", r + "/z", &e), e, r);
                         },
                         [&] { return ListOf(r + "/z"); }, [&] { return EntryKind(r + "/z/b/c"); },
                         [&] { return EntryKind(r + "/a"); }});
         }},
        {"remove",
         [](const std::string& r) {
             // Three kinds of target in turn: a folder that still holds c, a file, and a name that
             // was never made. The listing then shows what is left.
             return Seq({[&] {
                             std::string e;
                             return Ok(Files::Remove(r + "/z/b", &e), e, r);
                         },
                         [&] {
                             std::string e;
                             return Ok(Files::Remove(r + "/z/two", &e), e, r);
                         },
                         [&] {
                             std::string e;
                             return Ok(Files::Remove(r + "/z/never", &e), e, r);
                         },
                         [&] { return ListOf(r + "/z"); }});
         }},
        {"what is not there",
         [](const std::string& r) {
             return Seq({[&] { return ReadOf(r + "/none"); },
                         [&] {
                             std::string e;
                             return Ok(Files::Write(r + "/none/x", "x", &e), e, r);
                         },
                         [&] {
                             // By now z is a folder, so this asks for a file to take a folder's
                             // place.
                             std::string e;
                             return Ok(Files::WriteAtomic(r + "/z", "x", &e), e, r);
                         },
                         [&] { return ListOf(r + "/none"); },
                         [&] { return std::string(Files::Stamp(r + "/none") ? "stamped" : "no stamp"); }});
         }},
    };
    return steps;
}

// Each line starts with its step's name, so a mismatch between two transcripts tells which step
// differed. The run changes the folder, so every call needs a fresh root.
std::vector<std::string> Transcript(const std::string& root) {
    std::vector<std::string> lines;
    for (const Step& s : Steps())
        lines.push_back(std::string(s.name) + ": " + s.run(root));
    return lines;
}

TEST(MemoryFolder, AnswersAsTheDiskDoesAndWritesNothingThere) {
    TempFolder temp;
    // The disk run and the memory run get separate roots, so neither finds the other's files.
    const std::string disk = temp / "disk";
    ASSERT_TRUE(Files::CreateFolder(disk));
    const std::vector<std::string> onDisk = Transcript(disk);

    const std::string kept = temp / "kept";
    {
        // The folder is in memory for as long as this object lives, so it needs a name and a block
        // of its own; the checks after the block see the disk again.
        const Files::MemoryFolder memory(kept);
        EXPECT_EQ(Transcript(kept), onDisk);
        // Asked of the standard library directly, because Files would answer for this path from
        // memory.
        EXPECT_FALSE(std::filesystem::exists(kept)) << "nothing in memory reaches the disk";
        // Outside the folder the disk is used as before.
        ASSERT_TRUE(Files::Write(temp / "beside", "b"));
        EXPECT_TRUE(std::filesystem::exists(temp / "beside"));
    }
    EXPECT_FALSE(Files::Exists(kept + "/log")) << "what was in memory is gone with it";
    {
        const Files::MemoryFolder memory(kept);
        EXPECT_EQ(ListOf(kept), "list") << "a new memory folder starts empty";
    }
}

// A folder already on disk under that name is neither read nor changed while the memory one lives.
TEST(MemoryFolder, HidesAndKeepsWhatTheDiskHoldsThere) {
    TempFolder temp;
    const std::string folder = temp / "play";
    ASSERT_TRUE(Files::CreateFolder(folder));
    ASSERT_TRUE(Files::Write(folder + "/save", "old"));
    {
        const Files::MemoryFolder memory(folder);
        EXPECT_FALSE(Files::Exists(folder + "/save"));
        ASSERT_TRUE(Files::WriteAtomic(folder + "/save", "new"));
        // The same path is read again after the block and must then give "old"; only the life of
        // the memory folder separates the two answers.
        EXPECT_EQ(ReadOf(folder + "/save"), "read new");
    }
    EXPECT_EQ(ReadOf(folder + "/save"), "read old");
}

// The background writer's jobs land in memory too, the last posted under a key winning, and the
// writer's end still runs what was posted.
TEST(MemoryFolder, TakesTheBackgroundWritersJobs) {
    TempFolder temp;
    const std::string folder = temp / "play";
    // Declared before the writer, and so destroyed after it: jobs that the writer runs at its end
    // still land in memory.
    const Files::MemoryFolder memory(folder);
    {
        FileWriter writer(FileWriter::Mode::Background);
        // All fifty jobs share one key, so some may be dropped in favour of later ones, but the
        // last, 49, must be what remains. The job copies the number because it may run after the
        // loop has moved on.
        for (int i = 0; i < 50; ++i)
            writer.Post("save",
                        [folder, i] { return Files::WriteAtomic(folder + "/save", std::to_string(i)); });
        // Without the flush the read below could come before the background job has run.
        EXPECT_TRUE(writer.Flush());
        EXPECT_EQ(ReadOf(folder + "/save"), "read 49");
        // No flush follows this one: only the end of the writer's block ensures that the job has
        // run before the file is read.
        writer.Post("prefs", [folder] { return Files::WriteAtomic(folder + "/prefs", "p"); });
    }
    EXPECT_EQ(ReadOf(folder + "/prefs"), "read p");
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace mw
