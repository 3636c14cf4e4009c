// Bridges from the token rules to the engine's services: sounds, the one random source, the pool.
#pragma once

#include <string>

namespace mw {

class Pool;

// Plays a named effect through the sound manager; silent when no platform is running.
void PlaySfx(const std::string& name, float volume = 1, float pitch = 1, float delay = 0);
// Rules stream: integer in [min, maxExclusive).
int RuleRandomRange(int min, int maxExclusive);
// Decoration stream (paths, drift): integer in [min, maxExclusive) and float in [min, maxInclusive].
int LooksRandomRange(int min, int maxExclusive);
float LooksRandomRange(float min, float maxInclusive);
// The pool "BoardItems" of the live engine.
Pool& BoardItems();

}  // namespace mw

namespace mw {
class GameObject;
struct Vec3;
// Spawns an effect template of "BoardItems" when it is registered (effects of later pieces may not be).
GameObject* SpawnEffect(const std::string& templateName, const Vec3& position);
}  // namespace mw
