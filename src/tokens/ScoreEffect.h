// The score effect: the one way a score is shown and booked (level statistics and the saved score).
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Label;

class ScoreEffect : public Component {
  public:
    Label* label = nullptr;            // "+90"
    Label* labelMultiplier = nullptr;  // "x 3"

    // Shows `_score` × `Multiplier` at `_position` and books its integer part. NoBoard true draws on
    // the "Board" layer, false on "UIGlobal" (the name is the game's own, inverted as it is).
    static ScoreEffect* Spawn(float _score, Vec3 _position, float Multiplier = 1, bool NoBoard = true);
    void Animate(float score, float BonusMultiplier);

    static void BuildTemplate(GameObject& o);

  protected:
    void OnSpawned() override;
};

// Numbers in effect labels: the shortest general form (60, not 60.0; 1.5).
std::string ShortNumber(float value);
// Puts an object and all its children on a drawing layer.
void SetLayerRecursive(GameObject* o, const std::string& layer);

}  // namespace mw
