// The small creatures and things that move about the school map between levels: hat, spider, gift, owl,
// clouds.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectId.h"
#include "platform/Tween.h"

namespace mw {

class Engine;
class GameObject;

// Lays the two-point line `thread` (a child picture "actor_thread", 100 units tall) from world point
// `from` to world point `to`, in its parent's space, so it follows the map wherever the map is placed.
void StretchThread(GameObject* thread, Vec3 from, Vec3 to);

// A hat hanging on a thread: it sways, drops and, now and then, is pulled up and dropped again.
class Hat : public Component {
  public:
    ObjectId Teia;       // the thread
    ObjectId TeiaPonto;  // the point on the hat the thread holds
    Vec3 OriginalPosition;

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void Update(float dt) override;
    void OnDisable() override;
};

// A spider on its thread; it only keeps the thread drawn.
class Spider : public Component {
  public:
    ObjectId Teia;
    ObjectId TeiaPonto;

  protected:
    void Update(float dt) override;
};

// A gift swinging from a lamp post.
class Gift : public Component {
  public:
    ObjectId Teia;
    ObjectId TeiaPonto;
    Vec3 OriginalPosition;

  protected:
    void OnCreate() override;
    void Start() override;
    void Update(float dt) override;
    void OnDisable() override;
};

// An owl rocking on its branch; it hoots now and then, and when pressed it hoots and squashes.
class Owl : public Component {
  public:
    bool Animating = false;
    TweenHandle Tweener;

    bool HandlesPointer() const override { return true; }
    // A press on it: a hoot and a squash, unless one is running.
    void Press();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
};

// A cloud drifting to the right and wrapping round; x is its local x on the map.
class Cloud : public Component {
  public:
    float Speed = 0.f;  // tenths of a map pixel per second
    Rect Nuvem;         // its own rectangle, taken on the first frame
    int LeftX = 0;
    int RightX = 0;
    bool StartRandom = false;

  protected:
    void Start() override;
    void Update(float dt) override;
};

// Puts the actors on the map at the layout's spots. `mapContent` is a world object whose local space
// is map coordinates (origin at the map's bottom left, one unit a map pixel), as the map tiles'. The
// actors' sprites draw in `mapContent`'s layer with sorting orders from kSchoolActorsSortingOrder
// (threads just under it), above the tiles and below whatever the school puts over the map.
inline constexpr int kSchoolActorsSortingOrder = 20;
void BuildSchoolActors(Engine& engine, GameObject* mapContent);

}  // namespace mw
