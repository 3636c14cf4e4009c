// The level's result dialogs: the results book the best moves and time and list no more than their
// slots; the rescue offers charge 15 diamonds or open the shop, add their moves or seconds one at a time
// and end with the level scene; the booster shop stocks and saves a pack with its payment.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Dialogs.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/Player.h"
#include "level/LevelInterface.h"
#include "level/LevelObjectives.h"
#include "level/LevelScreen.h"
#include "level/ObjectiveCompleted.h"
#include "level/formBuyPowerUp.h"
#include "level/formBuyPowerUpButton.h"
#include "level/formLevelCompleted.h"
#include "level/formOutOfMoves.h"
#include "level/formOutOfTime.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Scenes.h"
#include "platform/ui/Button.h"

namespace mw {
namespace {

using test::LevelFixture;
using test::TestWorld;

constexpr int kLevel = 5;
constexpr int kMovesLimit = 20;
constexpr const char* kCountSound = "sfx-results-number-increase";

bool ResultDialogOpen(const Dialog* d) {
    return d && std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), d) != Dialogs::Modals.end();
}

template <class T>
T* FormOf(Dialog* d) {
    return d ? d->gameObject()->GetComponent<T>() : nullptr;
}

// A level whose goal is never met by chance, with its screen and the profile's purse at hand.
struct ResultLevel {
    TestWorld w;
    Board* b = nullptr;
    LevelInterface* screen = nullptr;
    int shopOpened = 0;

    explicit ResultLevel(BoardGameMode mode = BoardGameMode::MovesLimited) {
        LevelFixture level({"12341234", "34123412", "12341234", "34123412"});
        level.gameMode = static_cast<int>(mode);
        level.movementsLimit = kMovesLimit;
        b = w.Load(level);
        if (!b) return;
        b->Info.Level = kLevel;
        b->Info.TimeLimit = 60;
        screen = BuildLevelScreen(w.GetEngine(), *b);
        screen->OpenDiamondShop = [this] { ++shopOpened; };
    }
    ~ResultLevel() { Dialogs::CloseModals(); }
    PlayerSaveData& Profile() { return *Main::main()->PlayerData(); }

    // Past the start banner, then out of moves or time, until the screen shows its loss form.
    Dialog* Lose() {
        w.Seconds(4);
        if (b->BoardGameMode == BoardGameMode::Timed) {
            b->Statistics.Movements = 1;  // the clock runs from the first move
            b->Statistics.TimePlaying = static_cast<float>(b->Info.TimeLimit) + 0.5f;
        } else {
            b->Statistics.Movements = b->Info.MovementsLimit;
        }
        w.Seconds(2.5);
        return b->BoardGameMode == BoardGameMode::Timed ? screen->formTimeOver : screen->formNoMovesLeft;
    }
    formBuyExtra* Offer(Dialog* d) { return FormOf<formBuyExtra>(d); }
    int Limit() const {
        return b->BoardGameMode == BoardGameMode::Timed ? b->Info.TimeLimit : b->Info.MovementsLimit;
    }
};

// --- the rescue offers ----------------------------------------------------------------------------

struct PriceCase {
    const char* name;
    BoardGameMode mode;
    int diamonds;
    bool bought;
};
void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.name;
}

class RescuePrice : public testing::TestWithParam<PriceCase> {};

