// Lenient field-by-field reading of level-file JSON, with warnings that name the file and the place.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace mw {

// Reads keys of one JSON object into existing fields: a missing key keeps the field, a key of the
// wrong type keeps it too and logs a warning naming `source` and `where`.
class LevelFileReader {
  public:
    LevelFileReader(const nlohmann::json& object, std::string source, std::string where)
        : object_(object), source_(std::move(source)), where_(std::move(where)) {}

    bool Has(const char* key) const { return object_.is_object() && object_.contains(key); }
    const nlohmann::json* Child(const char* key) const;

    void Read(const char* key, int& field) const;
    void Read(const char* key, bool& field) const;
    void Read(const char* key, std::string& field) const;
    void Warn(const std::string& what) const;
    // A short account of a value for a message: scalars as written (long texts cut), lists and
    // objects by their size, so a huge or deeply nested value never fills the log.
    static std::string Describe(const nlohmann::json& value);

    const std::string& Source() const { return source_; }
    const std::string& Where() const { return where_; }

  private:
    const nlohmann::json& object_;
    std::string source_;
    std::string where_;
};

}  // namespace mw
