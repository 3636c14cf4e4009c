#include "school/SchoolScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "app/ReturnEscapeEvent.h"
#include "app/UiBuild.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRect.h"
#include "school/LevelButton.h"
#include "school/MapDialog.h"
#include "school/School.h"
#include "school/SchoolActors.h"
#include "school/SchoolItems.h"
#include "school/SchoolMapLayout.h"
#include "school/SchoolScreen.h"
#include "school/StoreButton.h"
#include "school/formBuy.h"
#include "ui/ArrowHelp.h"
#include "ui/PlayerLabel.h"

namespace mw {

namespace {

constexpr float kMapButtonSide = 64.f;

// Map pieces stand at map coordinates: origin at the map's bottom left.
void OnMap(GameObject* o, Vec2 at) {
    UIRect* r = o->GetComponent<UIRect>();
    r->anchorMin = r->anchorMax = {0.f, 0.f};
    r->anchoredPosition = at;
}

// Pins an interface piece to a corner or edge of the canvas: `anchor` (0..1 on each axis) and an offset
// from it.
void PinCorner(GameObject* o, Vec2 anchor, Vec2 offset) {
    UIRect* r = o->GetComponent<UIRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = offset;
}

// The owl is a picture among pictures, which the interface's pointer does not reach: a clear patch of
// the map over it takes its presses.
class OwlTouch : public Component {
  public:
    Owl* owl = nullptr;
    bool HandlesPointer() const override { return true; }

  protected:
    void OnPointerDown(const PointerEvent& /*e*/) override {
        if (owl) owl->Press();
    }
};

// Keeps the map as wide as the canvas (a wide window shows it larger, never with bars at its sides),
// lights the path up to the next level, and brings the next level into view at the start.
class SchoolMapFit : public Component {
  public:
    ScrollView* view = nullptr;
    UIRect* content = nullptr;
    std::vector<LevelButton*> levels;
    GameObject* actors = nullptr;              // the creatures of the map: pictures placed in canvas pixels
    std::vector<std::pair<int, Image*>> dots;  // the dots leading to a level

  protected:
    void Start() override {
        Fit();
        const Main* m = Main::main();
        const PlayerSaveData* p = m ? Main::main()->PlayerData() : nullptr;
        const int unlocked = p ? p->UnlockedLevel : 1;
        for (auto& [level, dot] : dots)
            dot->sprite = level <= unlocked ? "path_dot_lit" : "path_dot_dark";
        const int next = std::clamp(unlocked, 1, static_cast<int>(levels.size()));
        if (view && !levels.empty())
            view->CenterOn(levels[static_cast<size_t>(next - 1)]
                               ->gameObject()
                               ->GetComponent<UIRect>()
                               ->CanvasRect()
                               .Center());
    }
    void Update(float /*dt*/) override {
        if (engine().CanvasSize() != fitted_) Fit();
        Follow();
    }
    void BeforeDraw() override { Follow(); }

