// The effect templates of the obstacles: short bursts where a piece breaks, and the flying finds.
#pragma once

namespace mw {

class Pool;

// "chain_break", "ice_break", "rock_break", "rock_break_big", "rock_break_middle", "gate_break",
// "KeyFound" and "LevelItemFound" in the pool "BoardItems".
void RegisterObstacleEffects(Pool& pool);

}  // namespace mw
