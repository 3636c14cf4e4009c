// The profile a level is played as: the save's active player, created and saved when there is none.
#pragma once

#include <string>

#include "app/GameConfig.h"
#include "app/SaveData.h"
#include "level/LevelPowerUps.h"
#include "platform/Component.h"

namespace mw {

struct PlayerSaveData;

class PlayProfile : public Component {
  public:
    static constexpr const char* kDefaultName = "Player";
    static PlayProfile* instance;

    SaveData Data;

    // Reads "save.sav"; without an active profile a default one is made active and saved.
    void Open();
    PlayerSaveData* Active();
    // Writes "save.sav" (logged on failure).
    bool Save();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    GameConfig config_;
};

// Through the active profile (the tokens' seam first); each saves at once when it changed something.
void RecordGoldCollected(const std::string& key);
bool GoldCollectedBefore(const std::string& key);
// A level item's booster: unlocked, and its stock at least 1 (bought stock is kept).
void GrantLevelItemBooster(LevelPowerUps powerUp);
void RecordLevelCompleted(int level);
bool LevelCompletedBefore(int level);

}  // namespace mw
