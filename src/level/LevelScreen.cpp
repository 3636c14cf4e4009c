// The level screen's objects, its forms, and the component that fits them to the canvas's shape.
#include "level/LevelScreen.h"

#include <array>
#include <string>

#include "app/Dialog.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "app/ReturnEscapeEvent.h"
#include "app/UiBuild.h"
#include "board/Board.h"
#include "board/BoardCameraFit.h"
#include "board/BoardKeyboard.h"
#include "editor/BoardEditor.h"
#include "level/BoosterBar.h"
#include "level/LevelHelp.h"
#include "level/LevelInterface.h"
#include "level/LevelObjectives.h"
#include "level/LevelScreenLayout.h"
#include "level/formBuyPowerUp.h"
#include "level/formOutOfMoves.h"
#include "level/formOutOfTime.h"
#include "menus/SmallForms.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "store/AdsHelper.h"
#include "ui/AnimatedValue.h"

namespace mw {

namespace {

const Color kTitleInk = Color::Hex(0xF2C14E);
const Color kValueInk = Color::Hex(0xFFF6DC);

// One counter: its plate, icon, title and value, laid out again whenever its rectangle changes.
struct CounterView {
    GameObject* root = nullptr;
    UIRect* icon = nullptr;
    UIRect* title = nullptr;
    UIRect* value = nullptr;
    Label* valueLabel = nullptr;
};

CounterView MakeCounter(Engine& e, GameObject* canvas, const std::string& name, const std::string& icon,
                        const std::string& titleTerm) {
    CounterView v;
    v.root = ui::MakeRect(e, canvas, name, {}, {200, 96});
    Image* plate = ui::MakeImage(e, v.root, "Plate", "hud_panel", {}, {200, 96});
    plate->gameObject()->GetComponent<UIRect>()->Stretch();
    Image* picture = ui::MakeImage(e, v.root, "Icon", icon, {}, {56, 56});
    picture->preserveAspect = true;
    v.icon = picture->gameObject()->GetComponent<UIRect>();
    v.title = ui::MakeLabel(e, v.root, "Title", titleTerm, {}, {100, 28}, 19, kTitleInk)
                  ->gameObject()
                  ->GetComponent<UIRect>();
    v.valueLabel = ui::MakeLabel(e, v.root, "Value", "", {}, {100, 48}, 36, kValueInk);
    v.value = v.valueLabel->gameObject()->GetComponent<UIRect>();
    return v;
}

void PlaceAt(UIRect* r, Rect where) {
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = where.Center();
    r->sizeDelta = {where.w, where.h};
}

void PlaceCounter(const CounterView& v, Rect where) {
    PlaceAt(v.root->GetComponent<UIRect>(), where);
    // The icon at the left; title and value share the rest, the title above.
    const float textWidth = where.w - 84.f;
    const float textX = -where.w / 2 + 72.f + textWidth / 2;
    v.icon->anchoredPosition = {-where.w / 2 + 42.f, 0};
    v.title->anchoredPosition = {textX, 22};
    v.title->sizeDelta = {textWidth, 28};
    v.value->anchoredPosition = {textX, -14};
    v.value->sizeDelta = {textWidth, 48};
}

// A form that stands in for one a later version brings: a title, a note and its buttons.
Dialog* MakeStandIn(Engine& e, GameObject* canvas, const std::string& name, const std::string& title,
                    const std::string& note, const std::vector<FormButton>& buttons) {
    Dialog* d = ui::MakeForm(e, canvas, name, {600, 440}, title);
    Label* text = ui::MakeLabel(e, d->gameObject(), "Note", note, {0, 30}, {500, 110}, 24);
    text->wordWrap = true;
    float y = -90;
    for (const FormButton& b : buttons) {
        Button* button =
            ui::MakeButton(e, d->gameObject(), b.operation, b.term,
                           y == -90 ? "button_gold" : "button_violet", {0, y}, {320, 64}, b.action);
        if (!d->OkButton) d->OkButton = button;
        d->EscapeButton = button;
        y -= 76;
    }
    return d;
}

// Keeps the screen fitted to the canvas: the counters, the pause button, the goals, the banner. (The
// board camera's own fit frames the board into the same layout's board rectangle.)
class LevelScreenFit : public Component {
  public:
    std::array<CounterView, LevelScreenLayout::kCounters> counters{};
    CounterView time;
    UIRect* pause = nullptr;
    Sprite* goalsPlate = nullptr;
    GameObject* banner = nullptr;
    UIRect* bannerPlate = nullptr;
    GameObject* glow = nullptr;
    UIRect* noMoves = nullptr;

