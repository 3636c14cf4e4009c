// The application controller: the saved game, the language set-up, the shared forms, focus and saves.
#include "app/Main.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/Dialog.h"
#include "app/GameUtils.h"
#include "app/Loading.h"
#include "app/Prefabs.h"
#include "board/BoardSaveLoad.h"
#include "board/LevelScene.h"
#include "menus/RateControl.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "store/AdsHelper.h"
#include "store/LocalServicePanels.h"
#include "store/PurchaseLedger.h"
#include "store/formInAppPurchase.h"
#include "ui/GameCursor.h"

namespace mw {

namespace {

// Levels shipped in the assets: 001.txt, 002.txt … counted up to the first gap. Every start counts
// them (each bot play is one), a look-up per file; the count is kept while the folder's stamp, which a
// file added, removed or renamed there changes, stays the same.
int ShippedLevelCount() {
    Platform* p = Platform::Get();
    if (!p) return 0;
    static std::string countedFolder;
    static std::optional<FileStamp> countedStamp;
    static int counted = 0;
    const std::string folder = p->GetFiles().AssetPath("levels");
    // The folder itself, through a link to it.
    const std::optional<FileStamp> stamp = Files::Stamp(Files::Join(folder, "."));
    if (stamp && stamp == countedStamp && folder == countedFolder) return counted;
    int n = 0;
    while (Files::Exists(p->GetFiles().AssetPath(BoardSaveLoad::FileName("levels/", n + 1))))
        ++n;
    countedFolder = folder;
    countedStamp = stamp;
    counted = n;
    return n;
}

bool InGroup(Publisher publisher, int first, int last) {
    const int v = static_cast<int>(publisher);
    return v >= first && v <= last;
}

}  // namespace

const GameConfig& CurrentConfig() {
    static const GameConfig defaults;
    Main* m = Main::main();
    return m ? m->Config : defaults;
}

Main* Main::main() {
    if (_main) return _main;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    std::vector<Main*> found = e->FindComponents<Main>();
    _main = found.empty() ? nullptr : found.front();
    return _main;
}

Main* Main::Create(Engine& engine) {
    GameObject* o = engine.CreateObject("Main");
    Main* m = o->AddComponent<Main>();
    // A second controller has asked for its own destruction in its creation handler.
    return o->IsDestroyed() ? main() : m;
}

bool Main::Create() {
    if (_main && _main != this && !_main->gameObject()->IsDestroyed()) {
        Log::Info("A second controller came with the scene; the first one stays");
        engine().Destroy(gameObject());
        return false;
    }
    _main = this;
    Platform* p = Platform::Get();
    // The build configuration is authored with the game and never changes while it runs.
    if (p) Config = GameConfig::LoadFile(p->GetFiles().AssetPath(GameConfig::kBuildFile));
    if (GameConfig::LevelEditorFromCommandLine) Config.LevelEditor = true;
    if (p) p->SetFullScreen(true);
    if (!MainBase::Create()) return false;
    Loading = Loading::Build(engine(), gameObject());
    BuildCursor();
    if (p) p->GetAds().SetEnabled(Config.LocalAds);
    AdsHelper = gameObject()->AddComponent<mw::AdsHelper>();
    AdsHelper->Attach(nullptr, Config.PublisherIsiOS());

    BuildVersionText = "Save Folder : " + SaveFolder;
    std::replace(BuildVersionText.begin(), BuildVersionText.end(), '\\', '/');
    BuildVersionText +=
        "\nBuild " + Version() + " " + VersionDate() + " - Publisher: " + PublisherName(Config.Publisher);
    if (BuildVersion) BuildVersion->SetText(BuildVersionText);
    Log::Info(BuildVersionText);
    if (p) {
        p->GetAnalytics().CustomEvent("Game Started", {{"Publisher", PublisherName(Config.Publisher)}});
        p->AddFocusListener([id = gameObject()->Id()](bool focused) {
            Engine* e = Engine::Current();
            if (!e || !e->Resolve(id)) return;
            if (Main* m = Main::main()) m->OnFocusChanged(focused);
        });
    }
    Log::Info("Starting the audio player");
    return true;
}

void Main::OnDestroy() {
    if (_main == this) {
        Flush();
        _main = nullptr;
    }
}

void Main::BuildCursor() {
    // Above everything, the loading layer and the launch scene included.
    GameObject* canvas = engine().CreateObject("CursorCanvas", gameObject());
    canvas->layer = "UIGlobal";
    canvas->AddComponent<mw::Canvas>()->sortingOrder = kCursorCanvas;
    GameObject* cursor = engine().CreateObject("GameCursor", canvas);
    cursor->layer = "UIGlobal";
    auto* rect = cursor->AddComponent<UIRect>(Vec2{}, Vec2{48, 48});
    rect->pivot = {9.f / 48.f, 1.f - 9.f / 48.f};  // the star's centre is the hot spot
    cursor->AddComponent<Image>("cursor_wand")->raycastTarget = false;
    cursor->AddComponent<GameCursor>();
}

mw::Player* Main::Player() {
    if (SaveData.ValidActivePlayerIndex())
        return &SaveData.playerList[static_cast<std::size_t>(SaveData.ActivePlayerIndex)];
    // There is no authoring environment here: UseEditorPlayer has nothing to stand in for.
    return nullptr;
}

PlayerSaveData* Main::PlayerData() {
    mw::Player* p = Player();
    return p ? &p->SaveData : nullptr;
}

PlayerSaveData& Main::EnsurePlayer() {
    // The save must be read first, or a default profile would be written over it.
    StartGame();
    if (PlayerSaveData* p = PlayerData()) return *p;
    if (SaveData.playerList.empty()) SaveData.playerList.emplace_back(kDefaultProfileName);
    SaveData.ActivePlayerIndex = 0;
    Log::Info("No active profile: playing as \"" + SaveData.playerList.front().SaveData.Name + "\"");
    Save();
    return *PlayerData();
}

void Main::Load() {
    Platform* p = Platform::Get();
    if (!p) return;
    save_.emplace(p->GetFiles(), p->GetPrefs(), Config, &p->GetWriter());
    save_->Hooks.SetFullScreen = [this](bool f) { SetFullScreen(f); };
    save_->Hooks.SetMusicVolume = [this](float v) { SetMusicVolume(v); };
    save_->Hooks.SetSFXVolume = [this](float v) { SetSFXVolume(v); };
    save_->Hooks.CheckExternalTranslation = [this] { return CheckExternalTranslation(); };
    save_->Hooks.ConfiguraGameLanguage = [this] { ConfiguraGameLanguage(); };
    save_->Load(SaveData);
    // Purchases confirmed by the store before a crash or a kill, not yet in the save just read.
    PurchaseLedger(PurchaseJournalPath(), [this] { return Save() && Flush(); }).Settle(SaveData);
    // A save from a build with more levels, or a hand-edited one, must not point past the shipped set.
    // One past the last is where a player stands who has won every level: the ending's story needs it.
    const int levels = ShippedLevelCount();
    if (levels > 0) {
        for (mw::Player& player : SaveData.playerList) {
            PlayerSaveData& d = player.SaveData;
            const int level = std::clamp(d.Level, 1, levels);
            const int unlocked = std::clamp(d.UnlockedLevel, 1, levels + 1);
            if (level != d.Level || unlocked != d.UnlockedLevel)
                Log::Warning("Profile \"" + d.Name + "\": level " + std::to_string(d.Level) +
                             " and unlocked " + std::to_string(d.UnlockedLevel) + " kept within the " +
                             std::to_string(levels) + " shipped levels");
            d.Level = level;
            d.UnlockedLevel = unlocked;
        }
    }
}

bool Main::Save() {
    savePending_ = false;
    if (!save_) return false;
    return save_->Save(SaveData, Player());
}

bool Main::Flush() {
    const bool handedOver = !savePending_ || Save();
    return save_ ? save_->Flush() && handedOver : handedOver;
}

void Main::Update(float dt) {
    MainBase::Update(dt);
    if (savePending_) Save();
}

void Main::LoadPrefabs() {
    Log::Info("Starting Form Options...");
    formOptions = Prefabs::InstantiateDialog("Prefabs/formOptions", Canvas ? Canvas->gameObject() : nullptr);
    Log::Info("Starting Form Quit Game...");
    formQuitGame =
        Prefabs::InstantiateDialog("Prefabs/formQuitGame", Canvas ? Canvas->gameObject() : nullptr);
    Log::Info("Starting Form Extras");
    formExtras =
        Prefabs::InstantiateDialog("Prefabs/formExtrasComplete", Canvas ? Canvas->gameObject() : nullptr);
    Log::Info("Starting Form Error");
    Prefabs::InstantiateDialog("Prefabs/formError", Canvas ? Canvas->gameObject() : nullptr);
    Log::Info("Starting Rate Control");
    RateControl::Create(engine(), gameObject(), Canvas ? Canvas->gameObject() : nullptr);
    Log::Info("Starting Form In App Purchase");
    // Prices as the local store shows them, in the language just set up: nothing is ever charged.
    if (Platform* p = Platform::Get())
        for (const char* product : {"50diamonds", "130diamonds", "250diamonds"})
            p->GetPurchases().AddProduct({product, p->GetLocalization().Text("shop_price")});
    if (Canvas) {
        formInAppPurchase = mw::formInAppPurchase::Build(engine(), Canvas->gameObject());
        // Above the shop and every other shared form.
        if (Platform* p = Platform::Get())
            BuildLocalServicePanels(engine(), Canvas->gameObject(), p->GetAds(), p->GetPurchases());
    }
    // The input block, the fade and the build panel are on the front canvas, above every form.
}

void Main::ShowInAppPurchase() {
    if (!formInAppPurchase) return;
    // Diamonds need an owner, and no menu picks a profile yet on the way to the shop.
    EnsurePlayer();
    formInAppPurchase->Show();
}

int Main::OnPurchaseCompleted(const PurchaseReport& report) {
    return PurchaseLedger(PurchaseJournalPath(), [this] { return Save() && Flush(); })
        .Credit(SaveData, SaveData.ActivePlayerIndex, report);
}

std::string Main::PurchaseJournalPath() const {
    Platform* p = Platform::Get();
    return p ? p->GetFiles().SavePath(PurchaseLedger::kFile) : std::string(PurchaseLedger::kFile);
}

bool Main::CheckExternalTranslation() {
    Platform* p = Platform::Get();
    if (!p) return false;
    Localization& texts = p->GetLocalization();
    Log::Info("Language: " + texts.CurrentLanguage());
    if (!Config.ExternalTranslation) return false;
    const std::string path = p->GetFiles().AssetPath(GameUtils::AsLanguageCode(Config.GameLanguage) + ".txt");
    std::string error;
    std::optional<std::string> table = Files::Read(path, &error);
    // A build that ships the table ships a good one; a bad one must not stop the game: the built-in
    // tables stay and the configured language is set as without the table.
    if (!table) {
        Log::Error("External translation: " + error);
        return false;
    }
    if (!texts.Import(*table, path)) {
        Log::Error("External translation " + path + " could not be imported; the built-in texts stay");
        return false;
    }
    const std::vector<std::string>& languages = texts.Languages();
    if (languages.size() < 2) {
        Log::Error("External translation " + path + " has fewer than two languages; the built-in texts stay");
        return false;
    }
    texts.SetCurrentLanguage(languages[1]);
    texts.Refresh();
    return true;
}

void Main::ConfiguraGameLanguage() {
    Platform* p = Platform::Get();
    if (!p) return;
    Localization& texts = p->GetLocalization();
    SaveData.GameLanguage = GameUtils::AsLanguageName(Config.GameLanguage);
    if (!SaveData.GameLanguage.empty()) texts.SetCurrentLanguage(SaveData.GameLanguage);
    SaveData.GameLanguage = texts.CurrentLanguage();
}

std::string Main::Version() {
    return CurrentConfig().GameVersion.GameVersionAsTextWithBetaLabel();
}

std::string Main::VersionDate() {
    return CurrentConfig().VersionDate.AsText();
}

std::string Main::VersionDateNoYear() {
    return CurrentConfig().VersionDate.AsTextNoYear();
}

bool Main::IsMobile() const {
    return InGroup(Config.Publisher, 13, 18);
}

bool Main::NeedShowCrossPromotion() const {
    return InGroup(Config.Publisher, 13, 16);
}

bool Main::NeedFacebookPrivacyTerms() const {
    const int v = static_cast<int>(Config.Publisher);
    return v == 2 || v == 12 || v == 20;
}

void Main::OnFocusChanged(bool focused) {
    paused_ = !focused;
    if (!focused && Player()) {
        Save();
        Flush();
    }
}

void Main::CheatUnlockAll() {
    PlayerSaveData* d = PlayerData();
    if (!d) return;
    d->UnlockedLevel = 100;
    for (SchoolItemSave& item : d->SchoolItems)
        item.Locked = false;
}

void Main::CheatRiches() {
    PlayerSaveData* d = PlayerData();
    if (!d) return;
    d->AddGold(100000);
    d->AddDiamond(500);
}

}  // namespace mw
