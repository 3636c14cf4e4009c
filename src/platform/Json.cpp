// Non-template parts of the JSON mapping: number text, parsing and error messages.
#include "platform/Json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mw::json_detail {

double ShortestDecimal(float value) {
    // JSON has no NaN or infinity; a broken volume must not make the whole file unreadable.
    if (std::isnan(value)) return 0.0;
    if (std::isinf(value)) {
        const double edge = static_cast<double>(std::numeric_limits<float>::max());
        return value > 0 ? edge : -edge;
    }
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;  // 9 digits always round-trip a float
    }
    return std::strtod(text, nullptr);
}

std::string TypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number " + value.dump();
        default:
            return "an unsupported value";
    }
}

bool Mismatch(const std::string& path, const char* what, const Json& found, std::string& error) {
    error = (path.empty() ? std::string("top level") : path) + ": expected " + what + ", found " +
            TypeName(found);
    return false;
}

std::string Child(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
}

std::string Element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

namespace {

// Only listens for the syntax error, to report where the text broke without using exceptions.
class ErrorListener : public nlohmann::json_sax<Json> {
  public:
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        message = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest names line and column.
        const auto tagEnd = message.find("] ");
        if (!message.empty() && message[0] == '[' && tagEnd != std::string::npos) {
            message.erase(0, tagEnd + 2);
        }
        return false;
    }
};

}  // namespace

bool Parse(std::string_view text, Json& out, std::string& error) {
    out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!out.is_discarded()) return true;
    ErrorListener listener;
    Json::sax_parse(text.begin(), text.end(), &listener);
    error = listener.message.empty() ? std::string("not valid JSON") : listener.message;
    out = Json();
    return false;
}

std::string Dump(const Json& json) {
    return json.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace mw::json_detail
