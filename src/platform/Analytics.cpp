// Local analytics: events appended to a log in the save folder.
#include "platform/Analytics.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Log.h"

namespace mw {

bool Analytics::CustomEvent(const std::string& name, const Data& data) {
    nlohmann::ordered_json line;
    line["time"] = static_cast<long long>(std::time(nullptr));
    line["event"] = name;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& [key, value] : data)
        fields[key] = value;
    line["data"] = fields;
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    sent_.push_back(text);
    if (path_.empty()) return true;
    std::string error;
    std::string contents;
    if (Files::Exists(path_)) {
        std::optional<std::string> old = Files::Read(path_, &error, kMaxLogBytes * 2);
        // An unreadable log is started afresh rather than given up: it holds nothing the player owns.
        if (old) contents = std::move(*old);
    }
    if (contents.size() > kMaxLogBytes) {
        const size_t cut = contents.find('\n', contents.size() / 2);
        contents.erase(0, cut == std::string::npos ? contents.size() : cut + 1);
    }
    contents += text;
    contents += '\n';
    if (!Files::WriteAtomic(path_, contents, &error)) {
        Log::Error("Analytics: the event \"" + name + "\" was not logged: " + error);
        return false;
    }
    return true;
}

}  // namespace mw
