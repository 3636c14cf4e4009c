// One booster's stock in a profile.
#pragma once

#include "app/Counters.h"
#include "level/LevelPowerUps.h"

namespace mw {

struct PowerUpSave {
    LevelPowerUps PowerUp = LevelPowerUps::Wand;
    bool Unlocked = false;
    int Qtde = 0;  // in stock; change it through Add so it never wraps

    template <class V>
    void Fields(V& v) {
        v("PowerUp", PowerUp);
        v("Unlocked", Unlocked);
        v("Qtde", Qtde);
    }

    // Adds (or, negative, takes) stock, saturating at 0 and 2^31-1.
    void Add(int amount) { Qtde = AddToCounter(Qtde, amount); }
};

}  // namespace mw
