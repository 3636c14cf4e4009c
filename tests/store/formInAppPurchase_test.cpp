// The diamond shop on the controller: packs bought through the local store, the free pack for a video.
#include "store/formInAppPurchase.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/GameWorld.h"
#include "app/Main.h"
#include "app/PleaseWait.h"
#include "app/SaveGame.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"
#include "platform/ui/Button.h"
#include "store/PurchaseLedger.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// Runs the diamond shop inside a full game world, from a button click to the save file. The
// fixture creates the controller, lets ads and purchases end by themselves, opens the shop, and
// offers helpers to find a pack and read the balance back from disk. A test sets the next outcome
// before it clicks, then advances simulated time, first to the answer and then past the
// animations. The last test does without the fixture because it needs several worlds, one after
// another, over one folder.
struct Shop : testing::Test {
    TempFolder folder;
    GameWorld world{folder.Path()};
    Main* main = nullptr;
    formInAppPurchase* shop = nullptr;

    void SetUp() override {
        main = Main::Create(world.GetEngine());
        world.Frames(1);
        shop = main->formInAppPurchase;
        ASSERT_NE(shop, nullptr);
        // With automatic endings the tests only have to advance the clock; nobody calls Finish or
        // Complete here.
        world.GetPlatform().GetAds().SetAutomatic(true);
        world.GetPlatform().GetPurchases().SetAutomatic(true);
        // Opening the shop also makes the default profile, so PlayerData is checked only after it.
        main->ShowInAppPurchase();
        world.Seconds(1);
        ASSERT_NE(main->PlayerData(), nullptr);
    }
    bool Open(const Dialog* d) const {
        // Only compares pointers against the list of modals, so a dialog counts as open for as
        // long as it is listed there.
        return std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), d) != Dialogs::Modals.end();
    }
    bool ShopOpen() const { return Open(shop->gameObject()->GetComponent<Dialog>()); }
    Button* ButtonOf(const ShopItem* item) const { return item->gameObject()->GetComponent<Button>(); }
    ShopItem* Pack(const std::string& product) const {
        for (ShopItem* i : shop->Items)
            if (i->ProductId == product) return i;
        // No item sells this product. A caller must check for null before using the button.
        return nullptr;
    }
    // The diamonds of the save on disk, as the next start reads it.
    int SavedDiamonds() {
        // Writes out what is pending, since the load below sees only the files.
        main->Flush();
        SaveData read;
        Platform& p = world.GetPlatform();
        // A fresh SaveGame filling a fresh SaveData keeps the controller's own memory out of the
        // result.
        SaveGame(p.GetFiles(), p.GetPrefs(), main->Config).Load(read);
        // Without a valid active profile it gives -1, which makes the comparison fail instead of
        // reading from an empty list.
        return read.ValidActivePlayerIndex() ? read.playerList[0].SaveData.Diamond : -1;
    }
};

struct BuyCase {
    const char* name;
    const char* product;
    PurchaseOutcome outcome;
    int added;
    bool shopStaysOpen;
};

const BuyCase kBuyCases[] = {
    {"Confirmed50", "50diamonds", PurchaseOutcome::Completed, 50, false},
    {"Confirmed130", "130diamonds", PurchaseOutcome::Completed, 130, false},
    {"Confirmed250", "250diamonds", PurchaseOutcome::Completed, 250, false},
    {"Cancelled", "130diamonds", PurchaseOutcome::Cancelled, 0, true},
    {"Failed", "250diamonds", PurchaseOutcome::Failed, 0, true},
};

void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.name;
}

