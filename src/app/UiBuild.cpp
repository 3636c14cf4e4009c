// Interface pieces built in code.
#include "app/UiBuild.h"

#include "app/Dialog.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw::ui {

// Assembles interface pieces on the "UIGlobal" layer and returns each one so that the caller can
// adjust it further. MakeRect is the base of pictures, labels and buttons, while MakeForm stacks a
// backdrop, a panel and a title under one stretched root that carries the Dialog.
GameObject* MakeCanvas(Engine& e, const std::string& name, int sortingOrder) {
    GameObject* o = e.CreateObject(name);
    o->layer = "UIGlobal";
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

GameObject* MakeRect(Engine& e, GameObject* parent, const std::string& name, Vec2 center, Vec2 size) {
    GameObject* o = e.CreateObject(name, parent);
    o->layer = "UIGlobal";
    o->AddComponent<UIRect>(center, size);
    return o;
}

GameObject* MakeStretched(Engine& e, GameObject* parent, const std::string& name) {
    GameObject* o = e.CreateObject(name, parent);
    o->layer = "UIGlobal";
    o->AddComponent<UIRect>()->Stretch();
    return o;
}

Image* MakeImage(Engine& e, GameObject* parent, const std::string& name, const std::string& sprite,
                 Vec2 center, Vec2 size, Color tint) {
    GameObject* o = MakeRect(e, parent, name, center, size);
    auto* image = o->AddComponent<Image>(sprite, tint);
    // Decoration must not take presses meant for a control beneath it; MakeForm turns this back on
    // for its backdrop.
    image->raycastTarget = false;
    return image;
}

Label* MakeLabel(Engine& e, GameObject* parent, const std::string& name, const std::string& term, Vec2 center,
                 Vec2 size, float fontSize, Color color) {
    GameObject* o = MakeRect(e, parent, name, center, size);
    auto* label = o->AddComponent<Label>();
    label->fontSize = fontSize;
    label->color = color;
    if (!term.empty()) label->SetTerm(term);
    return label;
}

Button* MakeButton(Engine& e, GameObject* parent, const std::string& operation, const std::string& term,
                   const std::string& sprite, Vec2 center, Vec2 size, std::function<void()> action) {
    GameObject* o = MakeRect(e, parent, "bt" + operation, center, size);
    // Added directly because MakeImage would create a separate object and clear raycastTarget,
    // while the button needs the picture on its own object.
    o->AddComponent<Image>(sprite);
    auto* button = o->AddComponent<Button>();
    button->operation = operation;
    if (action) button->AddListener(std::move(action));
    if (!term.empty()) {
        // The caption is 36% of the button's height, capped at 26: a height of 50 gives 18, and a
        // height of 80 would give 28.8, so it gets 26.
        const float fontSize = size.y * 0.36f < 26.f ? size.y * 0.36f : 26.f;
        // Ink on gold, candle-light on the darker buttons.
        const Color ink = sprite == "button_gold" ? Color::Hex(0x2A1608) : Color::Hex(0xFFF2C4);
        Label* text = MakeLabel(e, o, "Text", term, {0, 2}, {size.x - 24, size.y - 12}, fontSize, ink);
        // The caption covers most of the button, so it has to let the pointer through to the
        // picture below.
        text->raycastTarget = false;
    }
    return button;
}

Dialog* MakeForm(Engine& e, GameObject* parent, const std::string& name, Vec2 size,
                 const std::string& titleTerm) {
    GameObject* root = MakeStretched(e, parent, name);
    root->AddComponent<CanvasGroup>();
    auto* dialog = root->AddComponent<Dialog>();
    // Created without a size because Stretch fits it to the root on the next line.
    Image* black = MakeImage(e, root, "Black", "backdrop", {}, {});
    black->gameObject()->GetComponent<UIRect>()->Stretch();
    black->raycastTarget = true;
    dialog->Black = black;
    MakeImage(e, root, "Panel", "panel_form", {}, size);
    // Room for a title of two lines: some languages need them in the smaller forms.
    if (!titleTerm.empty()) {
        // The title's box ends 26 units below the panel's top edge: for a height of 500 its centre
        // is at 174 and it spans 124 to 224, with the edge at 250.
        Label* title = MakeLabel(e, root, "Title", titleTerm, {0, size.y / 2 - 76}, {size.x - 100, 100}, 40,
                                 Color::Hex(0xF2C14E));
        title->wordWrap = true;
        title->lineSpacing = 1.1f;
    }
    root->SetActive(false);
    return dialog;
}

}  // namespace mw::ui
