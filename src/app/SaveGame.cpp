// The saved game's load and save steps, with atomic replace, backup and quarantine of bad files.
#include "app/SaveGame.h"

#include <mutex>
#include <optional>

#include "platform/Json.h"
#include "platform/Log.h"

namespace mw {

struct SaveGame::KnownGood {
    std::mutex mutex;
    std::optional<FileStamp> stamp;

    void Set(std::optional<FileStamp> s) {
        const std::lock_guard lock(mutex);
        stamp = s;
    }
    bool Matches(const FileStamp& s) {
        const std::lock_guard lock(mutex);
        return stamp && *stamp == s;
    }
};

namespace {

// A damaged file may be large or binary; the log gets enough of it to see what went wrong.
std::string Excerpt(const std::string& text) {
    constexpr std::size_t kMax = 4096;
    if (text.size() <= kMax) return text;
    return text.substr(0, kMax) + "... (" + std::to_string(text.size() - kMax) + " more bytes)";
}

// Moves the file at `path` to the newest quarantine name, first shifting the files already there one
// name older up to the first free name (the oldest beyond the limit is dropped). `keepOriginal` leaves
// `path` in place, a second name of the same file, for a save that is about to replace it. Works on
// names only, so it is safe on the writer's thread. False (with `error`) when a step fails: nothing
// kept is lost then, and the file stays where it was.
bool Quarantine(const std::string& folder, const std::string& path, bool keepOriginal, std::string& error) {
    const auto name = [&](int age) { return Files::Join(folder, SaveGame::BadFileName(age)); };
    int gap = 0;
    while (gap < SaveGame::kKeptBadFiles && Files::Stamp(name(gap)))
        ++gap;
    if (gap == SaveGame::kKeptBadFiles) {
        gap = SaveGame::kKeptBadFiles - 1;
        if (!Files::Remove(name(gap), &error)) return false;
    }
    for (int age = gap; age > 0; --age)
        if (!Files::RenameNoReplace(name(age - 1), name(age), &error)) return false;
    if (keepOriginal && Files::Link(path, name(0), &error)) return true;
    return Files::RenameNoReplace(path, name(0), &error);
}

bool ReadsAsJson(const std::string& path, std::string& error) {
    const auto text = Files::Read(path, &error, SaveGame::kMaxFileBytes);
    if (!text) return false;
    Json parsed;
    return json_detail::Parse(*text, parsed, error);
}

// The disk work of one save, on the writer's thread: only what is captured here is used.
struct SaveJob {
    std::string folder;
    std::shared_ptr<const SaveData> snapshot;
    std::shared_ptr<SaveGame::KnownGood> known;

    bool operator()() const {
        const std::string text = ToJson(*snapshot);
        const std::string path = Files::Join(folder, SaveGame::kSaveFile);
        std::string error;
        if (!Files::CreateFolder(folder, &error)) {
            Log::Error("Error Saving Game : " + error);
            return false;
        }
        KeepPrevious(path);
        if (!Files::WriteAtomic(path, text, &error)) {
            Log::Error("Error Saving Game : " + error);
            return false;
        }
        known->Set(Files::Stamp(path));
        return true;
    }

