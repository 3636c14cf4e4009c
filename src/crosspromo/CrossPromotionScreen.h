// The "crosspromotion" scene: the studio's other games as a row of icons, the banner of the one
// chosen and the buttons to get it; and the update of the catalogue, which runs on the controller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "crosspromo/CrossGames.h"
#include "platform/Component.h"

namespace mw {

class Button;
class CanvasGroup;
class CrossUpdate;
class Engine;
class Image;
class Label;
namespace net {
class HttpClient;
}

// Runs one catalogue update on the controller's object, a step per frame, so it goes on after the
// screen is left. A second start while one runs is ignored.
class CrossUpdateRunner : public Component {
  public:
    CrossUpdateRunner();
    ~CrossUpdateRunner() override;
    // Starts the update with the configuration's address (or the command line's); false when none.
    bool Begin();
    bool Running() const;
    void Update(float dt) override;
    // When the game ends with a download under way, it gets this long to finish, so a short visit
    // still leaves the catalogue for the next one. A frame never waits; only the way out does.
    static constexpr double kQuitGraceSeconds = 5.0;
    void OnDestroy() override;

  private:
    std::unique_ptr<net::HttpClient> http_;
    std::unique_ptr<CrossUpdate> update_;
};

class crosspromotion_avatar;

// The list: picks the catalogue, builds the icons, shows the chosen game's banner and buttons.
class crosspromotion_games : public Component {
  public:
    static inline crosspromotion_games* instance = nullptr;
    static constexpr float kIconStep = 180.f;
    static constexpr float kMinAreaWidth = 946.f;

    std::string CurrentGameName;
    Image* Banner = nullptr;
    Button* btMoreInfo = nullptr;
    Button* btPlayFree = nullptr;
    Button* btPlayNow = nullptr;
    GameObject* GamesArea = nullptr;
    std::vector<crosspromotion_avatar*> Avatars;
    cross_games Games;
    bool CrossFromGameNotInternet = false;
    // "downloaded", "shipped" or empty (no catalogue).
    std::string Source;
    crosspromotion_avatar* CurrentAvatar = nullptr;
    int CurrentAvatarPos = -1;

    void OnCreate() override { instance = this; }
    void OnDestroy() override;
    void Start() override;

    void ShowBanner();
    void Select(int index);
    void Left();
    void Right();
    void PlayItFree();
    // The games in the order they are shown.
    std::vector<std::string> IconNames() const;

  private:
    bool LoadCatalogue();
    void BuildIcons();
    std::string PictureSprite(const std::string& name) const;
};

class crosspromotion_avatar : public Component {
  public:
    cross_game Game;
    Image* GameImage = nullptr;
    std::string BannerSprite;
    Label* LabelTitle = nullptr;
    GameObject* NewGame = nullptr;
    Label* OffPorcentage = nullptr;
};

// The scene's frame: starts the update, fades out on closing.
class crosspromotion : public Component {
  public:
    static inline crosspromotion* instance = nullptr;
    bool Closing = false;
    CanvasGroup* CrossGroup = nullptr;

    void OnCreate() override { instance = this; }
    void OnDestroy() override;
    void Start() override;
    void Update(float dt) override;
    void Close();
};

void BuildCrossPromotionScene(Engine& engine);

}  // namespace mw
