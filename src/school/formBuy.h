// The purchase form of a school item: three variants to choose from, bought with coins, changed for free.
#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace mw {

class Button;
class CanvasGroup;
class Dialog;
class Engine;
class GameObject;
class Image;
class Label;
class StoreButton;
class Toggle;

class formBuy : public Component {
  public:
    static constexpr float kNeedMoreSeconds = 3.f;

    int Price = 200;
    Toggle* Item1 = nullptr;
    Toggle* Item2 = nullptr;
    Toggle* Item3 = nullptr;
    Image* Item1Image = nullptr;
    Image* Item2Image = nullptr;
    Image* Item3Image = nullptr;
    Label* labelPrice = nullptr;
    Label* labelNeedMore = nullptr;
    Label* labelTitle = nullptr;
    Label* labelDescription = nullptr;
    CanvasGroup* BuyItems = nullptr;
    Button* btBuy = nullptr;
    Button* btChange = nullptr;
    CanvasGroup* CoinPrice = nullptr;
    CanvasGroup* CoinNeedMore = nullptr;
    GameObject* Reward = nullptr;
    Label* RewardValue = nullptr;
    mw::StoreButton* StoreButton = nullptr;

    // Only the picture of the reward diamonds flying to the counter from `from` (a canvas point): Buy
    // has credited and saved them already.
    std::function<void(int diamonds, Vec3 from)> RewardFlight;

    // Opens for `_button`; `_position` is the canvas point a bought item was pressed at (0: the row).
    void Show(mw::StoreButton& _button, Vec3 _position);
    void Buy();
    void Change();
    void Close();
    // The variant 1..3 chosen alone.
    void Choose(int variant);
    // The variant whose toggle is on (1 when none is).
    int Chosen() const;
    Toggle* VariantToggle(int n) const;
    Image* VariantImage(int n) const;

  protected:
    void Start() override;

  private:
    Dialog* dialog() const;
    void SetButtonsInteractable(bool on);
    void FlyIn(int variant);
    TweenHandle needMore_;
};

// The purchase form under `canvas`, a modal form named "formBuy", inactive; the variant toggles are
// pressed as "Item1" … "Item3".
formBuy* BuildFormBuy(Engine& engine, GameObject* canvas);

}  // namespace mw
