// Lets a control inside a scroll list scroll the list: its drags and wheel turns go to the list.
#pragma once

#include "platform/Component.h"

namespace mw {

class ScrollView;

class ScrollRectNoDrag : public Component {
  public:
    ScrollView* MainScroll = nullptr;  // unset: the nearest scroll view above, found on the first frame

    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }

  protected:
    void Start() override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnScroll(const PointerEvent& e) override;
};

}  // namespace mw
