// The background file writer: the latest job per key, the wait for all of them, failures, the end.
#include "platform/FileWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/WriterGate.h"

namespace mw {
namespace {

using WriterGate = testing_support::WriterGate;

// Run order, written by the jobs on the writer's thread and read after Flush.
struct Ran {
    std::vector<std::string> names;
    std::function<bool()> Job(const std::string& name, bool ok = true) {
        return [this, name, ok] {
            names.push_back(name);
            return ok;
        };
    }
};

TEST(FileWriter, AWaitingJobIsReplacedByTheLatestOfItsKey) {
    Ran ran;
    FileWriter writer(FileWriter::Mode::Background);
    WriterGate gate;
    writer.Post("gate", gate.Job());
    gate.WaitStarted();
    // The writer is busy: these wait, and each save of the same file replaces the one before it.
    writer.Post("save", ran.Job("save 1"));
    writer.Post("prefs", ran.Job("prefs"));
    writer.Post("save", ran.Job("save 2"));
    writer.Post("save", ran.Job("save 3"));
    gate.Open();
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(ran.names, (std::vector<std::string>{"save 3", "prefs"}));
}

TEST(FileWriter, FlushReportsAFailureOnce) {
    Ran ran;
    FileWriter writer(FileWriter::Mode::Background);
    writer.Post("a", ran.Job("a", false));
    writer.Post("b", ran.Job("b"));
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(writer.Flush());
    writer.Post("c", []() -> bool { throw std::runtime_error("out of memory"); });
    writer.Post("d", ran.Job("d"));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(ran.names, (std::vector<std::string>{"a", "b", "d"}));
}

TEST(FileWriter, ItsEndRunsWhatIsStillWaiting) {
    Ran ran;
    {
        FileWriter writer(FileWriter::Mode::Background);
        WriterGate gate;
        writer.Post("gate", gate.Job());
        gate.WaitStarted();
        writer.Post("save", ran.Job("save"));
        writer.Post("prefs", ran.Job("prefs"));
        gate.Open();
    }
    EXPECT_EQ(ran.names, (std::vector<std::string>{"save", "prefs"}));
}

struct ModeCase {
    const char* name;
    FileWriter::Mode mode;
    bool onCallersThread;
    bool postTellsTheResult;  // Post returns the job's own result
};
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class FileWriterMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FileWriterMode, RunsJobsWhereItSays) {
    FileWriter writer(GetParam().mode);
    std::thread::id ranOn;
    const bool posted = writer.Post("save", [&ranOn] {
        ranOn = std::this_thread::get_id();
        return false;
    });
    EXPECT_EQ(posted, !GetParam().postTellsTheResult);
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(ranOn == std::this_thread::get_id(), GetParam().onCallersThread);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileWriterMode,
                         ::testing::Values(ModeCase{"Background", FileWriter::Mode::Background, false, false},
                                           ModeCase{"Immediate", FileWriter::Mode::Immediate, true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace mw
