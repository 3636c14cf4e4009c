// The booster shop an empty booster slot opens: packs of 1, 3 and 6 of that booster for diamonds.
#pragma once

#include <functional>
#include <string>

#include "level/LevelPowerUps.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class CanvasGroup;
class Dialog;
class Engine;
class GameObject;
class Label;
class formBuyPowerUpButton;

class formBuyPowerUp : public Component {
  public:
    // The packs' prices when the slot names none: the larger packs at their discount.
    static constexpr int kPrice1 = 10;
    static constexpr int kPrice3 = 27;
    static constexpr int kPrice6 = 48;

    LevelPowerUps LevelPowerUp = LevelPowerUps::Wand;
    formBuyPowerUpButton* Buy1 = nullptr;
    formBuyPowerUpButton* Buy3 = nullptr;
    formBuyPowerUpButton* Buy6 = nullptr;
    Label* labelTitle = nullptr;
    Label* labelDescription = nullptr;
    CanvasGroup* CanvasGroupDiamond = nullptr;
    Label* labelDiamond = nullptr;
    // A pack was bought (already in stock and saved): the booster bar shows it arrive. Empty: nothing flies.
    std::function<void(LevelPowerUps powerUp, int qtde, Vec3 from)> PackBought;

    // `sprite` is the slot's picture; its name in lower case is the booster's term ("_desc" its
    // description).
    void Show(LevelPowerUps powerUp, const std::string& sprite, int price1 = kPrice1, int price3 = kPrice3,
              int price6 = kPrice6);

  protected:
    void OnEnable() override;
    void Update(float dt) override;
};

// Builds "formBuyPowerUp" (inactive) under the level screen's canvas with the packs "Buy1", "Buy3", "Buy6"
// and "Close".
Dialog* BuildFormBuyPowerUp(Engine& engine, GameObject* canvas);

}  // namespace mw
