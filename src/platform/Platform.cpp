// Builds and tears down the services of one run.
#include "Platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "Log.h"
#include "RecorderAudioBackend.h"
#include "StartupTime.h"
#include "sdl/MixerAudioBackend.h"
#include "sdl/SdlFonts.h"

namespace mw {

namespace {

bool LooksLikeAssets(const std::string& folder) {
    return Files::IsFolder(Files::Join(folder, "sprites")) || Files::IsFolder(Files::Join(folder, "i18n"));
}

// The path with its links and dots resolved; as given when it does not exist.
std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// The folder of the program's own file: where the given path really is (an installed program may be
// started through a link), else, for a bare name found on PATH or none, the running program's.
std::string ProgramFolder(const std::string& executablePath) {
    if (executablePath.find('/') != std::string::npos) {
        const std::string real = RealPath(executablePath);
        const size_t slash = real.find_last_of('/');
        return slash == 0 ? "/" : real.substr(0, slash);
    }
    if (char* base = SDL_GetBasePath()) {
        std::string folder(base);
        SDL_free(base);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    return ".";
}

#if defined(MOONWICK_SOURCE_ASSETS) && defined(MOONWICK_BUILD_TREE)
bool InBuildTree(const std::string& programFolder) {
    const std::string tree = RealPath(MOONWICK_BUILD_TREE);
    const std::string folder = RealPath(programFolder);
    return folder == tree || (folder.size() > tree.size() && folder.compare(0, tree.size(), tree) == 0 &&
                              folder[tree.size()] == '/');
}
#endif

}  // namespace

std::vector<std::string> Platform::AssetsSearchPath(const std::string& executablePath) {
    const std::string program = ProgramFolder(executablePath);
    std::vector<std::string> folders;
#if defined(MOONWICK_SOURCE_ASSETS) && defined(MOONWICK_BUILD_TREE)
    if (InBuildTree(program)) folders.push_back(MOONWICK_SOURCE_ASSETS);
#elif defined(MOONWICK_SOURCE_ASSETS)
    folders.push_back(MOONWICK_SOURCE_ASSETS);
#endif
    folders.push_back(Files::Join(program, "assets"));
#ifdef MOONWICK_INSTALLED_ASSETS
    folders.push_back(Files::Join(program, MOONWICK_INSTALLED_ASSETS));
#endif
    return folders;
}

std::string Platform::ResolveAssets(const PlatformSettings& settings) {
    if (!settings.assetsDir.empty()) return settings.assetsDir;
    const std::vector<std::string> folders = AssetsSearchPath(settings.executablePath);
    std::string tried;
    for (const std::string& folder : folders) {
        if (LooksLikeAssets(folder)) return folder;
        tried += (tried.empty() ? "" : ", ") + folder;
    }
    Log::Error("Platform: no assets folder found (tried " + tried + "); use --assets DIR");
    return folders.back();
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
    analytics_ = std::make_unique<Analytics>(files_.SavePath(Analytics::kLogFile));
    // Transaction ids are kept in the save to credit each purchase once, so they must never repeat
    // from one run to the next, even for runs with the same seed: they carry the start time.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    purchases_ = std::make_unique<Purchases>(
        "local-" + std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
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
        audio_->LoadRecipes(*text, recipes,
                            [this](const std::string& file) { return files_.AssetPath(file); });
    } else {
        Log::Error("Platform: sounds stay silent: " + error);
    }

    // Measure only: the fonts open at the first layout, and a window's renderer takes over while it lives.
    metrics_ = std::make_unique<SdlFonts>(nullptr, files_.AssetsFolder());
    previousMetrics_ = TextMetrics::SetCurrent(metrics_.get());

    engine_ = std::make_unique<Engine>(seed_);
}

Platform::~Platform() {
    // Objects first: their components still reach the services while they are torn down.
    engine_.reset();
    // Every save is on disk before the run ends (and before a bot removes its play's save folder).
    writer_.reset();
    audio_.reset();
    analytics_.reset();
    localization_.reset();
    prefs_.reset();
    if (TextMetrics::Current() == metrics_.get()) TextMetrics::SetCurrent(previousMetrics_);
    metrics_.reset();
    current_ = previous_;
}

void Platform::Step(double dt) {
    if (!focused_) return;
    engine_->Advance(dt);
    audio_->Update(static_cast<float>(dt));
    if (headless_) StartupTime::FrameShown();  // the window's counts once it is presented
}

void Platform::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // A copy: a listener may remove itself.
    const auto listeners = focusListeners_;
    for (const auto& [id, listener] : listeners)
        listener(focused);
}

int Platform::AddFocusListener(std::function<void(bool)> listener) {
    const int id = nextFocusListener_++;
    focusListeners_.emplace(id, std::move(listener));
    return id;
}

bool Platform::OpenUrl(const std::string& url) {
    lastUrl_ = url;
    if (headless_) {
        Log::Info("Would open " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace mw
