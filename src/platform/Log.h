// The engine's log: plain text lines, errors to stderr, capturable by tests.
#pragma once

#include <string>
#include <vector>

namespace mw {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Verbose: info and warning lines go to stderr too (errors always do).
    static void SetVerbose(bool verbose);
    static bool Verbose();
};

// While alive, every log line is also recorded here (lines read "info: …", "warning: …", "error: …").
// Captures nest; each records the lines written during its own lifetime. Lines the file writer's thread
// logs are there once its Flush returned.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(const std::string& substring) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

  private:
    friend class Log;
    std::vector<std::string> lines_;
};

}  // namespace mw
