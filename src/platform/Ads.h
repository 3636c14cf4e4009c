// The ad service: a local stand-in that shows our own full-screen panel in place of an advertisement.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace mw {

enum class AdResult { Failed, Skipped, Finished };

// No ad network is reachable from this game, so nothing is fetched or sent: a "shown" placement is a
// panel the game draws (see the presenter), which the player watches to the end or skips. Only one
// placement is shown at a time; while it is up no placement is ready.
class Ads {
  public:
    static constexpr const char* kDefaultPlacement = "video";

    // The finish report of the shown placement.
    using Listener = std::function<void(const std::string& placement, AdResult result)>;
    // Told when a placement starts showing, so the game can put its panel up.
    using Presenter = std::function<void(const std::string& placement)>;

    void Initialize(const std::string& gameId, bool testMode);
    bool IsInitialized() const { return initialized_; }
    bool TestMode() const { return testMode_; }
    const std::string& GameId() const { return gameId_; }
    // A build can turn the local service off: then no placement is ever ready.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    void SetListener(Listener listener) { listener_ = std::move(listener); }
    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    bool IsReady(const std::string& placement) const;
    // The default placement; false (nothing shown) when it is not ready.
    bool Show() { return Show(kDefaultPlacement); }
    bool Show(const std::string& placement);
    // The placement on screen, if any.
    const std::optional<std::string>& Showing() const { return showing_; }
    // Ends the shown placement with `result` and tells the listener; nothing when none is shown.
    void Finish(AdResult result);

    // Scripted runs: the panel ends itself with the next result instead of waiting for the player.
    // The result set applies to one ad, then the default (watched to the end) returns.
    void SetAutomatic(bool automatic) { automatic_ = automatic; }
    bool Automatic() const { return automatic_; }
    void SetNextResult(AdResult result) { next_ = result; }
    AdResult TakeNextResult();

  private:
    std::string gameId_;
    bool initialized_ = false;
    bool testMode_ = false;
    bool enabled_ = true;
    bool automatic_ = false;
    AdResult next_ = AdResult::Finished;
    std::optional<std::string> showing_;
    Listener listener_;
    Presenter presenter_;
};

}  // namespace mw
