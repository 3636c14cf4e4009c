// The local ad service.
#include "platform/Ads.h"

#include "platform/Log.h"

namespace mw {

// Keeps the state of one ad at a time: after Initialize, Show marks a placement as showing and
// calls the presenter, and Finish clears it and reports the result.
void Ads::Initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
    Log::Info("Ads: the local stand-in service (game id \"" + gameId + "\"" +
              (enabled_ ? "" : ", turned off") + "); nothing is fetched from any network");
}

bool Ads::IsReady(const std::string& placement) const {
    return enabled_ && initialized_ && !showing_ && !placement.empty();
}

bool Ads::Show(const std::string& placement) {
    if (!IsReady(placement)) return false;
    // Set before the presenter runs, so it can already call Finish.
    showing_ = placement;
    if (presenter_) presenter_(placement);
    return true;
}

void Ads::Finish(AdResult result) {
    if (!showing_) return;
    // Copied because the reset destroys the name, and cleared first so the listener can show
    // another.
    const std::string placement = *showing_;
    showing_.reset();
    if (listener_) listener_(placement, result);
}

AdResult Ads::TakeNextResult() {
    const AdResult r = next_;
    next_ = AdResult::Finished;
    return r;
}

}  // namespace mw
