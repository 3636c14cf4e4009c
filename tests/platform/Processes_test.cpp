// Work spread over child processes: results in index order, whichever child ends first.
#include "platform/Processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace mw {
namespace {

struct Handed {
    size_t index;
    bool ok;
    std::string text;
};

std::vector<Handed> RunAll(size_t count, int jobs, const std::function<std::string(size_t)>& work) {
    std::vector<Handed> handed;
    RunInChildren(count, jobs, work, [&](size_t i, const ChildResult& r) {
        handed.push_back({i, r.ok, r.text});
    });
    return handed;
}

// A piece that waits for a later one must not keep that later one from starting: a child that ends
// frees its place at once. Piece 0 waits for piece 2's word; with two jobs piece 2 can start only
// in the place piece 1 left. (The wait has a bound only so that the fault fails the test rather than
// hanging it.)
TEST(RunInChildren, AChildThatEndsLetsTheNextPieceStartWhileAnEarlierOneStillRuns) {
    int word[2];
    ASSERT_EQ(::pipe(word), 0);
    const std::vector<Handed> handed = RunAll(4, 2, [&](size_t i) -> std::string {
        if (i == 2) return ::write(word[1], "w", 1) == 1 ? "2 said" : "2 failed";
        if (i != 0) return std::to_string(i);
        pollfd fd{word[0], POLLIN, 0};
        return ::poll(&fd, 1, 60000) == 1 ? "0 heard" : "0 waited alone";
    });
    ::close(word[0]);
    ::close(word[1]);
    ASSERT_EQ(handed.size(), 4u);
    const char* expected[] = {"0 heard", "1", "2 said", "3"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(handed[i].index, i);
        EXPECT_TRUE(handed[i].ok) << i;
        EXPECT_EQ(handed[i].text, expected[i]);
    }
}

// Results larger than a pipe holds, from children all running at once, and a child that dies: each in
// its place, whole.
TEST(RunInChildren, LongResultsAndADeadChildComeBackInIndexOrder) {
    const struct {
        size_t count;
        int jobs;
    } rows[] = {{1, 4}, {6, 1}, {6, 3}, {9, 9}};
    auto text = [](size_t i) { return std::string(300000 + i, static_cast<char>('a' + i)); };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.count << " pieces, " << row.jobs << " jobs");
        const size_t dies = row.jobs > 1 && row.count > 1 ? 1 : row.count;
        const std::vector<Handed> handed = RunAll(row.count, row.jobs, [&](size_t i) {
            if (i == dies) std::_Exit(7);
            return text(i);
        });
        ASSERT_EQ(handed.size(), row.count);
        for (size_t i = 0; i < row.count; ++i) {
            EXPECT_EQ(handed[i].index, i);
            EXPECT_EQ(handed[i].ok, i != dies) << i;
            if (i != dies) {
                EXPECT_TRUE(handed[i].text == text(i)) << "piece " << i << " whole";
            }
        }
    }
}

}  // namespace
}  // namespace mw
