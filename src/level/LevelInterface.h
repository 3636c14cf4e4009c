// The level screen: its counters, the start banner, the pause menu and the ways out, and the loss for
// want of moves or time.
#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class AnimatedValue;
class Board;
class Camera;
class Dialog;
class HintArrow;
class Label;
class Sprite;
class Token;

// Why the level was lost, once its out-of-moves or out-of-time form has been shown.
enum class LevelLoss { None, Moves, Time };

class LevelInterface : public Component {
  public:
    static LevelInterface* instance;

    Camera* CameraInterface = nullptr;
    Label* labelCoinHelp = nullptr;  // the tutorial's copy of the coin counter; none until it exists
    Label* labelLevel = nullptr;
    Label* labelCoin = nullptr;
    AnimatedValue* labelScore = nullptr;
    Label* MovementsLeftLabel = nullptr;  // its panel is MovesInterface
    Label* TimeLeftLabel = nullptr;       // its panel is TimeInterface
    GameObject* labelNoValidMoves = nullptr;
    // The forms of the level. What later parts of the game own stays null until they exist.
    Dialog* formBuyPowerUp = nullptr;
    Dialog* formMenu = nullptr;
    Dialog* formLevelCompleted = nullptr;
    Dialog* formNoMovesLeft = nullptr;
    Dialog* formTimeOver = nullptr;
    Dialog* formHelp = nullptr;
    GameObject* ArrowHelp = nullptr;
    GameObject* HelpMask = nullptr;
    Dialog* formPowerUpUnlocked = nullptr;
    Dialog* formHelpBonusPowerUpCasual = nullptr;
    mw::HintArrow* HintArrow = nullptr;
    GameObject* HintArrowPowerUp = nullptr;
    GameObject* MovesInterface = nullptr;
    GameObject* TimeInterface = nullptr;
    GameObject* CoinInterface = nullptr;
    Label* LevelStartText = nullptr;
    GameObject* LevelStartPlate = nullptr;  // the dark ribbon the banner reads on, scaled with it
    Sprite* LevelStartImage = nullptr;
    bool Playing = false;
    float PlayingTickCount = 0;
    float LastHelpTickCount = 0;
    // Seconds of play until the one-time notice about the board's power-ups; negative: never.
    float TemBonusPowerUp = -1;
    Token* HelpMaskToFollow = nullptr;
    LevelLoss Lost = LevelLoss::None;
    // The tutorial's check, run each fixed step while the board plays (set by the tutorial).
    std::function<void()> CheckHelp;
    // The last look for a help as a completed level ends: true when one opened (the level ends after it).
    bool HelpBeforeCompletion();
    // The store's services as the level's dialogs reach them; empty: not available.
    std::function<void()> OpenDiamondShop;
    std::function<bool()> RewardedVideoReady;
    // Shows a rewarded video; exactly one of the two runs, `reward` only when it was watched to the end.
    std::function<void(std::function<void()> reward, std::function<void()> failed)> ShowRewardedVideo;

    // No loss is declared while the board moves, fills or shows a found item: a last cascade that
    // completes the level wins it first.
    bool CanShowMovesOrTimeOutDialog() const;
    bool CanShowHelp() const { return canShowHelp_; }
    // The seconds left as the time counter shows them: rounded, never below 0 nor past 999999.
    static int ShownSecondsLeft(const Board& board);

    void Hide() {}
    void Show();
    void FadeIn();

    void RestartLevel();
    void BackToMap();
    void Map() { BackToMap(); }
    void MainMenu();
    void Menu();
    void Options();
    void QuitGame();
    void ShowInAppStore();
    // A help explains what is on the board: the camera shows the whole of it first.
    void ShowHelpForm(Dialog* form);

    // Where flying coins land: the coin counter's centre on the interface layer.
    Vec3 CoinCounterPosition() const;
    // The moves panel's centre, where the level-end bonus starts from.
    Vec3 MovesPosition() const;
    // The coin counter's pulse as a coin lands.
    void PulseCoinCounter();

    // One fixed step of counters, help timing and the loss checks (also run once at the start).
    void Step(float dt);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate(float dt) override;

  private:
    void PlayStartBanner();
    void ShowForm(Dialog* form);
    bool canShowHelp_ = false;
    // A counter's text, kept from step to step with the number it was made from.
    struct ShownNumber {
        const std::string& For(int n, std::string (*format)(int));
        int value = 0;
        bool known = false;
        std::string text;
    };
    ShownNumber movesText_, timeText_, coinText_;
};

}  // namespace mw
