// Lenient field-by-field reading of level-file JSON.
#include "board/LevelFileReader.h"

#include <cmath>
#include <limits>

#include "platform/Log.h"

namespace mw {

// Copies single values out of one parsed JSON object into variables that already hold a default,
// and changes a variable only when the value has a usable type. The Read overloads fetch through
// Child, whose null result stands both for an absent key and for a parent that is not an object; a
// JSON null is passed over just as silently. Other mismatches leave the variable alone and are
// logged through Warn, with Describe keeping the quoted value short.
const nlohmann::json* LevelFileReader::Child(const char* key) const {
    if (!object_.is_object()) return nullptr;
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

std::string LevelFileReader::Describe(const nlohmann::json& value) {
    constexpr std::size_t kLongestText = 40;
    // By default dump throws on invalid UTF-8; the replace handler keeps a bad byte from turning a
    // warning into an exception.
    const auto dump = [](const nlohmann::json& v) {
        return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    switch (value.type()) {
        case nlohmann::json::value_t::array:
            return "a list of " + std::to_string(value.size());
        case nlohmann::json::value_t::object:
            return "an object of " + std::to_string(value.size()) + " keys";
        case nlohmann::json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            if (text.size() <= kLongestText) return dump(value);
            // Cut on a character boundary; the replacement handler covers any odd byte left.
            std::size_t cut = kLongestText;
            // Steps back over UTF-8 continuation bytes: if a two-byte character fills bytes 39 and
            // 40, the cut moves from 40 to 39 and drops it whole.
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut;
            return dump(nlohmann::json(text.substr(0, cut))) + "... (" + std::to_string(text.size()) +
                   " bytes)";
        }
        default:
            return dump(value);
    }
}

void LevelFileReader::Warn(const std::string& what) const {
    Log::Warning("Level file " + source_ + ", " + where_ + ": " + what);
}

void LevelFileReader::Read(const char* key, int& field) const {
    const nlohmann::json* v = Child(key);
    if (v == nullptr || v->is_null()) return;
    if (v->is_number_integer() || v->is_number_unsigned()) {
        // Out-of-range numbers would wrap; they are as wrong as a text.
        if (v->is_number_unsigned() &&
            v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            Warn(std::string("\"") + key + "\" is too large; kept " + std::to_string(field));
            return;
        }
        // The unsigned check has to come first: 18446744073709551615 would turn into -1 here and
        // pass the range test.
        const int64_t n = v->get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            Warn(std::string("\"") + key + "\" is out of range; kept " + std::to_string(field));
            return;
        }
        field = static_cast<int>(n);
        return;
    }
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // Takes 12.0 as 12 but refuses 12.5. The 2e9 bound lies within int's range, so the cast is
        // defined.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2e9) {
            field = static_cast<int>(d);
            return;
        }
    }
    Warn(std::string("\"") + key + "\" should be a whole number but is " + Describe(*v) + "; kept " +
         std::to_string(field));
}

void LevelFileReader::Read(const char* key, bool& field) const {
    const nlohmann::json* v = Child(key);
    if (v == nullptr || v->is_null()) return;
    // Nothing is converted: a 0 or 1 is warned about and the field stays.
    if (v->is_boolean()) {
        field = v->get<bool>();
        return;
    }
    Warn(std::string("\"") + key + "\" should be true or false but is " + Describe(*v) + "; kept " +
         (field ? "true" : "false"));
}

void LevelFileReader::Read(const char* key, std::string& field) const {
    const nlohmann::json* v = Child(key);
    if (v == nullptr || v->is_null()) return;
    if (v->is_string()) {
        field = v->get<std::string>();
        return;
    }
    Warn(std::string("\"") + key + "\" should be a text but is " + Describe(*v) + "; kept \"" + field + "\"");
}

}  // namespace mw
