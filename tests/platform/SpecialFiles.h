// FIFOs, sockets and links in a temp folder, for checks that file operations leave them alone.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace mw::testing_support {

// What is at `path` itself: 'f' file, 'p' FIFO, 'd' folder, 's' socket, 'l' link, 'c' device, '-' nothing.
inline char KindAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return '-';
    if (S_ISREG(st.st_mode)) return 'f';
    if (S_ISFIFO(st.st_mode)) return 'p';
    if (S_ISDIR(st.st_mode)) return 'd';
    if (S_ISSOCK(st.st_mode)) return 's';
    if (S_ISLNK(st.st_mode)) return 'l';
    return 'c';
}

inline bool MakeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0644) == 0;
}

// A bound Unix socket, closed with the object (its name stays until removed).
class SocketFile {
  public:
    explicit SocketFile(const std::string& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ok_ = fd_ >= 0 && path.size() < sizeof address.sun_path &&
              ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SocketFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
    bool Ok() const { return ok_; }

  private:
    int fd_ = -1;
    bool ok_ = false;
};

// Holds a FIFO's read end open without blocking, so a writer's open does not wait for a reader: a write
// that should have been refused lands in the pipe instead of hanging the test.
class FifoReader {
  public:
    explicit FifoReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
    ~FifoReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    bool Ok() const { return fd_ >= 0; }

  private:
    int fd_;
};

// A child process that opens a FIFO for writing, writes `bytes` and exits: a read that waits for a
// writer gets them and an end instead of hanging the test. Killed if it is still waiting at the end.
class FifoFeeder {
  public:
    FifoFeeder(const std::string& path, const std::string& bytes) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::signal(SIGPIPE, SIG_DFL);
            const int fd = ::open(path.c_str(), O_WRONLY);
            if (fd >= 0 && ::write(fd, bytes.data(), bytes.size()) < 0) _exit(2);
            _exit(0);
        }
    }
    ~FifoFeeder() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;
    bool Ok() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};

}  // namespace mw::testing_support
