// One line of the results dialog: a goal's picture and how many were achieved, with its coin reward.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class Label;
class Sprite;

class ObjectiveCompleted : public Component {
  public:
    static constexpr float kChestCoins = 2000;   // per chest brought down
    static constexpr float kBagGoldCoins = 200;  // per bag of gold of a replay

    Sprite* spriteObjective = nullptr;
    Label* labelQtde = nullptr;
    int Total = 0;

    // `gold` is not used; chests and bags of gold pay their coins from the line.
    void Show(const std::string& sprite, float delay, int total, int gold, const std::string& Name);
    void Hide();

    static ObjectiveCompleted* Create(Engine& engine, GameObject* parent);
};

}  // namespace mw
