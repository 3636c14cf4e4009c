// The engine's log: plain text lines, errors to stderr, capturable by tests.
#include "Log.h"

#include <cstdio>
#include <mutex>

namespace mw {

namespace {
bool gVerbose = false;
// Lines also come from the file writer's thread.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info: ";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, const std::string& text) {
    const std::string line = Prefix(level) + text;
    const std::lock_guard lock(Lock());
    for (LogCapture* c : Captures())
        c->lines_.push_back(line);
    // Tests capture; a captured run stays quiet unless verbose, errors included, so expected errors do not
    // look like failures in the test output.
    const bool captured = !Captures().empty();
    if (gVerbose || (level == LogLevel::Error && !captured)) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::SetVerbose(bool verbose) {
    gVerbose = verbose;
}
bool Log::Verbose() {
    return gVerbose;
}

LogCapture::LogCapture() {
    const std::lock_guard lock(Lock());
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    const std::lock_guard lock(Lock());
    auto& v = Captures();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (*it == this) {
            v.erase(it);
            break;
        }
}

bool LogCapture::Contains(const std::string& substring) const {
    for (const auto& l : lines_)
        if (l.find(substring) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    const std::string p = Prefix(level);
    int n = 0;
    for (const auto& l : lines_)
        if (l.compare(0, p.size(), p) == 0) ++n;
    return n;
}

}  // namespace mw
