// The one object that talks to the ad service: the occasional interstitial and the rewarded videos.
#pragma once

#include <functional>
#include <string>

#include "platform/Ads.h"
#include "platform/Component.h"

namespace mw {

struct PlayerSaveData;

class AdsHelper : public Component {
  public:
    static inline const std::string placementId = "video";
    static inline const std::string placementIdRewarded = "rewardedVideo";
    static inline const std::string bannerPlacement = "banner";  // the game shows no banner
    // Game ids of the service: one for iOS devices, one for every other platform.
    static constexpr const char* kGameIdIOS = "moonwick-ios";
    static constexpr const char* kGameIdOther = "moonwick";

    int EventsToRewardedAd = 5;  // not read
    int EventsToAd = 3;          // not read
    std::function<void()> RewardedAction;
    std::function<void()> FailedRewardedAction;

    // The service this helper registered with (the platform's unless one was given).
    mw::Ads* Ads = nullptr;

    // Registers with `ads` (nullptr: the platform's); called when created on the controller.
    void Attach(mw::Ads* ads, bool iOS);

    // The interstitial when one is ready; false (nothing shown) otherwise.
    bool ShowAd();
    // A rewarded video: `rewarded` runs only when it was watched to the end, `failed` when it was
    // skipped, failed, or none was ready. Either runs at most once.
    void ShowRewardedAd(std::function<void()> rewarded, std::function<void()> failed);
    bool RewardedAdReady() const;
    // The school map's cadence: each entry counts on the profile, and every fourth one asks for an
    // interstitial (the count restarts whether or not one was ready). True when one was shown.
    bool SchoolMapEntered(PlayerSaveData& profile);

    // The service's finish report.
    void OnAdFinished(const std::string& placement, AdResult result);

  protected:
    void OnDestroy() override;
};

}  // namespace mw
