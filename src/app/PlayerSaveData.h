// The progress of one profile: level, coins, diamonds, per-level results, boosters, items.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/Counters.h"
#include "app/LevelInfo.h"
#include "app/PlayerDialog.h"
#include "app/PowerUpSave.h"
#include "app/SchoolItemSave.h"

namespace mw {

// The story's last level: winning it is the ending.
inline constexpr int kLastLevel = 100;

// The entry lists are deques: the find-or-create operations hand out references that callers keep
// (a booster slot binds its PowerUpSave for a whole level), and appending to a deque never moves
// the entries already there.
struct PlayerSaveData {
    std::string Name;
    int Gold = 0;        // change through AddGold so it never wraps
    int Diamond = 0;     // change through AddDiamond
    double Score = 0.0;  // a float stops counting single points past 2^24
    int UnlockedLevel = 1;
    int Level = 1;
    float MapOffSet = 2730.f;
    bool Ending = false;
    std::deque<mw::LevelInfo> Levels;
    std::deque<PowerUpSave> PowerUp;
    std::vector<std::string> GoldCollected;  // "<level>_<column>_<row>"
    std::deque<SchoolItemSave> SchoolItems;
    std::vector<std::string> Help;
    mw::PlayerDialog PlayerDialog;
    bool ShowHelp = true;
    bool ShowHint = true;
    int NeedShowAd = 0;
    // Transaction ids of the purchases already credited to this profile, so none is credited twice.
    std::vector<std::string> Purchases;

    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("Gold", Gold);
        v("Diamond", Diamond);
        v("Score", Score);
        v("UnlockedLevel", UnlockedLevel);
        v("Level", Level);
        v("MapOffSet", MapOffSet);
        v("Ending", Ending);
        v("Levels", Levels);
        v("PowerUp", PowerUp);
        v("GoldCollected", GoldCollected);
        v("SchoolItems", SchoolItems);
        v("Help", Help);
        v("PlayerDialog", PlayerDialog);
        v("ShowHelp", ShowHelp);
        v("ShowHint", ShowHint);
        v("NeedShowAd", NeedShowAd);
        v("Purchases", Purchases);
    }

    // The entry of the item, appended (Locked = !defaultUnlocked, not bought) when there is none.
    SchoolItemSave& GetSchoolItem(const std::string& itemname, bool defaultUnlocked);
    // Every item bought; true when there are none.
    bool BoughtEverything() const;
    // The entry of the level, appended when there is none.
    mw::LevelInfo& LevelInfo(int level);
    mw::LevelInfo& CurrentLevelInfo() { return LevelInfo(Level); }

    // Saturating at 0 and 2^31-1; a negative amount spends.
    void AddGold(int amount) { Gold = AddToCounter(Gold, amount); }
    void AddDiamond(int amount) { Diamond = AddToCounter(Diamond, amount); }
    // Brings coins, diamonds and booster stocks read from a file back into range.
    void ClampCounters();
};

}  // namespace mw
