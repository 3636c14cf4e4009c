// Loading and saving "save.sav" and the preference copies, as the application controller asks.
#pragma once

#include <memory>
#include <string>

#include "app/GameConfig.h"
#include "app/SaveData.h"
#include "app/SaveHooks.h"
#include "platform/FileWriter.h"
#include "platform/Files.h"
#include "platform/Prefs.h"

namespace mw {

// The save file is replaced atomically, and the previous good file is kept as "save.sav.bak" (a second
// name of it, so nothing is copied). A file that cannot be read is moved aside (so no later save writes
// over the profiles in it) and the backup is loaded instead when there is one. The files moved aside
// are kept newest first: "save.sav.bad", then "save.sav.bad.1" up to "save.sav.bad.4"; a sixth drops
// the oldest. None is ever renamed over another.
//
// With a FileWriter a save only takes the snapshot on the caller's thread; serialising and the disk
// work run on the writer's. Flush() waits for them.
class SaveGame {
  public:
    static constexpr const char* kSaveFile = "save.sav";
    static constexpr const char* kBackupFile = "save.sav.bak";
    static constexpr const char* kBadFile = "save.sav.bad";
    static constexpr int kKeptBadFiles = 5;
    // A profile that has played a few hundred levels writes some hundreds of KB; this leaves room
    // for a hundred such profiles and more, so a save the game wrote is never refused for its size.
    static constexpr std::size_t kMaxFileBytes = Files::kDefaultMaxReadBytes;

    // Without a writer every save is written at once.
    SaveGame(Files& files, Prefs& prefs, const GameConfig& config, FileWriter* writer = nullptr);

    // The name of the file moved aside `age` quarantines ago: 0 is kBadFile, then "save.sav.bad.1" …
    static std::string BadFileName(int age);

    // Set by the controller: screen mode, volumes and the language steps.
    SaveHooks Hooks;

    // Waits for the saves in flight, then reads the save folder's file into `data` (keys present replace
    // values, others keep them), applies screen mode and volumes, then sets up the language. Failures
    // are logged; `data` then keeps what it had.
    void Load(SaveData& data);
    // Does nothing without profiles. Otherwise records the active profile's index (-1 when it is
    // not in the list), hands a copy of `data` to be written, and writes the "MusicVolume",
    // "SfxVolume" and "Language" preferences. False (logged) when the file could not be written; with
    // a background writer that is only known at Flush().
    bool Save(SaveData& data, const Player* activePlayer);
    // Waits until every save handed over is on disk; false when one of them could not be written.
    bool Flush();

    // The stamp of the save file as last loaded or written whole: a file still so stamped is known to be
    // good and becomes the backup unread. Shared with the writes in flight.
    struct KnownGood;

  private:
    bool ReadInto(const std::string& path, SaveData& data, std::string& text, std::string& error) const;
    void Apply(const SaveData& data) const;

    Files& files_;
    Prefs& prefs_;
    const GameConfig& config_;
    FileWriter* writer_;
    std::shared_ptr<KnownGood> known_;
};

}  // namespace mw
