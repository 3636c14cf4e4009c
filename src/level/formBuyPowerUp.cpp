// The booster shop: the chosen booster's name and description, its three packs and the purse.
#include "level/formBuyPowerUp.h"

#include <algorithm>
#include <cctype>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/UiBuild.h"
#include "level/formBuyPowerUpButton.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace mw {

// Runs the booster shop form from assembly to display. BuildFormBuyPowerUp creates the form with
// three packs that hold a pointer back to the shop, and Show then hands the chosen booster and its
// prices to the packs before it opens the dialog. Purchases happen inside the packs. The purse
// needs no notice of them, because Update compares its label with the profile's diamonds every
// frame. Enabling the form restarts the purse's fade-in.
void formBuyPowerUp::OnEnable() {
    if (!CanvasGroupDiamond) return;
    CanvasGroup* group = CanvasGroupDiamond;
    group->alpha = 0;
    // The purse stays at alpha 0 for one second, then rises to 1 over the next second.
    engine()
        .Tweens()
        .To(
            group->gameObject()->Id(), [group] { return group->alpha; },
            [group](float a) { group->alpha = a; }, 1.f, 1.f)
        .SetDelay(1.f);
}

void formBuyPowerUp::Update(float) {
    Main* m = Main::main();
    const PlayerSaveData* p = m ? m->PlayerData() : nullptr;
    const std::string purse = "<sprite=0>" + std::to_string(p ? p->Diamond : 0);
    // This runs every frame, so the text is compared first and the label is rewritten only when
    // the amount has changed. Without a profile the purse reads 0.
    if (labelDiamond && labelDiamond->Text() != purse) labelDiamond->SetText(purse);
}

void formBuyPowerUp::Show(LevelPowerUps powerUp, const std::string& sprite, int price1, int price3,
                          int price6) {
    LevelPowerUp = powerUp;
    std::string term = sprite;
    // The parameter is unsigned because tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(term.begin(), term.end(), term.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (labelTitle) labelTitle->SetTerm(term);
    if (labelDescription) labelDescription->SetTerm(term + "_desc");
    if (Buy1) Buy1->UpdatePriceLabel(powerUp, sprite, price1);
    if (Buy3) Buy3->UpdatePriceLabel(powerUp, sprite, price3);
    if (Buy6) Buy6->UpdatePriceLabel(powerUp, sprite, price6);
    Dialogs::ShowDialog(gameObject());
}

namespace {

// The pack leaves here with the default booster and a price of 0, so Show has to fill it before it
// can be bought. The discount is display text and does not affect the price: at the default prices
// 3 boosters cost 27 instead of 30, hence 10, and 6 cost 48 instead of 60, hence 20.
formBuyPowerUpButton* MakePack(Engine& e, GameObject* parent, formBuyPowerUp* shop, const std::string& name,
                               Vec2 at, int qtde, int off) {
    // The button's own term is empty: its face is the picture, the count and the price.
    Button* b = ui::MakeButton(e, parent, name, "", "button_violet", at, {180, 220}, [] {});
    auto* pack = b->gameObject()->AddComponent<formBuyPowerUpButton>();
    // MakeButton takes a listener before the pack exists, so it gets an empty one, replaced here
    // by one that captures the pack.
    b->RemoveAllListeners();
    b->AddListener([pack] { pack->Buy(); });
    pack->Qtde = qtde;
    pack->OFFValue = off;
    pack->Shop = shop;
    pack->PowerUpSprite = ui::MakeImage(e, b->gameObject(), "PowerUpSprite", "", {0, 30}, {96, 96});
    pack->PowerUpSprite->preserveAspect = true;
    ui::MakeLabel(e, b->gameObject(), "labelQtde", "", {40, -20}, {80, 40}, 30)
        ->SetText("x" + std::to_string(qtde));
    pack->labelPrice = ui::MakeLabel(e, b->gameObject(), "labelPrice", "", {0, -75}, {160, 40}, 28);
    // Above the button, clear of its rim.
    pack->labelOFF =
        ui::MakeLabel(e, b->gameObject(), "labelOFF", "", {0, 126}, {170, 30}, 22, Color::Hex(0x7CF29A));
    return pack;
}

}  // namespace

Dialog* BuildFormBuyPowerUp(Engine& e, GameObject* canvas) {
    Dialog* d = ui::MakeForm(e, canvas, "formBuyPowerUp", {720, 560}, "");
    GameObject* root = d->gameObject();
    auto* shop = root->AddComponent<formBuyPowerUp>();
    shop->labelTitle =
        ui::MakeLabel(e, root, "labelTitle", "", {0, 210}, {600, 60}, 40, Color::Hex(0xF2C14E));
    shop->labelDescription = ui::MakeLabel(e, root, "labelDescription", "", {0, 150}, {600, 60}, 22);
    shop->labelDescription->wordWrap = true;
    shop->Buy1 = MakePack(e, root, shop, "Buy1", {-200, -10}, 1, 0);
    shop->Buy3 = MakePack(e, root, shop, "Buy3", {0, -10}, 3, 10);
    shop->Buy6 = MakePack(e, root, shop, "Buy6", {200, -10}, 6, 20);
    GameObject* purse = ui::MakeRect(e, root, "CanvasGroupDiamond", {220, -220}, {200, 50});
    shop->CanvasGroupDiamond = purse->AddComponent<CanvasGroup>();
    shop->labelDiamond = ui::MakeLabel(e, purse, "labelDiamond", "", {}, {200, 50}, 30);
    Button* close = ui::MakeButton(e, root, "Close", "booster_shop_close", "button_gold", {-60, -220},
                                   {240, 64}, [d] { d->CloseDialog(); });
    // Both of the dialog's default buttons are Close, so neither of them can buy a pack.
    d->OkButton = close;
    d->EscapeButton = close;
    return d;
}

}  // namespace mw
