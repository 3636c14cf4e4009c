// One pack of the booster shop: its picture, discount, price, and the purchase.
#pragma once

#include "level/LevelPowerUps.h"
#include "platform/Component.h"

#include <string>

namespace mw {

class Image;
class Label;
class formBuyPowerUp;

class formBuyPowerUpButton : public Component {
  public:
    Image* PowerUpSprite = nullptr;
    int OFFValue = 0;  // discount in percent shown on the button; 0 hides it
    int Qtde = 1;      // boosters in the pack
    int Price = 0;     // diamonds
    Label* labelOFF = nullptr;
    Label* labelPrice = nullptr;
    LevelPowerUps LevelPowerUp = LevelPowerUps::Wand;
    formBuyPowerUp* Shop = nullptr;

    void UpdatePriceLabel(LevelPowerUps levelPowerUp, const std::string& sprite, int price);
    // Too few diamonds open the diamond shop; otherwise the pack is paid, added to the stock and saved in
    // one go, so leaving or quitting right after loses nothing.
    void Buy();
};

}  // namespace mw
