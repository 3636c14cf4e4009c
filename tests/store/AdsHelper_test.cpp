// Rewarded videos and the interstitial through the helper the controller keeps.
#include "store/AdsHelper.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <utility>
#include <vector>

#include "app/GameWorld.h"
#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "platform/Platform.h"
#include "platform/TempFolder.h"

namespace mw::test {
namespace {

using testing_support::TempFolder;

// Drives the controller's ad helper against the platform's local ad service, with two parameter
// tables and one plain test. Each test builds its own folder, world and Main and runs one frame
// before it touches the helper. Rewarded cases then feed in the endings by hand and count which of
// the two actions ran. The interstitial tests compare what the helper returns with what the
// service says is showing.
struct Report {
    std::string placement;
    AdResult result;
};

struct RewardedCase {
    const char* name;
    bool adsOn;                   // the build's local ad service
    bool shown;                   // a rewarded video went up
    std::vector<Report> reports;  // what the service reports afterwards, in order
    // Calls expected over the whole case. Rewards and failures never add up to more than one,
    // because a shown video settles once.
    int rewards;
    int failures;
};

const Report kWatched{AdsHelper::placementIdRewarded, AdResult::Finished};
const Report kSkipped{AdsHelper::placementIdRewarded, AdResult::Skipped};
const Report kFailed{AdsHelper::placementIdRewarded, AdResult::Failed};
const Report kInterstitialDone{AdsHelper::placementId, AdResult::Finished};

// In FinishAfterSkipPaysNothing the skip runs the failure action, and the late finish must then
// run nothing, which gives 0 rewards and 1 failure.
const RewardedCase kRewardedCases[] = {
    {"WatchedToTheEndPays", true, true, {kWatched}, 1, 0},
    {"SkippedPaysNothing", true, true, {kSkipped}, 0, 1},
    {"FailedRunsTheFailureAction", true, true, {kFailed}, 0, 1},
    {"NoVideoReadyRunsTheFailureAction", false, false, {}, 0, 1},
    {"RepeatedFinishPaysOnce", true, true, {kWatched, kWatched, kWatched}, 1, 0},
    {"FinishAfterSkipPaysNothing", true, true, {kSkipped, kWatched}, 0, 1},
    {"InterstitialFinishRunsNothing", true, true, {kInterstitialDone}, 0, 0},
    {"InterstitialFinishLeavesTheRewardPending", true, true, {kInterstitialDone, kWatched}, 1, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const RewardedCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardedVideo : public testing::TestWithParam<RewardedCase> {
  protected:
    TempFolder folder;
    // Built from the folder's path, so the folder must be declared first. It is then also
    // destroyed last.
    GameWorld world{folder.Path()};
};

TEST_P(RewardedVideo, PaysOnlyWhatWasWatched) {
    const RewardedCase& c = GetParam();
    Main* main = Main::Create(world.GetEngine());
    world.Frames(1);
    ASSERT_NE(main->AdsHelper, nullptr);
    Ads& ads = world.GetPlatform().GetAds();
    // Set before the call, since the row decides whether a video can go up at all.
    ads.SetEnabled(c.adsOn);
    int rewards = 0, failures = 0;
    main->AdsHelper->ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; });
    EXPECT_EQ(ads.Showing().has_value(), c.shown);
    // For {kInterstitialDone, kWatched} the first placement is not the one showing, so it goes
    // straight to the helper and the video stays up. The second matches and ends the video through
    // the service.
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
        const Report& r = c.reports[i];
        // The shown video's own report comes through the service; later ones are late duplicates.
        if (ads.Showing() && *ads.Showing() == r.placement)
            ads.Finish(r.result);
        else
            main->AdsHelper->OnAdFinished(r.placement, r.result);
    }
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(failures, c.failures);
}

INSTANTIATE_TEST_SUITE_P(AdsHelper, RewardedVideo, testing::ValuesIn(kRewardedCases),
                         [](const testing::TestParamInfo<RewardedCase>& row) { return row.param.name; });

TEST(AdsHelperInterstitial, ShowsOnlyWhenReady) {
    TempFolder folder;
    GameWorld world{folder.Path()};
    Main* main = Main::Create(world.GetEngine());
    world.Frames(1);
    Ads& ads = world.GetPlatform().GetAds();
    EXPECT_TRUE(main->AdsHelper->ShowAd());
    EXPECT_EQ(ads.Showing(), std::optional<std::string>(AdsHelper::placementId));
    // One at a time: nothing is ready while it is up.
    EXPECT_FALSE(main->AdsHelper->ShowAd());
    // Takes the first ad down, so that the next refusal comes from the disabled service and not
    // from an ad still up.
    ads.Finish(AdResult::Finished);
    ads.SetEnabled(false);
    EXPECT_FALSE(main->AdsHelper->ShowAd());
    EXPECT_FALSE(ads.Showing().has_value());
}

struct CadenceCase {
    const char* name;
    int count;  // the profile's count before the entry
    bool adsOn;
    bool shown;
    int countAfter;
};

// A count of 2 becomes 3 without an ad. A count of 3 makes this the fourth entry, which goes back
// to 0 whether or not an ad could be shown.
const CadenceCase kCadenceCases[] = {
    {"FirstEntryCounts", 0, true, false, 1},
    {"ThirdEntryStillWaits", 2, true, false, 3},
    {"FourthEntryShowsOne", 3, true, true, 0},
    {"FourthEntryWithoutAdRestartsTheCount", 3, false, false, 0},
    {"HandEditedCountShowsAtOnce", 50, true, true, 0},
};

void PrintTo(const CadenceCase& c, std::ostream* os) {
    *os << c.name;
}

class SchoolMapCadence : public testing::TestWithParam<CadenceCase> {};

TEST_P(SchoolMapCadence, EveryFourthEntryAsksForAnInterstitial) {
    const CadenceCase& c = GetParam();
    TempFolder folder;
    GameWorld world{folder.Path()};
    Main* main = Main::Create(world.GetEngine());
    world.Frames(1);
    Ads& ads = world.GetPlatform().GetAds();
    ads.SetEnabled(c.adsOn);
    PlayerSaveData profile;
    profile.NeedShowAd = c.count;
    EXPECT_EQ(main->AdsHelper->SchoolMapEntered(profile), c.shown);
    // Checked beside the return value, so that claiming an ad with none up fails, and so does
    // raising one while returning false.
    EXPECT_EQ(ads.Showing() == std::optional<std::string>(AdsHelper::placementId), c.shown);
    EXPECT_EQ(profile.NeedShowAd, c.countAfter);
}

INSTANTIATE_TEST_SUITE_P(AdsHelper, SchoolMapCadence, testing::ValuesIn(kCadenceCases),
                         [](const testing::TestParamInfo<CadenceCase>& row) { return row.param.name; });

}  // namespace
}  // namespace mw::test
