// Passing pointer drags and wheel turns on to a scroll view.
#include "ui/ScrollRectNoDrag.h"

#include "platform/GameObject.h"
#include "platform/ui/ScrollView.h"

namespace mw {

void ScrollRectNoDrag::Start() {
    if (MainScroll) return;
    // The search begins at the parent, so a scroll view on this very object is passed over. A
    // MainScroll set beforehand is kept.
    if (GameObject* parent = gameObject()->Parent()) MainScroll = parent->GetComponentInParent<ScrollView>();
}

void ScrollRectNoDrag::OnBeginDrag(const PointerEvent& e) {
    // With no scroll view found the event goes nowhere, although HandlesDrag still answers true.
    if (MainScroll) MainScroll->OnBeginDrag(e);
}

void ScrollRectNoDrag::OnDrag(const PointerEvent& e) {
    if (MainScroll) MainScroll->OnDrag(e);
}

void ScrollRectNoDrag::OnEndDrag(const PointerEvent& e) {
    if (MainScroll) MainScroll->OnEndDrag(e);
}

void ScrollRectNoDrag::OnScroll(const PointerEvent& e) {
    if (MainScroll) MainScroll->OnScroll(e);
}

}  // namespace mw
