// The token rules' bridges to the live platform and engine.
#include "tokens/TokenServices.h"

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/Pool.h"

namespace mw {

// Gives the token rules short calls into the running platform and engine. Sounds are dropped when
// no platform exists, while random numbers and the pool need a current engine. Decoration draws
// use their own stream, apart from the rules' draws.
void PlaySfx(const std::string& name, float volume, float pitch, float delay) {
    if (Platform* p = Platform::Get()) p->GetAudio().Play(name, volume, pitch, delay);
}

int RuleRandomRange(int min, int maxExclusive) {
    return Engine::Current()->Random().Game().Range(min, maxExclusive);
}

int LooksRandomRange(int min, int maxExclusive) {
    return Engine::Current()->Random().Looks().Range(min, maxExclusive);
}

float LooksRandomRange(float min, float maxInclusive) {
    return Engine::Current()->Random().Looks().Range(min, maxInclusive);
}

Pool& BoardItems() {
    return Engine::Current()->Pools().Get("BoardItems");
}

GameObject* SpawnEffect(const std::string& templateName, const Vec3& position) {
    // An unregistered template gives null, so a caller that goes on to use the effect must check
    // it.
    Pool& pool = BoardItems();
    return pool.HasTemplate(templateName) ? pool.Spawn(templateName, position) : nullptr;
}

}  // namespace mw
