// Loading and saving "save.sav" and the preference copies, as the application controller asks.
#pragma once

#include <string>

#include "app/GameConfig.h"
#include "app/SaveData.h"
#include "app/SaveHooks.h"
#include "platform/Files.h"
#include "platform/Prefs.h"

namespace mw {

// The save file is replaced atomically, and the previous good file is kept as "save.sav.bak".
// A file that cannot be read is moved aside to "save.sav.bad" (so no later save writes over the
// profiles in it) and the backup is loaded instead when there is one.
class SaveGame {
  public:
    static constexpr const char* kSaveFile = "save.sav";
    static constexpr const char* kBackupFile = "save.sav.bak";
    static constexpr const char* kBadFile = "save.sav.bad";
    // A profile that has played a few hundred levels writes some hundreds of KB; this leaves room
    // for a hundred such profiles and more, so a save the game wrote is never refused for its size.
    static constexpr std::size_t kMaxFileBytes = Files::kDefaultMaxReadBytes;

    SaveGame(Files& files, Prefs& prefs, const GameConfig& config)
        : files_(files), prefs_(prefs), config_(config) {}

    // Set by the controller: screen mode, volumes and the language steps.
    SaveHooks Hooks;

    // Reads the save folder's file into `data` (keys present replace values, others keep them),
    // applies screen mode and volumes, then sets up the language. Failures are logged; `data`
    // then keeps what it had.
    void Load(SaveData& data);
    // Does nothing without profiles. Otherwise records the active profile's index (-1 when it is
    // not in the list), writes the file and the "MusicVolume", "SfxVolume" and "Language"
    // preferences. False (logged) when the file could not be written.
    bool Save(SaveData& data, const Player* activePlayer);

  private:
    bool ReadInto(const std::string& path, SaveData& data, std::string& text, std::string& error) const;
    void Apply(const SaveData& data) const;
    void KeepBackup(const std::string& path) const;

    Files& files_;
    Prefs& prefs_;
    const GameConfig& config_;
};

}  // namespace mw
