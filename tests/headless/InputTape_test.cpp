// Recorded tapes: written and read back unchanged, and broken ones refused with the line and cause.
#include <gtest/gtest.h>

#include "headless/InputTape.h"

namespace mw {
namespace {

// Checks the text form of a tape from both sides: what Write produces must come back from Read
// with equal fields, and text that breaks a rule must give no tape plus a message naming the
// cause. A table of small broken tapes covers the refusals. The last test builds long tapes to
// find the exact edge between a count, frame or position that is accepted and one that is not.
TEST(InputTape, WritesAndReadsBackEveryEntry) {
    InputTape t;
    // The largest unsigned 64-bit value, 2^64 - 1, so a seed that passed through a signed or
    // floating-point number would not come back equal.
    t.seed = 18446744073709551615ull;
    t.helps = false;
    // Frames rise from 0 to 7 because Read refuses events out of frame order. A third has no exact
    // decimal form, so digits lost in writing show up in the comparison.
    t.events = {{InputTape::Event::Move, 0, 0, {12.345678f, 700.5f}, Key::None, {}},
                {InputTape::Event::Down, 3, 0, {1.0f / 3.0f, 2}, Key::None, {}},
                {InputTape::Event::Up, 4, 1, {5, 6}, Key::None, {}},
                {InputTape::Event::TouchBegin, 5, 0, {100, 200}, Key::None, {}},
                {InputTape::Event::TouchMove, 6, 9, {101.5f, 200}, Key::None, {}},
                {InputTape::Event::TouchEnd, 7, 9, {102, 199}, Key::None, {}}};
    // Read refuses a tape without a dump, so a round trip needs at least one.
    t.dumps = {10, 20};
    t.finalDump = R"({"time":1.5})";
    std::string why;
    const std::optional<InputTape> back = InputTape::Read(t.Write(), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->seed, t.seed);
    EXPECT_FALSE(back->helps) << "a tape recorded without the helps says so";
    // Must stop the test on a mismatch, since the loop indexes the events read back by the size of
    // the original list.
    ASSERT_EQ(back->events.size(), t.events.size());
    for (size_t i = 0; i < t.events.size(); ++i) {
        EXPECT_EQ(back->events[i].kind, t.events[i].kind);
        EXPECT_EQ(back->events[i].frame, t.events[i].frame);
        EXPECT_EQ(back->events[i].button, t.events[i].button);
        EXPECT_EQ(back->events[i].position.x, t.events[i].position.x) << "positions come back exactly";
        EXPECT_EQ(back->events[i].position.y, t.events[i].position.y);
    }
    EXPECT_EQ(back->dumps, t.dumps);
    EXPECT_EQ(back->finalDump, t.finalDump);
}

TEST(InputTape, BrokenTapesNameTheLineAndTheCause) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"hello\n", "line 1: not a moonwick tape"},
        {"moonwick-tape 1\nseed x\ndump 1\n", "line 2: seed"},
        {"moonwick-tape 1\ne 3 jump 0 1 2\ndump 4\n", "line 2: unknown event kind \"jump\""},
        {"moonwick-tape 1\ne 3 down 0 1 2\ne 2 up 0 1 2\ndump 4\n",
         "line 3: events must come in frame order"},
        {"moonwick-tape 1\ne 3 down 0 1\ndump 4\n", "line 2: an event needs"},
        {"moonwick-tape 1\nfps 0\ndump 4\n", "line 2: fps"},
        {"moonwick-tape 1\nseed 4\n", "no dump"},
        {"moonwick-tape 1\nwhat 4\ndump 1\n", "line 2: unknown entry \"what\""},
        {"moonwick-tape 1\nhelps maybe\ndump 1\n", "line 2: helps needs on or off"},
        // What a tape may ask for is bounded, so that every replay ends in reasonable time.
        {"moonwick-tape 1\nseed 1\ndump 999999999999\n",
         "line 3: frame 999999999999 is past the longest play"},
        {"moonwick-tape 1\ne 5184001 down 0 1 2\ndump 5184001\n", "line 2: frame 5184001 is past"},
        {"moonwick-tape 1\nfps 30\ndump 2592001\n", "line 3: frame 2592001 is past"},
        {"moonwick-tape 1\ndump 9\ndump 4\n", "line 3: dumps must come in frame order"},
        {"moonwick-tape 1\ne 3 down 7 1 2\ndump 4\n", "line 2: button 7 is not 0-2"},
        {"moonwick-tape 1\ne 3 down -1 1 2\ndump 4\n", "line 2: button -1"},
        {"moonwick-tape 1\ne 3 tbegin 10 1 2\ndump 4\n", "line 2: finger 10 is not 0-9"},
        {"moonwick-tape 1\ne 3 tmove -1 1 2\ndump 4\n", "line 2: finger -1"},
        {"moonwick-tape 1\ne 3 tend 0 1e30 2\ndump 4\n", "line 2: a position must lie within"},
        {"moonwick-tape 1\ne 3 move 0 1e30 2\ndump 4\n", "line 2: a position must lie within"},
        {"moonwick-tape 1\ne 3 move 0 1 -2000000\ndump 4\n", "line 2: a position must lie within"},
    };
    for (const auto& k : cases) {
        std::string why;
        EXPECT_FALSE(InputTape::Read(k.text, &why)) << k.text;
        // The expected text is a fragment that may stand anywhere in the message, so wording after
        // it can change without breaking the case.
        EXPECT_NE(why.find(k.why), std::string::npos) << why;
    }
}

TEST(InputTape, CountsAndFramesUpToTheLimitsAreTaken) {
    std::string text = "moonwick-tape 1\nfps 30\n";
    for (std::size_t i = 0; i < InputTape::kMaxDumps; ++i)
        text += "dump 7\n";
    text += "dump " + std::to_string(InputTape::kMaxSeconds * 30) + "\n";
    std::string why;
    EXPECT_FALSE(InputTape::Read(text, &why));
    EXPECT_NE(why.find("line 100003: more than 100000 dumps"), std::string::npos) << why;

    text = "moonwick-tape 1\nfps 30\n";
    // Starts at 1 to leave room for the final dump, which brings the total to exactly kMaxDumps.
    for (std::size_t i = 1; i < InputTape::kMaxDumps; ++i)
        text += "dump 7\n";
    text += "e 1000 up 2 -1000000 1000000\n";
    text += "dump " + std::to_string(InputTape::kMaxSeconds * 30) + "\n";
    const auto tape = InputTape::Read(text, &why);
    ASSERT_TRUE(tape) << why;
    EXPECT_EQ(tape->dumps.size(), InputTape::kMaxDumps);
    // The frame comes from kMaxSeconds * 30, so the longest play is 86400 seconds. One frame more
    // at this rate is refused in the table above.
    EXPECT_EQ(tape->dumps.back(), 2592000);
}

}  // namespace
}  // namespace mw