// 15 diamonds buy the rescue; fewer open the diamond shop and leave the purse, the limit and the form
// as they were.
TEST_P(RescuePrice, ChargesFifteenDiamondsOrOpensTheShop) {
    const PriceCase& c = GetParam();
    ResultLevel l(c.mode);
    ASSERT_NE(l.screen, nullptr);
    Dialog* form = l.Lose();
    ASSERT_TRUE(ResultDialogOpen(form)) << "the level was not lost";
    const int before = l.Limit();
    l.Profile().Diamond = c.diamonds;
    l.Offer(form)->btBuy->Click();
    l.w.Seconds(2);
    EXPECT_EQ(l.Profile().Diamond, c.bought ? c.diamonds - formBuyExtra::kPrice : c.diamonds);
    EXPECT_EQ(l.shopOpened, c.bought ? 0 : 1);
    EXPECT_EQ(ResultDialogOpen(form), !c.bought) << "the form stays only when nothing was bought";
    const int extra =
        c.mode == BoardGameMode::Timed ? formOutOfTime::kExtraSeconds : formOutOfMoves::kExtraMoves;
    EXPECT_EQ(l.Limit(), before + (c.bought ? extra : 0));
    EXPECT_EQ(l.screen->Playing, c.bought);
    const LevelLoss loss = c.mode == BoardGameMode::Timed ? LevelLoss::Time : LevelLoss::Moves;
    EXPECT_EQ(l.screen->Lost, c.bought ? LevelLoss::None : loss);
    EXPECT_EQ(
        c.mode == BoardGameMode::Timed ? l.b->Statistics.BoughtExtraTime : l.b->Statistics.BoughtExtraMoves,
        c.bought);
}

INSTANTIATE_TEST_SUITE_P(
    Purses, RescuePrice,
    testing::Values(PriceCase{"FifteenBuyMovesAndLeaveNone", BoardGameMode::MovesLimited, 15, true},
                    PriceCase{"FourteenOpenTheShopForMoves", BoardGameMode::MovesLimited, 14, false},
                    PriceCase{"NoneOpenTheShopForMoves", BoardGameMode::MovesLimited, 0, false},
                    PriceCase{"FortyBuyMovesAndKeepTheRest", BoardGameMode::MovesLimited, 40, true},
                    PriceCase{"FifteenBuyTimeAndLeaveNone", BoardGameMode::Timed, 15, true},
                    PriceCase{"FourteenOpenTheShopForTime", BoardGameMode::Timed, 14, false}),
    [](const auto& i) { return std::string(i.param.name); });

struct ResultStepCase {
    const char* name;
    BoardGameMode mode;
    int extra;
    float gap;
};
void PrintTo(const ResultStepCase& c, std::ostream* os) {
    *os << c.name;
}

class RescueSteps : public testing::TestWithParam<ResultStepCase> {};

// Play resumes 0.5 s after the purchase, then the limit grows by one at a time, `gap` apart, with a count
// sound each, and by exactly `extra` in all; bought time holds the loss check back until the last second.
TEST_P(RescueSteps, AddOneAtATimeAfterPlayResumes) {
    const ResultStepCase& c = GetParam();
    ResultLevel l(c.mode);
    ASSERT_NE(l.screen, nullptr);
    Dialog* form = l.Lose();
    ASSERT_TRUE(ResultDialogOpen(form));
    l.Profile().Diamond = formBuyExtra::kPrice;
    const int start = l.Limit();
    l.w.Sounds();
    l.Offer(form)->Buy();
    const bool timed = c.mode == BoardGameMode::Timed;
    EXPECT_EQ(l.b->BuyintExtraTime, timed);
    std::vector<double> stepTimes;  // seconds from the purchase to each one added
    int last = start;
    for (int frame = 1; frame <= 3 * 60; ++frame) {
        l.w.Frames(1);
        const double elapsed = frame * TestWorld::kFrame;
        const int now = l.Limit();
        ASSERT_LE(now - last, 1) << "more than one added in a frame at " << elapsed << " s";
        if (now != last) {
            stepTimes.push_back(elapsed);
            EXPECT_TRUE(l.screen->Playing) << "added before play resumed";
            if (timed && static_cast<int>(stepTimes.size()) < c.extra) {
                EXPECT_TRUE(l.b->BuyintExtraTime) << "the loss check freed before the last second";
            }
        }
        if (elapsed < formOutOfMoves::kResumeDelay - 1e-6) {
            EXPECT_FALSE(l.screen->Playing) << elapsed;
        }
        last = now;
    }
    EXPECT_EQ(l.Limit(), start + c.extra);
    ASSERT_EQ(static_cast<int>(stepTimes.size()), c.extra);
    EXPECT_GE(stepTimes.front(), formOutOfMoves::kResumeDelay - 1e-6);
    for (size_t i = 1; i < stepTimes.size(); ++i)
        EXPECT_GE(stepTimes[i] - stepTimes[i - 1], c.gap - 1e-6) << "step " << i;
    const std::vector<std::string> sounds = l.w.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kCountSound), c.extra);
    EXPECT_FALSE(l.b->BuyintExtraTime);
}

