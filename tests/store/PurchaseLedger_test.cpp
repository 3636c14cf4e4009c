// Paid diamonds are credited exactly once: by transaction id, and across a process killed mid-way.
#include "store/PurchaseLedger.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/SaveData.h"
#include "platform/Files.h"
#include "platform/TempFolder.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// Tests the ledger that turns store reports into diamonds, using a small in-memory game in place
// of the real save. A ledger gets a journal path and a save callback; Credit handles one report
// for a profile, and Settle works off a journal left by an earlier run. The tests compare the
// diamonds in memory, those on the pretended disk, and the journal. A restart is played by copying
// disk over memory and building a new ledger on the same journal path, in that order.
PurchaseReport MakeReport(PurchaseOutcome outcome, const std::string& product,
                          const std::string& transaction) {
    PurchaseReport r;
    r.outcome = outcome;
    r.product = product;
    // An id passed with another outcome is dropped, so these reports look like the local store's,
    // where only a completion carries one.
    r.transaction = outcome == PurchaseOutcome::Completed ? transaction : std::string();
    return r;
}

SaveData OneProfile(int diamonds) {
    SaveData data;
    // The journal texts below name Ana when the owner should be found, and Bo when the profile
    // should be missing.
    data.playerList.emplace_back("Ana");
    data.playerList.front().SaveData.Diamond = diamonds;
    data.ActivePlayerIndex = 0;
    return data;
}

// The game in memory and the save on disk; the process "dies" by throwing out of a save.
struct LedgerGame {
    SaveData memory = OneProfile(7);
    // Copied from memory, which must therefore be declared above it. Both start at 7 diamonds, the
    // base of the expected sums: 7 + 130 = 137.
    SaveData disk = memory;
    int saves = 0;
    bool saveFails = false;
    // Copies the whole of memory, not just the diamonds, so whatever the ledger records in the
    // save data reaches the disk together with the credit. A failed save leaves the disk as it
    // was.
    bool save() {
        ++saves;
        if (saveFails) return false;
        disk = memory;
        return true;
    }
    int Diamonds(const SaveData& d) const { return d.playerList.front().SaveData.Diamond; }
};

struct CreditCase {
    const char* name;
    std::vector<PurchaseReport> reports;
    bool saveFails;
    int credited;  // diamonds added in all
    int onDisk;    // the save's diamonds afterwards
    // Entries still in the journal after the last report. A finished credit leaves none, since the
    // journal has to outlive only a credit that was not saved.
    std::size_t journaled;
};

// SameTransactionTwiceCreditsOnce pays 50 for the first t1 and 0 for the second, so the disk ends
// at 7 + 50 = 57. With t1 and t2 both count: 50 + 250 = 300, and the disk holds 307.
const CreditCase kCreditCases[] = {
    {"CompletedIsCreditedAndSaved",
     {MakeReport(PurchaseOutcome::Completed, "130diamonds", "t1")},
     false,
     130,
     137,
     0},
    {"CancelledCreditsNothing", {MakeReport(PurchaseOutcome::Cancelled, "130diamonds", "")}, false, 0, 7, 0},
    {"FailedCreditsNothing", {MakeReport(PurchaseOutcome::Failed, "250diamonds", "")}, false, 0, 7, 0},
    {"UnknownProductCreditsNothing",
     {MakeReport(PurchaseOutcome::Completed, "9000diamonds", "t1")},
     false,
     0,
     7,
     0},
    {"NoTransactionIdCreditsNothing",
     {MakeReport(PurchaseOutcome::Completed, "50diamonds", "")},
     false,
     0,
     7,
     0},
    {"SameTransactionTwiceCreditsOnce",
     {MakeReport(PurchaseOutcome::Completed, "50diamonds", "t1"),
      MakeReport(PurchaseOutcome::Completed, "50diamonds", "t1")},
     false,
     50,
     57,
     0},
    {"TwoTransactionsCreditBoth",
     {MakeReport(PurchaseOutcome::Completed, "50diamonds", "t1"),
      MakeReport(PurchaseOutcome::Completed, "250diamonds", "t2")},
     false,
     300,
     307,
     0},
    // The credit stays in memory for the next save; the journal keeps it for the next start.
    {"UnsavedCreditStaysJournaled",
     {MakeReport(PurchaseOutcome::Completed, "130diamonds", "t1")},
     true,
     130,
     7,
     1},
};

