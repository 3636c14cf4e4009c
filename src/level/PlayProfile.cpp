// Loading, defaulting and saving the profile a level is played as.
#include "level/PlayProfile.h"

#include <algorithm>

#include "app/PlayerSaveData.h"
#include "app/SaveGame.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "tokens/ActiveProfile.h"

namespace mw {

// Holds the save data a level is played with and writes it out when something has changed. Open
// loads the data and makes sure a player is active; later changes set a pending flag that Update
// turns into one Save, and OnDisable flushes what is left. The free functions below edit the
// profile given by CurrentActiveProfile and reach the pending flag through the shared instance
// pointer.
PlayProfile* PlayProfile::instance = nullptr;

void PlayProfile::OnEnable() {
    instance = this;
}

void PlayProfile::Update(float /*dt*/) {
    if (savePending_) Save();
}

void PlayProfile::OnDisable() {
    Flush();
    // The pointer is cleared only if it still names this component, so another one enabled in the
    // meantime stays registered.
    if (instance == this) instance = nullptr;
}

void PlayProfile::Open() {
    Platform* p = Platform::Get();
    if (!p) return;
    save_.emplace(p->GetFiles(), p->GetPrefs(), config_, &p->GetWriter());
    save_->Load(Data);
    if (Data.ValidActivePlayerIndex()) return;
    // No menus pick a profile yet: the level plays as a default one, kept in the save like any other.
    if (Data.playerList.empty()) Data.playerList.emplace_back(kDefaultName);
    // Index 0 is used even when the list already held players but none was validly selected; a new
    // entry is added only to an empty list.
    Data.ActivePlayerIndex = 0;
    Log::Info("No active profile: playing as \"" + Data.playerList.front().SaveData.Name + "\"");
    Save();
}

PlayerSaveData* PlayProfile::Active() {
    if (!Data.ValidActivePlayerIndex()) return nullptr;
    return &Data.playerList[static_cast<size_t>(Data.ActivePlayerIndex)].SaveData;
}

bool PlayProfile::Save() {
    // Cleared before the checks, so a save that cannot be made is not tried again every frame
    // until someone requests it anew.
    savePending_ = false;
    if (!save_ || !Data.ValidActivePlayerIndex()) return false;
    return save_->Save(Data, &Data.playerList[static_cast<size_t>(Data.ActivePlayerIndex)]);
}

bool PlayProfile::Flush() {
    const bool handedOver = !savePending_ || Save();
    // The writer's flush stands first in the && so that it runs even when handing over the last
    // snapshot failed; earlier saves still get waited for.
    return save_ ? save_->Flush() && handedOver : handedOver;
}

namespace {

void SaveIfOpen() {
    if (PlayProfile::instance) PlayProfile::instance->RequestSave();
}

}  // namespace

void RecordGoldCollected(const std::string& key) {
    PlayerSaveData* p = CurrentActiveProfile();
    if (!p) return;
    // Each key is kept once, so collecting the same gold again does not lengthen the list.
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
        // The pointer is taken after push_back, from the element now in the list. The new entry
        // starts locked with stock 0 and is raised to 1 below, while an existing stock of 5 would
        // stay 5.
        slot = &p->PowerUp.back();
    }
    slot->Unlocked = true;
    if (slot->Qtde < 1) slot->Qtde = 1;
    SaveIfOpen();
}

void RecordLevelCompleted(int level) {
    PlayerSaveData* p = CurrentActiveProfile();
    if (!p) return;
    p->LevelInfo(level).SetPlayed();
    p->LevelInfo(level).SetCompleted();
    SaveIfOpen();
}

bool LevelCompletedBefore(int level) {
    PlayerSaveData* p = CurrentActiveProfile();
    if (!p) return false;
    for (const LevelInfo& l : p->Levels)
        if (l.Level == level) return l.Completed;
    return false;
}

}  // namespace mw
