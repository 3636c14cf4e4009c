// Builds and tears down the services of one run.
#include "Platform.h"

#include "Log.h"
#include "RecorderAudioBackend.h"
#include "sdl/MixerAudioBackend.h"

namespace mw {

std::string Platform::ResolveAssets(const PlatformSettings& settings) {
    if (!settings.assetsDir.empty()) return settings.assetsDir;
    auto looksLikeAssets = [](const std::string& folder) {
        return Files::IsFolder(Files::Join(folder, "sprites")) ||
               Files::IsFolder(Files::Join(folder, "i18n"));
    };
#ifdef MOONWICK_SOURCE_ASSETS
    if (looksLikeAssets(MOONWICK_SOURCE_ASSETS)) return MOONWICK_SOURCE_ASSETS;
#endif
    const std::string& exe = settings.executablePath;
    const size_t slash = exe.find_last_of('/');
    const std::string beside = Files::Join(slash == std::string::npos ? "." : exe.substr(0, slash), "assets");
    if (!looksLikeAssets(beside))
        Log::Error("Platform: no assets folder found (tried " + beside + "); use --assets DIR");
    return beside;
}

Platform::Platform(const PlatformSettings& settings)
    : previous_(current_),
      headless_(settings.headless),
      seed_(settings.seed ? *settings.seed : RandomSource::ClockSeed()),
      files_(settings.saveDir, ResolveAssets(settings)) {
    current_ = this;
    std::string error;
    if (!Files::CreateFolder(files_.SaveFolder(), &error)) Log::Error("Platform: " + error);
    prefs_ = std::make_unique<Prefs>(files_.SavePath("prefs.json"));
    localization_ = std::make_unique<Localization>(prefs_.get());
    const std::string i18n = files_.AssetPath("i18n");
    if (localization_->LoadFolder(i18n) == 0) Log::Error("Platform: no term tables in " + i18n);
    // Headless runs ignore the system's language so they are the same on every machine.
    localization_->ChooseInitialLanguage(headless_ ? std::string() : Localization::SystemLanguageName());

    std::unique_ptr<AudioBackend> backend;
    if (!headless_) backend = CreateMixerAudioBackend();
    if (!backend) backend = std::make_unique<RecorderAudioBackend>();
    audio_ = std::make_unique<Audio>(std::move(backend));
    const std::string recipes = files_.AssetPath("sounds/recipes.tsv");
    if (auto text = Files::Read(recipes, &error, SoundRecipeTable::kMaxFileBytes)) {
        audio_->LoadRecipes(*text, recipes);
    } else {
        Log::Error("Platform: sounds stay silent: " + error);
    }

    engine_ = std::make_unique<Engine>(seed_);
}

Platform::~Platform() {
    // Objects first: their components still reach the services while they are torn down.
    engine_.reset();
    // Every save is on disk before the run ends (and before a bot removes its play's save folder).
    writer_.reset();
    audio_.reset();
    localization_.reset();
    prefs_.reset();
    current_ = previous_;
}

void Platform::Step(double dt) {
    engine_->Advance(dt);
    audio_->Update(static_cast<float>(dt));
}

}  // namespace mw
