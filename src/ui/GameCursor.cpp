// The drawn mouse cursor.
#include "ui/GameCursor.h"

#include "app/Main.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace mw {
namespace {

bool Wanted(const Main* m) {
    return !m || (!m->Config.NoCustomCursor && m->SaveData.CustomCursor);
}

}  // namespace

bool GameCursor::Showing() const {
    return Image && Image->Enabled();
}

void GameCursor::Hide() {
    if (Image) Image->SetEnabled(false);
    if (Trail) Trail->SetActive(false);
    if (Platform* p = Platform::Get()) p->SetSystemCursorVisible(true);
}

void GameCursor::Start() {
    if (!Image) Image = gameObject()->GetComponent<mw::Image>();
    // The cursor must never take the clicks meant for what lies under it.
    if (Image) Image->raycastTarget = false;
    Main* m = Main::main();
    if (m && m->IsMobile()) {
        gameObject()->SetActive(false);
        return;
    }
    Hide();
}

void GameCursor::Update(float /*dt*/) {
    Main* m = Main::main();
    Input& input = engine().GetInput();
    const std::string& scene = engine().Scenes().Current();
    if (scene != LastScene) {
        Hide();
        LastScene = scene;
    }
    if (!Wanted(m)) {
        Hide();
        return;
    }
    if (input.MouseDelta().x != 0.f) {
        if (!Showing() && Trail) Trail->SetActive(true);
        if (Image) Image->SetEnabled(true);
        // One cursor at a time: the system's goes while the game draws its own.
        if (Platform* p = Platform::Get()) p->SetSystemCursorVisible(false);
    }
    // Canvas pixels are the pointer's own coordinates; the parent's rectangle places the point.
    pos = input.MousePosition();
    UIRect* rect = gameObject()->GetComponent<UIRect>();
    const GameObject* parent = gameObject()->Parent();
    const UIRect* parentRect = parent ? parent->GetComponent<UIRect>() : nullptr;
    if (!rect) return;
    const Vec2 canvas = engine().CanvasSize();
    const Rect area = parentRect ? parentRect->CanvasRect() : Rect{0.f, 0.f, canvas.x, canvas.y};
    const Vec2 scale = parentRect ? parentRect->CanvasScale() : Vec2{1.f, 1.f};
    rect->anchorMin = rect->anchorMax = {0.f, 0.f};
    rect->anchoredPosition = {scale.x != 0.f ? (pos.x - area.x) / scale.x : 0.f,
                              scale.y != 0.f ? (pos.y - area.y) / scale.y : 0.f};
}

}  // namespace mw
