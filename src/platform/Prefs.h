// The preference store: ints, floats and strings by key, kept in a small JSON file of the save folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace mw {

// A value is read back only as the kind it was stored as (an int key asked for as a string gives
// the default); a float may be read from a stored int.
class Prefs {
  public:
    // A store holds a few dozen short values; a file larger than this is not one of ours.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    // Kept in memory only; nothing is ever written.
    Prefs() = default;
    // Loads the file now. A missing file is an empty store; a broken one is logged and treated as
    // empty (and replaced by the next save).
    explicit Prefs(std::string filePath);

    const std::string& FilePath() const { return path_; }

    // Replaces the values with those of the store's text (a JSON object). False with `error` when
    // the text is not one; the store is then empty.
    bool LoadText(std::string_view text, std::string& error);

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

    // A change is written to the file at once (atomically) unless auto-save is off.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    void SetAutoSave(bool autoSave) { autoSave_ = autoSave; }
    bool AutoSave() const { return autoSave_; }
    bool HasUnsavedChanges() const { return dirty_; }
    // Writes pending changes; false (and logged) when the file could not be written, in which
    // case the changes stay pending.
    bool Save();

  private:
    void Change(const std::string& key, Json value);

    std::string path_;
    Json values_ = Json::object();
    bool dirty_ = false;
    bool autoSave_ = true;
};

}  // namespace mw
