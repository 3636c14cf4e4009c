// A booster pack's button: price and discount labels, and the purchase booked at once.
#include "level/formBuyPowerUpButton.h"

#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/Player.h"
#include "level/LevelInterface.h"
#include "level/formBuyPowerUp.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/TextFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "tokens/DiamondUse.h"
#include "tokens/TokenServices.h"

namespace mw {

// Turns a button into one purchasable pack. UpdatePriceLabel stores the booster and price that a
// later Buy grants and charges, so it has to run before the button is pressed. Buy checks the
// purse, changes diamonds and stock in the profile, saves, and reports to the shop before it
// closes the dialogs.
void formBuyPowerUpButton::UpdatePriceLabel(LevelPowerUps levelPowerUp, const std::string& sprite,
                                            int price) {
    LevelPowerUp = levelPowerUp;
    Price = price;
    if (PowerUpSprite) PowerUpSprite->sprite = sprite;
    if (labelOFF) {
        Platform* p = Platform::Get();
        const std::string off = p ? p->GetLocalization().Text("percentoff") : "";
        // A missing platform or an empty translation falls back to the bare number with a percent
        // sign, such as "10%".
        labelOFF->SetText(FormatNumber(off.empty() ? "{0}%" : off, OFFValue));
        labelOFF->gameObject()->SetActive(OFFValue > 0);
    }
    if (labelPrice) labelPrice->SetText("<sprite=0>" + std::to_string(price));
}

void formBuyPowerUpButton::Buy() {
    Main* m = Main::main();
    Player* player = m ? m->Player() : nullptr;
    if (!player) return;
    PlayerSaveData& p = player->SaveData;
    // A purse equal to the price is enough: 27 diamonds buy a pack for 27 and leave 0.
    if (p.Diamond < Price) {
        if (LevelInterface* screen = LevelInterface::instance) screen->ShowInAppStore();
        return;
    }
    // One point serves as the start for both the diamond effect and the boosters' flight. Without
    // a UIRect it stays at the origin.
    Vec3 at{};
    if (const UIRect* r = gameObject()->GetComponent<UIRect>()) {
        const Vec2 c = r->CanvasRect().Center();
        at = {c.x, c.y, 0};
    }
    PlaySfx("buy_item");
    DiamondUse::Spawn(static_cast<float>(Price), at);
    // Paid and added together, and saved now: a pack in flight is only a picture.
    p.AddDiamond(-Price);
    player->GetPowerUpSave(LevelPowerUp).Add(Qtde);
    // A failed save is logged and not rolled back: the diamonds stay spent and the boosters stay
    // in the profile in memory.
    if (!m->Save()) Log::Error("The booster pack just bought could not be saved yet; it stays in stock");
    if (Shop && Shop->PackBought) Shop->PackBought(LevelPowerUp, Qtde, at);
    Dialogs::CloseModals();
}

}  // namespace mw
