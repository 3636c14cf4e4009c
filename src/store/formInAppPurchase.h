// The diamond shop: three packs sold through the purchase service and a free pack for a rewarded video.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Purchases.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace mw {

class Button;
class CanvasGroup;
class Dialog;
class Engine;
class GameObject;
class Label;
class PleaseWait;
class formInAppPurchase;

// One item of the shop: a pack with a product id, or (without one) the free pack of a rewarded video.
class ShopItem : public Component {
  public:
    int DiamondsReward = 100;
    Label* LabelDiamondsReward = nullptr;
    Label* LabelPrice = nullptr;
    Button* iapButton = nullptr;
    std::string ProductId;  // empty: the free pack
    formInAppPurchase* Shop = nullptr;

    // The item's click: a pack shows the wait and starts the purchase.
    void Click();
    void PurchaseCompleted(const PurchaseReport& report);
    void PurchaseFailed(const PurchaseReport& report);
    // The free pack: the wait, then a rewarded video.
    void ShowAD();
    Vec2 Position() const;

  protected:
    void OnEnable() override;
};

class formInAppPurchase : public Component {
  public:
    static constexpr int kFreeDiamonds = 10;

    Label* labelDiamondsBonus = nullptr;  // the flying "+N"
    Label* labelDiamonds = nullptr;       // the counter; the flight ends on it
    mw::CanvasGroup* CanvasGroupDiamond = nullptr;
    mw::PleaseWait* PleaseWait = nullptr;
    Dialog* formWatchAdConfirm = nullptr;
    ShopItem* AdReward = nullptr;
    std::vector<ShopItem*> Items;  // the packs, then the free one

    void Show();
    // The flight of `qtde` diamonds from `position` to the counter, then the shop closes. The diamonds
    // were credited and saved before it starts: the flight only shows them.
    void DiamondBought(int qtde, Vec2 position);
    void CloseInAppPurchase();
    void WatchAdConfirm();
    void AbortPleaseWait();
    // The counter as the player last saw it.
    void RefreshCounter();

    // The shop and its ad confirmation under `parent` (the controller's canvas), both inactive.
    static formInAppPurchase* Build(Engine& engine, GameObject* parent);

  protected:
    void OnEnable() override;

  private:
    Routine Flight(int qtde, Vec2 position);
    TweenHandle counterFade_;
    RoutineHandle flight_;
};

}  // namespace mw
