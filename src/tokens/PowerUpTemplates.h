// Registers the carriers and effects of the on-board power-ups in the pool "BoardItems".
#pragma once

namespace mw {

class Pool;

// "Rocket", "ExplodePowerUp1Trail", "BombParticle", "BombParticleExplode", "ExplodePowerUp1",
// "ExplodePowerUp2". Safe to call again: a registered template is left as it is.
void RegisterPowerUpTemplates(Pool& pool);

}  // namespace mw
