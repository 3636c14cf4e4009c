// Revealing an ingredient name letter by letter over 0.5 s.
#include "tokens/IngredientNameEffect.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Tween.h"

namespace mw {

// Hides the label's text, then tweens the number of visible characters up to the full count;
// without a label it does nothing.
void IngredientNameEffect::OnEnable() {
    if (!label) label = gameObject()->GetComponent<Label>();
    if (!label) return;
    Label* l = label;
    // Reset before the tween is made, so a label enabled again starts hidden.
    l->maxVisibleCharacters = 0;
    engine()
        .Tweens()
        .To(
            gameObject()->Id(), [l] { return static_cast<float>(l->maxVisibleCharacters); },
            [l](float v) { l->maxVisibleCharacters = static_cast<int>(std::lround(v)); },
            static_cast<float>(l->CharacterCount()), 0.5f)
        .SetEase(Ease::InOutSine);
}

}  // namespace mw
