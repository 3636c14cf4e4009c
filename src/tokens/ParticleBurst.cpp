// Particles are child sprites moved here each frame; directions come from the decoration random stream.
#include "tokens/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "tokens/TokenServices.h"

namespace mw {

// Throws a fixed set of child sprites outwards and shrinks and fades them together. Build makes
// the children once, Play restarts them from the centre, and Update moves them until the lifetime
// ends, then replays or stops. The shared remaining_ is above 0 while a burst runs; at 0 Update
// rests, so a new burst has to begin with Play.
ParticleBurst* ParticleBurst::Build(GameObject& o, const Settings& s) {
    auto* burst = o.AddComponent<ParticleBurst>();
    burst->settings_ = s;
    for (int i = 0; i < s.count; ++i) {
        GameObject* c = o.GetEngine().CreateObject("Particle", &o);
        c->layer = o.layer;
        auto* sp = c->AddComponent<Sprite>(s.sprite, s.sortingOrder);
        // Hidden until Play, so an unplayed burst shows nothing.
        sp->SetEnabled(false);
        burst->particles_.push_back({sp, {}});
    }
    return burst;
}

void ParticleBurst::Play() {
    age_ = 0;
    remaining_ = settings_.lifetime;
    WakeUp();
    // With 8 particles each gets a 45 degree slot, and the jitter of up to 0.8 of a slot turns it
    // at most 36 degrees further.
    const float n = static_cast<float>(std::max<size_t>(particles_.size(), 1));
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        // Evenly spread with a little jitter, so a burst never clumps to one side.
        const float a = (static_cast<float>(i) + LooksRandomRange(0.0f, 0.8f)) * 6.2831853f / n;
        const float v = settings_.speed * LooksRandomRange(0.6f, 1.0f);
        p.velocity = {std::cos(a) * v, std::sin(a) * v, 0};
        GameObject* o = p.sprite->gameObject();
        // Positions are local, so a burst follows the object that carries it.
        o->localPosition = {0, 0, 0};
        o->localScale = {settings_.size, settings_.size, 1};
        p.sprite->color = settings_.color;
        p.sprite->SetEnabled(true);
    }
}

void ParticleBurst::Stop() {
    remaining_ = 0;
    for (Particle& p : particles_)
        p.sprite->SetEnabled(false);
}

void ParticleBurst::OnSpawned() {
    if (settings_.playOnSpawn)
        Play();
    else
        Stop();
}

void ParticleBurst::OnDespawned() {
    Stop();
}

void ParticleBurst::Update(float dt) {
    // A spent burst has nothing to move until Play, which wakes it: most effects that carry one
    // stay spawned well past their particles.
    if (remaining_ <= 0) {
        Rest();
        return;
    }
    age_ += dt;
    const float life = std::max(settings_.lifetime, 0.01f);
    if (age_ >= life) {
        if (!settings_.loop) {
            Stop();
            return;
        }
        // Restarts all particles together with fresh directions and speeds.
        Play();
        return;
    }
    remaining_ = life - age_;
    // Falls from 1 to 0: at 0.15 s of a 0.6 s life it is 0.75, scaling both size and alpha.
    const float k = 1 - age_ / life;
    for (Particle& p : particles_) {
        p.velocity.y -= settings_.gravity * dt;
        GameObject* o = p.sprite->gameObject();
        o->localPosition = o->localPosition + p.velocity * dt;
        o->localScale = {settings_.size * k, settings_.size * k, 1};
        Color c = settings_.color;
        c.a *= k;
        p.sprite->color = c;
    }
}

// A resting burst gets no Update, so live particles would hang frozen on screen.
void ParticleBurst::CheckResting() const {
    if (remaining_ <= 0) return;
    Log::Error("ParticleBurst on \"" + gameObject()->name +
               "\" rests out of the frame pass with particles alive: something played it without waking it");
    std::abort();
}

}  // namespace mw
