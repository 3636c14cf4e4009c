// A sum of frame times kept exact while its component rests out of the frame pass.
#include "FrameSum.h"

#include <algorithm>

#include "Component.h"
#include "Engine.h"

namespace mw {

FrameLog::~FrameLog() {
    for (FrameSum* s : resting_)
        s->log_ = nullptr;
}

void FrameLog::Add(uint64_t frame, float dt) {
    if (runs_.size() >= kMaxRuns) {
        // Everyone resting holds the frames so far; only the latest run is still needed.
        for (FrameSum* s : resting_)
            s->CatchUp(last_);
        runs_.erase(runs_.begin(), runs_.end() - 1);
    }
    last_ = frame;
    if (runs_.empty() || runs_.back().dt != dt) runs_.push_back({frame, dt});
}

float FrameLog::Replay(float v, uint64_t from, uint64_t to) const {
    if (to <= from || runs_.empty()) return v;
    // The run holding frame from + 1, then run by run.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), from + 1,
                               [](uint64_t f, const Run& r) { return f < r.first; });
    if (it != runs_.begin()) --it;
    for (uint64_t f = from + 1; it != runs_.end() && f <= to; ++it) {
        const uint64_t end = std::min(to + 1, it + 1 != runs_.end() ? (it + 1)->first : to + 1);
        const float dt = it->dt;
        for (; f < end; ++f)
            v += dt;
    }
    return v;
}

FrameSum::~FrameSum() {
    Leave();
}

uint64_t FrameSum::Reached() const {
    return owner_->engine().FrameReached(*owner_);
}

void FrameSum::CatchUp(uint64_t to) const {
    if (to <= through_) return;
    value_ = log_->Replay(value_, through_, to);
    through_ = to;
}

float FrameSum::Get() const {
    if (log_) CatchUp(Reached());
    return value_;
}

FrameSum& FrameSum::operator=(float v) {
    value_ = v;
    if (log_) through_ = Reached();
    return *this;
}

void FrameSum::Rest() {
    if (log_) return;
    FrameLog& log = owner_->engine().Frames();
    through_ = Reached();
    log_ = &log;
    index_ = log.resting_.size();
    log.resting_.push_back(this);
}

void FrameSum::Resume() {
    if (!log_) return;
    CatchUp(Reached());
    Leave();
}

void FrameSum::Leave() {
    if (!log_) return;
    std::vector<FrameSum*>& list = log_->resting_;
    list[index_] = list.back();
    list[index_]->index_ = index_;
    list.pop_back();
    log_ = nullptr;
}

}  // namespace mw