    // The file about to be replaced becomes the backup when it is good: known so when it is still the
    // one loaded or written last, else when it reads as JSON. A damaged one (spoilt since it was
    // loaded) must not replace the last good backup, nor be lost under the new file.
    void KeepPrevious(const std::string& path) const {
        const std::optional<FileStamp> stamp = Files::Stamp(path);
        if (!stamp) return;
        std::string error;
        if (known->Matches(*stamp) || ReadsAsJson(path, error)) {
            if (!Files::LinkAtomic(path, Files::Join(folder, SaveGame::kBackupFile), &error))
                Log::Warning("Save backup not written: " + error);
            return;
        }
        const std::string bad = Files::Join(folder, SaveGame::kBadFile);
        std::string moved;
        if (Quarantine(folder, path, /*keepOriginal=*/true, moved)) {
            Log::Warning("Save file \"" + path + "\" is damaged (" + error + "); moved to \"" + bad +
                         "\", the backup is left as it was");
        } else {
            Log::Error("Save file \"" + path + "\" is damaged (" + error +
                       ") and could not be moved aside: " + moved);
        }
    }
};

}  // namespace

SaveGame::SaveGame(Files& files, Prefs& prefs, const GameConfig& config, FileWriter* writer)
    : files_(files), prefs_(prefs), config_(config), writer_(writer), known_(std::make_shared<KnownGood>()) {}

std::string SaveGame::BadFileName(int age) {
    return age == 0 ? std::string(kBadFile) : std::string(kBadFile) + "." + std::to_string(age);
}

bool SaveGame::ReadInto(const std::string& path, SaveData& data, std::string& text,
                        std::string& error) const {
    text.clear();
    const auto bytes = Files::Read(path, &error, kMaxFileBytes);
    if (!bytes) return false;
    text = *bytes;
    std::string cause;
    if (!FromJson(text, data, &cause)) {
        error = "\"" + path + "\": " + cause;
        return false;
    }
    data.ClampCounters();
    return true;
}

void SaveGame::Apply(const SaveData& data) const {
    if (config_.Publisher != Publisher::WindowsStore && Hooks.SetFullScreen)
        Hooks.SetFullScreen(data.FullScreen);
    if (Hooks.SetMusicVolume) Hooks.SetMusicVolume(data.MusicVolume);
    if (Hooks.SetSFXVolume) Hooks.SetSFXVolume(data.SfxVolume);
}

void SaveGame::Load(SaveData& data) {
    // What is in flight lands first: the file read below is the one last saved.
    Flush();
    Log::Info("Load Game");
    Log::Info("Persistent Data Path = " + files_.SaveFolder());
    const std::string path = files_.SavePath(kSaveFile);
    known_->Set(std::nullopt);
    if (Files::Exists(path)) {
        Log::Info("Loading Previous Saved Game");
        std::string text;
        std::string error;
        const std::optional<FileStamp> stamp = Files::Stamp(path);
        if (ReadInto(path, data, text, error)) {
            known_->Set(stamp);
            Apply(data);
        } else {
            Log::Error("Error Loading Game - " + error + " - Load Data = " + Excerpt(text));
            // Out of the way before any save can replace it: the profiles in it may be recoverable.
            const std::string bad = files_.SavePath(kBadFile);
            if (Quarantine(files_.SaveFolder(), path, /*keepOriginal=*/false, error)) {
                Log::Warning("The unreadable save file was moved to \"" + bad + "\"");
            } else {
                Log::Error("The unreadable save file could not be moved aside: " + error);
            }
            const std::string backup = files_.SavePath(kBackupFile);
            if (Files::Exists(backup)) {
                Log::Info("Loading the backup save file \"" + backup + "\"");
                if (ReadInto(backup, data, text, error)) {
                    Apply(data);
                } else {
                    Log::Error("Error Loading Game - " + error + " - Load Data = " + Excerpt(text));
                }
            }
        }
    } else {
        Log::Info("No Previous Game Found...");
        data.CustomCursor = !config_.NoCustomCursor;
        if (Hooks.SetFullScreen) Hooks.SetFullScreen(data.FullScreen);
    }
    const bool imported = Hooks.CheckExternalTranslation && Hooks.CheckExternalTranslation();
    if (!imported && Hooks.ConfiguraGameLanguage) Hooks.ConfiguraGameLanguage();
}

bool SaveGame::Save(SaveData& data, const Player* activePlayer) {
    if (data.playerList.empty()) return false;
    data.ActivePlayerIndex = -1;
    for (std::size_t i = 0; i < data.playerList.size(); ++i) {
        if (&data.playerList[i] == activePlayer) data.ActivePlayerIndex = static_cast<int>(i);
    }
    // A copy, not the text: copying is cheaper than serialising, which the writer's thread does.
    SaveJob job{files_.SaveFolder(), std::make_shared<const SaveData>(data), known_};
    const bool handedOver = writer_ ? writer_->Post(files_.SavePath(kSaveFile), job) : job();
    if (!handedOver) return false;
    // One write of the preference file for the three values.
    const bool autoSave = prefs_.AutoSave();
    prefs_.SetAutoSave(false);
    prefs_.SetFloat("MusicVolume", data.MusicVolume);
    prefs_.SetFloat("SfxVolume", data.SfxVolume);
    prefs_.SetString("Language", data.GameLanguage);
    prefs_.SetAutoSave(autoSave);
    if (autoSave) prefs_.Save();
    return true;
}

bool SaveGame::Flush() {
    return !writer_ || writer_->Flush();
}

}  // namespace mw
