// File operations over POSIX calls and std::filesystem (error codes only, nothing thrown).
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#ifdef __EMSCRIPTEN__
// The browser keeps the save folder in IndexedDB; this copies it there (browser/pre.js).
extern "C" void moonwick_persist_saves();
#endif

namespace mw {

namespace fs = std::filesystem;

namespace {

std::atomic<long> flushes{0};

// fsync(2), counted.
bool Flush(int fd) {
    flushes.fetch_add(1);
    return ::fsync(fd) == 0;
}

bool FailWithCause(std::string* error, std::string_view what, const std::string& path,
                   const std::string& cause) {
    if (error) *error = std::string(what) + " \"" + path + "\": " + cause;
    return false;
}

bool FailErrno(std::string* error, std::string_view what, const std::string& path) {
    return FailWithCause(error, what, path, std::strerror(errno));
}

// Writes all bytes, riding out interrupted and short writes.
bool WriteAllToFile(int fd, std::string_view contents) {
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

const char* FileKindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a special file";
}

std::string NotRegular(mode_t mode) {
    return std::string("it is ") + FileKindName(mode) + ", not a regular file";
}

// True when nothing is at `path` or a regular file is: the only things a write may replace. A device
// node (a write as root would swap /dev/null for a file) is never touched. A symbolic link is, when
// `linkReplaced`: a rename replaces the link itself and never reaches what it points at, so a save
// kept behind one goes on being saved, as it always was.
bool CheckTarget(const std::string& path, std::string_view what, std::string* error,
                 bool linkReplaced = false) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || FailErrno(error, what, path);
    return S_ISREG(st.st_mode) || (linkReplaced && S_ISLNK(st.st_mode)) ||
           FailWithCause(error, what, path, NotRegular(st.st_mode));
}

// After an open that neither blocked nor followed a link: only a regular file goes on.
bool OpenedRegular(int fd, const std::string& path, std::string_view what, std::string* error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return FailErrno(error, what, path);
    return S_ISREG(st.st_mode) || FailWithCause(error, what, path, NotRegular(st.st_mode));
}

// Writes, optionally syncs, and closes `fd` in every case.
bool FinishWrite(int fd, const std::string& path, std::string_view contents, bool sync, std::string* error) {
    if (!WriteAllToFile(fd, contents)) {
        const int cause = errno;
        ::close(fd);
        errno = cause;
        return FailErrno(error, "cannot write", path);
    }
    if (sync && !Flush(fd)) {
        const int cause = errno;
        ::close(fd);
        errno = cause;
        return FailErrno(error, "cannot flush", path);
    }
    if (::close(fd) != 0) return FailErrno(error, "cannot close", path);
    return true;
}

// Makes way for a temporary: a regular file there is a crash's leftover and goes; anything else may be
// planted (a FIFO would block the open, a link or a device would take the bytes) and is refused.
bool ClearTemporary(const std::string& temporary, std::string* error) {
    struct stat st {};
    if (::lstat(temporary.c_str(), &st) != 0)
        return errno == ENOENT || FailErrno(error, "cannot use", temporary);
    if (!S_ISREG(st.st_mode))
        return FailWithCause(error, "cannot use", temporary, NotRegular(st.st_mode) + "; remove it");
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT)
        return FailErrno(error, "cannot remove", temporary);
    return true;
}

// A new file only: O_EXCL with O_NOFOLLOW never opens what is already there.
int CreateNew(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) FailErrno(error, "cannot create", path);
    return fd;
}

// Makes the renames in the folder of `path` durable; a folder that cannot be synced is not worth failing
// over.
void SyncFolder(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        Flush(dir);
        ::close(dir);
    }
}

// The errors of link(2) on a file system that has no hard links, where a copy stands in.
bool NoHardLinks(int cause) {
    return cause == EPERM || cause == EMLINK || cause == EXDEV || cause == ENOSYS || cause == EOPNOTSUPP;
}

