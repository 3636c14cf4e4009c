// What a level books into the active profile.
#include "level/ProfileProgress.h"

#include <algorithm>

#include "app/Main.h"
#include "app/PlayerSaveData.h"
#include "tokens/ActiveProfile.h"

namespace mw {

namespace {

// Books gold, boosters and level progress into the current active profile and asks Main for a save
// after each write. Without an active profile the writers do nothing and the queries answer false.
// Changes are made in memory first, so a query sees them before the save happens, and without a
// Main they stay in memory with no save requested.
void SaveIfOpen() {
    if (Main* m = Main::main()) m->RequestSave();
}

}  // namespace

void RecordGoldCollected(const std::string& key) {
    PlayerSaveData* p = CurrentActiveProfile();
    if (!p) return;
    if (std::find(p->GoldCollected.begin(), p->GoldCollected.end(), key) == p->GoldCollected.end())
        p->GoldCollected.push_back(key);
    SaveIfOpen();
}

bool GoldCollectedBefore(const std::string& key) {
    const PlayerSaveData* p = CurrentActiveProfile();
    return p && std::find(p->GoldCollected.begin(), p->GoldCollected.end(), key) != p->GoldCollected.end();
}

void GrantLevelItemBooster(LevelPowerUps powerUp) {
    PlayerSaveData* p = CurrentActiveProfile();
    if (!p) return;
    PowerUpSave* slot = nullptr;
    for (PowerUpSave& s : p->PowerUp)
        if (s.PowerUp == powerUp) slot = &s;
    if (!slot) {
        p->PowerUp.push_back(PowerUpSave{powerUp, false, 0});
        // Points at the entry just added, so new and existing boosters share the steps below:
        // stock 0 becomes 1, stock 3 stays 3.
        slot = &p->PowerUp.back();
    }
    slot->Unlocked = true;
    if (slot->Qtde < 1) slot->Qtde = 1;
    SaveIfOpen();
}

void RecordLevelPlayed(int level) {
    PlayerSaveData* p = CurrentActiveProfile();
    if (!p) return;
    p->LevelInfo(level).SetPlayed();
    SaveIfOpen();
}

// Winning level 4 raises UnlockedLevel to at least 5; a replay with 9 already unlocked leaves it
// at 9. A level below 1 is marked played and completed but unlocks nothing.
void RecordLevelCompleted(int level) {
    PlayerSaveData* p = CurrentActiveProfile();
    if (!p) return;
    p->LevelInfo(level).SetPlayed();
    p->LevelInfo(level).SetCompleted();
    // The next level is open from the moment this one is won.
    if (level >= 1) p->UnlockedLevel = std::max(p->UnlockedLevel, level + 1);
    SaveIfOpen();
}

bool LevelCompletedBefore(int level) {
    PlayerSaveData* p = CurrentActiveProfile();
    if (!p) return false;
    // Searches the existing entries instead of calling LevelInfo(level), and a level with no entry
    // counts as not completed.
    for (const LevelInfo& l : p->Levels)
        if (l.Level == level) return l.Completed;
    return false;
}

}  // namespace mw
