// The local services' panels.
#include "store/LocalServicePanels.h"

#include <cmath>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/UiBuild.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Purchases.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "store/PurchaseLedger.h"

namespace mw {

namespace {

// Puts a full-screen form in place of an advertisement or a payment sheet and turns what happens
// on it into one result for the service. The presenters registered in BuildLocalServicePanels call
// Present, which resets the panel's state and shows its form. After that a button, the automatic
// timer in Update or OnDisable leads to End, which closes the form and reports through Ads::Finish
// or Purchases::Complete. Both panels rely on open_: the first ending clears it, and later ones do
// nothing until the next Present.
std::string StoreText(const std::string& term) {
    Platform* p = Platform::Get();
    return p ? p->GetLocalization().Text(term) : term;
}

// Replaces only the first "{0}", so "{0} s" with "5" becomes "5 s"; a text without the mark comes
// back unchanged.
std::string Filled(std::string text, const std::string& value) {
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// A form over the whole screen: the stand-in must not pass for a part of the game's own screens.
Dialog* FullScreenForm(Engine& e, GameObject* parent, const std::string& name, const std::string& title,
                       const std::string& note) {
    Dialog* d = ui::MakeForm(e, parent, name, {980, 720}, "");
    d->BlackAlpha = 0.92f;
    ui::MakeImage(e, d->gameObject(), "Sign", "ad_standin", {0, 170}, {200, 200});
    ui::MakeLabel(e, d->gameObject(), "Title", title, {0, 300}, {880, 60}, 40, Color::Hex(0xF2C14E));
    Label* text = ui::MakeLabel(e, d->gameObject(), "Note", note, {0, 10}, {820, 110}, 24);
    text->wordWrap = true;
    return d;
}

}  // namespace

void LocalAdPanel::Present() {
    // The panel object is reused for each showing, so the clock, the flag and the close button,
    // which the previous run may have unlocked, are all put back before the form appears.
    elapsed_ = 0.f;
    open_ = true;
    if (btClose) btClose->interactable = false;
    if (labelCountdown)
        labelCountdown->SetText(Filled(StoreText("ad_countdown"), std::to_string(int(kVideoSeconds))));
    Dialogs::ShowDialog(Form, 0.f, ShowDialogEffect::Fade);
}

void LocalAdPanel::Update(float dt) {
    if (!open_ || !Ads) return;
    elapsed_ += dt;
    // In automatic mode the service supplies the result and the countdown label is left alone. End
    // clears open_, so one result is taken per showing.
    if (Ads->Automatic()) {
        if (elapsed_ >= kAutomaticSeconds) End(static_cast<int>(Ads->TakeNextResult()));
        return;
    }
    // Rounding up keeps the label from showing 0 while time remains: at 0.2 s the 4.8 left reads
    // 5, at 4.9 s it reads 1, and from 5 s on the code goes on to unlock the button.
    const int left = static_cast<int>(std::ceil(kVideoSeconds - elapsed_));
    if (left > 0) {
        if (labelCountdown) labelCountdown->SetText(Filled(StoreText("ad_countdown"), std::to_string(left)));
        return;
    }
    // The button's own state marks whether the countdown has been finished, so the label's term is
    // set once and not on every frame.
    if (btClose && !btClose->interactable) {
        btClose->interactable = true;
        if (labelCountdown) labelCountdown->SetTerm("ad_done");
    }
}

void LocalAdPanel::Skip() {
    End(static_cast<int>(AdResult::Skipped));
}

// Checks the clock itself instead of relying on the button being disabled: a call at 4.9 s leaves
// the ad open and reports nothing.
void LocalAdPanel::Watched() {
    // The close button only works once the whole stand-in "video" has run.
    if (elapsed_ < kVideoSeconds) return;
    End(static_cast<int>(AdResult::Finished));
}

void LocalAdPanel::End(int result) {
    if (!open_) return;
    // Cleared before the form is closed: if closing disables the object, OnDisable calls End again
    // with Skipped, and the guard above must stop that second report. The service hears last, when
    // the panel is already free to be presented again.
    open_ = false;
    if (Form) Dialogs::CloseDialog(Form);
    if (Ads) Ads->Finish(static_cast<AdResult>(result));
}

void LocalAdPanel::OnDisable() {
    // Taken down with the other forms (a scene change): an ad not watched to the end.
    End(static_cast<int>(AdResult::Skipped));
}

void LocalPurchasePanel::Present() {
    elapsed_ = 0.f;
    open_ = true;
    // With no open product the label keeps the text it had; the form is shown all the same.
    const Product* product = Purchases ? Purchases->Open() : nullptr;
    if (labelProduct && product)
        labelProduct->SetText(
            Filled(StoreText("buy_product"), std::to_string(PurchaseLedger::DiamondsOf(product->id))));
    Dialogs::ShowDialog(Form, 0.f, ShowDialogEffect::Fade);
}

void LocalPurchasePanel::Update(float dt) {
    // The clock runs only in automatic mode; otherwise the panel waits for a button without a time
    // limit.
    if (!open_ || !Purchases || !Purchases->Automatic()) return;
    elapsed_ += dt;
    if (elapsed_ >= LocalAdPanel::kAutomaticSeconds) End(static_cast<int>(Purchases->TakeNextOutcome()));
}

void LocalPurchasePanel::Confirm() {
    End(static_cast<int>(PurchaseOutcome::Completed));
}

void LocalPurchasePanel::Cancel() {
    End(static_cast<int>(PurchaseOutcome::Cancelled));
}

void LocalPurchasePanel::End(int outcome) {
    if (!open_) return;
    // Same order as in LocalAdPanel::End, so a confirmed purchase is not followed by a Cancelled
    // report when the form goes down.
    open_ = false;
    if (Form) Dialogs::CloseDialog(Form);
    if (Purchases) Purchases->Complete(static_cast<PurchaseOutcome>(outcome));
}

// Being disabled while still open counts as a cancelled purchase; after a button press open_ is
// already false and this does nothing.
void LocalPurchasePanel::OnDisable() {
    End(static_cast<int>(PurchaseOutcome::Cancelled));
}

// The panels keep plain pointers to both services, so the services must outlive them or at least
// their last Update and End.
void BuildLocalServicePanels(Engine& e, GameObject* parent, Ads& ads, Purchases& purchases) {
    Dialog* adForm = FullScreenForm(e, parent, "formLocalAd", "ad_title", "ad_note");
    auto* ad = adForm->gameObject()->AddComponent<LocalAdPanel>();
    ad->Ads = &ads;
    ad->Form = adForm;
    ad->labelCountdown = ui::MakeLabel(e, adForm->gameObject(), "labelCountdown", "", {0, -90}, {600, 50}, 30,
                                       Color::Hex(0xF2C14E));
    Button* skip = ui::MakeButton(e, adForm->gameObject(), "Skip", "ad_skip", "button_violet", {-170, -220},
                                  {300, 72}, [ad] { ad->Skip(); });
    ad->btClose = ui::MakeButton(e, adForm->gameObject(), "Close", "ad_close", "button_gold", {170, -220},
                                 {300, 72}, [ad] { ad->Watched(); });
    adForm->EscapeButton = skip;
    adForm->OkButton = ad->btClose;
    // Holds the object's id, not the panel's pointer, because the service can keep this callback
    // after the form is destroyed; the id then resolves to null and nothing is touched.
    ads.SetPresenter([id = adForm->gameObject()->Id()](const std::string&) {
        Engine* engine = Engine::Current();
        GameObject* o = engine ? engine->Resolve(id) : nullptr;
        if (LocalAdPanel* panel = o ? o->GetComponent<LocalAdPanel>() : nullptr) panel->Present();
    });

    Dialog* buyForm = FullScreenForm(e, parent, "formLocalPurchase", "buy_title", "buy_note");
    auto* buy = buyForm->gameObject()->AddComponent<LocalPurchasePanel>();
    buy->Purchases = &purchases;
    buy->Form = buyForm;
    buy->labelProduct = ui::MakeLabel(e, buyForm->gameObject(), "labelProduct", "", {0, -90}, {700, 50}, 30,
                                      Color::Hex(0xF2C14E));
    Button* confirm = ui::MakeButton(e, buyForm->gameObject(), "Buy", "buy_confirm", "button_gold",
                                     {-170, -220}, {300, 72}, [buy] { buy->Confirm(); });
    Button* cancel = ui::MakeButton(e, buyForm->gameObject(), "Cancel", "buy_cancel", "button_violet",
                                    {170, -220}, {300, 72}, [buy] { buy->Cancel(); });
    buyForm->OkButton = confirm;
    buyForm->EscapeButton = cancel;
    purchases.SetPresenter([id = buyForm->gameObject()->Id()](const Product&) {
        Engine* engine = Engine::Current();
        GameObject* o = engine ? engine->Resolve(id) : nullptr;
        if (LocalPurchasePanel* panel = o ? o->GetComponent<LocalPurchasePanel>() : nullptr) panel->Present();
    });
}

}  // namespace mw
