// Holds a FileWriter's thread inside a job until the test opens the gate; opened at the end in any case,
// so a failing test never leaves the writer waiting.
#pragma once

#include <functional>
#include <future>

namespace mw::testing_support {

class WriterGate {
  public:
    WriterGate() = default;
    ~WriterGate() { Open(); }
    WriterGate(const WriterGate&) = delete;
    WriterGate& operator=(const WriterGate&) = delete;

    void Open() {
        if (opened_) return;
        opened_ = true;
        open_.set_value();
    }
    // The job to post: it tells it started, then waits for the gate. Post it once.
    std::function<bool()> Job() {
        return [started = &started_, open = open_.get_future().share()] {
            started->set_value();
            open.wait();
            return true;
        };
    }
    // Returns once the writer's thread is inside the job.
    void WaitStarted() { started_.get_future().wait(); }

  private:
    std::promise<void> open_;
    std::promise<void> started_;
    bool opened_ = false;
};

}  // namespace mw::testing_support
