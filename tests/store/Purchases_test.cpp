// The local store: what a purchase reports, and transaction ids that never repeat.
#include "platform/Purchases.h"

#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "platform/TempFolder.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

struct PurchaseStoreCase {
    const char* name;
    const char* product;
    bool secondWhileOpen;  // a second purchase asked while the first is up
    PurchaseOutcome ending;
    std::vector<PurchaseOutcome> heard;
};

const PurchaseStoreCase kStoreCases[] = {
    {"Confirmed", "50diamonds", false, PurchaseOutcome::Completed, {PurchaseOutcome::Completed}},
    {"Cancelled", "50diamonds", false, PurchaseOutcome::Cancelled, {PurchaseOutcome::Cancelled}},
    {"Failed", "50diamonds", false, PurchaseOutcome::Failed, {PurchaseOutcome::Failed}},
    {"UnknownProductFailsAtOnce", "diamonds", false, PurchaseOutcome::Completed, {PurchaseOutcome::Failed}},
    {"SecondWhileOpenFailsAndTheFirstGoesOn",
     "50diamonds",
     true,
     PurchaseOutcome::Completed,
     {PurchaseOutcome::Failed, PurchaseOutcome::Completed}},
};

void PrintTo(const PurchaseStoreCase& c, std::ostream* os) {
    *os << c.name;
}

class LocalStore : public testing::TestWithParam<PurchaseStoreCase> {};

TEST_P(LocalStore, ReportsEachPurchaseOnce) {
    const PurchaseStoreCase& c = GetParam();
    Purchases store("run");
    store.AddProduct({"50diamonds", "No charge"});
    int presented = 0;
    store.SetPresenter([&](const Product&) { ++presented; });
    std::vector<PurchaseReport> heard;
    auto done = [&](const PurchaseReport& r) { heard.push_back(r); };
    store.Buy(c.product, done);
    if (c.secondWhileOpen) store.Buy(c.product, done);
    store.Complete(c.ending);
    store.Complete(c.ending);  // a panel ending twice reports nothing more
    ASSERT_EQ(heard.size(), c.heard.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].outcome, c.heard[i]) << i;
        // Only a completion carries a transaction id.
        EXPECT_EQ(heard[i].transaction.empty(), heard[i].outcome != PurchaseOutcome::Completed) << i;
    }
    EXPECT_EQ(presented, store.Find(c.product) ? 1 : 0);
    EXPECT_EQ(store.Open(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Purchases, LocalStore, testing::ValuesIn(kStoreCases),
                         [](const testing::TestParamInfo<PurchaseStoreCase>& row) { return row.param.name; });

// The save keeps the ids it credited: a later run with the same seed must not hand out one of them.
TEST(LocalStoreIds, DifferWithinARunAndBetweenRunsOfOneSeed) {
    TempFolder folder;
    std::set<std::string> ids;
    for (int run = 0; run < 2; ++run) {
        GameWorld world{folder.Path()};
        Purchases& store = world.GetPlatform().GetPurchases();
        store.AddProduct({"50diamonds", ""});
        for (int i = 0; i < 2; ++i) {
            store.Buy("50diamonds", [&](const PurchaseReport& r) { ids.insert(r.transaction); });
            store.Complete(PurchaseOutcome::Completed);
        }
    }
    EXPECT_EQ(ids.size(), 4u);
}

}  // namespace
}  // namespace mw::test
