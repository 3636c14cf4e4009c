// The interface's keyboard focus (one selected control, moved by the arrow keys) and its pointer input
// switch.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/ObjectId.h"

namespace mw {

class Selectable;

// One per run is enough; with several, the first enabled is current. The selection is held by handle:
// a control that is destroyed or despawned is no longer selected.
class EventSystem : public Component {
  public:
    // Arrow keys move the selection to the nearest interactable control in that direction.
    bool sendNavigationEvents = true;

    // The first enabled event system, or nullptr.
    static EventSystem* current();

    // The selected control while it lives, or nullptr.
    Selectable* currentSelected() const;
    void SetSelected(Selectable* selectable);

    // Pointer events to components (the engine's pointer routing, shared by interface and world).
    bool PointerInputEnabled() const;
    void SetPointerInputEnabled(bool enabled);
    // Clears stuck pointer state: presses and hovers are ended and forgotten.
    void ResetPointers();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    void Navigate(float dx, float dy);

    static inline std::vector<EventSystem*> enabled_;
    ObjectId selectedObject_;
    Selectable* selected_ = nullptr;
};

}  // namespace mw
