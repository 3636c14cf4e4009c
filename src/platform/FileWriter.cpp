// The background file writer: one thread, a list of waiting jobs by key, and a wait for all of them.
#include "platform/FileWriter.h"

namespace mw {

namespace {

bool RunJob(const std::function<bool()>& job) {
    try {
        return job();
    } catch (...) {
        return false;  // out of memory while serialising, say: the job's file stays as it was
    }
}

}  // namespace

FileWriter::~FileWriter() {
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) return;
        // The thread empties the list before it looks at the stop flag.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool FileWriter::Post(const std::string& key, std::function<bool()> job) {
    if (mode_ == Mode::Immediate) {
        const bool ok = RunJob(job);
        std::lock_guard lock(mutex_);
        allSucceeded_ = allSucceeded_ && ok;
        return ok;
    }
    {
        std::lock_guard lock(mutex_);
        bool replaced = false;
        for (auto& [waitingKey, waitingJob] : waiting_) {
            if (waitingKey == key) {
                waitingJob = std::move(job);
                replaced = true;
                break;
            }
        }
        if (!replaced) waiting_.emplace_back(key, std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return true;
}

bool FileWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !running_; });
    const bool ok = allSucceeded_;
    allSucceeded_ = true;
    return ok;
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, with nothing left to write
        std::function<bool()> job = std::move(waiting_.front().second);
        waiting_.erase(waiting_.begin());
        running_ = true;
        lock.unlock();
        const bool ok = RunJob(job);
        job = nullptr;  // what it captured goes before the next job starts
        lock.lock();
        running_ = false;
        allSucceeded_ = allSucceeded_ && ok;
        if (waiting_.empty()) idle_.notify_all();
    }
}

}  // namespace mw
