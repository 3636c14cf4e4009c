// File operations over POSIX calls and std::filesystem (error codes only, nothing thrown).
#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef __EMSCRIPTEN__
// The browser keeps the save folder in IndexedDB; this copies it there (browser/pre.js).
extern "C" void moonwick_persist_saves();
#endif

namespace mw {

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, std::string_view what, const std::string& path, const std::string& cause) {
    if (error) *error = std::string(what) + " \"" + path + "\": " + cause;
    return false;
}

bool FailErrno(std::string* error, std::string_view what, const std::string& path) {
    return Fail(error, what, path, std::strerror(errno));
}

// Writes all bytes, riding out interrupted and short writes.
bool WriteAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteFile(const std::string& path, std::string_view contents, bool sync, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return FailErrno(error, "cannot create", path);
    if (!WriteAll(fd, contents)) {
        const int cause = errno;
        ::close(fd);
        errno = cause;
        return FailErrno(error, "cannot write", path);
    }
    if (sync && ::fsync(fd) != 0) {
        const int cause = errno;
        ::close(fd);
        errno = cause;
        return FailErrno(error, "cannot flush", path);
    }
    if (::close(fd) != 0) return FailErrno(error, "cannot close", path);
    return true;
}

// After every change on disk: in the browser a reload would lose what is not yet in IndexedDB.
bool Changed() {
#ifdef __EMSCRIPTEN__
    moonwick_persist_saves();
#endif
    return true;
}

}  // namespace

Files::Files(std::string saveFolder, std::string assetsFolder)
    : saveFolder_(saveFolder.empty() ? DefaultSaveFolder() : std::move(saveFolder)),
      assetsFolder_(assetsFolder.empty() ? DefaultAssetsFolder() : std::move(assetsFolder)) {}

std::string Files::DefaultSaveFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) return Join(dataHome, "moonwick");
    const char* home = std::getenv("HOME");
    if (home && *home) return Join(home, ".local/share/moonwick");
    return "moonwick-save";
}

std::string Files::DefaultAssetsFolder() {
#ifdef MOONWICK_SOURCE_ASSETS
    return MOONWICK_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

std::string Files::Join(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (name.empty()) return std::string(folder);
    std::string joined(folder);
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

std::optional<std::string> Files::Read(const std::string& path, std::string* error, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        FailErrno(error, "cannot open", path);
        return std::nullopt;
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            FailErrno(error, "cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        if (static_cast<std::size_t>(n) > maxBytes - contents.size()) {
            Fail(error, "cannot read", path, "larger than " + std::to_string(maxBytes) + " bytes");
            ::close(fd);
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return contents;
}

bool Files::Write(const std::string& path, std::string_view contents, std::string* error) {
    return WriteFile(path, contents, /*sync=*/false, error) && Changed();
}

bool Files::WriteAtomic(const std::string& path, std::string_view contents, std::string* error) {
    // Same folder as the target, so the rename never crosses file systems.
    const std::string temporary = path + ".tmp";
    if (!WriteFile(temporary, contents, /*sync=*/true, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        FailErrno(error, "cannot replace", path);
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; a folder that cannot be synced is not worth failing over.
    const std::string folder = fs::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Changed();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::CreateFolder(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (IsFolder(path)) return true;
    return Fail(error, "cannot create folder", path, ec ? ec.message() : "a file is in the way");
}

std::optional<std::vector<std::string>> Files::List(const std::string& folder, std::string* error) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Fail(error, "cannot list", folder, ec.message());
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    if (ec) {
        Fail(error, "cannot list", folder, ec.message());
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return Fail(error, "cannot rename", from, std::string(std::strerror(errno)) + " (to \"" + to + "\")");
    }
    return Changed();
}

bool Files::Remove(const std::string& path, std::string* error) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return Fail(error, "cannot remove", path, ec.message());
    return Changed();
}

}  // namespace mw
