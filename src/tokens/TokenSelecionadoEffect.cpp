// The selected token's picture breathes in and out; a key shows its still picture while selected.
#include "tokens/TokenSelecionadoEffect.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "tokens/Pictures.h"
#include "tokens/TipoToken.h"
#include "tokens/Token.h"
#include "ui/Motion.h"

namespace mw {

void TokenSelecionadoEffect::OnCreate() {
    Token = gameObject()->GetComponent<mw::Token>();
}

void TokenSelecionadoEffect::OnSpawned() {
    // A new life starts unselected; the last life's pulse died with its id.
    _active = false;
    SelectedEffect = {};
    KindChanged();
}

void TokenSelecionadoEffect::KindChanged() {
    SetUpdating(Token && IsKey(Token->Info.TipoToken));
}

void TokenSelecionadoEffect::SetActive(bool value) {
    if (value == _active) return;
    _active = value;
    if (!ObjectToScale) return;
    auto& tw = engine().Tweens();
    if (value && !Motion::Pulses()) return;
    if (value) {
        SelectedEffect = tw.Scale(ObjectToScale, {0.95f, 0.85f, 1}, 0.5f)
                             .SetEase(Ease::InOutSine)
                             .SetLoops(-1, LoopType::Yoyo);
    } else {
        SelectedEffect.Kill();
        tw.Scale(ObjectToScale, {1, 1, 1}, 0.2f);
    }
}

void TokenSelecionadoEffect::Update(float /*dt*/) {
    if (!Token || !IsKey(Token->Info.TipoToken)) return;
    ShowPicture(Token->tokenSprite, _active);
    ShowPicture(Token->Key, !_active);
}

}  // namespace mw