bool LinkOrCopy(const std::string& from, const std::string& to, std::string* error) {
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    if (!NoHardLinks(errno))
        return FailWithCause(error, "cannot link", from,
                             std::string(std::strerror(errno)) + " (to \"" + to + "\")");
    const std::optional<std::string> bytes = Files::Read(from, error);
    if (!bytes) return false;
    const int fd = CreateNew(to, error);
    if (fd < 0) return false;
    if (!FinishWrite(fd, to, *bytes, /*sync=*/true, error)) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

// The folder a Files::MemoryFolder keeps in memory: its entries by full path, the folder itself among
// them. `root` does not change while `active` is set.
class Memory {
  public:
    struct Entry {
        bool folder = false;
        std::string contents;
        uint64_t inode = 0;
        int64_t version = 0;  // stands in for the time of the last change
    };

    std::atomic<bool> active{false};
    std::string root;
    std::mutex mutex;
    std::map<std::string, Entry> entries;

    bool Holds(const std::string& path) const {
        return path.compare(0, root.size(), root) == 0 &&
               (path.size() == root.size() || path[root.size()] == '/');
    }
    Entry* Find(const std::string& path) {
        const auto it = entries.find(Trimmed(path));
        return it == entries.end() ? nullptr : &it->second;
    }
    bool ParentIsFolder(const std::string& path) {
        const std::string p = Trimmed(path);
        const size_t slash = p.rfind('/');
        if (slash == std::string::npos || p.size() <= root.size()) return false;
        const Entry* parent = Find(p.substr(0, slash));
        return parent && parent->folder;
    }
    void Put(const std::string& path, std::string contents) {
        Entry& e = entries[Trimmed(path)];
        if (e.inode == 0) e.inode = nextInode_++;
        e.contents = std::move(contents);
        e.version = nextVersion_++;
    }
    void MakeFolder(const std::string& path) {
        Entry& e = entries[Trimmed(path)];
        if (e.inode == 0) e.inode = nextInode_++;
        e.folder = true;
    }
    // The entries strictly inside `folder`, at any depth.
    std::vector<std::string> Inside(const std::string& folder) const {
        std::vector<std::string> paths;
        const std::string prefix = Trimmed(folder) + "/";
        for (auto it = entries.lower_bound(prefix);
             it != entries.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
            paths.push_back(it->first);
        return paths;
    }
    void Reset() {
        entries.clear();
        nextInode_ = 1;
        nextVersion_ = 1;
    }
    static std::string Trimmed(const std::string& path) {
        std::string p = path;
        while (p.size() > 1 && p.back() == '/')
            p.pop_back();
        return p;
    }

  private:
    uint64_t nextInode_ = 1;
    int64_t nextVersion_ = 1;
};

Memory& TheMemory() {
    static Memory memory;
    return memory;
}

// The memory folder when it holds `path`, else nullptr (the disk's).
Memory* InMemory(const std::string& path) {
    Memory& m = TheMemory();
    return m.active.load(std::memory_order_acquire) && m.Holds(Memory::Trimmed(path)) ? &m : nullptr;
}

bool FailCause(std::string* error, std::string_view what, const std::string& path, int cause) {
    return FailWithCause(error, what, path, std::strerror(cause));
}

// A file written whole under the memory folder (Write, WriteAtomic): same refusals as on disk.
bool MemoryPut(Memory& m, const std::string& path, std::string_view contents, std::string_view what,
               std::string* error) {
    std::lock_guard lock(m.mutex);
    if (const Memory::Entry* e = m.Find(path); e && e->folder)
        return FailWithCause(error, what, path, "a folder");
    if (!m.ParentIsFolder(path)) return FailCause(error, "cannot create", path, ENOENT);
    m.Put(path, std::string(contents));
    return true;
}

bool MemoryCopy(Memory& m, const std::string& from, const std::string& to, bool replace, std::string* error) {
    std::lock_guard lock(m.mutex);
    const Memory::Entry* source = m.Find(from);
    if (!source || source->folder) return FailCause(error, "cannot link", from, source ? EISDIR : ENOENT);
    const Memory::Entry* target = m.Find(to);
    if (target && (!replace || target->folder)) return FailCause(error, "cannot link", to, EEXIST);
    if (!m.ParentIsFolder(to)) return FailCause(error, "cannot link", to, ENOENT);
    m.Put(to, source->contents);
    return true;
}

bool MemoryRename(Memory& m, const std::string& from, const std::string& to, bool replace,
                  std::string* error) {
    const auto fail = [&](int cause) {
        return FailWithCause(error, "cannot rename", from,
                             std::string(std::strerror(cause)) + " (to \"" + to + "\")");
    };
    std::lock_guard lock(m.mutex);
    const std::string source = Memory::Trimmed(from), target = Memory::Trimmed(to);
    const auto it = m.entries.find(source);
    if (it == m.entries.end()) return fail(ENOENT);
    if (!m.ParentIsFolder(target)) return fail(ENOENT);
    if (source == target) return true;
    if (target.compare(0, source.size() + 1, source + "/") == 0) return fail(EINVAL);
    if (const Memory::Entry* there = m.Find(target)) {
        if (!replace) return fail(EEXIST);
        if (there->folder != it->second.folder) return fail(there->folder ? EISDIR : ENOTDIR);
        if (there->folder && !m.Inside(target).empty()) return fail(ENOTEMPTY);
    }
    const std::vector<std::string> inside = m.Inside(source);
    m.entries[target] = std::move(it->second);
    m.entries.erase(source);
    for (const std::string& p : inside) {
        auto node = m.entries.extract(p);
        node.key() = target + p.substr(source.size());
        m.entries.insert(std::move(node));
    }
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
    // Only an absolute one counts (XDG base directories): a relative one would move with the working folder.
    if (dataHome && *dataHome == '/') return Join(dataHome, "moonwick");
    const char* home = std::getenv("HOME");
    if (home && *home) return Join(home, ".local/share/moonwick");
    return "moonwick-save";
}

std::string Files::DefaultCacheFolder() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    if (cacheHome && *cacheHome == '/') return Join(cacheHome, "moonwick");
    const char* home = std::getenv("HOME");
    if (home && *home) return Join(home, ".cache/moonwick");
    return {};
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
    if (Memory* m = InMemory(path)) {
        std::lock_guard lock(m->mutex);
        const Memory::Entry* e = m->Find(path);
        if (!e) {
            FailCause(error, "cannot open", path, ENOENT);
            return std::nullopt;
        }
        if (e->folder) {
            FailWithCause(error, "cannot read", path, "a folder");
            return std::nullopt;
        }
        if (e->contents.size() > maxBytes) {
            FailWithCause(error, "cannot read", path, "larger than " + std::to_string(maxBytes) + " bytes");
            return std::nullopt;
        }
        return e->contents;
    }
    // Non-blocking, so a FIFO without a writer cannot hold the game at the open; fstat then refuses it
    // and anything else that is not a regular file (a device would never end). Regular files ignore the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        FailErrno(error, "cannot open", path);
        return std::nullopt;
    }
    if (!OpenedRegular(fd, path, "cannot read", error)) {
        ::close(fd);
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
            FailWithCause(error, "cannot read", path, "larger than " + std::to_string(maxBytes) + " bytes");
            ::close(fd);
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return contents;
}

bool Files::Write(const std::string& path, std::string_view contents, std::string* error) {
    if (Memory* m = InMemory(path)) return MemoryPut(*m, path, contents, "cannot write", error);
    if (!CheckTarget(path, "cannot write", error)) return false;
    // What got there since the check is neither followed nor waited on, and fstat tells what it is.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return FailErrno(error, "cannot create", path);
    if (!OpenedRegular(fd, path, "cannot write", error)) {
        ::close(fd);
        return false;
    }
    if (::ftruncate(fd, 0) != 0) {
        const int cause = errno;
        ::close(fd);
        errno = cause;
        return FailErrno(error, "cannot write", path);
    }
    return FinishWrite(fd, path, contents, /*sync=*/false, error) && Changed();
}

bool Files::Append(const std::string& path, std::string_view contents, std::string_view header,
                   std::string* error) {
    if (Memory* m = InMemory(path)) {
        std::lock_guard lock(m->mutex);
        const Memory::Entry* e = m->Find(path);
        if (e && e->folder) return FailWithCause(error, "cannot append to", path, "a folder");
        if (!e && !m->ParentIsFolder(path)) return FailCause(error, "cannot create", path, ENOENT);
        std::string text = e ? e->contents : std::string(header);
        text.append(contents);
        m->Put(path, std::move(text));
        return true;
    }
    if (!CheckTarget(path, "cannot append to", error)) return false;
    // O_EXCL first: only the run that creates the file writes the header, however the opens race.
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    const bool created = fd >= 0;
    if (!created) {
        if (errno != EEXIST) return FailErrno(error, "cannot create", path);
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return FailErrno(error, "cannot append to", path);
        if (!OpenedRegular(fd, path, "cannot append to", error)) {
            ::close(fd);
            return false;
        }
    }
    std::string text;
    if (created) text.append(header);
    text.append(contents);
    return FinishWrite(fd, path, text, /*sync=*/false, error) && Changed();
}

long Files::Flushes() {
    return flushes.load();
}

Files::MemoryFolder::MemoryFolder(const std::string& folder) {
    Memory& m = TheMemory();
    std::lock_guard lock(m.mutex);
    m.root = Memory::Trimmed(folder);
    m.Reset();
    m.MakeFolder(m.root);
    m.active.store(true, std::memory_order_release);
}

Files::MemoryFolder::~MemoryFolder() {
    Memory& m = TheMemory();
    std::lock_guard lock(m.mutex);
    m.active.store(false, std::memory_order_release);
    m.Reset();
}

bool Files::WriteAtomic(const std::string& path, std::string_view contents, std::string* error) {
    if (Memory* m = InMemory(path)) return MemoryPut(*m, path, contents, "cannot replace", error);
    if (!CheckTarget(path, "cannot replace", error, /*linkReplaced=*/true)) return false;
    // Same folder as the target, so the rename never crosses file systems.
    const std::string temporary = path + ".tmp";
    if (!ClearTemporary(temporary, error)) return false;
    const int fd = CreateNew(temporary, error);
    if (fd < 0) return false;
    if (!FinishWrite(fd, temporary, contents, /*sync=*/true, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Again: the target may have changed while the temporary was written.
    if (!CheckTarget(path, "cannot replace", error, /*linkReplaced=*/true)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        FailErrno(error, "cannot replace", path);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path);
    return Changed();
}

bool Files::LinkAtomic(const std::string& from, const std::string& to, std::string* error) {
    if (Memory* m = InMemory(to)) {
        if (!InMemory(from))
            return FailWithCause(error, "cannot link", to, "the source is outside the memory folder");
        return MemoryCopy(*m, from, to, /*replace=*/true, error);
    }
    if (!CheckTarget(to, "cannot replace", error, /*linkReplaced=*/true)) return false;
    const std::string temporary = to + ".tmp";
    if (!ClearTemporary(temporary, error) || !LinkOrCopy(from, temporary, error)) return false;
    if (!CheckTarget(to, "cannot replace", error, /*linkReplaced=*/true)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), to.c_str()) != 0) {
        FailErrno(error, "cannot replace", to);
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(to);
    return Changed();
}

bool Files::Link(const std::string& from, const std::string& to, std::string* error) {
    if (Memory* m = InMemory(to)) {
        if (!InMemory(from))
            return FailWithCause(error, "cannot link", to, "the source is outside the memory folder");
        return MemoryCopy(*m, from, to, /*replace=*/false, error);
    }
    return LinkOrCopy(from, to, error) && Changed();
}

bool Files::Exists(const std::string& path) {
    if (Memory* m = InMemory(path)) {
        std::lock_guard lock(m->mutex);
        return m->Find(path) != nullptr;
    }
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<FileStamp> Files::Stamp(const std::string& path) {
    if (Memory* m = InMemory(path)) {
        std::lock_guard lock(m->mutex);
        const Memory::Entry* e = m->Find(path);
        if (!e) return std::nullopt;
        return FileStamp{0, e->inode, e->contents.size(), e->version};
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    FileStamp stamp;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

bool Files::IsFolder(const std::string& path) {
    if (Memory* m = InMemory(path)) {
        std::lock_guard lock(m->mutex);
        const Memory::Entry* e = m->Find(path);
        return e && e->folder;
    }
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::CreateFolder(const std::string& path, std::string* error) {
    if (Memory* m = InMemory(path)) {
        std::lock_guard lock(m->mutex);
        // Every missing folder from the memory folder down, as create_directories does.
        const std::string p = Memory::Trimmed(path);
        for (size_t at = p.find('/', m->root.size() + 1);; at = p.find('/', at + 1)) {
            const std::string folder = at == std::string::npos ? p : p.substr(0, at);
            if (const Memory::Entry* e = m->Find(folder); e && !e->folder)
                return FailWithCause(error, "cannot create folder", path, "a file is in the way");
            m->MakeFolder(folder);
            if (at == std::string::npos) break;
        }
        return true;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    if (IsFolder(path)) return true;
    return FailWithCause(error, "cannot create folder", path, ec ? ec.message() : "a file is in the way");
}

std::optional<std::vector<std::string>> Files::List(const std::string& folder, std::string* error) {
    if (Memory* m = InMemory(folder)) {
        std::lock_guard lock(m->mutex);
        const Memory::Entry* e = m->Find(folder);
        if (!e || !e->folder) {
            FailCause(error, "cannot list", folder, e ? ENOTDIR : ENOENT);
            return std::nullopt;
        }
        std::vector<std::string> names;
        const size_t start = Memory::Trimmed(folder).size() + 1;
        for (const std::string& p : m->Inside(folder))
            if (p.find('/', start) == std::string::npos) names.push_back(p.substr(start));
        return names;  // the map keeps them sorted
    }
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        FailWithCause(error, "cannot list", folder, ec.message());
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    if (ec) {
        FailWithCause(error, "cannot list", folder, ec.message());
        return std::nullopt;
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
    if (Memory* m = InMemory(from); m || InMemory(to)) {
        if (!m || !InMemory(to))
            return FailWithCause(error, "cannot rename", from,
                                 "across the memory folder (to \"" + to + "\")");
        return MemoryRename(*m, from, to, /*replace=*/true, error);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return FailWithCause(error, "cannot rename", from,
                             std::string(std::strerror(errno)) + " (to \"" + to + "\")");
    }
    return Changed();
}

bool Files::RenameNoReplace(const std::string& from, const std::string& to, std::string* error) {
    if (Memory* m = InMemory(from); m || InMemory(to)) {
        if (!m || !InMemory(to))
            return FailWithCause(error, "cannot rename", from,
                                 "across the memory folder (to \"" + to + "\")");
        return MemoryRename(*m, from, to, /*replace=*/false, error);
    }
    const auto fail = [&] {
        return FailWithCause(error, "cannot rename", from,
                             std::string(std::strerror(errno)) + " (to \"" + to + "\")");
    };
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Changed();
    if (errno != EINVAL && errno != ENOSYS) return fail();
#endif
    // Without the kernel's no-replace rename: a look first (one game at a time plays from a save folder).
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return fail();
    }
    if (::rename(from.c_str(), to.c_str()) != 0) return fail();
    return Changed();
}

bool Files::Remove(const std::string& path, std::string* error) {
    if (Memory* m = InMemory(path)) {
        std::lock_guard lock(m->mutex);
        const Memory::Entry* e = m->Find(path);
        if (!e) return true;
        if (e->folder && !m->Inside(path).empty()) return FailCause(error, "cannot remove", path, ENOTEMPTY);
        m->entries.erase(Memory::Trimmed(path));
        return true;
    }
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return FailWithCause(error, "cannot remove", path, ec.message());
    return Changed();
}

}  // namespace mw