INSTANTIATE_TEST_SUITE_P(
    Rescues, RescueSteps,
    testing::Values(ResultStepCase{"FiveMoves", BoardGameMode::MovesLimited, formOutOfMoves::kExtraMoves,
                                   formOutOfMoves::kMoveGap},
                    ResultStepCase{"ThirtySeconds", BoardGameMode::Timed, formOutOfTime::kExtraSeconds,
                                   formOutOfTime::kSecondGap}),
    [](const auto& i) { return std::string(i.param.name); });

// Leaving the level while the bought moves or seconds are still being added stops the adding: nothing is
// written to the board the scene change destroyed, and no count sound plays after it.
TEST_P(RescueSteps, StopWithTheLevelScene) {
    const ResultStepCase& c = GetParam();
    ResultLevel l(c.mode);
    ASSERT_NE(l.screen, nullptr);
    Dialog* form = l.Lose();
    ASSERT_TRUE(ResultDialogOpen(form));
    l.Profile().Diamond = formBuyExtra::kPrice;
    l.Offer(form)->Buy();
    l.w.Seconds(0.55);  // play resumed, the first added
    Engine& e = l.w.GetEngine();
    e.Scenes().Register("elsewhere", [](Engine&) {});
    e.Scenes().Load("elsewhere");
    l.w.Frames(1);
    ASSERT_NE(Board::board, l.b) << "the level scene is still there";
    l.w.Sounds();
    l.w.Seconds(2);
    const std::vector<std::string> sounds = l.w.Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), kCountSound), 0) << "the adding outlived its level";
}

// A video watched to the end pays once, however often the service reports it; a failed one pays nothing.
TEST(RescueVideo, PaysOnlyAWatchedVideoAndOnlyOnce) {
    struct Row {
        const char* name;
        bool watched;
        int reports;
        int extra;
    };
    for (const Row& r :
         {Row{"Watched", true, 1, formOutOfMoves::kExtraMoves},
          Row{"WatchedReportedTwice", true, 2, formOutOfMoves::kExtraMoves}, Row{"Failed", false, 1, 0}}) {
        SCOPED_TRACE(r.name);
        ResultLevel l;
        ASSERT_NE(l.screen, nullptr);
        std::function<void()> reward, failed;
        l.screen->RewardedVideoReady = [] { return true; };
        l.screen->ShowRewardedVideo = [&](std::function<void()> ok, std::function<void()> no) {
            reward = std::move(ok);
            failed = std::move(no);
        };
        Dialog* form = l.Lose();
        ASSERT_TRUE(ResultDialogOpen(form));
        formBuyExtra* offer = l.Offer(form);
        ASSERT_TRUE(offer->btFree->gameObject()->ActiveSelf()) << "a ready video is not offered";
        offer->btFree->Click();
        ASSERT_TRUE(reward && failed) << "no video was asked for";
        for (int i = 0; i < r.reports; ++i)
            r.watched ? reward() : failed();
        l.w.Seconds(2);
        EXPECT_EQ(l.b->Info.MovementsLimit, kMovesLimit + r.extra);
        EXPECT_EQ(ResultDialogOpen(form), !r.watched);
        EXPECT_EQ(l.Profile().Diamond, 0) << "a video costs no diamonds";
    }
}

