// Options backup and restore and the profile-name test of the saved game.
#include "app/BaseSaveData.h"

namespace mw {

void BaseSaveData::Backup() {
    _customCursor = CustomCursor;
    _fullScreen = FullScreen;
    _musicVolume = MusicVolume;
    _sfxVolume = SfxVolume;
}

void BaseSaveData::Restore(const SaveHooks& hooks) {
    CustomCursor = _customCursor;
    FullScreen = _fullScreen;
    MusicVolume = _musicVolume;
    SfxVolume = _sfxVolume;
    // An unset hook is skipped; the field itself is already restored.
    if (hooks.SetFullScreen) hooks.SetFullScreen(FullScreen);
    if (hooks.SetMusicVolume) hooks.SetMusicVolume(MusicVolume);
    if (hooks.SetSFXVolume) hooks.SetSFXVolume(SfxVolume);
}

bool BaseSaveData::TemPlayer(const std::string& name) const {
    for (const Player& player : playerList) {
        if (player.SaveData.Name == name) return true;
    }
    return false;
}

}  // namespace mw
