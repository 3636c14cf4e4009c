// The sprite cache file: a header, an index of the sprites, then their pixels, each 16-byte aligned.
#include "platform/sdl/AtlasCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Files.h"

namespace mw {
namespace {

constexpr char kMagic[8] = {'M', 'W', 'A', 'T', 'L', 'A', 'S', '\n'};
constexpr std::size_t kAlign = 16;

struct Header {
    char magic[8];
    uint32_t version;
    uint32_t count;
    uint64_t key;
    uint64_t indexBytes;
    uint64_t indexSum;
    uint64_t fileBytes;
};

uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

template <typename T>
void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads fields from the index, refusing to pass its end.
class Reader {
  public:
    Reader(const char* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    bool Get(T& value) {
        if (size_ - at_ < sizeof value) return false;
        std::memcpy(&value, data_ + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool Bytes(std::size_t n, std::string& out) {
        if (size_ - at_ < n) return false;
        out.assign(data_ + at_, n);
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == size_; }

  private:
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::size_t AlignUp(std::size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

uint64_t Hash64(const void* data, std::size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = Mix(seed ^ (size * 0x9e3779b97f4a7c15ULL));
    // Four lanes, so the multiplications overlap.
    uint64_t lanes[4] = {h, h ^ 0x243f6a8885a308d3ULL, h ^ 0x13198a2e03707344ULL, h ^ 0xa4093822299f31d0ULL};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            uint64_t w = 0;
            std::memcpy(&w, p + i + 8 * k, 8);
            lanes[k] = (lanes[k] ^ w) * 0x100000001b3ULL;
            lanes[k] ^= lanes[k] >> 29;
        }
    }
    for (; i < size; ++i)
        lanes[0] = (lanes[0] ^ p[i]) * 0x100000001b3ULL;
    return Mix(lanes[0] ^ Mix(lanes[1]) ^ Mix(lanes[2] + 1) ^ Mix(lanes[3] + 2));
}

uint64_t AtlasCache::Key(const std::vector<Source>& sources, int rasterScale) {
    uint64_t key = Mix(kVersion * 1000003ULL + static_cast<uint64_t>(rasterScale));
    for (const Source& s : sources) {
        key = Hash64(s.name.data(), s.name.size(), key);
        key = Hash64(s.svg.data(), s.svg.size(), key);
    }
    return key;
}

bool AtlasCache::Write(const std::string& path, uint64_t key, const std::vector<Raster>& rasters,
                       std::string* error) {
    std::string index;
    std::size_t indexBytes = 0;
    for (const Raster& r : rasters)
        indexBytes += 4 + r.name.size() + 4 * 6 + 8 * 3;
    std::size_t offset = AlignUp(sizeof(Header) + indexBytes);
    std::vector<std::size_t> offsets;
    for (const Raster& r : rasters) {
        Put(index, static_cast<uint32_t>(r.name.size()));
        index += r.name;
        Put(index, r.naturalSize.x);
        Put(index, r.naturalSize.y);
        Put(index, static_cast<uint32_t>(r.width));
        Put(index, static_cast<uint32_t>(r.height));
        Put(index, r.pixelFormat);
        Put(index, static_cast<uint32_t>(r.opaque ? 1 : 0));
        Put(index, static_cast<uint64_t>(offset));
        Put(index, static_cast<uint64_t>(r.pixels.size()));
        Put(index, Hash64(r.pixels.data(), r.pixels.size()));
        offsets.push_back(offset);
        offset = AlignUp(offset + r.pixels.size());
    }
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.count = static_cast<uint32_t>(rasters.size());
    header.key = key;
    header.indexBytes = index.size();
    header.indexSum = Hash64(index.data(), index.size());
    header.fileBytes = offset;

    // A cache need not survive a power cut (a damaged one is found and rebuilt), so no flush to disk.
    const std::string temporary = path + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return Fail(error, temporary + ": cannot write (" + std::strerror(errno) + ")");
    bool ok = std::fwrite(&header, sizeof header, 1, f) == 1 &&
              std::fwrite(index.data(), 1, index.size(), f) == index.size();
    std::size_t at = sizeof header + index.size();
    static const char kZeros[kAlign] = {};
    for (std::size_t i = 0; ok && i < rasters.size(); ++i) {
        ok =
            std::fwrite(kZeros, 1, offsets[i] - at, f) == offsets[i] - at &&
            std::fwrite(rasters[i].pixels.data(), 1, rasters[i].pixels.size(), f) == rasters[i].pixels.size();
        at = offsets[i] + rasters[i].pixels.size();
    }
    ok = ok && std::fwrite(kZeros, 1, offset - at, f) == offset - at;
    const int savedErrno = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        Files::Remove(temporary);
        return Fail(error, temporary + ": cannot write (" + std::strerror(savedErrno) + ")");
    }
    return Files::Rename(temporary, path, error);
}

AtlasCache::~AtlasCache() {
    Close();
}

void AtlasCache::Close() {
    if (map_) munmap(map_, mapSize_);
    map_ = nullptr;
    mapSize_ = 0;
    rasters_.clear();
    sums_.clear();
    checked_.clear();
}

bool AtlasCache::Open(const std::string& path, uint64_t key, std::string* error) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail(error, path + ": cannot open (" + std::strerror(errno) + ")");
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < static_cast<off_t>(sizeof(Header))) {
        ::close(fd);
        return Fail(error, path + ": not a cache file (too short or not a regular file)");
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return Fail(error, path + ": cannot map (" + std::strerror(errno) + ")");
    map_ = map;
    mapSize_ = size;
    const char* bytes = static_cast<const char*>(map);

    Header header{};
    std::memcpy(&header, bytes, sizeof header);
    std::string why;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
        why = "not a cache file (bad magic)";
    } else if (header.version != kVersion) {
        why = "stale (layout version " + std::to_string(header.version) + ")";
    } else if (header.key != key) {
        why = "stale (made from other sprites or another scale)";
    } else if (header.fileBytes != size) {
        why = "damaged (" + std::to_string(size) + " bytes, the header says " +
              std::to_string(header.fileBytes) + ")";
    } else if (header.indexBytes > size - sizeof header ||
               Hash64(bytes + sizeof header, header.indexBytes) != header.indexSum) {
        why = "damaged (the index does not match its checksum)";
    }
    Reader in(bytes + sizeof header, why.empty() ? header.indexBytes : 0);
    for (uint32_t i = 0; why.empty() && i < header.count; ++i) {
        Raster r;
        uint32_t nameSize = 0, w = 0, h = 0, opaque = 0;
        uint64_t offset = 0, length = 0, sum = 0;
        if (!in.Get(nameSize) || !in.Bytes(nameSize, r.name) || !in.Get(r.naturalSize.x) ||
            !in.Get(r.naturalSize.y) || !in.Get(w) || !in.Get(h) || !in.Get(r.pixelFormat) ||
            !in.Get(opaque) || !in.Get(offset) || !in.Get(length) || !in.Get(sum)) {
            why = "damaged (the index ends early)";
            break;
        }
        if (w == 0 || h == 0 || w > 16384 || h > 16384 || length != uint64_t{w} * h * 4 || offset > size ||
            length > size - offset) {
            why = "damaged (sprite " + r.name + " lies outside the file)";
            break;
        }
        r.width = static_cast<int>(w);
        r.height = static_cast<int>(h);
        r.opaque = opaque != 0;
        r.pixels = std::string_view(bytes + offset, length);
        rasters_.push_back(std::move(r));
        sums_.push_back(sum);
    }
    if (why.empty() && !in.AtEnd()) why = "damaged (the index is longer than its sprites)";
    if (!why.empty()) {
        Close();
        return Fail(error, path + ": " + why);
    }
    checked_.assign(rasters_.size(), -1);
    return true;
}

bool AtlasCache::Verified(std::size_t index) {
    if (index >= rasters_.size()) return false;
    if (checked_[index] < 0) {
        const std::string_view p = rasters_[index].pixels;
        checked_[index] = Hash64(p.data(), p.size()) == sums_[index] ? 1 : 0;
    }
    return checked_[index] == 1;
}

}  // namespace mw
