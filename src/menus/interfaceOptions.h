// The options form: the two volumes, full screen, the profile's tutorial notices and move hints, the
// device's reduced motion, and the language panel with a flag per language. Volumes and the screen
// mode apply at once and Cancel takes them back; the switches and the language stay either way.
#pragma once

#include <string>
#include <vector>

#include "app/GameLanguage.h"
#include "platform/Component.h"

namespace mw {

class Button;
class Dialog;
class Engine;
class Image;
class Slider;
class Toggle;
class UIRect;

class interfaceOptions : public Component {
  public:
    Slider* SFXVolume = nullptr;
    Slider* MusicVolume = nullptr;
    Toggle* cbFullScreen = nullptr;
    Toggle* cbShowHelp = nullptr;
    Toggle* cbShowHint = nullptr;
    Toggle* cbReducedMotion = nullptr;
    UIRect* btOk = nullptr;
    UIRect* btCancel = nullptr;
    std::vector<std::string> SpriteFlags;  // "Usa", "France" ...
    Image* btFlag = nullptr;               // the current language's flag; its parent is the language button
    GameObject* LanguagePanel = nullptr;

    static constexpr bool IsWindowsMobile = false;
    // Where OK and Cancel stand when the language button is hidden.
    static constexpr float kCentredButtonX = 105.f;

    void ShowHelp(bool v);
    void ShowHint(bool v);
    void FullScreen(bool v);
    void ReducedMotion(bool v);
    void SetSFXVolume(float v);
    void SetMusicVolume(float v);
    void Ok();
    void Cancel();
    void Language();
    void LanguageClose();
    void UpdateFlagSprite();
    // The first of SpriteFlags named `name`, or "" (no flag).
    std::string getFlagSprite(const std::string& name) const;

    // "Prefabs/formOptions".
    static void RegisterTemplate();

  protected:
    void OnEnable() override;
};

// One flag of the language panel.
class GameLanguageToggle : public Component {
  public:
    mw::GameLanguage GameLanguage = mw::GameLanguage::English;
    mw::Toggle* Toggle = nullptr;

    // The player chose this flag.
    void Press();

  protected:
    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace mw