void PrintTo(const CreditCase& c, std::ostream* os) {
    *os << c.name;
}

class PurchaseCredit : public testing::TestWithParam<CreditCase> {};

TEST_P(PurchaseCredit, CreditsEachCompletedTransactionOnce) {
    const CreditCase& c = GetParam();
    TempFolder folder;
    LedgerGame game;
    game.saveFails = c.saveFails;
    // The callback holds the game by reference, so the game must outlive the ledger.
    PurchaseLedger ledger(folder / PurchaseLedger::kFile, [&] { return game.save(); });
    // Sums what Credit returns, so a repeated transaction must return 0 and not the amount paid
    // earlier.
    int credited = 0;
    for (const PurchaseReport& r : c.reports)
        credited += ledger.Credit(game.memory, 0, r);
    EXPECT_EQ(credited, c.credited);
    EXPECT_EQ(game.Diamonds(game.memory), 7 + c.credited);
    EXPECT_EQ(game.Diamonds(game.disk), c.onDisk);
    EXPECT_EQ(ledger.Journal().size(), c.journaled);
}

INSTANTIATE_TEST_SUITE_P(PurchaseLedger, PurchaseCredit, testing::ValuesIn(kCreditCases),
                         [](const testing::TestParamInfo<CreditCase>& row) { return row.param.name; });

// Leaving the callback by an exception skips the ledger's work after the save, as a real kill
// would. Having its own type keeps EXPECT_THROW from accepting some other runtime error.
struct Killed : std::runtime_error {
    Killed() : std::runtime_error("killed") {}
};

struct LedgerKillCase {
    const char* name;
    bool diskWritten;  // the kill came after the save reached the disk
};

// Before the save, the disk still holds 7 and the next start must add the 130. After it, the disk
// already holds 137 and the next start must clear the journal without adding anything. Both end at
// 137.
const LedgerKillCase kKillCases[] = {
    {"BeforeTheSave", false},
    {"AfterTheSaveBeforeTheJournalWasCleared", true},
};

void PrintTo(const LedgerKillCase& c, std::ostream* os) {
    *os << c.name;
}

class KilledPurchase : public testing::TestWithParam<LedgerKillCase> {};

TEST_P(KilledPurchase, IsCreditedExactlyOnceOverTheNextStarts) {
    TempFolder folder;
    const std::string journal = folder / PurchaseLedger::kFile;
    LedgerGame game;
    {
        // The return type is spelled out because the body only throws: with no return statement it
        // would be deduced as void, unlike the bool callbacks used elsewhere.
        PurchaseLedger ledger(journal, [&]() -> bool {
            if (GetParam().diskWritten) game.disk = game.memory;
            throw Killed();
        });
        EXPECT_THROW(
            ledger.Credit(game.memory, 0, MakeReport(PurchaseOutcome::Completed, "130diamonds", "t9")),
            Killed);
    }
    // Two starts, each from what is on disk.
    for (int start = 0; start < 2; ++start) {
        // Throws away what the killed run had credited in memory, since a new process sees only
        // the disk and the journal.
        game.memory = game.disk;
        PurchaseLedger ledger(journal, [&] { return game.save(); });
        ledger.Settle(game.memory);
        // The first round shows that the purchase is not lost, the second that it is not paid
        // again: 137 both times, never 267.
        EXPECT_EQ(game.Diamonds(game.disk), 137) << "start " << start;
        EXPECT_FALSE(Files::Exists(journal)) << "start " << start;
    }
    // The store reporting the same purchase again later credits nothing either.
    PurchaseLedger ledger(journal, [&] { return game.save(); });
    // The journal file is gone and this ledger is new, so the refusal has to come from what the
    // save data remembers of t9.
    EXPECT_EQ(ledger.Credit(game.memory, 0, MakeReport(PurchaseOutcome::Completed, "130diamonds", "t9")), 0);
    EXPECT_EQ(game.Diamonds(game.memory), 137);
}

