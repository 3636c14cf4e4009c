// The saved game's load and save steps, with atomic replace, backup and quarantine of bad files.
#include "app/SaveGame.h"

#include "platform/Json.h"
#include "platform/Log.h"

namespace mw {

namespace {

// A damaged file may be large or binary; the log gets enough of it to see what went wrong.
std::string Excerpt(const std::string& text) {
    constexpr std::size_t kMax = 4096;
    if (text.size() <= kMax) return text;
    return text.substr(0, kMax) + "... (" + std::to_string(text.size() - kMax) + " more bytes)";
}

}  // namespace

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
    Log::Info("Load Game");
    Log::Info("Persistent Data Path = " + files_.SaveFolder());
    const std::string path = files_.SavePath(kSaveFile);
    if (Files::Exists(path)) {
        Log::Info("Loading Previous Saved Game");
        std::string text;
        std::string error;
        if (ReadInto(path, data, text, error)) {
            Apply(data);
        } else {
            Log::Error("Error Loading Game - " + error + " - Load Data = " + Excerpt(text));
            // Out of the way before any save can replace it: the profiles in it may be recoverable.
            const std::string bad = files_.SavePath(kBadFile);
            if (Files::Rename(path, bad, &error)) {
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

void SaveGame::KeepBackup(const std::string& path) const {
    // Only a file that still reads as JSON is worth keeping; a damaged one (spoilt since it was
    // loaded) must not replace the last good backup, nor be lost under the new file.
    const auto current = Files::Read(path);
    if (!current) return;
    Json parsed;
    std::string error;
    if (!json_detail::Parse(*current, parsed, error)) {
        const std::string bad = files_.SavePath(kBadFile);
        Log::Warning("Save file \"" + path + "\" is damaged (" + error + "); moved to \"" + bad +
                     "\", the backup is left as it was");
        Files::Rename(path, bad);
        return;
    }
    if (!Files::WriteAtomic(files_.SavePath(kBackupFile), *current, &error)) {
        Log::Warning("Save backup not written: " + error);
    }
}

bool SaveGame::Save(SaveData& data, const Player* activePlayer) {
    if (data.playerList.empty()) return false;
    data.ActivePlayerIndex = -1;
    for (std::size_t i = 0; i < data.playerList.size(); ++i) {
        if (&data.playerList[i] == activePlayer) data.ActivePlayerIndex = static_cast<int>(i);
    }
    const std::string text = ToJson(data);
    const std::string path = files_.SavePath(kSaveFile);
    std::string error;
    if (!Files::CreateFolder(files_.SaveFolder(), &error)) {
        Log::Error("Error Saving Game : " + error);
        return false;
    }
    if (Files::Exists(path)) KeepBackup(path);
    if (!Files::WriteAtomic(path, text, &error)) {
        Log::Error("Error Saving Game : " + error);
        return false;
    }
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

}  // namespace mw
