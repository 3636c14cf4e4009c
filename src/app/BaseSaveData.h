// The device-wide part of the saved game: screen mode, volumes, language and the profiles.
#pragma once

#include <deque>
#include <string>

#include "app/Player.h"
#include "app/SaveHooks.h"

namespace mw {

struct BaseSaveData {
    bool CustomCursor = true;
    bool FullScreen = true;
    float MusicVolume = 0.7f;
    float SfxVolume = 0.7f;
    int ActivePlayerIndex = -1;  // -1 = no active profile
    std::string GameLanguage;    // as the localization service names it
    // A deque so that a held Player& (the active profile) survives adding another profile.
    std::deque<Player> playerList;

    template <class V>
    void Fields(V& v) {
        v("CustomCursor", CustomCursor);
        v("FullScreen", FullScreen);
        v("MusicVolume", MusicVolume);
        v("SfxVolume", SfxVolume);
        v("ActivePlayerIndex", ActivePlayerIndex);
        v("GameLanguage", GameLanguage);
        v("playerList", playerList);
    }

    bool ValidActivePlayerIndex() const {
        return ActivePlayerIndex >= 0 && ActivePlayerIndex < static_cast<int>(playerList.size());
    }
    // Keeps the display settings while the options form edits them.
    void Backup();
    // Puts the kept settings back and applies them through the hooks (options form cancelled).
    void Restore(const SaveHooks& hooks);
    // Exact, case-sensitive name match.
    bool TemPlayer(const std::string& name) const;

  private:
    // Working copies, not saved. (Leading underscore + capital letter is reserved in C++.)
    bool _customCursor = true;
    bool _fullScreen = true;
    float _musicVolume = 0.7f;
    float _sfxVolume = 0.7f;
};

}  // namespace mw
