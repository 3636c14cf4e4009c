// Work split over child processes: the engine keeps its state in globals (the current board, the
// platform), so pieces of work that each build a whole game run side by side only as processes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace mw {

struct ChildResult {
    bool ok = false;   // the child ran to its end
    std::string text;  // what its work returned
};

// Runs work(0) … work(count − 1), at most `jobs` at a time each in a child process of its own, and hands
// every result to `done` in index order as soon as it and all before it are in. With one job, or where
// there are no processes (the browser), the work runs here one piece after another.
void RunInChildren(size_t count, int jobs, const std::function<std::string(size_t)>& work,
                   const std::function<void(size_t, const ChildResult&)>& done);

}  // namespace mw
