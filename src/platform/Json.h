// One field-by-field JSON mapping for plain records (save file, level files, build configuration).
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace mw {

// Ordered so that a record's fields are written in declaration order.
using Json = nlohmann::ordered_json;

// A record lists its fields once, in declaration order, base record first:
//
//   struct LevelInfo {
//       int Level = 0;
//       bool Played = false;
//       template <class V> void Fields(V& v) { v("Level", Level); v("Played", Played); }
//   };
//   struct Derived : Base {
//       int Extra = 0;
//       template <class V> void Fields(V& v) { Base::Fields(v); v("Extra", Extra); }
//   };
//
// Supported field types: bool, integers, float, double, std::string, enums (as integers),
// std::vector / std::deque of any supported type, nested records. Another type can be mapped by
// specialising JsonCodec<T> with
//   static Json Write(const T&);
//   static bool Read(const Json&, T&, const std::string& path, std::string& error);
// declared before the first record that uses T is read or written.
template <class T>
struct JsonCodec;

namespace json_detail {

template <class T>
struct IsSequence : std::false_type {};
template <class T, class A>
struct IsSequence<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsSequence<std::deque<T, A>> : std::true_type {};

// A float written through a double would show its binary noise (0.7f as 0.699999988079071);
// this gives the shortest decimal that reads back to the same float.
double ShortestDecimal(float value);
// "string", "array", "number" ... for error messages.
std::string TypeName(const Json& value);
// Sets `error` to "<path>: expected <what>, found <type>" and returns false.
bool Mismatch(const std::string& path, const char* what, const Json& found, std::string& error);
std::string Child(const std::string& path, const char* key);
std::string Element(const std::string& path, std::size_t index);

class Writer;
class Reader;

template <class T>
concept HasCodec = requires(const T& value) {
    JsonCodec<T>::Write(value);
};

template <class T>
concept Record = requires(T& record, Writer& writer) {
    record.Fields(writer);
};

template <class T>
Json Write(const T& value);
template <class T>
bool Read(const Json& json, T& value, const std::string& path, std::string& error);

class Writer {
  public:
    Json object = Json::object();
    template <class T>
    void operator()(const char* key, const T& value) {
        object[key] = Write(value);
    }
};

// Keys present replace values, absent keys leave them, unknown keys are never looked at. The first
// failure stops the rest of the record.
class Reader {
  public:
    Reader(const Json& object, const std::string& path, std::string& error)
        : object_(object), path_(path), error_(error) {}
    bool ok() const { return ok_; }

    template <class T>
    void operator()(const char* key, T& value) {
        if (!ok_) return;
        auto it = object_.find(key);
        if (it == object_.end()) return;
        ok_ = Read(*it, value, Child(path_, key), error_);
    }

  private:
    const Json& object_;
    const std::string& path_;
    std::string& error_;
    bool ok_ = true;
};

template <class T>
bool ReadInteger(const Json& json, T& value, const std::string& path, std::string& error) {
    // Out-of-range numbers saturate: a counter written by a newer or edited file still loads.
    using Limits = std::numeric_limits<T>;
    if (json.is_number_unsigned()) {
        const auto v = json.get<std::uint64_t>();
        value = v > static_cast<std::uint64_t>(Limits::max()) ? Limits::max() : static_cast<T>(v);
        return true;
    }
    if (json.is_number_integer()) {
        const auto v = json.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (v < static_cast<std::int64_t>(Limits::min())) {
                value = Limits::min();
                return true;
            }
            if (v > static_cast<std::int64_t>(Limits::max())) {
                value = Limits::max();
                return true;
            }
        } else {
            if (v < 0) {
                value = 0;
                return true;
            }
            if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max())) {
                value = Limits::max();
                return true;
            }
        }
        value = static_cast<T>(v);
        return true;
    }
    if (json.is_number_float()) {
        // 5.0 is an integer written by a float-minded writer; 5.5 is not.
        const double d = json.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return Mismatch(path, "an integer", json, error);
        constexpr double kInt64Edge = 9.2e18;
        const std::int64_t whole = d >= kInt64Edge    ? std::numeric_limits<std::int64_t>::max()
                                   : d <= -kInt64Edge ? std::numeric_limits<std::int64_t>::min()
                                                      : static_cast<std::int64_t>(d);
        return ReadInteger(Json(whole), value, path, error);
    }
    return Mismatch(path, "an integer", json, error);
}

