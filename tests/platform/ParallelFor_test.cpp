// The work spread over threads: every piece once, whatever the count and the number of threads.
#include "platform/sdl/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace mw {
namespace {

TEST(ParallelForTest, DoesEveryPieceOnce) {
    const struct {
        std::size_t count;
        unsigned threads;
    } rows[] = {{0, 8}, {1, 8}, {3, 8}, {1000, 8}, {1000, 1}, {5, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.count << " pieces, " << row.threads << " threads");
        const auto done = std::make_unique<std::atomic<int>[]>(row.count + 1);
        ParallelFor(row.count, row.threads, [&](std::size_t i) { done[i]++; });
        for (std::size_t i = 0; i < row.count; ++i)
            EXPECT_EQ(done[i].load(), 1) << "piece " << i;
        EXPECT_EQ(done[row.count].load(), 0);
    }
}

}  // namespace
}  // namespace mw