INSTANTIATE_TEST_SUITE_P(PurchaseLedger, KilledPurchase, testing::ValuesIn(kKillCases),
                         [](const testing::TestParamInfo<LedgerKillCase>& row) { return row.param.name; });

TEST(PurchaseJournal, AStartWhoseSaveFailsKeepsTheJournalForTheNext) {
    TempFolder folder;
    const std::string journal = folder / PurchaseLedger::kFile;
    ASSERT_TRUE(Files::Write(
        journal, R"([{"Transaction":"t1","Product":"50diamonds","Player":"Ana","Diamonds":50}])"));
    LedgerGame game;
    game.saveFails = true;
    // The ledger is a temporary, gone after this statement, so only the journal file can carry the
    // purchase to the next start.
    PurchaseLedger(journal, [&] { return game.save(); }).Settle(game.memory);
    EXPECT_TRUE(Files::Exists(journal));
    // Without this the second Settle would begin from memory that the failed start had already
    // changed.
    game.memory = game.disk;
    game.saveFails = false;
    EXPECT_EQ(PurchaseLedger(journal, [&] { return game.save(); }).Settle(game.memory), 50);
    EXPECT_EQ(game.Diamonds(game.disk), 57);
    EXPECT_FALSE(Files::Exists(journal));
}

struct JournalCase {
    const char* name;
    const char* text;
    int credited;
    bool keptAside;  // a broken journal is moved beside, never deleted
};

// With Bo gone, the 50 goes to Ana, the active profile, and the disk shows 57. The broken texts
// credit 0 and leave the disk at 7; NotAList is valid JSON but an object where an array is
// expected.
const JournalCase kJournalCases[] = {
    {"ProfileGoneGoesToTheActiveOne",
     R"([{"Transaction":"t1","Product":"50diamonds","Player":"Bo","Diamonds":50}])", 50, false},
    // The amount comes from the product, not from the file.
    {"AmountIsTheProducts", R"([{"Transaction":"t1","Product":"50diamonds","Player":"Ana","Diamonds":9999}])",
     50, false},
    {"NotJson", "{oops", 0, true},
    {"NotAList", R"({"Transaction":"t1"})", 0, true},
    {"EntryWithoutTransaction", R"([{"Product":"50diamonds","Player":"Ana","Diamonds":50}])", 0, true},
    {"ProductNotOnSale", R"([{"Transaction":"t1","Product":"free","Player":"Ana","Diamonds":50}])", 0, true},
};

void PrintTo(const JournalCase& c, std::ostream* os) {
    *os << c.name;
}

class JournalAtStart : public testing::TestWithParam<JournalCase> {};

TEST_P(JournalAtStart, IsSettledOrKeptAside) {
    const JournalCase& c = GetParam();
    TempFolder folder;
    const std::string journal = folder / PurchaseLedger::kFile;
    ASSERT_TRUE(Files::Write(journal, c.text));
    LedgerGame game;
    EXPECT_EQ(PurchaseLedger(journal, [&] { return game.save(); }).Settle(game.memory), c.credited);
    EXPECT_EQ(game.Diamonds(game.disk), 7 + c.credited);
    // Holds for both endings: a settled journal is removed and a broken one is moved, so the next
    // start does not meet it again.
    EXPECT_FALSE(Files::Exists(journal));
    EXPECT_EQ(Files::Exists(journal + ".bad"), c.keptAside);
}

INSTANTIATE_TEST_SUITE_P(PurchaseLedger, JournalAtStart, testing::ValuesIn(kJournalCases),
                         [](const testing::TestParamInfo<JournalCase>& row) { return row.param.name; });

}  // namespace
}  // namespace mw::test
