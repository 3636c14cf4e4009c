// The booster bar: slots, drags, the four boosters' effects, the bought pack and the unlock notice.
#include "level/BoosterBar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/GameUtils.h"
#include "app/Main.h"
#include "app/Player.h"
#include "app/UiBuild.h"
#include "board/Board.h"
#include "board/BoardKeyboard.h"
#include "board/BoardTab.h"
#include "level/LevelHelp.h"
#include "level/LevelInterface.h"
#include "level/LevelScreenLayout.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "tokens/ScoreEffect.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"
#include "ui/ArrowHelp.h"

namespace mw {

namespace {

// Lets the player spend and restock the four boosters during a level. A press books the whirlwind,
// which waits until the board rests; for the others a drag or a number key leads to UseOn, which
// asks the bar for the tokens hit and starts that booster's coroutine. The coroutine takes one
// from the stock, strikes, and sends the picture home, where the slot becomes free again. The
// slots meet through LevelPowerUpBar::instance, which holds the dragged slot and the tokens it
// would hit, so most steps check that a bar and a board exist.
constexpr const char* kLayer = "UIGlobal";
constexpr float kSlotSize = 100.f;  // a slot's square before the layout's scale
// The other parts of a slot are ordered down from this number in BuildBoosterBar: ring 39, fill
// 38, glow 37, plate 36.
constexpr int kPictureOrder = 40;
constexpr int kDragOrder = 400;  // a dragged picture draws over every other piece of the screen
constexpr int kStrikeLimit = 8;  // no obstacle takes more hammer strikes than this

struct BoosterKind {
    LevelPowerUps powerUp;
    const char* name;
    const char* sprite;
    const char* helpTerm;  // the hover help
    // Prices of one, three and six pieces. For the wand that is 10 each, then 25 / 3 = 8.33 and 45
    // / 6 = 7.5.
    int price1, price3, price6;
};
// Whirlwinds cost least: they only reshuffle. Packs of three and six come cheaper per piece.
constexpr std::array<BoosterKind, 4> kKinds{{
    {LevelPowerUps::Wand, "wand", "powerup_wand", "help_wand_mouseover", 10, 25, 45},
    {LevelPowerUps::Whirlwind, "whirlwind", "powerup_whirlwind", "help_whirlwind_mouseover", 8, 20, 36},
    {LevelPowerUps::Hammer, "hammer", "powerup_hammer", "help_hammer_mouseover", 12, 30, 54},
    {LevelPowerUps::Lightning, "lightning", "powerup_lightning", "help_lightning_mouseover", 15, 38, 68},
}};

// A value that is not in the table falls back to the first entry, the wand, so callers get a valid
// reference whatever they pass.
const BoosterKind& BoosterOf(LevelPowerUps p) {
    for (const BoosterKind& k : kKinds)
        if (k.powerUp == p) return k;
    return kKinds[0];
}

// May be null, so each user in this file tests the result before going through it.
Main* BarController() {
    return Main::main();
}

void RequestSave() {
    if (Main* m = BarController()) m->RequestSave();
}

void BlockInterface(float seconds) {
    if (Main* m = BarController()) m->SetBlockedUITickCount(seconds);
}

// Without a controller nothing can block the interface, so the answer is false and the boosters
// stay usable.
bool InterfaceBlocked() {
    const Main* m = BarController();
    return m && m->IsUiBlocked();
}

// Effects reach a token some frames after it was chosen, and by then it may have been cleared. The
// id taken at the choice must still resolve to the token's own object, and the token must still be
// alive; a pointer alone could not tell this.
bool TargetAlive(Engine& e, Token* t, ObjectId id) {
    return t && e.Resolve(id) == t->gameObject() && t->Vivo();
}

// Calls SetActive only on a change, since Update asks for the same state on every frame. A null
// object is passed over.
void SetShown(GameObject* o, bool on) {
    if (o && o->ActiveSelf() != on) o->SetActive(on);
}

// A plain token with no obstacle on it: the only thing the wand accepts, and the only thing the
// lightning may be pointed at.
bool Ordinary(const Token* t) {
    return t && t->Info.TipoToken == TipoToken::Token && t->PresoPattern() == TabObstacle::None;
}

// The hammer works on what Ordinary refuses: blocking pieces such as rocks, gates and metal, and
// tokens held by a chain or ice. A free plain token is no target, so dropping the hammer there
// spends nothing.
bool HammerTarget(const Token* t) {
    if (!t) return false;
    const TipoToken k = t->Info.TipoToken;
    return k == TipoToken::Rock || k == TipoToken::Gate || k == TipoToken::Metal ||
           KindBetween(k, TipoToken::Bigrock_01, TipoToken::Bigrock_08) ||
           t->PresoPattern() == TabObstacle::Chain || t->PresoPattern() == TabObstacle::Ice;
}

// The board's world point under an interface (canvas pixel) point.
Vec3 ToBoard(Vec3 interfacePoint) {
    // With no board there is no mapping, and the point comes back unchanged; ToInterface does the
    // same the other way.
    return Board::board ? Board::board->InterfaceToBoardPos(interfacePoint) : interfacePoint;
}

Vec3 ToInterface(Vec3 boardPoint) {
    return Board::board ? Board::board->BoardToInterfacePos(boardPoint) : boardPoint;
}

// Called both when the bar is built and before each bought pack's flight. The HasTemplate tests
// make the repeated calls harmless, as a name already in the pool is left alone.
void RegisterEffects(Pool& pool) {
    auto sprite = [&pool](const char* name, const char* picture, const char* layer, int order) {
        if (pool.HasTemplate(name)) return;
        // The lambda outlives this call and holds bare character pointers, so the names passed in
        // must be string literals or live as long as the pool.
        pool.RegisterTemplate(name, [picture, layer, order](GameObject& o) {
            o.layer = layer;
            o.AddComponent<Sprite>(picture, order);
        });
    };
    sprite("WandParticle", "WandParticle", "Board", 120);
    sprite("Lightning", "Lightning", "Board", 125);
    sprite("Smoke", "Smoke", "Board", 118);
    if (!pool.HasTemplate("BoughtPowerUp"))
        pool.RegisterTemplate("BoughtPowerUp", [](GameObject& o) {
            o.layer = kLayer;
            // The pack's three layers lie directly under or at the drag order: background 398,
            // picture 399, count 400.
            o.AddComponent<Sprite>("BoughtPowerUp", kDragOrder - 2);
            GameObject& picture = *o.GetEngine().CreateObject("PowerUpImage", &o);
            picture.layer = kLayer;
            // Left without a picture here, because one template serves all four boosters; Fly puts
            // in the slot's own sprite after each spawn.
            picture.AddComponent<Sprite>("", kDragOrder - 1);
            GameObject& label = *o.GetEngine().CreateObject("LabelQtde", &o);
            label.layer = kLayer;
            label.localPosition = {34, -30, 0};
            label.AddComponent<Label>("", 30.f)->sortingOrder = kDragOrder;
        });
}

// The picture: its pointer events go to its slot.
class BoosterPicture : public Component {
  public:
    // Must be set right after the component is added, as BuildBoosterBar does: the handlers below
    // go through it without a test.
    LevelPowerUp* slot = nullptr;
    bool HandlesPointer() const override { return true; }
    bool HandlesDrag() const override { return true; }