    void Apply(Vec2 canvas) {
        size_ = canvas;
        const LevelScreenLayout l = LevelScreenLayout::For(canvas);
        for (int i = 0; i < LevelScreenLayout::kCounters; ++i)
            PlaceCounter(counters[static_cast<size_t>(i)], l.counters[static_cast<size_t>(i)]);
        PlaceCounter(time, l.counters[LevelScreenLayout::kMoves]);
        PlaceAt(pause, l.pause);
        if (LevelPowerUpBar::instance) LevelPowerUpBar::instance->Arrange(l.boosters);
        const Vec2 boardCentre = l.board.Center();
        PlaceAt(noMoves, {boardCentre.x - l.board.w / 2, boardCentre.y - 60, l.board.w, 120});
        PlaceAt(banner->GetComponent<UIRect>(),
                {boardCentre.x - l.board.w / 2, boardCentre.y - 60, l.board.w, 120});
        PlaceAt(bannerPlate, {boardCentre.x - 280, boardCentre.y - 65, 560, 130});
        glow->localPosition = {boardCentre.x, boardCentre.y, 0};
        LevelObjectives* goals = LevelObjectives::instance;
        const int count = goals ? static_cast<int>(goals->Objectives.size()) : 0;
        const Rect used = l.GoalsUsed(count);
        goalsPlate->gameObject()->localPosition = {used.Center().x, used.Center().y, 0};
        goalsPlate->size = Vec2{used.w + 16, used.h + 16};
        goalsPlate->gameObject()->SetActive(count > 0);
        if (goals) {
            if (goals->Banner) goals->Banner->gameObject()->localPosition = {boardCentre.x, boardCentre.y, 0};
            // The help bubble opens towards the board.
            const Vec3 help = l.shape == LevelScreenShape::Tall ? Vec3{0, 190, 0} : Vec3{-250, -100, 0};
            goals->Arrange([l, count](int i) { return l.GoalCentre(i, count); }, help);
        }
    }

  protected:
    void Update(float) override {
        const Vec2 canvas = CanvasSize();
        if (canvas.x != size_.x || canvas.y != size_.y) Apply(canvas);
    }

