// One level of the school map: locked, playable, or won, and the way into it.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace mw {

class Button;
class Engine;
class GameObject;
class Image;
class Label;
struct PlayerSaveData;

enum class LevelButtonState { Locked, Open, Won };

class LevelButton : public Component {
  public:
    std::vector<std::string> SlotImages;  // the pictures of each state, in LevelButtonState order
    int Level = 1;
    Label* labelLevel = nullptr;
    Image* SlotImage = nullptr;
    Image* Locked = nullptr;   // a padlock over a locked level, where its picture has none
    Image* Current = nullptr;  // the glow around the level that is next to play
    bool IsLocked = true;

    // What a profile's record makes of this level.
    static LevelButtonState StateFor(const PlayerSaveData* profile, int level);
    // Shows the profile's state of the level now (also done whenever the button is enabled).
    void Refresh();
    // Plays the level when it is open: it becomes the profile's level, saved, and the level scene loads.
    void PlayLevel();

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    Button* button_ = nullptr;
};

// A level button of `size` at `center` under `parent`, named "level:N" (what a script presses).
LevelButton* MakeLevelButton(Engine& e, GameObject* parent, int level, float centerX, float centerY,
                             float size);

}  // namespace mw
