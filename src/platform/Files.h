// The per-user save folder, the read-only assets folder, and file operations that report, never throw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// Tells one version of a file from another without reading it: which file it is, its size and its time.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// Every operation that can fail returns false / nullopt and, when `error` is given, a message
// naming the path and the system's reason. Paths are plain strings with '/' separators.
class Files {
  public:
    // An empty save folder means DefaultSaveFolder(); an empty assets folder DefaultAssetsFolder().
    explicit Files(std::string saveFolder = {}, std::string assetsFolder = {});

    // $XDG_DATA_HOME/moonwick when that is absolute, else $HOME/.local/share/moonwick, else ./moonwick-save.
    static std::string DefaultSaveFolder();
    // Where files that can always be made again are kept: $XDG_CACHE_HOME/moonwick when that is
    // absolute, else $HOME/.cache/moonwick; empty when there is no home.
    static std::string DefaultCacheFolder();
    // The assets folder of the source tree the program was built from.
    static std::string DefaultAssetsFolder();

    const std::string& SaveFolder() const { return saveFolder_; }
    const std::string& AssetsFolder() const { return assetsFolder_; }
    void SetSaveFolder(std::string folder) { saveFolder_ = std::move(folder); }
    void SetAssetsFolder(std::string folder) { assetsFolder_ = std::move(folder); }

    // A file or folder inside the save folder / the assets folder.
    std::string SavePath(std::string_view name) const { return Join(saveFolder_, name); }
    std::string AssetPath(std::string_view name) const { return Join(assetsFolder_, name); }

    static std::string Join(std::string_view folder, std::string_view name);

    // Reads no further than this unless told otherwise: far above any file of the game, low enough
    // that a runaway file cannot take the memory.
    static constexpr std::size_t kDefaultMaxReadBytes = std::size_t{64} << 20;

    // Whole-file read, bytes as they are (the game's texts are UTF-8). Only a regular file is read: a
    // FIFO, a device or a folder is refused at once, never waited on. A file longer than `maxBytes`
    // fails with "larger than N bytes" after reading at most one buffer past the limit.
    static std::optional<std::string> Read(const std::string& path, std::string* error = nullptr,
                                           std::size_t maxBytes = kDefaultMaxReadBytes);
    // Plain write: truncates and writes. A crash midway can leave a partial file; use WriteAtomic
    // for anything that must survive one. Writes (this and the ones below) refuse a target that
    // exists and is not a regular file (a device, FIFO, socket or folder); this one refuses a
    // symbolic link too, which it would write through, while the atomic ones replace the link itself.
    static bool Write(const std::string& path, std::string_view contents, std::string* error = nullptr);
    // Adds `contents` at the end of the file without reading or rewriting what is there. When the file
    // does not exist yet it is created with `header` before `contents`, so a header is written once.
    // Refuses what Write refuses.
    static bool Append(const std::string& path, std::string_view contents, std::string_view header = {},
                       std::string* error = nullptr);
    // Writes "<path>.tmp" beside the target, flushes it to disk, then renames it over the target,
    // so the target is always either the old or the new contents. On failure the old file stays
    // and the temporary is removed. A regular file left at "<path>.tmp" (by a crash) is replaced;
    // anything else there is refused and left alone.
    static bool WriteAtomic(const std::string& path, std::string_view contents, std::string* error = nullptr);
    // While one lives, the files and folders under `folder` (the folder itself included) are kept in
    // memory only: every operation below on a path there works on them and none reaches the disk,
    // and they are gone with it. For throwaway runs whose saves are never looked at afterwards (the
    // bot's plays). One at a time; safe to use from the file writer's thread.
    class MemoryFolder {
      public:
        explicit MemoryFolder(const std::string& folder);
        ~MemoryFolder();
        MemoryFolder(const MemoryFolder&) = delete;
        MemoryFolder& operator=(const MemoryFolder&) = delete;
    };
    // Flushes to disk made by this process so far.
    static long Flushes();
    // Makes `to` another name of the file at `from` (a hard link: no bytes copied), replacing what
    // is at `to` in one step through "<to>.tmp", and syncs the folder. Where the file system has
    // no hard links (the browser's) the file is copied instead.
    static bool LinkAtomic(const std::string& from, const std::string& to, std::string* error = nullptr);
    // Another name for the file at `from`, as LinkAtomic, but fails when `to` exists.
    static bool Link(const std::string& from, const std::string& to, std::string* error = nullptr);

    static bool Exists(const std::string& path);
    // The stamp of what is at `path` itself (a symbolic link is not followed); nullopt when nothing is.
    static std::optional<FileStamp> Stamp(const std::string& path);
    static bool IsFolder(const std::string& path);
    // Creates the folder and any missing parents; true when it exists afterwards.
    static bool CreateFolder(const std::string& path, std::string* error = nullptr);
    // Names (not paths) of the entries of a folder, sorted.
    static std::optional<std::vector<std::string>> List(const std::string& folder,
                                                        std::string* error = nullptr);
    // Replaces `to` if it exists.
    static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
    // Fails when `to` exists, so nothing is ever lost under the new name.
    static bool RenameNoReplace(const std::string& from, const std::string& to, std::string* error = nullptr);
    // Removes a file or an empty folder; removing what is not there is not an error.
    static bool Remove(const std::string& path, std::string* error = nullptr);

  private:
    std::string saveFolder_;
    std::string assetsFolder_;
};

}  // namespace mw
