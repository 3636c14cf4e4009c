// Base of every drawn component: colour, alpha and sorting order within the object's layer.
#pragma once

#include "Component.h"
#include "Math.h"
#include "NotifyingField.h"

namespace mw {

class Graphic;

// A graphic's raycastTarget tells its object's root (GameObject::PointerTargetsChanged).
struct PointerTargetNotify {
    static void Changed(Graphic* graphic);
};
// What a graphic's TakesPointer answers: a write of a new value renews the root's PointerStamp.
using PointerTargetField = NotifyingField<Graphic, bool, PointerTargetNotify>;

// The object's `layer` names the drawing layer; within a layer higher sortingOrder draws on top, then the
// later-created object. Sprite, Label and Image derive from this.
class Graphic : public Component {
  public:
    Color color;
    int sortingOrder = 0;

    float Alpha() const { return color.a; }
    virtual void SetAlpha(float alpha) { color.a = alpha; }
    // On a canvas: does it take the pointer (images and labels say so by their raycastTarget). Canvases
    // keep the answer between questions: an override reads only what renews the PointerStamp of its
    // object's root when it changes (a PointerTargetField).
    virtual bool TakesPointer() const { return false; }

    Graphic* AsGraphic() final { return this; }
};

}  // namespace mw
