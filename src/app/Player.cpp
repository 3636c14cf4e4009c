// Booster stock lookup and level advance of a profile.
#include "app/Player.h"

namespace mw {

PowerUpSave& Player::GetPowerUpSave(LevelPowerUps powerUp) {
    for (PowerUpSave& entry : SaveData.PowerUp) {
        if (entry.PowerUp == powerUp) return entry;
    }
    PowerUpSave& entry = SaveData.PowerUp.emplace_back();
    entry.PowerUp = powerUp;
    return entry;
}

void Player::NextLevel() {
    SaveData.Level += 1;
    SaveData.UnlockedLevel = SaveData.Level;
}

}  // namespace mw