TEST(RescueVideo, IsNotOfferedWithoutAReadyVideo) {
    for (bool service : {false, true}) {
        ResultLevel l;
        ASSERT_NE(l.screen, nullptr);
        if (service) {
            l.screen->ShowRewardedVideo = [](std::function<void()>, std::function<void()>) {};
            l.screen->RewardedVideoReady = [] { return false; };
        } else {  // no ad service at all
            l.screen->ShowRewardedVideo = nullptr;
            l.screen->RewardedVideoReady = nullptr;
        }
        Dialog* form = l.Lose();
        ASSERT_TRUE(ResultDialogOpen(form));
        EXPECT_FALSE(l.Offer(form)->btFree->gameObject()->ActiveSelf()) << "service " << service;
    }
}

// --- the results ----------------------------------------------------------------------------------

// Opens the results over a finished play of `moves` moves in `seconds` seconds and runs them to the end.
formLevelCompleted* ShowResults(ResultLevel& l, int moves, int seconds) {
    BoardStatistics& s = l.b->Statistics;
    s.MovementsOnLevelCompleted = moves;
    s.MovementsLeftOnLevelCompleted = kMovesLimit - moves;
    s.TimeOnLevelCompleted = seconds;
    s.TimePlaying = static_cast<float>(seconds);
    Dialogs::ShowDialog(l.b->formLevelCompleted);
    auto* results = FormOf<formLevelCompleted>(l.b->formLevelCompleted);
    for (int i = 0; i < 60 * 20 && results && !results->Finished(); ++i)
        l.w.Frames(1);
    return results;
}

struct RecordCase {
    const char* name;
    int storedMoves, storedTime;
    int moves, seconds;
    int keptMoves, keptTime;
};
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class BestResult : public testing::TestWithParam<RecordCase> {};

TEST_P(BestResult, IsReplacedOnlyByABetterOne) {
    const RecordCase& c = GetParam();
    ResultLevel l;
    ASSERT_NE(l.screen, nullptr);
    LevelInfo& record = l.Profile().LevelInfo(kLevel);
    record.Movements = c.storedMoves;
    record.Time = c.storedTime;
    ASSERT_NE(ShowResults(l, c.moves, c.seconds), nullptr);
    EXPECT_EQ(l.Profile().LevelInfo(kLevel).Movements, c.keptMoves);
    EXPECT_EQ(l.Profile().LevelInfo(kLevel).Time, c.keptTime);
}

INSTANTIATE_TEST_SUITE_P(Records, BestResult,
                         testing::Values(RecordCase{"NoneYet", 0, 0, 12, 40, 12, 40},
                                         RecordCase{"BothBetter", 15, 60, 12, 40, 12, 40},
                                         RecordCase{"BothWorse", 10, 30, 12, 40, 10, 30},
                                         RecordCase{"FewerMovesButSlower", 15, 30, 12, 40, 12, 30},
                                         RecordCase{"Equal", 12, 40, 12, 40, 12, 40}),
                         [](const auto& i) { return std::string(i.param.name); });

struct SlotCase {
    const char* name;
    int extraGoals;  // goals besides the level's token goal
    std::vector<std::pair<std::string, int>> items;
    bool wonBefore;
    int shown;
};
void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << c.name;
}

class ResultSlots : public testing::TestWithParam<SlotCase> {};

