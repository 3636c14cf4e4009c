// The pulse of a selected token, and the still/animated key pictures that follow the selection.
#pragma once

#include "platform/Component.h"
#include "platform/Tween.h"

namespace mw {

class GameObject;
class Token;

class TokenSelecionadoEffect : public Component {
  public:
    mw::Token* Token = nullptr;
    GameObject* ObjectToScale = nullptr;
    TweenHandle SelectedEffect;

    bool Active() const { return _active; }
    void SetActive(bool value);
    // The token took its kind: only a key has pictures to follow each frame.
    void KindChanged();

  protected:
    void OnCreate() override;
    void OnSpawned() override;
    void Update(float dt) override;

  private:
    bool _active = false;
};

}  // namespace mw