  protected:
    // The press comes before a drag and already grows the picture; BeginDrag then kills that tween
    // and takes over.
    void OnPointerDown(const PointerEvent&) override { slot->Press(); }
    void OnBeginDrag(const PointerEvent&) override { slot->BeginDrag(); }
    void OnDrag(const PointerEvent& e) override { slot->DragTo(e.position); }
    void OnEndDrag(const PointerEvent& e) override { slot->EndDrag(e.position); }
    void OnPointerEnter(const PointerEvent&) override { slot->ShowHelp(); }
    void OnPointerExit(const PointerEvent&) override { LevelPowerUp::HideHelp(); }
};

}  // namespace

// Gives the lower-case name used in the table, which also forms the "Buy_" object names and the
// "help_" text terms.
const char* BoosterName(LevelPowerUps powerUp) {
    return BoosterOf(powerUp).name;
}

// The match is exact, case included. For an unknown name the result is false and `out` keeps its
// old value.
bool BoosterFromName(const std::string& name, LevelPowerUps& out) {
    for (const BoosterKind& k : kKinds)
        if (name == k.name) {
            out = k.powerUp;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------- a slot

int LevelPowerUp::Stock() const {
    // Until Start has found the player's save record there is none to read, and the slot counts as
    // empty and locked.
    return PowerUpSave ? PowerUpSave->Qtde : 0;
}

bool LevelPowerUp::Unlocked() const {
    return PowerUpSave && PowerUpSave->Unlocked;
}

// Asked at the press, at the start of a drag and again in UseOn, so a dialog or a block that
// appears during a drag still stops the use. The busy flag keeps a second use from starting while
// the picture is on its way, and a pending whirlwind holds back another one. When this is true,
// PowerUpSave is not null, because Unlocked has tested it.
bool LevelPowerUp::CanUse() const {
    const Board* b = Board::board;
    return Unlocked() && Stock() > 0 && !busy_ && !FazFuracaoQuandoTiverTudoParado && b &&
           b->Status == BoardStatus::bsPlaying && Dialogs::Modals.empty() && !InterfaceBlocked();
}

// Remembers the picture's parent and local position, which BackToStartPosition needs to bring it
// home. Update returns early until started_ is set, so the flag goes up first and one pass then
// runs at once to show the right stock and state.
void LevelPowerUp::Start() {
    OldCanvas = ItemSprite ? ItemSprite->Parent() : nullptr;
    startPosition = ItemSprite ? ItemSprite->localPosition : Vec3{};
    if (ItemSpriteRect) ItemSpriteRect->sprite = Sprite;
    if (Main* m = BarController(); m && m->Player()) PowerUpSave = &m->Player()->GetPowerUpSave(PowerUp);
    if (PowerGlow) PowerGlow->SetAlpha(0);
    HideHelp();
    started_ = true;
    Update(0);
}

// A slot switched off in the middle of a drag must let go of the bar. If ActivePowerUp kept
// pointing here, BeginDrag would refuse every other slot and the board would go on picking with
// this slot's offset.
void LevelPowerUp::OnDisable() {
    FazFuracaoQuandoTiverTudoParado = false;
    busy_ = false;
    Draging = false;
    if (LevelPowerUpBar* bar = LevelPowerUpBar::instance; bar && bar->ActivePowerUp == this)
        bar->ActivePowerUp = nullptr;
}

// These tweens loop without end, so they stop only when killed. Clearing the handles afterwards
// leaves nothing that refers to a finished tween.
void LevelPowerUp::StopReadyTweens() {
    for (TweenHandle* t : {&ActiveTween, &ActiveTween2, &ActiveTween3}) {
        t->Kill();
        *t = {};
    }
}

// Brings the slot's look in line with its stock each frame. Most parts are simply set again, while
// the endless tweens are started and stopped only when the slot turns usable or stops being so,
// with ReadyForUse as the memory of the last state.
void LevelPowerUp::Update(float) {
    if (!started_) return;
    // Renewed on each frame while the whirlwind waits for the board to rest, so that the player
    // cannot start another move that would put off the rest.
    if (FazFuracaoQuandoTiverTudoParado) BlockInterface(0.3f);
    const int stock = Stock();
    // The stock's text is made again only when the stock changes (it is asked every frame).
    if (!countKnown_ || stock != countStock_) {
        // An empty slot shows "+" in place of 0; its button opens the shop through Buy.
        countText_ = stock <= 0 ? "+" : std::to_string(stock);
        countStock_ = stock;
        countKnown_ = true;
    }
    if (labelQtde && labelQtde->Text() != countText_) labelQtde->SetText(countText_);
    const bool unlocked = Unlocked();
    // The picture stays visible while it is in use or dragged, whatever the save says, since the
    // coroutine is still moving it.
    SetShown(ItemSprite, unlocked || busy_ || Draging);
    if (btQtde) SetShown(btQtde->gameObject(), unlocked);
    auto& tw = engine().Tweens();
    const bool dragged = LevelPowerUpBar::instance && LevelPowerUpBar::instance->ActivePowerUp == this;
    // Starts a scale tween only when no other runs on the picture; otherwise this would stack a
    // new one on each frame. The picture grows to 1.1 while dragged and returns to 1 when it is
    // neither dragged nor pulsing as ready.
    if (ItemSprite && !tw.IsTweened(ItemSprite)) {
        const float s = ItemSprite->localScale.x;
        if (dragged && s <= 1)
            tw.Scale(ItemSprite, 1.1f, 0.3f).SetEase(Ease::OutBack);
        else if (!dragged && s > 1 && !ReadyForUse)
            tw.Scale(ItemSprite, 1.f, 0.3f).SetEase(Ease::InBack);
    }
    const bool usable = unlocked && stock > 0;
    if (PowerFill) SetShown(PowerFill->gameObject(), usable);
    if (PowerGlow) SetShown(PowerGlow->gameObject(), usable);
    // The collider stays on through a drag even when the slot is no longer usable, so the picture
    // goes on getting the drag's events up to its end.
    if (ItemSprite)
        if (auto* c = ItemSprite->GetComponent<BoxCollider>()) c->SetEnabled(usable || Draging);
    // Entered once when the slot becomes usable: the glow fades up and down, the ring turns once
    // in 16 s, and the picture pulses. The pulse is left out during a use or a drag, when other
    // code sets the picture's scale.
    if (usable && !ReadyForUse) {
        ReadyForUse = true;
        if (PowerGlow)
            ActiveTween = tw.Fade(PowerGlow->gameObject(), 0.3f, 0.5f).SetLoops(-1, LoopType::Yoyo);
        if (PowerUpSprite)
            ActiveTween2 = tw.Rotate(PowerUpSprite, -360, 16)
                               .SetRelative()
                               .SetEase(Ease::Linear)
                               .SetLoops(-1, LoopType::Incremental);
        if (ItemSprite && !busy_ && !Draging)
            ActiveTween3 =
                tw.Scale(ItemSprite, 1.1f, 1).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        const Board* b = Board::board;
        // Slots that are stocked from the beginning turn ready as the level opens; the half-second
        // test keeps them silent and leaves the sound for a booster gained in play.
        if (b && b->Statistics.TimePlaying >= 0.5f) PlaySfx("sfx-powerupready");
    } else if (!usable && ReadyForUse) {
        // The opposite change, for example when the last piece is spent: the loops are killed
        // before the short tweens that bring ring, glow and picture back to rest, as both would
        // drive the same values.
        StopReadyTweens();
        ReadyForUse = false;
        if (PowerUpSprite) tw.Rotate(PowerUpSprite, 0, 2).SetEase(Ease::OutBack);
        if (PowerGlow) PowerGlow->SetAlpha(0);
        if (ItemSprite && !busy_ && !Draging) tw.Scale(ItemSprite, 1.f, 0.2f).SetEase(Ease::InBack);
    }
}

void LevelPowerUp::FixedUpdate(float) {
    if (!FazFuracaoQuandoTiverTudoParado) {
        SetFixedUpdating(false);
        return;
    }
    Board* b = Board::board;
    if (!b) return;
    // The shuffle needs a board that has been still for more than half a second, has nothing left
    // moving and is not already shuffling. The flag falls before FazShuffle, so one press gives
    // one shuffle.
    if (b->ParadoTickCount > 0.5f && b->EstaTudoRealmenteParado() && !b->IsShuffling()) {
        FazFuracaoQuandoTiverTudoParado = false;
        PlaySfx("sfx_power_tornado");
        // The whirlwind sets off from the slot, relative to the middle of the board's view.
        const Vec3 from = ToBoard(ItemSprite ? ItemSprite->Position() : Vec3{});
        const Vec3 centre = b->BoardCamera ? b->BoardCamera->gameObject()->Position() : Vec3{};
        // With the slot at (500, 100) and the view's middle at (300, 300), both in board
        // coordinates, the offset passed is (200, -200, 0). Without a board camera the middle is
        // taken as the origin.
        b->FazShuffle(0, Vec3{from.x - centre.x, from.y - centre.y, 0});
    }
}

// Each use calls this once, at its beginning, so the piece is spent and the save requested before
// the effect has finished.
void LevelPowerUp::TakeOne() {
    if (PowerUpSave) PowerUpSave->Add(-1);
    RequestSave();
}

void LevelPowerUp::Buy() {
    if (LevelPowerUpBar* bar = LevelPowerUpBar::instance) bar->ShowPowerUpStore(this);
}

// For the whirlwind the press is the whole use, as it needs no target. For the other three it only
// enlarges the picture as an answer to the finger; nothing is spent until UseOn finds a target.
void LevelPowerUp::Press() {
    if (!CanUse()) return;
    Main* m = BarController();
    if (m && m->IsCheatEnabled() && engine().GetInput().GetKey(Key::LeftControl)) {
        // PowerUpSave can be used without a test here, because CanUse above fails when it is null.
        PowerUpSave->Add(10);
        RequestSave();
    }
    if (PowerUp == LevelPowerUps::Whirlwind) {
        if (LevelPowerUpBar::instance) LevelPowerUpBar::instance->CloseUnlockNotice();
        FazFuracao();
        return;
    }
    // Ends the endless ready pulse first, which would otherwise go on scaling the picture against
    // the new tween.
    engine().Tweens().Kill(ItemSprite);
    engine().Tweens().Scale(ItemSprite, 1.1f, 0.3f).SetEase(Ease::OutBack);
}

// Pays now and shuffles later: the flag makes FixedUpdate look for a resting board. The short
// block covers the time until Update sees the flag and starts renewing its own.
void LevelPowerUp::FazFuracao() {
    TakeOne();
    FazFuracaoQuandoTiverTudoParado = true;
    BlockInterface(0.1f);
}

// Takes the picture out of its slot and makes this slot the bar's active one, which turns on
// target marking in the bar's Update and the pick offset in the board. Only one slot may be
// dragged at a time, and the whirlwind not at all, as its press has already used it.
void LevelPowerUp::BeginDrag() {
    if (PowerUp == LevelPowerUps::Whirlwind || !CanUse()) return;
    LevelPowerUpBar* bar = LevelPowerUpBar::instance;
    if (!bar || bar->ActivePowerUp) return;
    bar->CloseUnlockNotice();
    // The board's own pick is dropped, so that the drag does not swap tokens on its way.
    if (Board* b = Board::board) b->TokenTouch1 = b->TokenTouch2 = nullptr;
    bar->ActivePowerUp = this;
    Draging = true;
    StopReadyTweens();
    ReadyForUse = false;
    engine().Tweens().Kill(ItemSprite);
    // On the shared top object the picture is no longer tied to its slot's position and scale.
    // UseOn also reads this parent to tell a dropped picture from one still in its slot.
    if (GameCanvas) {
        ItemSprite->SetParent(GameCanvas, true);
        ItemSprite->SetAsLastSibling();
    }
    if (ItemSpriteRect) ItemSpriteRect->sortingOrder = kDragOrder;
}

void LevelPowerUp::DragTo(Vec2 canvasPoint) {
    if (!Draging) return;
    globalMousePos = Vec3{canvasPoint.x, canvasPoint.y, 0};
    ItemSprite->SetPosition(globalMousePos);
    HideHelp();
    gameObject()->localPosition = gameObject()->localPosition + DragOffSet;
}

// Ends the drag and tries the use on the token under the picture. The pick adds the same
// CheckOffSet that the board's PointerOffset returns during the drag, so the token struck is the
// one that was marked. The active slot is released whatever the outcome.
void LevelPowerUp::EndDrag(Vec2 canvasPoint) {
    if (!Draging) return;
    LevelPowerUpBar* bar = LevelPowerUpBar::instance;
    Board* b = Board::board;
    Token* pointed = b ? b->PickToken(canvasPoint + CheckOffSet.XY()) : nullptr;
    if (bar) bar->ActivePowerUp = nullptr;
    Draging = false;
    // When nothing can be hit, the picture goes home here and the stock is untouched. After a
    // successful start the coroutine does the return itself.
    if (!UseOn(pointed)) BackToStartPosition();
}

// The common way in for drops and number keys. False means that nothing was spent and no coroutine
// started; true means that the slot is busy until its picture is home. A null target is allowed
// and gives an empty target list, hence false.
bool LevelPowerUp::UseOn(Token* target) {
    LevelPowerUpBar* bar = LevelPowerUpBar::instance;
    Board* b = Board::board;
    if (!bar || !b || PowerUp == LevelPowerUps::Whirlwind || !CanUse()) return false;
    bar->TokensAfetados = LevelPowerUpBar::Targets(PowerUp, target, *b);
    bar->TokenEmFoco = target;
    if (bar->TokensAfetados.empty()) return false;
    busy_ = true;
    if (ItemSprite->Parent() != GameCanvas && GameCanvas) {
        // A use from the keys: the picture flies from its slot to the target first.
        ItemSprite->SetParent(GameCanvas, true);
        ItemSprite->SetPosition(ToInterface(target->gameObject()->Position()));
    }
    if (ItemSpriteRect) ItemSpriteRect->sortingOrder = kDragOrder;
    switch (PowerUp) {
        case LevelPowerUps::Wand:
            StartRoutine(UseWand());
            break;
        case LevelPowerUps::Hammer:
            StartRoutine(UseHammer());
            break;
        // Can only be the lightning: the whirlwind was turned away at the top of the method.
        default:
            StartRoutine(UseLightning());
            break;
    }
    return true;
}

// The last step of each use and of each failed drop. busy_ falls only when the half-second flight
// has ended, so the booster cannot be used again while its picture is still travelling.
void LevelPowerUp::BackToStartPosition() {
    if (!ItemSprite || !OldCanvas) return;
    auto& tw = engine().Tweens();
    tw.Kill(ItemSprite);
    ItemSprite->SetParent(OldCanvas, true);
    // Killing the tweens may have stopped a swing or a scale halfway, so rotation and scale are
    // set outright and only the position is animated.
    ItemSprite->localRotation = 0;
    ItemSprite->localScale = {1, 1, 1};
    tw.MoveLocal(ItemSprite, startPosition, 0.5f).SetEase(Ease::InOutSine).OnComplete([this] {
        // The picture keeps the drag order until it lands; lowered sooner, it would pass behind
        // other pieces on its way.
        if (ItemSpriteRect) ItemSpriteRect->sortingOrder = kPictureOrder;
        busy_ = false;
    });
}

void LevelPowerUp::ShowHelp() {
    // No help during a drag, while it is already open, or for a slot that is not ready to use.
    LevelPowerUpBar* bar = LevelPowerUpBar::instance;
    if (!bar || !bar->Help || Draging || bar->ActivePowerUp || bar->Help->ActiveSelf() || !ReadyForUse)
        return;
    if (bar->HelpDescription) bar->HelpDescription->SetTerm(BoosterOf(PowerUp).helpTerm);
    // Over the slot, or under it when the slot is near the top of the canvas.
    const Vec3 at = gameObject()->Position();
    const float top = engine().CanvasSize().y;
    // The plate is 320 wide, so keeping its middle 170 from either side leaves a margin of 10: a
    // slot at x 100 gets help at 170. On a canvas 768 high, a slot at y 600 has 740 < 768 and
    // shows it above, at 685; one at 700 has 840 and shows it below, at 615. The canvas must be at
    // least 340 wide, or the clamp's bounds would cross.
    bar->Help->SetPosition({std::clamp(at.x, 170.f, engine().CanvasSize().x - 170.f),
                            at.y + 140 < top ? at.y + 85 : at.y - 85, 0});
    bar->Help->SetActive(true);
    // Written mw::Sprite because the slot has a member called Sprite, which hides the type's name
    // here. The plate starts clear so that the fade begins from nothing.
    if (auto* plate = bar->Help->GetComponent<mw::Sprite>()) plate->SetAlpha(0);
    engine().Tweens().Fade(bar->Help, 0.95f, 0.3f);
}

// Also called on each drag movement, so it leaves early when the help is closed. The fade is
// killed first, since a quick leave can come before its 0.3 s are over.
void LevelPowerUp::HideHelp() {
    LevelPowerUpBar* bar = LevelPowerUpBar::instance;
    if (!bar || !bar->Help || !bar->Help->ActiveSelf()) return;
    bar->engine().Tweens().Kill(bar->Help);
    bar->Help->SetActive(false);
}

// Sends one particle to each target; when it lands the token shrinks away and is then killed. The
// interface is blocked along the way so that no move disturbs the tokens chosen.
Routine LevelPowerUp::UseWand() {
    TakeOne();
    Engine& e = engine();
    auto& tw = e.Tweens();
    // Copied before the first wait: the bar's Update empties its own list on each frame in which
    // no booster is dragged. UseHammer does the same.
    const std::vector<Token*> targets = LevelPowerUpBar::instance->TokensAfetados;
    tw.MoveLocal(ItemSprite, Vec3{200, 70, 0}, 0.3f).SetRelative();
    tw.Rotate(ItemSprite, -10, 0.2f).SetDelay(0.3f).SetLoops(2, LoopType::Yoyo);
    BlockInterface(0.7f);
    // The picture moves for 0.3 s and then makes two swings of 0.2 s, 0.7 s in all, which is also
    // the length of the block.
    co_await Wait(0.7f);
    PlaySfx("sfx_use_wand");
    for (Token* t : targets) {
        tw.Rotate(ItemSprite, 30, 0.1f).SetLoops(2, LoopType::Yoyo);
        GameObject* particle =
            SpawnEffect("WandParticle", ToBoard(ItemSprite->Position() + Vec3{-24, 25, 0}));
        if (!t || !t->Vivo()) continue;
        const ObjectId id = t->gameObject()->Id();
        t->SetBlocked("Wand");
        // The target is checked at the particle's landing and again after the shrinking, as it may
        // be gone by either moment. The captures are values because these callbacks can run after
        // the loop's own variables have changed.
        auto strike = [&e, t, id] {
            if (!TargetAlive(e, t, id)) return;
            e.Tweens()
                .Scale(t->gameObject(), Vec3{0, 0, 1}, 0.4f)
                .SetEase(Ease::InBack)
                .OnComplete([&e, t, id] {
                    if (!TargetAlive(e, t, id)) return;
                    // Mata returning false means that the token stays. It has been blocked and
                    // shrunk to nothing by now, so the block is lifted, its scale is restored and
                    // it is woken; otherwise an unseen, stuck token would remain in its cell.
                    if (!t->Mata(1, true, true)) {
                        t->Blocked = false;
                        t->BlockedReason.clear();
                        t->gameObject()->localScale = {1, 1, 1};
                        t->Wake();
                    }
                });
        };
        // With no particle from the pool the strike happens at once, so the booster that was paid
        // for still works without its picture.
        if (!particle) {
            strike();
            continue;
        }
        Vec3 to = t->gameObject()->Position();
        to.z = particle->Position().z;
        tw.Move(particle, to, 0.5f).OnComplete([strike, particle] {
            strike();
            BoardItems().Despawn(particle, 2);
        });
    }
    // Half a second of flight and 0.4 s of shrinking make 0.9 s, which this one-second block
    // covers.
    BlockInterface(1);
    co_await Wait(0.5f);
    BackToStartPosition();
}

// Strikes the target again and again until it gives way or needs no more. A strike lasts 0.8 s,
// 0.3 for the swing and 0.5 for the result, and the target is checked anew after each wait,
// because it can vanish in between.
Routine LevelPowerUp::UseHammer() {
    TakeOne();
    Engine& e = engine();
    auto& tw = e.Tweens();
    const std::vector<Token*> targets = LevelPowerUpBar::instance->TokensAfetados;
    tw.MoveLocal(ItemSprite, Vec3{200, 70, 0}, 0.3f).SetRelative();
    co_await Wait(0.3f);
    for (Token* t : targets) {
        if (!t || !t->Vivo()) continue;
        const ObjectId id = t->gameObject()->Id();
        const TabObstacle trap = t->PresoPattern();
        // Remembered from before the first strike: only ice and big rock go on being struck while
        // something still holds the token. A chain alone does not ask for a second strike.
        const bool layered = trap == TabObstacle::Ice || trap == TabObstacle::BigRock;
        for (int strike = 0; strike < kStrikeLimit; ++strike) {
            if (!TargetAlive(e, t, id) || !t->Anexasdoem()) break;
            tw.Rotate(ItemSprite, 70, 0.3f).SetEase(Ease::OutBounce);
            tw.Move(ItemSprite, ToInterface(t->gameObject()->Position()) + Vec3{20, 30, 0}, 0.3f);
            co_await Wait(0.3f);
            if (!TargetAlive(e, t, id) || !t->Anexasdoem()) break;
            BoardTab* cell = t->Anexasdoem();
            cell->NaoPodeChecarQuebraAgora = 0;
            // CheckPreso has the first go at whatever holds the token; the cell's own break is
            // tried only when it reports false.
            if (!t->CheckPreso()) cell->QuebraSeTiverAlgo(0);
            PlaySfx("sfx_hammer");
            tw.Rotate(ItemSprite, 0, 0.2f).SetDelay(0.1f).SetEase(Ease::OutSine);
            co_await Wait(0.5f);
            if (!TargetAlive(e, t, id) || !t->Anexasdoem()) break;
            // Read after the wait, so it shows what the strike has left behind. A rock still
            // standing, or a kind numbered from Bigrock_01 up, gets another strike, within
            // kStrikeLimit.
            const TipoToken kind = t->Info.TipoToken;
            const bool again = (layered && t->PresoPattern() != TabObstacle::None) ||
                               kind == TipoToken::Rock ||
                               static_cast<int>(kind) >= static_cast<int>(TipoToken::Bigrock_01);
            if (!again) break;
        }
    }
    co_await Wait(0.5f);
    BackToStartPosition();
}

// Runs in two passes: the bolt first visits each target and starts its shrinking, then all of them
// are killed together. The tokens are blocked from the start, so they cannot be moved while the
// bolt is on its way.
Routine LevelPowerUp::UseLightning() {
    TakeOne();
    Engine& e = engine();
    auto& tw = e.Tweens();
    PlaySfx("sfx_lightning");
    // Pairs each token with the id its object has now, for the TargetAlive tests after the waits.
    // Dead entries are dropped, so the back of a list that is not empty is a token alive at this
    // moment.
    std::vector<std::pair<Token*, ObjectId>> targets;
    for (Token* t : LevelPowerUpBar::instance->TokensAfetados) {
        if (!t || !t->Vivo()) continue;
        targets.emplace_back(t, t->gameObject()->Id());
        t->SetBlocked("Lightning");
    }
    tw.Scale(gameObject(), 1.1f, 0.2f).SetLoops(4, LoopType::Yoyo).SetEase(Ease::InOutBounce);
    const Vec3 start = ToBoard(ItemSprite->Position()) + Vec3{10, -20, 0};
    GameObject* bolt = SpawnEffect("Lightning", start);
    if (bolt && !targets.empty()) {
        // A first flash to the last target and back, 0.05 s each way, which fills the 0.1 s wait
        // below.
        tw.Move(bolt, targets.back().first->gameObject()->Position(), 0.05f).SetEase(Ease::InOutSine);
        tw.Move(bolt, start, 0.05f).SetDelay(0.05f).SetEase(Ease::InOutSine);
    }
    co_await Wait(0.1f);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Token* t = it->first;
        if (!TargetAlive(e, t, it->second)) continue;
        const Vec3 at = t->gameObject()->Position();
        auto arrive = [&e, t, id = it->second, at] {
            SpawnEffect("Smoke", at + Vec3{10, -20, 0});
            // A token under an obstacle gets the smoke but keeps its size.
            if (TargetAlive(e, t, id) && t->PresoPattern() == TabObstacle::None)
                e.Tweens().Scale(t->gameObject(), Vec3{0, 0, 1}, 1.5f);
        };
        if (bolt)
            tw.Move(bolt, at, 0.05f).SetEase(Ease::InOutSine).OnComplete(arrive);
        else
            arrive();
        // Slightly longer than the bolt's 0.05 s move, so it arrives before it is sent on. Ten
        // targets take about 0.6 s.
        co_await Wait(0.06f);
    }
    BackToStartPosition();
    for (auto& [t, id] : targets) {
        if (!TargetAlive(e, t, id)) continue;
        // As with the wand, a token that Mata leaves in place is unblocked and brought back to
        // full size, whether or not it had begun to shrink.
        if (!t->Mata(1, true, false)) {
            t->Blocked = false;
            t->BlockedReason.clear();
            t->gameObject()->localScale = {1, 1, 1};
            t->Wake();
        }
    }
    co_await Wait(1);
    // The bolt is left on screen for a second after the kills, and may have gone back to the pool
    // in that time, hence the test.
    if (bolt && BoardItems().IsSpawned(bolt)) BoardItems().Despawn(bolt);
}

// ---------------------------------------------------------------- the bar

LevelPowerUpBar* LevelPowerUpBar::instance = nullptr;

void LevelPowerUpBar::OnCreate() {
    instance = this;
}

void LevelPowerUpBar::OnEnable() {
    instance = this;
}

void LevelPowerUpBar::OnDisable() {
    // Clears the pointer only when it is this bar's, so a bar going away does not wipe out one
    // that has since taken its place.
    if (instance == this) instance = nullptr;
}

LevelPowerUp* LevelPowerUpBar::GetPowerUp(LevelPowerUps powerup) const {
    for (LevelPowerUp* s : LevelPowerUpList)
        if (s && s->PowerUp == powerup) return s;
    return nullptr;
}

// ShopSlot is set before any shop opens, so that the shop can tell which booster was asked for. An
// OpenShop callback goes before the screen's own form.
void LevelPowerUpBar::ShowPowerUpStore(LevelPowerUp* levelPowerUp) {
    if (!levelPowerUp || !Dialogs::Modals.empty() || InterfaceBlocked()) return;
    ShopSlot = levelPowerUp;
    if (OpenShop) {
        OpenShop(*levelPowerUp);
        return;
    }
    LevelInterface* screen = LevelInterface::instance;
    if (screen && screen->formBuyPowerUp) {
        Dialogs::ShowDialog(screen->formBuyPowerUp, 0, ShowDialogEffect::Fade);
        return;
    }
    Log::Info(std::string("The booster shop is not in this version yet (asked for the ") +
              BoosterName(levelPowerUp->PowerUp) + ")");
}

// Lists the tokens a booster would hit, for marking during a drag and for the real use alike. An
// empty list means that the booster cannot be used there; callers rely on it to refuse a drop.
std::vector<Token*> LevelPowerUpBar::Targets(LevelPowerUps powerUp, Token* pointed, Board& board) {
    std::vector<Token*> out;
    if (!pointed || !pointed->Vivo() || !pointed->Anexasdoem()) return out;
    switch (powerUp) {
        case LevelPowerUps::Wand:
            if (Ordinary(pointed)) out.push_back(pointed);
            break;
        case LevelPowerUps::Hammer:
            if (HammerTarget(pointed)) out.push_back(pointed);
            break;
        case LevelPowerUps::Lightning: {
            if (!Ordinary(pointed) || pointed->TokenID < 0) break;
            for (BoardTab* cell : board.Tabs.All()) {
                Token* t = cell && !cell->IsInvisibleOrLocked() ? cell->Token() : nullptr;
                // Only the pointed token has to be free. Others of the same TokenID count even
                // when an obstacle holds them.
                if (t && t->Info.TipoToken == TipoToken::Token && t->TokenID == pointed->TokenID)
                    out.push_back(t);
            }
            // The stream's key is the game clock cut to whole seconds, so 12.3 and 12.9 both give
            // 12. The order decides the bolt's path, not which tokens are hit.
            Random order = board.engine().Random().Derive(static_cast<int>(board.engine().GetClock().time));
            GameUtils::Shuffle(out, order);
            // The scan skips invisible or locked cells, which may include the pointed token's own;
            // it is then added at the end, so a valid pointed token is part of the result.
            if (std::find(out.begin(), out.end(), pointed) == out.end()) out.push_back(pointed);
            break;
        }
        case LevelPowerUps::Whirlwind:
            break;
    }
    return out;
}

// The focus is stored even when it is null, so Update sees no difference on the next frame and
// does not call again until the pointer reaches another token.
void LevelPowerUpBar::Focus(Token* pointed) {
    TokensAfetados.clear();
    TokenEmFoco = pointed;
    if (!pointed || !ActivePowerUp || !Board::board) return;
    TokensAfetados = Targets(ActivePowerUp->PowerUp, pointed, *Board::board);
}

void LevelPowerUpBar::Update(float) {
    // Outside a drag there is nothing to mark. This runs on each frame, which is why the
    // coroutines read the target list before their first wait.
    if (!ActivePowerUp) {
        TokensAfetados.clear();
        TokenEmFoco = nullptr;
    }
    Input& in = engine().GetInput();
    Main* m = BarController();
    if (m && m->IsCheatEnabled() && in.GetKeyDown(Key::U) && Dialogs::Modals.empty()) {
        if (Player* p = m->Player())
            for (LevelPowerUp* s : LevelPowerUpList)
                p->GetPowerUpSave(s->PowerUp).Unlocked = true;
        RequestSave();
    }
    Keyboard();
    const Board* b = Board::board;
    // Recomputed only when the pointer has moved to another token, which avoids a scan of the
    // whole board on each frame.
    if (ActivePowerUp && b && b->TokenMouseOver != TokenEmFoco) Focus(b->TokenMouseOver);
}

void LevelPowerUpBar::Keyboard() {
    // Keys 1 to 4 use the slots in order: the whirlwind at once, the others on the keyboard cursor's cell.
    static constexpr std::array<Key, 4> kKeys{Key::Num1, Key::Num2, Key::Num3, Key::Num4};
    Input& in = engine().GetInput();
    for (size_t i = 0; i < kKeys.size() && i < LevelPowerUpList.size(); ++i) {
        if (!in.GetKeyDown(kKeys[i])) continue;
        LevelPowerUp* s = LevelPowerUpList[i];
        // The first pressed key found decides; if its slot cannot be used, the later keys are not
        // tried in this frame. A running drag also keeps the keys from starting a second booster.
        if (!s || !s->CanUse() || ActivePowerUp) return;
        if (s->PowerUp == LevelPowerUps::Whirlwind) {
            s->Press();
            return;
        }
        const BoardKeyboard* k = BoardKeyboard::instance;
        Board* b = Board::board;
        if (!k || !k->CursorShown() || !b) return;
        // An empty cell or one with nothing to hit makes UseOn return false, and nothing is spent.
        s->UseOn(b->BoardTokenInColunaLinha(k->CursorColuna(), k->CursorLinha()));
        return;
    }
}

// True only the first time for each booster, and only on the player's current level. The name in
// the save's help list is the record of that: it is added before the notice is shown, so a second
// call returns false even when help is turned off and no notice appeared.
bool LevelPowerUpBar::CheckNeedUnlock(int level, LevelPowerUps powerUp, const std::string& textTag) {
    Main* m = BarController();
    Player* player = m ? m->Player() : nullptr;
    if (!player || level != player->SaveData.Level) return false;
    // The booster's name as the save spells it: "Wand", "Whirlwind", "Hammer", "Lightning".
    static constexpr std::array<const char*, 4> kSaveNames{"Wand", "Whirlwind", "Hammer", "Lightning"};
    // Indexed by the enum's value, so the names above must stay in the enum's order.
    const std::string name = kSaveNames[static_cast<size_t>(powerUp)];
    std::vector<std::string>& help = player->SaveData.Help;
    if (std::find(help.begin(), help.end(), name) != help.end()) return false;
    help.push_back(name);
    RequestSave();
    if (LevelPowerUp* s = GetPowerUp(powerUp)) s->gameObject()->SetActive(true);
    BlockInterface(2);
    if (player->SaveData.ShowHelp && formPowerUpUnlocked) {
        if (UnlockedText) UnlockedText->SetTerm(textTag);
        // The slot lit in the dark, the arrow at it once the notice is up; the 2 s let the item's
        // flight into the slot be seen first.
        const Rect slot = SlotRect(powerUp);
        PlaceCanvasMask(UnlockedMask, slot);
        if (UnlockedArrow) UnlockedArrow->gameObject()->SetActive(false);
        ArrowHelp* arrow = UnlockedArrow;
        const ArrowAim aim = AimAt(slot, engine().CanvasSize());
        // The arrow and its aim are captured by value, as the callback runs after this method has
        // returned.
        Dialogs::ShowDialog(formPowerUpUnlocked, kUnlockNoticeDelay, ShowDialogEffect::Fade, [arrow, aim] {
            if (arrow) arrow->Show(aim.position, aim.offset, aim.rotation);
        });
    }
    return true;
}

// The square to leave lit around a slot, in canvas pixels; empty when the bar has no such slot.
Rect LevelPowerUpBar::SlotRect(LevelPowerUps powerUp) const {
    const LevelPowerUp* s = GetPowerUp(powerUp);
    if (!s) return {};
    // The interface layer's world units are canvas pixels, about the interface camera.
    Vec3 at = s->gameObject()->Position();
    if (const Board* b = Board::board; b && b->InterfaceCamera) at = b->InterfaceCamera->WorldToScreen(at);
    // The slot's scaled side with 30 percent added: 130 at scale 1 and 182 at the largest scale,
    // 1.4.
    const float side = kSlotSize * s->gameObject()->localScale.x * 1.3f;
    return {at.x - side / 2, at.y - side / 2, side, side};
}

// Passes the player's own level, so the level test in CheckNeedUnlock is met and only the help
// list decides.
bool LevelPowerUpBar::NoticeUnlocked(LevelPowerUps powerUp) {
    Main* m = BarController();
    const Player* player = m ? m->Player() : nullptr;
    if (!player) return false;
    return CheckNeedUnlock(player->SaveData.Level, powerUp, std::string("help_") + BoosterName(powerUp));
}

// Does nothing unless the notice is open, so callers need not check first.
void LevelPowerUpBar::CloseUnlockNotice() {
    if (!formPowerUpUnlocked || std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(),
                                          formPowerUpUnlocked) == Dialogs::Modals.end())
        return;
    // A click more on the way out reaches nothing.
    BlockInterface(0.5f);
    if (UnlockedArrow) UnlockedArrow->Hide();
    Dialogs::CloseDialog(formPowerUpUnlocked);
}

// Shares the area out evenly, as a column when it is taller than wide and as a row otherwise. An
// area of 100 x 480 with four slots gives 120 along and 100 across, so the size is 90 and the
// scale 0.9. The first slot is at the top, at y 420 above the area's base, then 300, 180 and 60.
void LevelPowerUpBar::Arrange(Rect area) {
    const size_t n = LevelPowerUpList.size();
    if (n == 0) return;
    const bool column = area.h > area.w;
    const float along = (column ? area.h : area.w) / static_cast<float>(n);
    const float across = column ? area.w : area.h;
    const float size = std::min(along, across) * 0.9f;
    const float scale = std::min(1.4f, size / kSlotSize);
    for (size_t i = 0; i < n; ++i) {
        LevelPowerUp* s = LevelPowerUpList[i];
        const float offset = along * (static_cast<float>(i) + 0.5f);
        const Vec3 at = column ? Vec3{area.x + area.w / 2, area.y + area.h - offset, 0}
                               : Vec3{area.x + offset, area.y + area.h / 2, 0};
        GameObject* o = s->gameObject();
        o->localPosition = at;
        o->localScale = {scale, scale, 1};
        // The stock button hangs on the canvas and not on the slot, so it does not follow by
        // itself. It is placed here at the slot's lower right corner and scaled by the same
        // factor.
        if (s->btQtde) {
            auto* r = s->btQtde->gameObject()->GetComponent<UIRect>();
            r->anchorMin = r->anchorMax = {0, 0};
            r->anchoredPosition = {at.x + 34 * scale, at.y - 34 * scale};
            r->sizeDelta = {44 * scale, 44 * scale};
        }
    }
}

// ---------------------------------------------------------------- the bought pack

GameObject* BoughtPowerUp::Spawn(Vec3 pos, int qtde, LevelPowerUp* levelPowerUp) {
    if (!levelPowerUp || qtde <= 0) return nullptr;
    // Booked with the payment: the flight is only its picture.
    if (levelPowerUp->PowerUpSave) levelPowerUp->PowerUpSave->Add(qtde);
    RequestSave();
    return Fly(pos, qtde, levelPowerUp);
}

GameObject* BoughtPowerUp::Fly(Vec3 pos, int qtde, LevelPowerUp* levelPowerUp) {
    if (!levelPowerUp || qtde <= 0) return nullptr;
    Pool& pool = BoardItems();
    RegisterEffects(pool);
    GameObject* o = pool.Spawn("BoughtPowerUp", pos);
    if (!o) return nullptr;
    Engine& e = o->GetEngine();
    auto& tw = e.Tweens();
    GameObject* label = o->Find("LabelQtde");
    Label* text = label ? label->GetComponent<Label>() : nullptr;
    // The object comes from a pool and its last flight left the label faded out and the whole
    // turned by 720 degrees, so text, alpha, scale and rotation are all set again.
    if (text) {
        text->SetText("x" + std::to_string(qtde));
        text->SetAlpha(1);
    }
    if (GameObject* picture = o->Find("PowerUpImage"))
        if (auto* s = picture->GetComponent<Sprite>()) s->sprite = levelPowerUp->Sprite;
    o->localScale = {0, 0, 1};
    o->localRotation = 0;
    const Vec3 to = levelPowerUp->gameObject()->Position();
    // Grows for 0.4 s, fades the count until 0.8 s, then flies and spins for one second. Move and
    // spin end together at 1.8 s, so the spin's end can send the object back to the pool.
    tw.Scale(o, Vec3{1, 1, 1}, 0.4f).SetEase(Ease::OutBounce);
    if (label) tw.Fade(label, 0, 0.4f).SetDelay(0.4f);
    tw.Move(o, to, 1).SetDelay(0.8f).SetEase(Ease::InOutSine);
    tw.Rotate(o, 720, 1).SetDelay(0.8f).SetEase(Ease::InOutSine).OnComplete([o] {
        PlaySfx("sfx_impact");
        if (BoardItems().IsSpawned(o)) BoardItems().Despawn(o);
    });
    return o;
}

// ---------------------------------------------------------------- building

LevelPowerUpBar* BuildBoosterBar(Engine& e, GameObject* canvas, LevelInterface& screen, Board& board) {
    // The effects are registered first, so the coroutines find their templates from the first use
    // on.
    RegisterEffects(BoardItems());
    GameObject* root = e.CreateObject("LevelPowerUpBar");
    root->layer = kLayer;
    auto* bar = root->AddComponent<LevelPowerUpBar>();
    GameObject* top = e.CreateObject("GameCanvas");
    top->layer = kLayer;
    for (const BoosterKind& k : kKinds) {
        GameObject* o = e.CreateObject(std::string("LevelPowerUp_") + k.name, root);
        auto* slot = o->AddComponent<LevelPowerUp>();
        slot->PowerUp = k.powerUp;
        slot->Sprite = k.sprite;
        slot->Price1 = k.price1;
        slot->Price3 = k.price3;
        slot->Price6 = k.price6;
        slot->GameCanvas = top;
        // Each part is a child of the slot's object, so it takes on the position and scale that
        // Arrange gives the slot.
        auto part = [&e, o](const char* name, const char* sprite, int order, float size) {
            GameObject* p = e.CreateObject(name, o);
            p->layer = kLayer;
            auto* s = p->AddComponent<Sprite>(sprite, order);
            s->size = Vec2{size, size};
            return s;
        };
        part("Plate", "booster_slot", kPictureOrder - 4, kSlotSize);
        slot->PowerGlow = part("PowerGlow", "booster_glow", kPictureOrder - 3, kSlotSize * 1.2f);
        slot->PowerFill = part("PowerFill", "booster_fill", kPictureOrder - 2, kSlotSize * 0.9f);
        slot->PowerUpSprite =
            part("PowerUpSprite", "booster_ring", kPictureOrder - 1, kSlotSize)->gameObject();
        slot->ItemSpriteRect = part("ItemSprite", k.sprite, kPictureOrder, 78);
        slot->ItemSprite = slot->ItemSpriteRect->gameObject();
        slot->ItemSprite->AddComponent<BoxCollider>(Vec2{84, 84});
        slot->ItemSprite->AddComponent<BoosterPicture>()->slot = slot;
        Button* buy =
            ui::MakeButton(e, canvas, "Buy", "", "booster_stock", {}, {44, 44}, [slot] { slot->Buy(); });
        buy->gameObject()->name = std::string("Buy_") + k.name;
        slot->btQtde = buy;
        slot->labelQtde = ui::MakeLabel(e, buy->gameObject(), "labelQtde", "", {0, 1}, {44, 40}, 24);
        // The list keeps the table's order, which sets both the places along the bar and the keys
        // 1 to 4.
        bar->LevelPowerUpList.push_back(slot);
    }
    // The hover help.
    bar->Help = e.CreateObject("Help");
    bar->Help->layer = kLayer;
    auto* plate = bar->Help->AddComponent<Sprite>("booster_help", kDragOrder - 10);
    plate->size = Vec2{320, 80};
    GameObject* text = e.CreateObject("HelpDescription", bar->Help);
    text->layer = kLayer;
    bar->HelpDescription = text->AddComponent<Label>("", 20.f);
    bar->HelpDescription->sortingOrder = kDragOrder - 9;
    bar->HelpDescription->wordWrap = true;
    // Must start hidden, because ShowHelp takes an active help as one already on show and leaves.
    bar->Help->SetActive(false);
    // The notice of a booster a level item unlocked.
    Dialog* notice = ui::MakeForm(e, canvas, "formPowerUpUnlocked", {560, 360}, "booster_unlocked");
    // The dark has a window on the slot, so the backdrop stays clear and only stops the pointer.
    notice->BlackAlpha = 0.f;
    bar->UnlockedMask = MakeCanvasMask(e, notice->Black->gameObject(), "Mask");
    bar->UnlockedText = ui::MakeLabel(e, notice->gameObject(), "labelText", "", {0, 20}, {480, 140}, 24);
    bar->UnlockedText->wordWrap = true;
    Button* ok = ui::MakeButton(e, notice->gameObject(), "Close", "help_ok", "button_gold", {0, -110},
                                {320, 64}, [bar] { bar->CloseUnlockNotice(); });
    bar->UnlockedArrow = MakeArrowHelp(e, notice->gameObject(), "Arrow");
    notice->OkButton = notice->EscapeButton = ok;
    bar->formPowerUpUnlocked = notice;
    screen.formPowerUpUnlocked = notice;
    // The board picks under a dragged booster's picture.
    board.PointerOffset = [] {
        const LevelPowerUpBar* b = LevelPowerUpBar::instance;
        return b && b->ActivePowerUp ? b->ActivePowerUp->CheckOffSet : Vec3{};
    };
    // Comes last, as it places the stock buttons together with the slots and needs both to exist.
    bar->Arrange(LevelScreenLayout::For(e.CanvasSize()).boosters);
    return bar;
}

}  // namespace mw