// The goals met, then on a first win the items found with a count, fill the slots in order; the rest are
// hidden, and a level with more than there are slots lists only as many as fit.
TEST_P(ResultSlots, ListTheGoalsAndFoundItemsUpToTheSlots) {
    const SlotCase& c = GetParam();
    ResultLevel l;
    ASSERT_NE(l.screen, nullptr);
    BoardObjective* more[] = {&l.b->Objectives.Token2, &l.b->Objectives.Token3, &l.b->Objectives.Token4,
                              &l.b->Objectives.Token5, &l.b->Objectives.Rock};
    for (int i = 0; i < c.extraGoals; ++i)
        more[i]->Qtde = 3;
    for (const auto& [name, qtde] : c.items)
        l.b->LevelItems.Items.push_back(BoardLevelItem{name, qtde});
    if (c.wonBefore) {  // a replay is known from the level's start
        l.Profile().LevelInfo(kLevel).SetCompleted();
        ASSERT_NE(LevelObjectives::instance, nullptr);
        LevelObjectives::instance->LevelAlreadyCompleted = true;
    }
    formLevelCompleted* results = ShowResults(l, 8, 20);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->Finished());
    ASSERT_EQ(results->Objectives.size(), static_cast<size_t>(formLevelCompleted::kSlots));
    int shown = 0;
    for (const ObjectiveCompleted* slot : results->Objectives) {
        const bool visible = slot->gameObject()->localScale.x > 0.5f;
        EXPECT_EQ(visible, shown < c.shown) << "slots fill from the first, without gaps";
        shown += visible ? 1 : 0;
    }
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ResultSlots,
    testing::Values(
        SlotCase{"OneGoal", 0, {}, false, 1},
        SlotCase{"FirstWinListsItemsWithACount", 0, {{"item_egg", 2}, {"item_feather", 0}}, false, 2},
        SlotCase{"ReplayListsNoItems", 0, {{"item_egg", 2}}, true, 1},
        SlotCase{"ExactlyTheSlots", 3, {}, false, 4}, SlotCase{"MoreGoalsThanSlots", 5, {}, false, 4},
        SlotCase{"GoalsAndItemsPastTheSlots", 2, {{"item_egg", 2}, {"item_feather", 1}}, false, 4}),
    [](const auto& i) { return std::string(i.param.name); });

// Past the last slot a goal or an item is not shown and moves neither the index nor the delay.
TEST(ResultSlots, CheckObjectivePastTheLastSlotChangesNothing) {
    ResultLevel l;
    ASSERT_NE(l.screen, nullptr);
    auto* results = FormOf<formLevelCompleted>(l.b->formLevelCompleted);
    ASSERT_NE(results, nullptr);
    BoardObjective goal;
    goal.Qtde = 2;
    const BoardLevelItem item{"item_egg", 1};
    int index = formLevelCompleted::kSlots;
    float delay = 1;
    results->CheckObjective(index, delay, goal);
    results->CheckObjective(index, delay, item);
    EXPECT_EQ(index, formLevelCompleted::kSlots);
    EXPECT_FLOAT_EQ(delay, 1);
}

