// One player profile.
#pragma once

#include <string>

#include "app/PlayerSaveData.h"
#include "level/LevelPowerUps.h"

namespace mw {

struct Player {
    PlayerSaveData SaveData;
    int Ending = 0;  // not used by the game

    Player() = default;
    explicit Player(const std::string& name) { SaveData.Name = name; }

    template <class V>
    void Fields(V& v) {
        v("SaveData", SaveData);
        v("Ending", Ending);
    }

    // The stock entry of the booster, appended (locked, none in stock) when there is none.
    PowerUpSave& GetPowerUpSave(LevelPowerUps powerUp);
    // One level on, and that level unlocked.
    void NextLevel();
};

}  // namespace mw
