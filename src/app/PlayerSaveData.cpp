// Find-or-create operations and counter limits of a profile.
#include "app/PlayerSaveData.h"

namespace mw {

// The first entry with this name wins. defaultUnlocked matters only when an entry is created: an
// existing one keeps its own lock.
SchoolItemSave& PlayerSaveData::GetSchoolItem(const std::string& itemname, bool defaultUnlocked) {
    for (SchoolItemSave& item : SchoolItems) {
        if (item.Item == itemname) return item;
    }
    SchoolItemSave& item = SchoolItems.emplace_back();
    item.Item = itemname;
    item.Locked = !defaultUnlocked;
    // BoughtEverything reads -1 as not bought; 0 would already count as bought.
    item.Bought = -1;
    return item;
}

bool PlayerSaveData::BoughtEverything() const {
    for (const SchoolItemSave& item : SchoolItems) {
        if (item.Bought == -1) return false;
    }
    return true;
}

// Asking is enough to add an entry: a mere look at level 7 grows Levels when it was absent.
mw::LevelInfo& PlayerSaveData::LevelInfo(int level) {
    for (mw::LevelInfo& info : Levels) {
        if (info.Level == level) return info;
    }
    mw::LevelInfo& info = Levels.emplace_back();
    info.Level = level;
    return info;
}

void PlayerSaveData::ClampCounters() {
    Gold = ClampCounter(Gold);
    Diamond = ClampCounter(Diamond);
    for (PowerUpSave& powerUp : PowerUp)
        powerUp.Qtde = ClampCounter(powerUp.Qtde);
}

}  // namespace mw