// Continuing is only possible once the count is over; it books the win, moves the player on and saves
// before leaving for the school.
TEST(ResultsContinue, BooksTheWinAdvancesAndSavesOnceTheCountIsOver) {
    ResultLevel l;
    ASSERT_NE(l.screen, nullptr);
    l.Profile().Level = kLevel;
    l.Profile().UnlockedLevel = kLevel;
    Dialogs::ShowDialog(l.b->formLevelCompleted);
    l.w.Seconds(1);
    Button* next = FormOf<formLevelCompleted>(l.b->formLevelCompleted)->btContinueButton;
    next->Click();
    EXPECT_FALSE(l.Profile().LevelInfo(kLevel).Completed) << "continued in the middle of the count";
    formLevelCompleted* results = ShowResults(l, 8, 20);
    ASSERT_TRUE(results->Finished());
    next->Click();
    EXPECT_TRUE(l.Profile().LevelInfo(kLevel).Completed);
    EXPECT_EQ(l.Profile().Level, kLevel + 1);
    EXPECT_EQ(l.Profile().UnlockedLevel, kLevel + 1);
    EXPECT_EQ(LoadingScreen::LevelToLoad, "school");
    ASSERT_TRUE(Main::main()->Flush());
    const std::optional<std::string> saved = Files::Read(l.w.GetPlatform().GetFiles().SavePath("save.sav"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("\"Level\":" + std::to_string(kLevel + 1)), std::string::npos) << *saved;
    l.w.Seconds(3);
}

// --- the booster shop -----------------------------------------------------------------------------

struct PackCase {
    const char* name;
    int pack;  // 1, 3 or 6
    int diamonds;
    bool bought;
};
void PrintTo(const PackCase& c, std::ostream* os) {
    *os << c.name;
}

class BoosterShop : public testing::TestWithParam<PackCase> {};

// A pack is paid, added to the stock and saved in one go; too few diamonds open the diamond shop instead.
TEST_P(BoosterShop, StocksAndSavesAPackWithItsPayment) {
    const PackCase& c = GetParam();
    ResultLevel l;
    ASSERT_NE(l.screen, nullptr);
    l.w.Seconds(4);
    auto* shop = FormOf<formBuyPowerUp>(l.screen->formBuyPowerUp);
    ASSERT_NE(shop, nullptr);
    shop->Show(LevelPowerUps::Hammer, "powerup_hammer");
    ASSERT_TRUE(ResultDialogOpen(l.screen->formBuyPowerUp));
    formBuyPowerUpButton* button = c.pack == 1 ? shop->Buy1 : c.pack == 3 ? shop->Buy3 : shop->Buy6;
    const int price = c.pack == 1   ? formBuyPowerUp::kPrice1
                      : c.pack == 3 ? formBuyPowerUp::kPrice3
                                    : formBuyPowerUp::kPrice6;
    EXPECT_EQ(button->Price, price);
    Player& player = *Main::main()->Player();
    const int stock = player.GetPowerUpSave(LevelPowerUps::Hammer).Qtde;
    player.SaveData.Diamond = c.diamonds;
    button->Buy();
    EXPECT_EQ(player.SaveData.Diamond, c.bought ? c.diamonds - price : c.diamonds);
    EXPECT_EQ(player.GetPowerUpSave(LevelPowerUps::Hammer).Qtde, stock + (c.bought ? c.pack : 0));
    EXPECT_EQ(l.shopOpened, c.bought ? 0 : 1);
    EXPECT_EQ(ResultDialogOpen(l.screen->formBuyPowerUp), !c.bought);
    if (!c.bought) return;
    // The save taken with the payment already holds the pack: a later change that was never saved (the
    // process stopped before the frame's end) does not reach the file.
    player.SaveData.Diamond = 999;
    ASSERT_TRUE(Main::main()->Flush());
    const std::optional<std::string> text = Files::Read(l.w.GetPlatform().GetFiles().SavePath("save.sav"));
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"Diamond\":" + std::to_string(c.diamonds - price)), std::string::npos) << *text;
    EXPECT_NE(
        text->find("{\"PowerUp\":2,\"Unlocked\":false,\"Qtde\":" + std::to_string(stock + c.pack) + "}"),
        std::string::npos)
        << *text;
}

INSTANTIATE_TEST_SUITE_P(Packs, BoosterShop,
                         testing::Values(PackCase{"OneForItsPrice", 1, formBuyPowerUp::kPrice1, true},
                                         PackCase{"ThreeWithDiamondsToSpare", 3, 100, true},
                                         PackCase{"SixOneDiamondShort", 6, formBuyPowerUp::kPrice6 - 1,
                                                  false}),
                         [](const auto& i) { return std::string(i.param.name); });

// The discount label shows only on a pack that has one.
TEST(BoosterShop, ShowsTheDiscountOnlyWhereThereIsOne) {
    ResultLevel l;
    ASSERT_NE(l.screen, nullptr);
    auto* shop = FormOf<formBuyPowerUp>(l.screen->formBuyPowerUp);
    shop->Show(LevelPowerUps::Wand, "powerup_wand");
    for (formBuyPowerUpButton* b : {shop->Buy1, shop->Buy3, shop->Buy6})
        EXPECT_EQ(b->labelOFF->gameObject()->ActiveSelf(), b->OFFValue > 0) << b->Qtde;
}

}  // namespace
}  // namespace mw
