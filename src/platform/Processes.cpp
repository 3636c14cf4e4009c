// Work split over child processes (see Processes.h).
#include "platform/Processes.h"

#include <cerrno>
#include <cstdio>
#include <deque>
#include <iostream>

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#define MW_HAS_FORK 1
#endif

namespace mw {

namespace {

void RunHere(size_t index, const std::function<std::string(size_t)>& work,
             const std::function<void(size_t, const ChildResult&)>& done) {
    ChildResult r;
    r.text = work(index);
    r.ok = true;
    done(index, r);
}

}  // namespace

#ifdef MW_HAS_FORK

namespace {

struct ChildProcess {
    pid_t pid = -1;
    int fd = -1;
};

bool WriteAllToPipe(int fd, const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

// A child that cannot be started leaves the work to this process.
bool Start(size_t index, const std::function<std::string(size_t)>& work, ChildProcess& child) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    // What the streams hold now would otherwise be written twice, once by the child.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        const bool sent = WriteAllToPipe(pipeFds[1], work(index));
        ::close(pipeFds[1]);
        std::cout.flush();
        std::cerr.flush();
        // No exit handlers: they belong to the parent.
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    child.pid = pid;
    child.fd = pipeFds[0];
    return true;
}

}  // namespace

void RunInChildren(size_t count, int jobs, const std::function<std::string(size_t)>& work,
                   const std::function<void(size_t, const ChildResult&)>& done) {
    if (jobs <= 1 || count <= 1) {
        for (size_t i = 0; i < count; ++i)
            RunHere(i, work, done);
        return;
    }
    std::deque<std::pair<size_t, ChildProcess>> running;  // oldest first
    size_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        while (next < count && running.size() < static_cast<size_t>(jobs)) {
            ChildProcess child;
            if (!Start(next, work, child)) break;
            running.emplace_back(next++, child);
        }
        if (running.empty()) {
            // No child could be started: this piece runs here.
            RunHere(next++, work, done);
            continue;
        }
        auto [index, child] = running.front();
        running.pop_front();
        ChildResult r;
        r.text = ReadAll(child.fd);
        ::close(child.fd);
        int status = 0;
        while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        done(index, r);
    }
}

#else

void RunInChildren(size_t count, int, const std::function<std::string(size_t)>& work,
                   const std::function<void(size_t, const ChildResult&)>& done) {
    for (size_t i = 0; i < count; ++i)
        RunHere(i, work, done);
}

#endif

}  // namespace mw
