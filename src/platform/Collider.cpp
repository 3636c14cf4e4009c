// Box collider: listed with its engine's pick while it is active and enabled.
#include "Collider.h"

#include "Engine.h"

namespace mw {

void BoxCollider::OnEnable() {
    engine().ListCollider(this, true);
}

void BoxCollider::OnDisable() {
    engine().ListCollider(this, false);
}

}  // namespace mw
