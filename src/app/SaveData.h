// The root of the saved game, written as "save.sav".
#pragma once

#include "app/BaseSaveData.h"

namespace mw {

struct SaveData : BaseSaveData {
    bool TermsPrivacyAccepted = false;  // never set; the preference of the same name counts

    template <class V>
    void Fields(V& v) {
        BaseSaveData::Fields(v);
        v("TermsPrivacyAccepted", TermsPrivacyAccepted);
    }

    // Coins, diamonds and stocks of every profile back into 0 ... 2^31-1 (after reading a file).
    void ClampCounters() {
        for (Player& player : playerList)
            player.SaveData.ClampCounters();
    }
};

}  // namespace mw
