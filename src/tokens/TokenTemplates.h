// Registers the token and effect templates of the pool "BoardItems" that the token rules spawn.
#pragma once

namespace mw {

class Pool;

// "Token", "TokenMatchEffect", "prefab_score", "prefab_coinbonus", "prefab_diamonduse",
// "GoldTokenFound". Safe to call again: a registered template is left as it is.
void RegisterTokenTemplates(Pool& pool);

}  // namespace mw
