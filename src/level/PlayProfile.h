// The profile a level is played as: the save's active player, created and saved when there is none.
#pragma once

#include <optional>
#include <string>

#include "app/GameConfig.h"
#include "app/SaveData.h"
#include "app/SaveGame.h"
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
    // Hands a snapshot of `Data` to the platform's writer now (failures are logged).
    bool Save();
    // A save at the end of this frame: however many ask in one frame, one snapshot is taken.
    void RequestSave() { savePending_ = true; }
    // A requested save is handed over now, then waits until every save is on disk; false when one failed.
    bool Flush();

  protected:
    void OnEnable() override;
    void Update(float dt) override;
    // The level scene ends (or the game does): what was earned is on disk before it goes.
    void OnDisable() override;

  private:
    GameConfig config_;
    std::optional<SaveGame> save_;
    bool savePending_ = false;
};

// Through the active profile (the tokens' seam first); each requests a save when it changed something.
void RecordGoldCollected(const std::string& key);
bool GoldCollectedBefore(const std::string& key);
// A level item's booster: unlocked, and its stock at least 1 (bought stock is kept).
void GrantLevelItemBooster(LevelPowerUps powerUp);
void RecordLevelCompleted(int level);
bool LevelCompletedBefore(int level);

}  // namespace mw