template <class T>
Json Write(const T& value) {
    if constexpr (HasCodec<T>) {
        return JsonCodec<T>::Write(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(ShortestDecimal(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return Json(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsSequence<T>::value) {
        Json array = Json::array();
        for (const auto& element : value)
            array.push_back(Write(element));
        return array;
    } else if constexpr (Record<T>) {
        Writer writer;
        // Fields() serves reading and writing, so it is not const; writing only reads the fields.
        const_cast<T&>(value).Fields(writer);
        return std::move(writer.object);
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON mapping: give it Fields() or a JsonCodec");
    }
}

template <class T>
bool Read(const Json& json, T& value, const std::string& path, std::string& error) {
    if constexpr (HasCodec<T>) {
        return JsonCodec<T>::Read(json, value, path, error);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return Mismatch(path, "true or false", json, error);
        value = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::int64_t raw = 0;
        if (!ReadInteger(json, raw, path, error)) return false;
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(json, value, path, error);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return Mismatch(path, "a number", json, error);
        const double d = json.get<double>();
        constexpr double kMax = static_cast<double>(std::numeric_limits<T>::max());
        value = static_cast<T>(d > kMax ? kMax : d < -kMax ? -kMax : d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_null()) {  // an unset text field of another writer
            value.clear();
            return true;
        }
        if (!json.is_string()) return Mismatch(path, "a string", json, error);
        value = json.get<std::string>();
        return true;
    } else if constexpr (IsSequence<T>::value) {
        if (!json.is_array()) return Mismatch(path, "an array", json, error);
        T fresh;
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            if (!Read(json[i], element, Element(path, i), error)) return false;
            fresh.push_back(std::move(element));
        }
        value = std::move(fresh);
        return true;
    } else if constexpr (Record<T>) {
        if (!json.is_object()) return Mismatch(path, "an object", json, error);
        Reader reader(json, path, error);
        value.Fields(reader);
        return reader.ok();
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON mapping: give it Fields() or a JsonCodec");
    }
}

// Deepest nesting of arrays and objects a parsed text may have. Our files nest about six deep;
// copying, comparing and dumping a value recurse once per level, so deep text must never be built.
inline constexpr int kMaxDepth = 64;

// Parses without exceptions (the browser build may run without them); on failure `error` names
// the line, column and cause. Text nested deeper than kMaxDepth and numbers beyond a double are
// refused before any value is built.
bool Parse(std::string_view text, Json& out, std::string& error);
// The same for the unordered document the level files use.
bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
// Compact UTF-8; invalid UTF-8 in a string is replaced rather than thrown on.
std::string Dump(const Json& json);

}  // namespace json_detail

template <class T>
Json ToJsonValue(const T& record) {
    return json_detail::Write(record);
}

// Compact UTF-8 text of the record, fields in declaration order, no byte-order mark.
template <class T>
std::string ToJson(const T& record) {
    return json_detail::Dump(json_detail::Write(record));
}

// Reads into a copy of `record` and adopts it only when the whole text was understood, so a
// failure never leaves a half-read record. On failure `error` (if given) says where and why.
template <class T>
bool FromJsonValue(const Json& json, T& record, std::string* error = nullptr) {
    std::string message;
    T copy = record;
    if (!json_detail::Read(json, copy, std::string(), message)) {
        if (error) *error = message;
        return false;
    }
    record = std::move(copy);
    return true;
}

template <class T>
bool FromJson(std::string_view text, T& record, std::string* error = nullptr) {
    Json json;
    std::string message;
    if (!json_detail::Parse(text, json, message)) {
        if (error) *error = message;
        return false;
    }
    return FromJsonValue(json, record, error);
}

}  // namespace mw