  private:
    Vec2 CanvasSize() const { return engine().CanvasSize(); }
    Vec2 size_;
};

}  // namespace

LevelInterface* BuildLevelScreen(Engine& e, Board& board) {
    GameObject* canvas = ui::MakeCanvas(e, "LevelInterface", 10);
    auto* screen = canvas->AddComponent<LevelInterface>();
    auto* fit = canvas->AddComponent<LevelScreenFit>();
    screen->CameraInterface = board.InterfaceCamera;

    using L = LevelScreenLayout;
    fit->counters[L::kLevel] = MakeCounter(e, canvas, "LevelPanel", "icon_level", "hud_level");
    fit->counters[L::kMoves] = MakeCounter(e, canvas, "MovesPanel", "icon_moves", "hud_moves");
    fit->time = MakeCounter(e, canvas, "TimePanel", "icon_time", "hud_time");
    fit->counters[L::kScore] = MakeCounter(e, canvas, "ScorePanel", "icon_score", "hud_score");
    fit->counters[L::kCoins] = MakeCounter(e, canvas, "CoinPanel", "icon_coin", "hud_coins");
    screen->labelLevel = fit->counters[L::kLevel].valueLabel;
    screen->MovementsLeftLabel = fit->counters[L::kMoves].valueLabel;
    screen->MovesInterface = fit->counters[L::kMoves].root;
    screen->TimeLeftLabel = fit->time.valueLabel;
    screen->TimeInterface = fit->time.root;
    screen->labelCoin = fit->counters[L::kCoins].valueLabel;
    screen->CoinInterface = fit->counters[L::kCoins].root;
    Label* score = fit->counters[L::kScore].valueLabel;
    screen->labelScore = score->gameObject()->AddComponent<AnimatedValue>();
    screen->labelScore->label = score;

    Button* pause =
        ui::MakeButton(e, canvas, "Menu", "", "button_pause", {}, {72, 72}, [screen] { screen->Menu(); });
    fit->pause = pause->gameObject()->GetComponent<UIRect>();
    // A level opened from the editor's Play leads back to it; the editor is a tool of the team, in English.
    if (BoardEditor::Running) {
        Button* back =
            ui::MakeButton(e, canvas, "BackToEditor", "", "button_violet", {-430, -330}, {140, 52}, [] {
                if (Main* m = Main::main()) m->Save();
                LoadingScreen::LoadLevel("editor", true);
            });
        ui::MakeLabel(e, back->gameObject(), "Text", "", {0, 2}, {128, 40}, 20)->SetText("Editor");
    }

    // The goal panel's entries are drawn in the world's interface layer, so their plate is there too.
    GameObject* goalsPlate = e.CreateObject("GoalsPlate");
    goalsPlate->layer = "UIGlobal";
    fit->goalsPlate = goalsPlate->AddComponent<Sprite>("hud_goals", 5);

    GameObject* glow = e.CreateObject("LevelStartImage");
    glow->layer = "UIGlobal";
    screen->LevelStartImage = glow->AddComponent<Sprite>("loading_halo", 250);
    screen->LevelStartImage->size = Vec2{420, 420};
    glow->SetActive(false);
    fit->glow = glow;
    Image* plate = ui::MakeImage(e, canvas, "LevelStartPlate", "hud_panel", {}, {560, 130});
    screen->LevelStartPlate = plate->gameObject();
    screen->LevelStartPlate->SetActive(false);
    fit->bannerPlate = plate->gameObject()->GetComponent<UIRect>();
    screen->LevelStartText = ui::MakeLabel(e, canvas, "LevelStartText", "", {}, {600, 120}, 76, kTitleInk);
    fit->banner = screen->LevelStartText->gameObject();
    fit->banner->SetActive(false);

    Label* noMoves =
        ui::MakeLabel(e, canvas, "labelNoValidMoves", "no_more_moves", {}, {600, 120}, 52, kValueInk);
    screen->labelNoValidMoves = noMoves->gameObject();
    screen->labelNoValidMoves->SetActive(false);
    fit->noMoves = noMoves->gameObject()->GetComponent<UIRect>();
    board.NoValidMovesLabel = screen->labelNoValidMoves;

    screen->formMenu = BuildFormMenu(e, canvas,
                                     {{"RestartLevel", "menu_restart", [screen] { screen->RestartLevel(); }},
                                      {"Map", "scene_school", [screen] { screen->Map(); }},
                                      {"MainMenu", "scene_mainmenu", [screen] { screen->MainMenu(); }},
                                      {"QuitGame", "menu_quit", [screen] { screen->QuitGame(); }}});
    screen->formNoMovesLeft = BuildFormOutOfMoves(e, canvas, *screen);
    screen->formTimeOver = BuildFormOutOfTime(e, canvas, *screen);
    screen->formBuyPowerUp = BuildFormBuyPowerUp(e, canvas);
    Dialog* help =
        MakeStandIn(e, canvas, "formHelpBonusPowerUpCasual", "help_bonus_title", "help_bonus_text", {});
    Button* ok = ui::MakeButton(e, help->gameObject(), "Close", "help_ok", "button_gold", {0, -110},
                                {320, 64}, [help] { help->CloseDialog(); });
    help->OkButton = help->EscapeButton = ok;
    screen->formHelpBonusPowerUpCasual = help;
    // The notice about the board's power-ups comes once a player has played a while.
    screen->TemBonusPowerUp = 25;
    screen->formLevelCompleted = board.formLevelCompleted;
    LevelPowerUpBar* bar = BuildBoosterBar(e, canvas, *screen, board);
    // An empty slot opens the booster shop for its booster; a bought pack, already in stock and saved,
    // flies from the shop's button into its slot.
    auto* shop = screen->formBuyPowerUp ? screen->formBuyPowerUp->gameObject()->GetComponent<formBuyPowerUp>()
                                        : nullptr;
    if (bar && shop) {
        bar->OpenShop = [shop](LevelPowerUp& slot) { shop->Show(slot.PowerUp, slot.Sprite); };
        // Both the button and the slots are on the interface layer: canvas pixels.
        shop->PackBought = [bar](LevelPowerUps powerUp, int qtde, Vec3 from) {
            BoughtPowerUp::Fly(from, qtde, bar->GetPowerUp(powerUp));
        };
    }

    // The diamond shop and the rewarded videos come from the controller.
    screen->OpenDiamondShop = [] {
        if (Main* m = Main::main()) m->ShowInAppPurchase();
    };
    screen->RewardedVideoReady = [] {
        Main* m = Main::main();
        return m && m->AdsHelper && m->AdsHelper->RewardedAdReady();
    };
    screen->ShowRewardedVideo = [](std::function<void()> reward, std::function<void()> failed) {
        Main* m = Main::main();
        if (m && m->AdsHelper)
            m->AdsHelper->ShowRewardedAd(std::move(reward), std::move(failed));
        else if (failed)
            failed();
    };

    // Escape pauses, as the pause button does, unless it dropped a token the keys had picked.
    canvas->AddComponent<ReturnEscapeEvent>()->EscapeEvent.push_back([screen] {
        if (!BoardKeyboard::TakesEscape()) screen->Menu();
    });
    // The board camera frames the playable area into the room the screen leaves it.
    if (board.BoardCamera)
        if (auto* camera = board.BoardCamera->gameObject()->GetComponent<BoardCameraFit>()) {
            // Asked every frame; the layout is worked out again only for a canvas of another size.
            camera->frame = [known = false, last = Vec2{}, room = Rect{}](Vec2 size) mutable {
                if (!known || size.x != last.x || size.y != last.y) {
                    room = LevelScreenLayout::For(size).board;
                    last = size;
                    known = true;
                }
                return room;
            };
            camera->playableCentre = kPlayableCentre;
            camera->playableWidth = kPlayableWidth;
            camera->Fit();
        }
    BuildLevelHelp(e, canvas, *screen);
    board.BeforeCompleted = [screen] { return screen->HelpBeforeCompletion(); };
    fit->Apply(e.CanvasSize());
    return screen;
}

}  // namespace mw
