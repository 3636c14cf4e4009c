// Independent pieces of work spread over the cores, for the long waits of a start without its caches.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace mw {

// Calls work(i) once for every i below count, on up to maxThreads threads (the calling one included),
// and returns when all are done. The browser build runs them one after the other.
template <class Work>
void ParallelFor(std::size_t count, unsigned maxThreads, const Work& work) {
#ifdef __EMSCRIPTEN__
    (void)maxThreads;
    for (std::size_t i = 0; i < count; ++i)
        work(i);
#else
    if (count == 0) return;
    std::atomic<std::size_t> next{0};
    const auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    const auto cores = static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
    const std::size_t helpers =
        std::min({cores, static_cast<std::size_t>(std::max(1u, maxThreads)), count}) - 1;
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < helpers; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& t : pool)
        t.join();
#endif
}

}  // namespace mw
