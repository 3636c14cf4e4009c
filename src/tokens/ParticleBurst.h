// A small burst of sprite particles thrown out from the object and fading; built into effect templates.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class GameObject;
class Sprite;

class ParticleBurst : public Component {
  public:
    struct Settings {
        std::string sprite;       // each particle's picture
        int count = 8;            // particles per burst
        float speed = 120;        // units per second at the start
        float lifetime = 0.6f;    // seconds
        float size = 1;           // start scale, shrinking to nothing
        float gravity = 0;        // units per second² pulling down
        Color color{1, 1, 1, 1};  // tint; alpha falls to 0 over the lifetime
        int sortingOrder = 101;
        bool playOnSpawn = true;
        bool loop = false;  // each particle starts again when it fades (until Stop)
    };

    // Adds the particle children to a template object.
    static ParticleBurst* Build(GameObject& o, const Settings& s);

    void Play();
    void Stop();
    // Some particle is still alive.
    bool IsAlive() const { return remaining_ > 0; }

  protected:
    void OnSpawned() override;
    void OnDespawned() override;
    void Update(float dt) override;
    void CheckResting() const override;

  private:
    struct Particle {
        Sprite* sprite = nullptr;
        Vec3 velocity{};
    };
    Settings settings_;
    std::vector<Particle> particles_;
    float age_ = 0;
    float remaining_ = 0;  // seconds left for the slowest particle
};

}  // namespace mw