  private:
    // The creatures are pictures, not interface rectangles (they turn and swing): pictures in a canvas
    // stand at canvas pixels, so their root follows the map's bottom left wherever it has scrolled (the
    // map's scale reaches them through the parent).
    void Follow() {
        if (!actors) return;
        const Rect r = content->CanvasRect();
        actors->localPosition = content->gameObject()->InverseTransformPoint({r.x, r.y, 0.f});
    }
    // A new window shape rescales the map about what the player was looking at.
    void Fit() {
        const bool first = fitted_.x <= 0.f;
        const Rect before = content->CanvasRect();
        const Vec2 centre = view ? view->gameObject()->GetComponent<UIRect>()->CanvasRect().Center() : Vec2{};
        const Vec2 looked{(centre.x - before.x) / std::max(before.w, 1.f),
                          (centre.y - before.y) / std::max(before.h, 1.f)};
        fitted_ = engine().CanvasSize();
        const float scale = std::max(1.f, fitted_.x / kSchoolMapSize.x);
        content->gameObject()->localScale = {scale, scale, 1.f};
        if (first || !view) return;
        const Rect after = content->CanvasRect();
        view->CenterOn({after.x + looked.x * after.w, after.y + looked.y * after.h});
    }
    Vec2 fitted_;
};

GameObject* BuildMap(Engine& e, GameObject* canvas, SchoolScreen& screen, std::vector<School*>& items) {
    GameObject* viewObject = ui::MakeStretched(e, canvas, "Map");
    // The viewport takes the drags that scroll it; the night behind the map is its colour.
    auto* back = viewObject->AddComponent<Image>("", Color::Hex(0x0D1030));
    back->raycastTarget = true;
    auto* view = viewObject->AddComponent<ScrollView>();
    view->vertical = true;
    view->horizontal = false;
    GameObject* contentObject = ui::MakeRect(e, viewObject, "MapContent", {}, kSchoolMapSize);
    UIRect* content = contentObject->GetComponent<UIRect>();
    content->anchorMin = content->anchorMax = {0.5f, 0.f};
    content->pivot = {0.5f, 0.f};
    view->content = content;
    screen.Map = view;

    const int tiles = static_cast<int>(kSchoolMapSize.y / 768.f);
    for (int i = 0; i < tiles; ++i) {
        Image* tile = ui::MakeImage(e, contentObject, "Tile" + std::to_string(i + 1),
                                    "school_map_" + std::to_string(i + 1), {}, {kSchoolMapSize.x, 768.f});
        OnMap(tile->gameObject(), {kSchoolMapSize.x / 2, 384.f + 768.f * static_cast<float>(i)});
    }
    auto* fit = viewObject->AddComponent<SchoolMapFit>();
    fit->view = view;
    fit->content = content;
    for (int level = 2; level <= kLastLevel; ++level)
        for (Vec2 at : PathBetween(level - 1, level)) {
            Image* dot = ui::MakeImage(e, contentObject, "path:" + std::to_string(level), "path_dot_dark", {},
                                       {16, 16});
            OnMap(dot->gameObject(), at);
            fit->dots.emplace_back(level, dot);
        }
    fit->actors = e.CreateObject("MapActors", contentObject);
    fit->actors->layer = "UIGlobal";
    BuildSchoolActors(e, fit->actors);
    if (Owl* owl = fit->actors->GetComponentInChildren<Owl>()) {
        Image* touch =
            ui::MakeImage(e, contentObject, "OwlTouch", "", {}, {90, 110}, Color{1.f, 1.f, 1.f, 0.f});
        touch->raycastTarget = true;
        OnMap(touch->gameObject(), OwlSpot());
        touch->gameObject()->AddComponent<OwlTouch>()->owl = owl;
    }
    for (const SchoolItemInfo& entry : SchoolItemCatalogue()) {
        School* item = MakeSchoolItem(e, contentObject, entry.Name, ItemSpot(entry.Name));
        OnMap(item->gameObject(), ItemSpot(entry.Name));
        items.push_back(item);
    }
    for (int level = 1; level <= kLastLevel; ++level) {
        LevelButton* b = MakeLevelButton(e, contentObject, level, 0, 0, kMapButtonSide);
        OnMap(b->gameObject(), LevelSpot(level));
        OnMap(b->Current->gameObject(), LevelSpot(level));
        fit->levels.push_back(b);
    }
    return contentObject;
}

Dialog* BuildLevelPicker(Engine& e, GameObject* canvas) {
    Dialog* d = ui::MakeForm(e, canvas, "formLevels", {900, 740}, "school_levels_title");
    // Ten rows of ten, level 1 at the top left, between the title and the close button.
    constexpr float kPitch = 56.f;
    for (int level = 1; level <= kLastLevel; ++level) {
        const int row = (level - 1) / 10, column = (level - 1) % 10;
        MakeLevelButton(e, d->gameObject(), level, (static_cast<float>(column) - 4.5f) * kPitch,
                        228.f - static_cast<float>(row) * kPitch, 50.f);
    }
    d->EscapeButton = ui::MakeButton(e, d->gameObject(), "Close", "close", "button_violet", {0, -320},
                                     {240, 60}, [d] { d->CloseDialog(); });
    return d;
}

Dialog* BuildSchoolMenu(Engine& e, GameObject* canvas, SchoolScreen* screen) {
    Dialog* d = ui::MakeForm(e, canvas, "formMenuSchool", {520, 520}, "menu");
    struct Row {
        const char* operation;
        const char* term;
        std::function<void()> action;
    };
    const Row rows[] = {
        {"Close", "menu_resume", [d] { d->CloseDialog(); }},
        {"ShowLevels", "school_levels",
         [d, screen] {
             d->CloseDialog();
             screen->ShowLevels();
         }},
        {"Options", "options",
         [d, screen] {
             d->CloseDialog();
             screen->Options();
         }},
        {"MainMenu", "scene_mainmenu", [screen] { screen->MainMenu(); }},
    };
    float y = 90.f;
    for (const Row& row : rows) {
        Button* b =
            ui::MakeButton(e, d->gameObject(), row.operation, row.term,
                           &row == rows ? "button_gold" : "button_violet", {0, y}, {340, 68}, row.action);
        if (&row == rows) d->EscapeButton = b;
        y -= 84.f;
    }
    return d;
}

void BuildHud(Engine& e, GameObject* canvas, SchoolScreen* screen) {
    Button* menu =
        ui::MakeButton(e, canvas, "Menu", "", "button_menu", {}, {72, 72}, [screen] { screen->Menu(); });
    PinCorner(menu->gameObject(), {0, 1}, {56, -56});
    Button* levels = ui::MakeButton(e, canvas, "ShowLevels", "", "button_levels", {}, {72, 72},
                                    [screen] { screen->ShowLevels(); });
    PinCorner(levels->gameObject(), {0, 1}, {140, -56});

    // The coins and the diamonds, top right; the diamonds' "+" opens the shop.
    GameObject* purse = ui::MakeRect(e, canvas, "Purse", {}, {420, 80});
    PinCorner(purse, {1, 1}, {-230, -52});
    Image* plate = ui::MakeImage(e, purse, "Plate", "hud_panel", {}, {420, 80});
    plate->gameObject()->GetComponent<UIRect>()->Stretch();
    ui::MakeImage(e, purse, "CoinIcon", "icon_coin", {-170, 0}, {48, 48});
    Label* coins = ui::MakeLabel(e, purse, "Coins", "", {-90, 0}, {120, 48}, 30, Color::Hex(0xFFF6DC));
    coins->gameObject()->AddComponent<PlayerLabel>()->Info = PlayerLabelInfo::Gold;
    Label* diamonds = ui::MakeLabel(e, purse, "Diamonds", "", {70, 0}, {150, 48}, 30, Color::Hex(0xFFF6DC));
    diamonds->gameObject()->AddComponent<PlayerLabel>()->Info = PlayerLabelInfo::Diamond;
    screen->labelDiamonds = diamonds;
    ui::MakeButton(e, purse, "ShowStore", "", "button_plus", {175, 0}, {48, 48},
                   [screen] { screen->ShowStore(); });

    // Right of the item store, which takes the bottom's middle.
    Button* play = ui::MakeButton(e, canvas, "Play", "school_play", "button_gold", {}, {200, 80},
                                  [screen] { screen->Play(); });
    PinCorner(play->gameObject(), {1, 0}, {-122, 62});
    Label* next =
        ui::MakeLabel(e, play->gameObject(), "Next", "", {0, 56}, {200, 30}, 24, Color::Hex(0xF2C14E));
    auto* nextLevel = next->gameObject()->AddComponent<PlayerLabel>();
    nextLevel->Info = PlayerLabelInfo::LevelFormatted;

    screen->ArrowPlay = MakeArrowHelp(e, canvas, "ArrowPlay");
    PinCorner(screen->ArrowPlay->gameObject(), {1, 0}, {-122, 196});
    screen->ArrowPlay->Pos = {-122, 196};

    screen->labelDiamondsBonus =
        ui::MakeLabel(e, canvas, "DiamondsBonus", "", {}, {200, 60}, 40, Color::Hex(0xFFF6DC));
    screen->labelDiamondsBonus->gameObject()->SetActive(false);
}

}  // namespace

void BuildSchoolScene(Engine& e) {
    e.SetCanvasFit(CanvasFit::Expand);
    // Every piece of the map shows the active profile's progress from its first frame.
    if (Main* m = Main::main()) m->EnsurePlayer();
    GameObject* mapCanvas = ui::MakeCanvas(e, "SchoolMap", 0);
    auto* screen = mapCanvas->AddComponent<SchoolScreen>();
    std::vector<School*> items;
    BuildMap(e, mapCanvas, *screen, items);

    GameObject* hud = ui::MakeCanvas(e, "SchoolHud", 10);
    BuildHud(e, hud, screen);
    StoreButtons* shop = BuildItemStore(e, hud, items);
    shop->OpenItem = [screen](StoreButton& button, Vec3 position) { screen->Buy(&button, position); };
    shop->FirstItemPressed = [screen] {
        if (screen->ArrowFirstItem) screen->ArrowFirstItem->Hide();
    };
    screen->ArrowFirstItem = MakeArrowHelp(e, hud, "ArrowFirstItem");
    PinCorner(screen->ArrowFirstItem->gameObject(), {0.5f, 0}, {-162.5f, 170});
    screen->ArrowFirstItem->Pos = {-162.5f, 170};
    // Each group's buttons in shop order, and the seven with a conversation of their own.
    StoreButton* SchoolScreen::*named[] = {
        &SchoolScreen::Pumpkin, &SchoolScreen::Skull,    &SchoolScreen::Hat,   &SchoolScreen::Hand,
        &SchoolScreen::Broom,   &SchoolScreen::Cauldron, &SchoolScreen::Coffin};
    const char* names[] = {"pumpkin", "skull", "hat", "hand", "broom", "cauldron", "coffin"};
    std::vector<StoreButton*>* groups[] = {&screen->Group1, &screen->Group2, &screen->Group3, &screen->Group4,
                                           &screen->Group5};
    const std::vector<SchoolItemInfo>& catalogue = SchoolItemCatalogue();
    for (size_t i = 0; i < catalogue.size() && i < shop->StoreButtonsList.size(); ++i) {
        StoreButton* b = shop->StoreButtonsList[i];
        const SchoolItemInfo& entry = catalogue[i];
        if (entry.Group >= 1 && entry.Group <= 5) groups[entry.Group - 1]->push_back(b);
        for (size_t k = 0; k < 7; ++k)
            if (std::string(entry.Name) == names[k]) screen->*named[k] = b;
    }

    screen->formLevels = BuildLevelPicker(e, hud);
    screen->formMenuSchool = BuildSchoolMenu(e, hud, screen);
    screen->formBuy = BuildFormBuy(e, hud);
    screen->formBuy->RewardFlight = [screen](int diamonds, Vec3 from) {
        screen->DiamondBoughtAnimation(diamonds, from);
    };

    GameObject* story = ui::MakeCanvas(e, "SchoolStory", 20);
    screen->MapDialog = BuildMapDialog(e, story);

    // Escape opens the menu when no form is open.
    hud->AddComponent<ReturnEscapeEvent>()->EscapeEvent.push_back([screen] { screen->Menu(); });
}

}  // namespace mw
