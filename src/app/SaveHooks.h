// What loading and restoring a saved game ask of the controller: screen mode, volumes, language.
#pragma once

#include <functional>

namespace mw {

// Each hook may be left empty; an empty hook is skipped.
struct SaveHooks {
    std::function<void(bool)> SetFullScreen;
    std::function<void(float)> SetMusicVolume;
    std::function<void(float)> SetSFXVolume;
    // True when an external translation table was imported (the build's language is then set).
    std::function<bool()> CheckExternalTranslation;
    std::function<void()> ConfiguraGameLanguage;
};

}  // namespace mw
