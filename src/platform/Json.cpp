// Non-template parts of the JSON mapping: number text, parsing and error messages.
#include "platform/Json.h"

#include <algorithm>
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

// "line L, column C" of a byte offset, counted as the library counts them (from 1).
std::string Place(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Offset of the bracket that opens one level more than `limit`; the text before it is valid JSON,
// so a plain scan that skips strings finds it.
std::size_t TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > limit) return i;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return text.size();
}

// Checks the whole text without building anything: syntax, numbers a double can hold, and depth.
// The library's parser keeps its own stack on the heap, so this pass is safe at any depth.
class Checker : public nlohmann::json_sax<Json> {
  public:
    explicit Checker(std::string_view text) : text_(text) {}
    std::string message;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& ex) override {
        message = ex.what();
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest names line and column.
        const auto tagEnd = message.find("] ");
        if (!message.empty() && message[0] == '[' && tagEnd != std::string::npos) {
            message.erase(0, tagEnd + 2);
        }
        // Syntax errors (ids 1xx) name their place; a number too large for a double does not.
        if (ex.id / 100 != 1) {
            const std::size_t at = position >= token.size() ? position - token.size() : 0;
            message = Place(text_, at) + ": " + message;
        }
        return false;
    }

  private:
    bool Enter() {
        if (++depth_ <= kMaxDepth) return true;
        message = Place(text_, TooDeepAt(text_, kMaxDepth)) + ": lists and objects nested deeper than " +
                  std::to_string(kMaxDepth) + " levels";
        return false;
    }
    bool Leave() {
        --depth_;
        return true;
    }

    std::string_view text_;
    int depth_ = 0;
};

template <class Document>
bool ParseChecked(std::string_view text, Document& out, std::string& error) {
    Checker checker(text);
    if (!Json::sax_parse(text.begin(), text.end(), &checker)) {
        error = checker.message.empty() ? std::string("not valid JSON") : checker.message;
        out = Document();
        return false;
    }
    out = Document::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {  // the check above should have caught it
        error = "not valid JSON";
        out = Document();
        return false;
    }
    return true;
}

}  // namespace

bool Parse(std::string_view text, Json& out, std::string& error) {
    return ParseChecked(text, out, error);
}

bool Parse(std::string_view text, nlohmann::json& out, std::string& error) {
    return ParseChecked(text, out, error);
}

std::string Dump(const Json& json) {
    return json.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

}  // namespace mw::json_detail
