// A sum of frame times kept exact while its component rests out of the frame pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mw {

class Component;
class FrameSum;

// Each frame's dt, as runs of equal values, for as long as a resting sum may need it.
class FrameLog {
  public:
    FrameLog() = default;
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    ~FrameLog();

    // Frame `frame` runs with `dt`; frames come one by one, counted from 1.
    void Add(uint64_t frame, float dt);
    // `v` plus the dt of every frame after `from` up to `to`, added one at a time in frame order:
    // the very float a component adding its dt each frame would hold.
    float Replay(float v, uint64_t from, uint64_t to) const;
    size_t Runs() const { return runs_.size(); }

  private:
    friend class FrameSum;
    struct Run {
        uint64_t first;  // the run's first frame; it lasts up to the next run's
        float dt;
    };
    // Past this many runs (frame times that vary, as in a window) the resting sums catch up and the
    // older runs go; with the fixed frame time of the bot and the tests there is one run.
    static constexpr size_t kMaxRuns = 256;
    std::vector<Run> runs_;
    uint64_t last_ = 0;
    std::vector<FrameSum*> resting_;
};

// A float that the owner's Update grows by each frame's dt (`Add`). While the owner rests out of the
// frame pass (`Rest` after its Update, `Resume` before it runs again) the additions it skipped are
// replayed from the engine's log when the value is read or the owner resumes, so the value is the
// same float, to the bit, at every moment as if the owner had run every frame: a frame counts once
// the pass has gone past the owner's place in it.
class FrameSum {
  public:
    explicit FrameSum(const Component* owner, float value = 0) : owner_(owner), value_(value) {}
    FrameSum(const FrameSum&) = delete;
    FrameSum& operator=(const FrameSum&) = delete;
    ~FrameSum();

    FrameSum& operator=(float v);
    operator float() const { return Get(); }
    float Get() const;
    void Add(float dt) { value_ += dt; }

    void Rest();
    void Resume();
    bool Resting() const { return log_ != nullptr; }

  private:
    friend class FrameLog;
    // The last frame the owner would have added by now.
    uint64_t Reached() const;
    void CatchUp(uint64_t to) const;
    void Leave();

    const Component* owner_;
    mutable float value_;
    mutable uint64_t through_ = 0;  // while resting: the last frame value_ holds
    FrameLog* log_ = nullptr;       // while resting
    size_t index_ = 0;              // in log_->resting_
};

}  // namespace mw
