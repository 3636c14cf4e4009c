// The launch scene "preloading": the terms on the first start, then the menu or the other games.
#pragma once

#include "platform/Component.h"

namespace mw {

class Engine;

class PreLoading : public Component {
  public:
    static constexpr const char* kCrossPromotionPref = "ShowCrossPromotion";

    GameObject* formTermsPrivacy = nullptr;
    bool NeedContinueLoading = false;

    void Continue();

  protected:
    void Start() override;
    void Update(float dt) override;
};

void BuildPreLoadingScene(Engine& engine);

}  // namespace mw
