// Disk work handed off the game thread: the latest job posted under a name wins over one still waiting.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace mw {

// One background thread runs the posted jobs in turn; a job still waiting under the same key as a new
// one is dropped for it, so a slow disk writes the latest state once instead of every state in a queue.
// A job uses only what it captured (never the game's objects) and reports success; a failure is the
// job's to log. Where there are no threads (the browser build) every job runs at once on the caller's
// thread, which there costs little: that file system is in memory.
class FileWriter {
  public:
    enum class Mode { Background, Immediate };
#ifdef __EMSCRIPTEN__
    static constexpr Mode kDefaultMode = Mode::Immediate;
#else
    static constexpr Mode kDefaultMode = Mode::Background;
#endif

    explicit FileWriter(Mode mode = kDefaultMode) : mode_(mode) {}
    // Runs what is still posted, then stops the thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    Mode GetMode() const {
        return mode_;
    }

    // Background: queues the job (the thread starts with the first one) and returns true. Immediate:
    // runs it now and returns its result.
    bool Post(const std::string& key, std::function<bool()> job);
    // Waits until every job posted before has run (or was dropped for a later one); false when any of
    // them failed since the previous Flush.
    bool Flush();

  private:
    void Run();

    const Mode mode_;
    std::mutex mutex_;
    std::condition_variable wake_;  // the thread: work or stop
    std::condition_variable idle_;  // Flush: nothing waiting, nothing running
    std::vector<std::pair<std::string, std::function<bool()>>> waiting_;
    bool running_ = false;
    bool stop_ = false;
    bool allSucceeded_ = true;
    std::thread thread_;
};

}  // namespace mw
