// The interstitial and the rewarded videos.
#include "store/AdsHelper.h"

#include "app/PlayerSaveData.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace mw {

void AdsHelper::Attach(mw::Ads* ads, bool iOS) {
    if (!ads) {
        Platform* p = Platform::Get();
        ads = p ? &p->GetAds() : nullptr;
    }
    Ads = ads;
    if (!Ads) return;
    EventsToRewardedAd = 5;
    EventsToAd = 3;
    Ads->Initialize(iOS ? kGameIdIOS : kGameIdOther, false);
    // The report may come after this helper is gone (the controller is torn down with a panel up).
    const ObjectId self = gameObject()->Id();
    Ads->SetListener([self, this](const std::string& placement, AdResult result) {
        Engine* e = Engine::Current();
        if (e && e->Resolve(self)) OnAdFinished(placement, result);
    });
}

void AdsHelper::OnDestroy() {
    if (Ads) Ads->SetListener(nullptr);
}

bool AdsHelper::ShowAd() {
    if (!Ads || !Ads->IsReady(placementId)) return false;
    return Ads->Show();
}

bool AdsHelper::RewardedAdReady() const {
    return Ads && Ads->IsReady(placementIdRewarded);
}

bool AdsHelper::SchoolMapEntered(PlayerSaveData& profile) {
    if (++profile.NeedShowAd <= 3) return false;
    profile.NeedShowAd = 0;
    return ShowAd();
}

void AdsHelper::ShowRewardedAd(std::function<void()> rewarded, std::function<void()> failed) {
    if (RewardedAdReady()) {
        RewardedAction = std::move(rewarded);
        FailedRewardedAction = std::move(failed);
        Ads->Show(placementIdRewarded);
        return;
    }
    // Nothing was watched, so nothing is paid; an earlier pair still stored must not pay later either.
    RewardedAction = nullptr;
    FailedRewardedAction = nullptr;
    Log::Info("No rewarded video is ready");
    if (failed) failed();
}

void AdsHelper::OnAdFinished(const std::string& placement, AdResult result) {
    if (placement != placementIdRewarded) return;
    // Both are taken before either runs: a late or repeated report then finds nothing to pay, and an
    // action that asks for the next video stores its own pair.
    std::function<void()> rewarded = std::move(RewardedAction);
    std::function<void()> failed = std::move(FailedRewardedAction);
    RewardedAction = nullptr;
    FailedRewardedAction = nullptr;
    if (result == AdResult::Finished) {
        if (rewarded) rewarded();
    } else if (failed) {
        failed();
    }
}

}  // namespace mw
