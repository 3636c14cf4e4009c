// Analytics kept on the device: custom events appended as JSON lines to a log in the save folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mw {

// No analytics service can exist here, so events stay local and readable: one line per event,
// {"time": <UTC seconds>, "event": name, "data": {key: value …}}. Nothing is ever sent anywhere.
class Analytics {
  public:
    static constexpr const char* kLogFile = "analytics.log";
    // The log is cut in half (oldest lines go) when it passes this size, so it cannot fill a disk.
    static constexpr std::size_t kMaxLogBytes = std::size_t{256} << 10;

    explicit Analytics(std::string logPath) : path_(std::move(logPath)) {}

    using Data = std::vector<std::pair<std::string, std::string>>;
    // False (logged) when the line could not be written.
    bool CustomEvent(const std::string& name, const Data& data = {});
    // Events written by this run, oldest first.
    const std::vector<std::string>& Sent() const { return sent_; }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::vector<std::string> sent_;
};

}  // namespace mw
