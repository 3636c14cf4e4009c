// A clickable interface control: click actions, an interactable flag, tints for its states.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"

namespace mw {

class Button : public Selectable {
  public:
    using Action = std::function<void()>;

    // The operation the button calls ("Close", "RestartLevel"); a headless driver clicks buttons by it.
    std::string operation;

    void AddListener(Action action) { onClick_.push_back(std::move(action)); }
    void RemoveAllListeners() { onClick_.clear(); }
    bool HasListeners() const { return !onClick_.empty(); }
    // Runs the click actions as a pointer click would (nothing when not interactable).
    void Click();

  protected:
    void OnPointerClick(const PointerEvent& e) override;

  private:
    std::vector<Action> onClick_;
};

}  // namespace mw
