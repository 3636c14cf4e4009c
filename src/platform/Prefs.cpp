// Preference store kept as one JSON object, written atomically.
#include "platform/Prefs.h"

#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"

namespace mw {

// The path is kept even when loading fails, and loading leaves dirty_ false, so a broken file
// stays on disk until a real change lets Save overwrite it.
Prefs::Prefs(std::string filePath) : path_(std::move(filePath)) {
    if (!Files::Exists(path_)) return;
    std::string error;
    const auto text = Files::Read(path_, &error, kMaxFileBytes);
    if (!text) {
        Log::Error("Preferences: " + error + "; starting with empty preferences");
        return;
    }
    if (!LoadText(*text, error)) {
        Log::Error("Preferences file \"" + path_ + "\" is broken: " + error +
                   "; starting with empty preferences");
    }
}

bool Prefs::LoadText(std::string_view text, std::string& error) {
    // Emptied before parsing, so both failure returns leave an empty store rather than the old
    // values.
    values_ = Json::object();
    Json parsed;
    if (!json_detail::Parse(text, parsed, error)) return false;
    if (!parsed.is_object()) {
        error = "expected an object, found " + json_detail::TypeName(parsed);
        return false;
    }
    values_ = std::move(parsed);
    return true;
}

bool Prefs::HasKey(const std::string& key) const {
    return values_.contains(key);
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    // A stored 2.0 is a float, not an integer, so it gives the default here, while GetFloat
    // accepts a stored 2.
    if (it == values_.end() || !it->is_number_integer()) return defaultValue;
    int value = defaultValue;
    std::string ignored;
    json_detail::ReadInteger(*it, value, key, ignored);
    return value;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->is_number()) return defaultValue;
    float value = defaultValue;
    std::string ignored;
    json_detail::Read(*it, value, key, ignored);
    return value;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return defaultValue;
    return it->get<std::string>();
}

void Prefs::SetInt(const std::string& key, int value) {
    Change(key, Json(value));
}

void Prefs::SetFloat(const std::string& key, float value) {
    // Widening 0.1f directly to double would give about 0.10000000149, hence the conversion before
    // the value is stored.
    Change(key, Json(json_detail::ShortestDecimal(value)));
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Change(key, Json(value));
}

void Prefs::DeleteKey(const std::string& key) {
    // Erasing an absent key removes nothing, so it causes no write.
    if (values_.erase(key) == 0) return;
    dirty_ = true;
    if (autoSave_) Save();
}

void Prefs::Change(const std::string& key, Json value) {
    const auto it = values_.find(key);
    // Same kind and value: nothing to write (an int 1 and a float 1.0 are different kinds).
    if (it != values_.end() && it->type() == value.type() && *it == value) return;
    // Adds a missing key or replaces the old value, even one of another kind.
    values_[key] = std::move(value);
    // Must be set before Save, which returns at once while dirty_ is false.
    dirty_ = true;
    if (autoSave_) Save();
}

bool Prefs::Save() {
    // A store without a path also reports success, but its changes stay marked as unsaved.
    if (!dirty_ || path_.empty()) return true;
    std::string error;
    // A bare file name such as "prefs.json" has an empty parent, so no folder is created for it.
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    if ((!folder.empty() && !Files::CreateFolder(folder, &error)) ||
        !Files::WriteAtomic(path_, json_detail::Dump(values_), &error)) {
        Log::Error("Preferences not saved: " + error);
        return false;
    }
    // Reached only after a successful write; after a failure the next Save writes the whole object
    // again.
    dirty_ = false;
    return true;
}

}  // namespace mw
