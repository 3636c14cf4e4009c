// The level screen's controller: counters each fixed step, the start banner, the loss checks, the ways out.
#include "level/LevelInterface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Dialogs.h"
#include "app/GameUtils.h"
#include "app/LoadingScreen.h"
#include "app/Main.h"
#include "board/Board.h"
#include "board/BoardCamera.h"
#include "level/LevelItemFound.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "platform/TextFormat.h"
#include "platform/ui/UIRect.h"
#include "tokens/Token.h"
#include "ui/AnimatedValue.h"
#include "ui/Motion.h"

namespace mw {

namespace {

// This key is looked up and stored in the profile's Help list exactly as spelled here; with
// another spelling, players who already had the notice would get it again.
constexpr const char* kBonusPowerUpHelp = "Bonus_PoweUp";

void SetTextIfChanged(Label* label, const std::string& text) {
    if (label && label->Text() != text) label->SetText(text);
}

std::string IntegerText(int n) {
    return std::to_string(n);
}

// Null while there is no Main, so each caller tests the result and falls back, for example to
// level 1 or 0 coins.
PlayerSaveData* InterfaceProfile() {
    Main* m = Main::main();
    return m ? m->PlayerData() : nullptr;
}

}  // namespace

LevelInterface* LevelInterface::instance = nullptr;

const std::string& LevelInterface::ShownNumber::For(int n, std::string (*format)(int)) {
    // The counters are written every fixed step, and their numbers change far less often.
    if (!known || n != value) {
        text = format(n);
        value = n;
        known = true;
    }
    return text;
}

void LevelInterface::OnCreate() {
    // Step wants more than 2 here before it shows the power-up notice, so starting at 2 means the
    // first notice is not held back by the gap between helps.
    LastHelpTickCount = 2;
    instance = this;
}

void LevelInterface::OnEnable() {
    instance = this;
}

void LevelInterface::OnDisable() {
    // Another screen may have taken over `instance` by now; only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void LevelInterface::Start() {
    PlayStartBanner();
    Step(0);  // every counter filled before the first frame is drawn
}

// Play is closed until the banner is over: the text and plate grow from 0.5 to 1.5 s and shrink
// from 2.5 to 3.5 s, and the glow's last fade, ending at the same 3.5 s, sets canShowHelp_ and
// Playing.
void LevelInterface::PlayStartBanner() {
    // The level's own number; a level file without one (a test level, the editor's) shows the profile's.
    const Board* b = Board::board;
    const PlayerSaveData* p = InterfaceProfile();
    const int level = b && b->Info.Level > 0 ? b->Info.Level : p ? p->Level : 1;
    SetTextIfChanged(labelLevel, std::to_string(level));
    canShowHelp_ = false;
    // Without the text or the glow no tween would ever finish and open play, so both flags are set
    // at once.
    if (!LevelStartText || !LevelStartImage) {
        canShowHelp_ = true;
        Playing = true;
        return;
    }
    const std::string banner = Platform::Get() ? Platform::Get()->GetLocalization().Text("levelstart") : "";
    // With no platform or no translation the pattern is just "{0}", which leaves the bare level
    // number.
    LevelStartText->SetText(FormatNumber(banner.empty() ? "{0}" : banner, level));
    GameObject* text = LevelStartText->gameObject();
    GameObject* image = LevelStartImage->gameObject();
    image->SetActive(true);
    LevelStartImage->SetAlpha(0);
    auto& tw = engine().Tweens();
    for (GameObject* o : {text, LevelStartPlate}) {
        if (!o) continue;
        o->SetActive(true);
        // The growing tween waits half a second, so the object must already be at zero size or it
        // would stand there full-sized during the delay.
        o->localScale = {0, 0, 1};
        tw.Scale(o, Vec3{1, 1, 1}, 1).SetDelay(0.5f).SetEase(Ease::OutBack);
        tw.Scale(o, Vec3{0, 0, 1}, 1).SetDelay(2.5f).SetEase(Ease::InBack).OnComplete([o] {
            o->SetActive(false);
        });
    }
    // This turn has no end of its own; the Kill in the last fade's completion stops it, as it does
    // the pulses below.
    tw.Rotate(image, 180, 2.5f).SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    tw.Fade(image, 0.4f, 0.3f).SetDelay(0.5f);
    if (Motion::Pulses()) {
        // The delay of 0.8 s is where the first fade ends (0.5 + 0.3), so the pulse starts from
        // the alpha of 0.4 which that fade reached.
        tw.Fade(image, 0.2f, 1).SetDelay(0.8f).SetLoops(-1, LoopType::Yoyo);
        tw.Scale(image, Vec3{0.9f, 0.9f, 0.9f}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    tw.Fade(image, 0, 1).SetDelay(2.5f).OnComplete([this, image] {
        engine().Tweens().Kill(image);
        image->SetActive(false);
        canShowHelp_ = true;
        Playing = true;
    });
}

void LevelInterface::FixedUpdate(float dt) {
    Step(dt);
}

// False without a board. Both tick counts must have passed 2 since the last movement and the last
// spawn, so a single recent one is enough to put the loss off to a later step.
bool LevelInterface::CanShowMovesOrTimeOutDialog() const {
    const Board* b = Board::board;
    return b && b->Status == BoardStatus::bsPlaying && b->LastMovementTickCount > 2 &&
           b->LastSpawnTickCount > 2 && LevelItemFound::TotalVisible <= 0;
}

void LevelInterface::Step(float dt) {
    Board* b = Board::board;
    const bool modalOpen = !Dialogs::Modals.empty();
    // Both clocks stand still during the banner and behind any open form, so they measure play
    // rather than time on the screen.
    if (!modalOpen && canShowHelp_) {
        PlayingTickCount += dt;
        LastHelpTickCount += dt;
    }
    if (HelpMaskToFollow && HelpMask && HelpMaskToFollow->gameObject())
        HelpMask->SetPosition(HelpMaskToFollow->gameObject()->Position());
    if (b && b->isPlaying() && canShowHelp_) {
        if (CheckHelp) CheckHelp();
        PlayerSaveData* p = InterfaceProfile();
        // The board's state and the open forms are asked for again because CheckHelp, just run,
        // may have opened a help; `modalOpen` above dates from before it.
        if (b->isPlaying() && p && p->ShowHelp && Dialogs::Modals.empty() && PlayingTickCount > 1 &&
            LastHelpTickCount > 2 && TemBonusPowerUp > 0) {
            // Counts down from the 25 s that BuildLevelScreen sets. The step that takes it below
            // zero, say from 0.01 to -0.01, is the one that may show the notice; after that the
            // test for a positive value fails and the block is not entered again.
            TemBonusPowerUp -= dt;
            if (TemBonusPowerUp < 0 &&
                std::find(p->Help.begin(), p->Help.end(), kBonusPowerUpHelp) == p->Help.end()) {
                // Noted in the profile and a save requested before the form opens, so that later
                // levels find the key and stay quiet.
                p->Help.push_back(kBonusPowerUpHelp);
                if (Main* m = Main::main()) m->RequestSave();
                ShowHelpForm(formHelpBonusPowerUpCasual);
            }
        }
    }
    if (!b) return;

    const bool moves = b->BoardGameMode == BoardGameMode::MovesLimited;
    const bool timed = b->BoardGameMode == BoardGameMode::Timed;
    // The panels follow the board's mode, compared first so that SetActive runs only on a change;
    // a mode that is neither of the two hides both.
    if (MovesInterface && MovesInterface->ActiveSelf() != moves) MovesInterface->SetActive(moves);
    if (TimeInterface && TimeInterface->ActiveSelf() != timed) TimeInterface->SetActive(timed);
    SetTextIfChanged(MovementsLeftLabel, movesText_.For(b->MovementsLeft(), IntegerText));
    if (TimeLeftLabel)
        SetTextIfChanged(TimeLeftLabel,
                         timeText_.For(ShownSecondsLeft(*b), GameUtils::SecondsToTimeTextWithOutLabels));
    // Coins still flying to the counter are not on it yet.
    const PlayerSaveData* p = InterfaceProfile();
    const int gold = p ? p->Gold : 0;
    // With 120 gold in the profile and 5 coins in flight the counter shows 115, then climbs as
    // they land.
    SetTextIfChanged(labelCoin,
                     coinText_.For(gold - static_cast<int>(b->Statistics.CoinsAnimating), IntegerText));
    // Copied from the coin label after that one is written, so the two agree within the same step.
    if (labelCoinHelp && labelCoin) SetTextIfChanged(labelCoinHelp, labelCoin->Text());
    if (labelScore) labelScore->SetValue(static_cast<float>(b->Statistics.Score));

    // Playing is false until the banner ends and again once a loss is declared; without that the
    // loss form would be asked for anew on later steps.
    if (!Playing || !Dialogs::Modals.empty() || b->Status != BoardStatus::bsPlaying) return;
    if (!b->HasMovementsAvailable() && CanShowMovesOrTimeOutDialog() && !b->BuyintExtraTime) {
        Playing = false;
        Lost = LevelLoss::Moves;
        ShowForm(formNoMovesLeft);
    }
    if (!b->HasTimeLeft() && CanShowMovesOrTimeOutDialog()) {
        Playing = false;
        Lost = LevelLoss::Time;
        ShowForm(formTimeOver);
    }
}

bool LevelInterface::HelpBeforeCompletion() {
    // Looked for before the counters are cleared: cleared first, no help could ever pass their test.
    const size_t before = Dialogs::Modals.size();
    if (CheckHelp) CheckHelp();
    // CheckHelp returns nothing, so a longer list of open forms is the sign that it showed one: 0
    // before and 1 after gives true, and the counters are then left as they are.
    if (Dialogs::Modals.size() > before) return true;
    PlayingTickCount = 0;
    LastHelpTickCount = 0;
    return false;
}

// 59.6 shows as 60, 0.4 as 0 and -3 as 0. The clamp comes before the cast, so the value always
// fits an int.
int LevelInterface::ShownSecondsLeft(const Board& board) {
    // A moves level, or the last frame of a timed one, would otherwise show a negative time.
    return static_cast<int>(std::clamp(std::round(board.TimeLeft()), 0.f, 999999.f));
}

// A form that was not built is null and is passed over.
void LevelInterface::ShowForm(Dialog* form) {
    if (form) Dialogs::ShowDialog(form, 0, ShowDialogEffect::Fade);
}

void LevelInterface::ShowHelpForm(Dialog* form) {
    if (form && BoardCamera::instance) BoardCamera::instance->AcabaZoom();
    ShowForm(form);
}

void LevelInterface::Show() {
    FadeIn();
}

void LevelInterface::FadeIn() {
    if (Board::board) Board::board->FadeIn();
}

void LevelInterface::RestartLevel() {
    // The level's sounds carry over the reload: nothing here removes them on a scene change.
    if (Board::board) Board::board->FadeOut();
    LoadingScreen::LoadLevel("level", true);
}

// The pause menu's Map button arrives here with its form still open, hence the closing before the
// load.
void LevelInterface::BackToMap() {
    Dialogs::CloseModals();
    LoadingScreen::LoadLevel("school", true);
}

void LevelInterface::MainMenu() {
    LoadingScreen::LoadLevel("mainmenu", true);
}

void LevelInterface::Menu() {
    ShowForm(formMenu);
}

// This form belongs to Main rather than to the level, so without Main nothing opens.
void LevelInterface::Options() {
    if (Main* m = Main::main()) ShowForm(m->formOptions);
}

void LevelInterface::QuitGame() {
    if (Main* m = Main::main()) ShowForm(m->formQuitGame);
}

void LevelInterface::ShowInAppStore() {
    // Calling an empty std::function throws, so a screen with no shop attached has to be tested
    // for.
    if (OpenDiamondShop) OpenDiamondShop();
}

namespace {
// An interface element's centre in canvas pixels, which the interface camera shows one to one.
Vec3 ElementCanvasPoint(const GameObject* o) {
    const UIRect* r = o ? o->GetComponent<UIRect>() : nullptr;
    // An object without a UIRect gives its own position, and a null one the origin, so callers
    // always get a point.
    if (!r) return o ? o->Position() : Vec3{};
    const Vec2 c = r->CanvasRect().Center();
    return {c.x, c.y, 0};
}
}  // namespace

Vec3 LevelInterface::CoinCounterPosition() const {
    return ElementCanvasPoint(CoinInterface);
}

Vec3 LevelInterface::MovesPosition() const {
    return ElementCanvasPoint(MovesInterface);
}

void LevelInterface::PulseCoinCounter() {
    if (!labelCoin || !Motion::Pulses()) return;
    GameObject* o = labelCoin->gameObject();
    auto& tw = engine().Tweens();
    // Coins can land faster than the 0.8 s a pulse lasts (two legs of 0.4 s). Ending the old pulse
    // and resetting the scale keeps a new one from starting at a swollen size and leaving the
    // counter there.
    tw.Kill(o, true);
    o->localScale = {1, 1, 1};
    tw.Scale(o, Vec3{1.1f, 1.1f, 1.1f}, 0.4f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutBack);
}

}  // namespace mw
