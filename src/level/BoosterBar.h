// The booster bar of the level screen: four slots of the player's own tools (wand, whirlwind, hammer,
// lightning), dragged onto the board or tapped, each use taken from the profile's stock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "level/LevelPowerUps.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/NotifyingField.h"
#include "platform/ObjectId.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace mw {

class ArrowHelp;
class Board;
class Button;
class Dialog;
class Engine;
class GameObject;
class Label;
class LevelInterface;
class LevelPowerUpBar;
class Sprite;
class Token;
struct PowerUpSave;

// "wand", "whirlwind", "hammer", "lightning".
const char* BoosterName(LevelPowerUps powerUp);
// The name back to the booster; false for any other text.
bool BoosterFromName(const std::string& name, LevelPowerUps& out);

// One slot. Its objects live on the interface layer of the world, whose units are canvas pixels.
class LevelPowerUp : public Component {
  public:
    GameObject* ItemSprite = nullptr;      // the picture that is dragged (a world sprite with a collider)
    mw::Sprite* ItemSpriteRect = nullptr;  // its drawing
    mw::Sprite* PowerFill = nullptr;       // shown while usable
    mw::Sprite* PowerGlow = nullptr;       // pulses while usable
    GameObject* GameCanvas = nullptr;      // where the picture is drawn while dragged, above everything
    GameObject* PowerUpSprite = nullptr;   // decoration that turns while usable
    Label* labelQtde = nullptr;            // the stock, or "+"
    Button* btQtde = nullptr;              // the stock button: the booster shop
    LevelPowerUps PowerUp = LevelPowerUps::Wand;
    int Price1 = 0, Price3 = 0, Price6 = 0;  // diamonds of the shop's three packs of this booster
    std::string Sprite;
    mw::PowerUpSave* PowerUpSave = nullptr;
    bool ReadyForUse = false;
    TweenHandle ActiveTween, ActiveTween2, ActiveTween3;
    Vec3 startPosition;
    Vec3 globalMousePos;
    GameObject* OldCanvas = nullptr;
    bool Draging = false;
    // The whirlwind waits for a still board: the fixed step only watches for that, so it runs while
    // this is set (a write that changes it lets the step look again).
    struct FixedStepNotify {
        static void Changed(LevelPowerUp* slot) { slot->SetFixedUpdating(true); }
    };
    NotifyingField<LevelPowerUp, bool, FixedStepNotify> FazFuracaoQuandoTiverTudoParado{this, false};
    Vec3 DragOffSet;   // the slot drifts by this at every drag step (zero here)
    Vec3 CheckOffSet;  // added to the pointer when the board picks under a dragged booster

    int Stock() const;
    bool Unlocked() const;
    // A use may start now: unlocked, in stock, the board playing, no form open, input not blocked, and
    // this slot not already busy with a use.
    bool CanUse() const;
    bool Busy() const { return busy_; }

    // The stock button: the booster shop.
    void Buy();
    // The pointer pressed the picture; the whirlwind is used here.
    void Press();
    void BeginDrag();
    void DragTo(Vec2 canvasPoint);
    // The drop; `canvasPoint` picks the target when the board did not see the pointer's last move.
    void EndDrag(Vec2 canvasPoint);
    // Uses the dragged kind of booster on `target` as a drop there would; false when nothing is used.
    bool UseOn(Token* target);
    void FazFuracao();
    void BackToStartPosition();
    void ShowHelp();
    static void HideHelp();

    Routine UseWand();
    Routine UseHammer();
    Routine UseLightning();

  protected:
    void Start() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void OnDisable() override;

  private:
    friend class LevelPowerUpBar;
    void TakeOne();
    void StopReadyTweens();
    bool busy_ = false;
    bool started_ = false;
    std::string countText_;  // the stock's text for countStock_
    int countStock_ = 0;
    bool countKnown_ = false;
};

class LevelPowerUpBar : public Component {
  public:
    static LevelPowerUpBar* instance;

    LevelPowerUp* ActivePowerUp = nullptr;
    Token* TokenEmFoco = nullptr;
    std::vector<Token*> TokensAfetados;
    GameObject* Help = nullptr;
    Label* HelpDescription = nullptr;
    std::vector<LevelPowerUp*> LevelPowerUpList;
    // The slot whose stock button opened the booster shop last; the shop sells to it.
    LevelPowerUp* ShopSlot = nullptr;
    // Opens the booster shop for a slot; unset, the level screen's form is shown if it has one.
    std::function<void(LevelPowerUp&)> OpenShop;
    // The notice of a booster unlocked by a level item, shown over the bar.
    Dialog* formPowerUpUnlocked = nullptr;
    Label* UnlockedText = nullptr;
    // The notice's arrow at the unlocked slot and the dark round it; the notice shows after a delay.
    ArrowHelp* UnlockedArrow = nullptr;
    GameObject* UnlockedMask = nullptr;
    static constexpr float kUnlockNoticeDelay = 2.f;

    LevelPowerUp* GetPowerUp(LevelPowerUps powerup) const;
    void ShowPowerUpStore(LevelPowerUp* levelPowerUp);
    // The tokens a booster dropped on `pointed` would affect (empty: not a valid target). The
    // lightning's are in an order drawn from the engine's random source.
    static std::vector<Token*> Targets(LevelPowerUps powerUp, Token* pointed, Board& board);
    // Recomputes the targets for the token under a dragged booster.
    void Focus(Token* pointed);

    // A level item gave a booster: once per profile and booster, the slot is shown with a notice and
    // the interface held for 2 s. False when the notice was shown before or `level` is not the
    // player's current level.
    bool CheckNeedUnlock(int level, LevelPowerUps powerUp, const std::string& textTag);
    // CheckNeedUnlock for the player's current level with the booster's own notice ("help_wand" ...).
    bool NoticeUnlocked(LevelPowerUps powerUp);
    void CloseUnlockNotice();
    // The unlocked slot's square on the canvas, its stock button included.
    Rect SlotRect(LevelPowerUps powerUp) const;

    // Places the slots in a rectangle of the canvas: a column when it is taller than wide, else a row.
    void Arrange(Rect area);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    void Keyboard();
};

// A bought pack of `qtde` boosters. The stock grows and is saved at once, with the payment; the pack
// then flies from `pos` into the slot as a picture only, so nothing paid is lost if the level is left
// on the way.
struct BoughtPowerUp {
    static GameObject* Spawn(Vec3 pos, int qtde, LevelPowerUp* levelPowerUp);
    // The flight alone, for a pack whose stock the shop has already added and saved.
    static GameObject* Fly(Vec3 pos, int qtde, LevelPowerUp* levelPowerUp);
};

// Builds the bar on the level screen: the slots, their stock buttons, the hover help and the unlock
// notice, bound to the active profile's stock.
LevelPowerUpBar* BuildBoosterBar(Engine& e, GameObject* canvas, LevelInterface& screen, Board& board);

}  // namespace mw
