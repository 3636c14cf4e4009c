// Work split over child processes (see Processes.h).
#include "platform/Processes.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <map>
#include <vector>

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <poll.h>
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

struct RunningChild {
    size_t index;
    ChildProcess child;
    std::string text;  // what its pipe gave so far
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

// Appends what the pipe holds now; false once it is at its end (or broken).
bool ReadSomeFromPipe(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.append(buffer, static_cast<size_t>(n));
        return true;
    }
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
    // A child that ends frees its place for the next piece whatever its index, so one long piece does
    // not hold the others back; results wait here until all before them are handed on. Every pipe is
    // read as it fills, or a child with a long result would wait on its pipe for its turn.
    std::vector<RunningChild> running;
    std::map<size_t, ChildResult> finished;
    size_t next = 0, handed = 0;
    auto handOn = [&] {
        for (auto it = finished.find(handed); it != finished.end(); it = finished.find(handed)) {
            const ChildResult r = std::move(it->second);
            finished.erase(it);
            done(handed++, r);
        }
    };
    while (handed < count) {
        while (next < count && running.size() < static_cast<size_t>(jobs)) {
            ChildProcess child;
            if (!Start(next, work, child)) break;
            running.push_back({next++, child, {}});
        }
        if (running.empty()) {
            // No child could be started: this piece runs here, once those before it are handed on.
            ChildResult r;
            const size_t index = next++;
            r.text = work(index);
            r.ok = true;
            finished.emplace(index, std::move(r));
            handOn();
            continue;
        }
        std::vector<pollfd> fds(running.size());
        for (size_t k = 0; k < running.size(); ++k)
            fds[k] = {running[k].child.fd, POLLIN, 0};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            fds.assign(running.size(), {-1, 0, POLLHUP});  // poll itself failed: read each to its end
            for (size_t k = 0; k < running.size(); ++k)
                fds[k].fd = running[k].child.fd;
        }
        for (size_t k = running.size(); k-- > 0;) {
            if (fds[k].revents == 0) continue;
            RunningChild& r = running[k];
            if (ReadSomeFromPipe(r.child.fd, r.text)) continue;
            ::close(r.child.fd);
            int status = 0;
            while (::waitpid(r.child.pid, &status, 0) < 0 && errno == EINTR) {
            }
            ChildResult result;
            result.text = std::move(r.text);
            result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            finished.emplace(r.index, std::move(result));
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
        }
        handOn();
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
