// The application controller: the one long-lived object every scene finds as Main::main().
#pragma once

#include <optional>
#include <string>

#include "app/MainBase.h"
#include "app/SaveData.h"
#include "app/SaveGame.h"

namespace mw {

class AdsHelper;
class Dialog;
class Engine;
class formInAppPurchase;
struct PurchaseReport;
class Loading;
struct PlayerSaveData;

class Main : public MainBase {
  public:
    // The recorded controller; when none is (or it was destroyed) the first live one found.
    static Main* main();
    // Puts a controller object into the scene being built (every scene carries one; the first wins).
    static Main* Create(Engine& engine);

    Dialog* formOptions = nullptr;
    Dialog* formQuitGame = nullptr;
    Dialog* formExtras = nullptr;
    mw::formInAppPurchase* formInAppPurchase = nullptr;
    mw::AdsHelper* AdsHelper = nullptr;
    mw::Loading* Loading = nullptr;
    mw::SaveData SaveData;

    // The active profile, or in the authoring environment with UseEditorPlayer the editor's; nullptr.
    mw::Player* Player();
    // Its save record, or nullptr.
    PlayerSaveData* PlayerData();
    // The active profile's record; with none, the first profile (created as kDefaultProfileName when
    // the save has no profile) becomes the active one and is saved.
    PlayerSaveData& EnsurePlayer();
    static constexpr const char* kDefaultProfileName = "Player";

    void Load() override;
    // Hands a snapshot of the save to the writer now; false (logged) when it could not be.
    bool Save() override;
    // One save at the end of this frame, however many ask during it.
    void RequestSave() { savePending_ = true; }
    // A requested save now, then waits for every save in flight; false when one failed.
    bool Flush();
    void LoadPrefabs() override;

    // The diamond shop, over whatever is on screen.
    void ShowInAppPurchase();
    // A purchase the store completed, credited to the active profile once per transaction and saved
    // before this returns. The diamonds added (0 when none were).
    int OnPurchaseCompleted(const PurchaseReport& report);
    // The journal of purchases confirmed but maybe not saved, in the save folder.
    std::string PurchaseJournalPath() const;

    bool CheckExternalTranslation();
    void ConfiguraGameLanguage();

    static std::string Version();
    static std::string VersionDate();
    static std::string VersionDateNoYear();
    bool IsMobile() const;
    bool NeedShowCrossPromotion() const;
    bool NeedFacebookPrivacyTerms() const;

    // The window lost or got back its focus: the game pauses while it is away, and saves on leaving.
    void OnFocusChanged(bool focused);
    bool Paused() const { return paused_; }

  protected:
    bool Create() override;
    void Update(float dt) override;
    void OnDestroy() override;
    float StoredMusicVolume() const override { return SaveData.MusicVolume; }
    float StoredSfxVolume() const override { return SaveData.SfxVolume; }
    void StoreMusicVolume(float v) override { SaveData.MusicVolume = v; }
    void StoreSfxVolume(float v) override { SaveData.SfxVolume = v; }
    void StoreFullScreen(bool f) override { SaveData.FullScreen = f; }
    bool StoredFullScreen() const override { return SaveData.FullScreen; }
    void ScreenModeChanged() override { RequestSave(); }
    void CheatUnlockAll() override;
    void CheatRiches() override;

  private:
    static constexpr int kCursorCanvas = 5000;
    void BuildCursor();

    static inline Main* _main = nullptr;
    std::optional<SaveGame> save_;
    bool savePending_ = false;
    bool paused_ = false;
};

// The running controller's build configuration, or the defaults before there is one (tests, tools).
const GameConfig& CurrentConfig();

}  // namespace mw