// Shop is already a testing::Test, so only the parameter interface is added. TestWithParam would
// bring in a second Test base.
class ShopBuy : public Shop, public testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuy, CreditsAndSavesOnCompletionOnly) {
    const BuyCase& c = GetParam();
    // The expected sums are relative to this balance, so the cases do not depend on what a new
    // profile starts with.
    const int before = main->PlayerData()->Diamond;
    // Must come before the click, which is what starts the purchase.
    world.GetPlatform().GetPurchases().SetNextOutcome(c.outcome);
    ShopItem* pack = Pack(c.product);
    ASSERT_NE(pack, nullptr);
    ButtonOf(pack)->Click();
    EXPECT_TRUE(shop->PleaseWait->gameObject()->ActiveSelf());
    // The store's panel decides; the credit is saved the moment it does, before any flight.
    world.Seconds(1.1);
    EXPECT_EQ(main->PlayerData()->Diamond, before + c.added);
    EXPECT_EQ(SavedDiamonds(), before + c.added);
    EXPECT_FALSE(Files::Exists(main->PurchaseJournalPath()));
    // Long enough for the flight of diamonds and the closing to end. The balance is compared again
    // afterwards, because the animation must not add the amount a second time.
    world.Seconds(8);
    EXPECT_EQ(main->PlayerData()->Diamond, before + c.added);
    EXPECT_EQ(ShopOpen(), c.shopStaysOpen);
    EXPECT_FALSE(shop->PleaseWait->gameObject()->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(formInAppPurchase, ShopBuy, testing::ValuesIn(kBuyCases),
                         [](const testing::TestParamInfo<BuyCase>& row) { return row.param.name; });

TEST_F(Shop, TakingTheFormsDownCancelsTheOpenPurchase) {
    const int before = main->PlayerData()->Diamond;
    ButtonOf(Pack("50diamonds"))->Click();
    // No time has passed since the click, so the purchase is still open at this point.
    Dialogs::CloseModals();  // as a scene change does
    Purchases& store = world.GetPlatform().GetPurchases();
    // Not left open for ever: the next purchase can start, and completes.
    EXPECT_EQ(store.Open(), nullptr);
    EXPECT_EQ(main->PlayerData()->Diamond, before);
    main->ShowInAppPurchase();
    world.Seconds(1);
    ButtonOf(Pack("50diamonds"))->Click();
    world.Seconds(1.1);
    // Exactly 50 more: the cancelled purchase added nothing and the second one paid once.
    EXPECT_EQ(main->PlayerData()->Diamond, before + 50);
}

TEST_F(Shop, APurchaseCompletedAfterTheShopClosedIsStillCredited) {
    const int before = main->PlayerData()->Diamond;
    ButtonOf(Pack("250diamonds"))->Click();
    // Unlike CloseModals in the test above, closing the shop this way must leave the purchase
    // running.
    shop->CloseInAppPurchase();
    world.Seconds(1.1);
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(SavedDiamonds(), before + 250);
}

struct AdCase {
    const char* name;
    AdResult result;
    int added;
};

const AdCase kAdCases[] = {
    {"Watched", AdResult::Finished, formInAppPurchase::kFreeDiamonds},
    {"Skipped", AdResult::Skipped, 0},
    {"Failed", AdResult::Failed, 0},
};

void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopAd : public Shop, public testing::WithParamInterface<AdCase> {};

TEST_P(ShopAd, TheFreePackPaysOnlyAWatchedVideo) {
    const int before = main->PlayerData()->Diamond;
    // The rest needs a free pack on offer, which in turn needs a video that is ready.
    ASSERT_TRUE(shop->AdReward->gameObject()->ActiveSelf());
    world.GetPlatform().GetAds().SetNextResult(GetParam().result);
    ButtonOf(shop->AdReward)->Click();
    world.Seconds(1);
    ASSERT_TRUE(Open(shop->formWatchAdConfirm));
    // The click on the pack only opens the question; the video starts from this button.
    shop->formWatchAdConfirm->OkButton->Click();
    world.Seconds(1.1);
    EXPECT_EQ(main->PlayerData()->Diamond, before + GetParam().added);
    EXPECT_EQ(SavedDiamonds(), before + GetParam().added);
    world.Seconds(8);
    EXPECT_EQ(main->PlayerData()->Diamond, before + GetParam().added);
    // The shop closes when diamonds were paid and stays open after a skipped or failed video.
    EXPECT_EQ(ShopOpen(), GetParam().added == 0);
}

INSTANTIATE_TEST_SUITE_P(formInAppPurchase, ShopAd, testing::ValuesIn(kAdCases),
                         [](const testing::TestParamInfo<AdCase>& row) { return row.param.name; });

TEST_F(Shop, WithoutAReadyVideoTheFreePackIsHidden) {
    shop->CloseInAppPurchase();
    world.Seconds(1);
    // Switched off while the shop is closed, so the check covers what the next opening decides.
    world.GetPlatform().GetAds().SetEnabled(false);
    main->ShowInAppPurchase();
    world.Seconds(1);
    EXPECT_FALSE(shop->AdReward->gameObject()->ActiveSelf());
}

// The store confirmed a purchase and the process was killed before the save: each start after it
// sees the same journal and save, and only the first credits it.
TEST(ShopAtStart, AJournaledPurchaseIsCreditedByTheNextStartOnly) {
    TempFolder folder;
    {
        // The inner scope ends this world before the next start, which then has only the folder's
        // files to go on.
        GameWorld world{folder.Path()};
        Main* main = Main::Create(world.GetEngine());
        world.Frames(1);
        main->ShowInAppPurchase();  // makes the default profile
        main->Flush();
        // Written after the flush, so the save on disk knows nothing of k1. The name comes from
        // the live profile, so the entry finds its owner.
        ASSERT_TRUE(Files::Write(main->PurchaseJournalPath(),
                                 R"([{"Transaction":"k1","Product":"130diamonds","Player":")" +
                                     main->PlayerData()->Name + R"(","Diamonds":130}])"));
    }
    for (int start = 0; start < 2; ++start) {
        GameWorld world{folder.Path()};
        Main* main = Main::Create(world.GetEngine());
        world.Frames(1);
        ASSERT_NE(main->PlayerData(), nullptr);
        // The first start adds the journal's 130 to the new profile's 0. The second finds 130 in
        // the save and no journal, so the balance must stay there.
        EXPECT_EQ(main->PlayerData()->Diamond, 130) << "start " << start;
        EXPECT_FALSE(Files::Exists(main->PurchaseJournalPath())) << "start " << start;
    }
}

}  // namespace
}  // namespace mw::test
