// An on/off interface control whose check mark shows while it is on.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace mw {

class Toggle : public Selectable {
  public:
    using Listener = std::function<void(bool)>;

    Graphic* checkmark = nullptr;  // enabled exactly while on

    bool IsOn() const { return isOn_; }
    // Listeners hear only real changes, and only when notify is set.
    void SetIsOn(bool on, bool notify = true);
    void AddListener(Listener listener) { onValueChanged_.push_back(std::move(listener)); }

  protected:
    void OnEnable() override;
    void OnPointerClick(const PointerEvent& e) override;

  private:
    void ShowCheckmark();
    bool isOn_ = false;
    std::vector<Listener> onValueChanged_;
};

}  // namespace mw
