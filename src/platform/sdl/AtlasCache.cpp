// The sprite cache file: a header, an index of the sprites, then their packed pixels, each 16-byte
// aligned.
#include "platform/sdl/AtlasCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/sdl/ParallelFor.h"

namespace mw {
namespace {

constexpr char kAtlasMagic[8] = {'M', 'W', 'A', 'T', 'L', 'A', 'S', '\n'};
constexpr std::size_t kAlign = 16;
// Trim deletes by this prefix and the ".bin" ending, so it has to stay in step with the names
// FileName makes.
constexpr const char* kFilePrefix = "sprite-atlas";
// How a sprite's pixels are stored.
constexpr uint32_t kRaw = 0, kPacked = 1;
constexpr unsigned kMaxPackThreads = 8;

// The packing's codes: a run of the previous pixel, a slot of the recent-colour table, a small or a
// larger difference to the previous pixel (alpha unchanged), or the colour in full.
constexpr uint8_t kSlot = 0x00, kSmall = 0x40, kLarger = 0x80, kRun = 0xc0, kRgb = 0xfe, kRgba = 0xff;
constexpr int kMaxRun = 62;  // kRun + 61 is the last code below kRgb

// The default is opaque black, not transparent. Pack and PackedPixelReader both start from it, as
// previous pixel and in every table slot, and must go on agreeing.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Pixel&) const = default;
};

// Picks a pixel's place in the recent-colour table: (10, 20, 30, 255) sums to 3145, which gives
// slot 9. Different colours can share a slot, so Pack compares the whole pixel before using one.
int SlotOf(const Pixel& p) {
    return (p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) & 63;
}

// The difference wraps at 256, so 2 after 254 counts as +4. The reader's additions wrap the same
// way and land on the exact value.
int8_t Delta(uint8_t now, uint8_t before) {
    return static_cast<int8_t>(static_cast<uint8_t>(now - before));
}

// Written and read as raw memory, 48 bytes without padding, in the machine's byte order. A changed
// field changes the file's layout and so needs a new kVersion.
struct Header {
    char magic[8];
    uint32_t version;
    uint32_t count;
    uint64_t key;
    uint64_t indexBytes;
    uint64_t indexSum;
    uint64_t fileBytes;
};

// Spreads each input bit over the whole word. Every step can be undone, so two different inputs
// never give the same result.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// Appends the value's bytes as they lie in memory. The argument's type fixes the field's width,
// hence the casts in Write, and Open must read back the same type.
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
        // at_ never passes size_, so this subtraction cannot wrap, whereas adding a huge length to
        // at_ could.
        if (size_ - at_ < sizeof value) return false;
        // Names of any length come before the numbers, so a field may lie at an unaligned address;
        // memcpy copes with that.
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

// Rounds up to the next multiple of kAlign: 0 stays 0, 1 and 16 give 16, 17 gives 32.
std::size_t AlignUp(std::size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}

// The result is false in every case, so a caller can report and fail in one return; a null error
// just drops the message.
bool CacheFailure(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

}  // namespace

// Whole 32-byte blocks feed the four lanes, eight bytes each, and the rest goes byte by byte into
// lane 0: 70 bytes make two blocks and six single bytes. Passing one result as the next seed
// chains several inputs, as Key does.
uint64_t Hash64(const void* data, std::size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The size is part of the start value, so inputs that differ only in length, such as runs of
    // zeros, start apart.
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
    // Xor ignores order and cancels equal terms. The added 1 and 2 keep lanes 1 to 3 distinct, so
    // equal lanes do not vanish and swapped ones change the result.
    return Mix(lanes[0] ^ Mix(lanes[1]) ^ Mix(lanes[2] + 1) ^ Mix(lanes[3] + 2));
}

// Tries the codes from cheapest to dearest for each pixel. Two pixels of (10, 20, 30, 255) at the
// start become fe 0a 14 1e for the colour and c0 for a run of one. Noise can cost up to five bytes
// a pixel, so the result may be larger than the input. Bytes after the last whole pixel are
// ignored.
std::string AtlasCache::Pack(std::string_view rgba) {
    std::string out;
    out.reserve(rgba.size() / 8);
    const auto* bytes = reinterpret_cast<const uint8_t*>(rgba.data());
    const std::size_t count = rgba.size() / 4;
    Pixel seen[64] = {};
    Pixel previous;
    int run = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Pixel p{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
        if (p == previous) {
            // A run is stored as its length minus one and cut at 62, since longer ones would
            // collide with kRgb and kRgba. 100 repeats become 0xfd (62) and 0xe5 (38).
            if (++run == kMaxRun) {
                out += static_cast<char>(kRun | (run - 1));
                run = 0;
            }
            continue;
        }
        // The run has to go out before this pixel's own code, because the reader repeats whatever
        // pixel it produced last.
        if (run > 0) {
            out += static_cast<char>(kRun | (run - 1));
            run = 0;
        }
        const int slot = SlotOf(p);
        if (seen[slot] == p) {
            out += static_cast<char>(kSlot | slot);
        } else if (p.a == previous.a) {
            const int dr = Delta(p.r, previous.r), dg = Delta(p.g, previous.g), db = Delta(p.b, previous.b);
            // Red and blue are taken relative to green, as the channels often change together.
            // Differences of 10, 12 and 9 give dg 12, rg -2 and bg -3, stored as 0xac 0x65.
            const int rg = dr - dg, bg = db - dg;
            if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                // Each difference of -2 to 1 is shifted to 0 to 3 and takes two bits; +1 in all
                // three channels gives 0x7f.
                out += static_cast<char>(kSmall | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2));
            } else if (dg >= -32 && dg <= 31 && rg >= -8 && rg <= 7 && bg >= -8 && bg <= 7) {
                out += static_cast<char>(kLarger | (dg + 32));
                out += static_cast<char>((rg + 8) << 4 | (bg + 8));
            } else {
                out += static_cast<char>(kRgb);
                out += static_cast<char>(p.r), out += static_cast<char>(p.g), out += static_cast<char>(p.b);
            }
        } else {
            out += static_cast<char>(kRgba);
            out += static_cast<char>(p.r), out += static_cast<char>(p.g), out += static_cast<char>(p.b);
            out += static_cast<char>(p.a);
        }
        // The table changes only after the lookup, and not for pixels inside a run. The reader
        // follows the same rule; if either side differed, later slot codes would name the wrong
        // colour.
        seen[slot] = p;
        previous = p;
    }
    // A picture that ends in repeated pixels still has its last run pending here.
    if (run > 0) out += static_cast<char>(kRun | (run - 1));
    return out;
}

// On failure rgba keeps its new size and whatever was unpacked before the break, so its contents
// count only when the result is true.
bool AtlasCache::Unpack(std::string_view packed, std::size_t pixelCount, std::string& rgba) {
    rgba.resize(pixelCount * 4);
    return UnpackInto(packed, pixelCount, reinterpret_cast<uint8_t*>(rgba.data()));
}

// Reads a packed stream a stretch of pixels at a time, so a large picture can be unpacked in bands.
// A run may carry over from one stretch into the next.
class PackedPixelReader {
  public:
    // Keeps a pointer to the packed bytes and no copy, so they must outlive the reader.
    explicit PackedPixelReader(std::string_view packed)
        : in_(reinterpret_cast<const uint8_t*>(packed.data())), size_(packed.size()) {}

    // Writes the next `count` pixels to `out`; false when the stream ends or breaks first.
    bool Next(std::size_t count, uint8_t* out) {
        // Worked on in locals: bytes written through `out` may alias the members, which the compiler
        // would then load again after every pixel.
        const uint8_t* const in = in_;
        const std::size_t size = size_;
        std::size_t at = at_, run = run_, done = 0;
        Pixel p = p_;
        Pixel seen[64];
        std::copy(std::begin(seen_), std::end(seen_), seen);
        // A run cut by the previous call's end goes on first.
        const std::size_t carried = std::min(run, count);
        for (; done < carried; ++done)
            std::memcpy(out + 4 * done, &p, 4);
        run -= carried;
        bool whole = true;
        while (done < count) {
            if (at >= size) {
                whole = false;
                break;
            }
            const uint8_t code = in[at++];
            if (code == kRgb || code == kRgba) {
                // The byte count is checked before anything is read, so a stream cut inside a
                // colour fails instead of reading past its end. kRgb leaves the alpha as it was.
                const std::size_t need = code == kRgb ? 3 : 4;
                if (size - at < need) {
                    whole = false;
                    break;
                }
                p.r = in[at], p.g = in[at + 1], p.b = in[at + 2];
                if (code == kRgba) p.a = in[at + 3];
                at += need;
            } else if ((code & 0xc0) == kRun) {
                // Only what fits this stretch is written. With code 0xe5 (38 pixels) and 10 still
                // wanted, 10 go out and 28 wait in run for the next call.
                const std::size_t n = static_cast<std::size_t>(code & 0x3f) + 1;
                const std::size_t here = std::min(n, count - done);
                for (std::size_t k = 0; k < here; ++k, ++done)
                    std::memcpy(out + 4 * done, &p, 4);
                run = n - here;
                // Skips the table update below, as Pack does for runs.
                continue;
            } else if ((code & 0xc0) == kSlot) {
                // kSlot's upper two bits are zero, so the code is itself the slot, 0 to 63.
                p = seen[code];
            } else if ((code & 0xc0) == kSmall) {
                p.r = static_cast<uint8_t>(p.r + ((code >> 4) & 3) - 2);
                p.g = static_cast<uint8_t>(p.g + ((code >> 2) & 3) - 2);
                p.b = static_cast<uint8_t>(p.b + (code & 3) - 2);
            } else {
                if (at >= size) {
                    whole = false;
                    break;
                }
                // Undoes the two-byte difference: 0xac 0x65 gives dg 12, then red 12 + 6 - 8 = 10
                // and blue 12 + 5 - 8 = 9.
                const int dg = (code & 0x3f) - 32, next = in[at++];
                p.r = static_cast<uint8_t>(p.r + dg + (next >> 4) - 8);
                p.g = static_cast<uint8_t>(p.g + dg);
                p.b = static_cast<uint8_t>(p.b + dg + (next & 15) - 8);
            }
            seen[SlotOf(p)] = p;
            std::memcpy(out + 4 * done++, &p, 4);
        }
        // Table, position, pending run and last pixel all go back together; the next call resumes
        // from them in the middle of the stream.
        std::copy(std::begin(seen), std::end(seen), seen_);
        at_ = at;
        run_ = run;
        p_ = p;
        return whole;
    }
    // Every byte read and no run left over: the stream gave exactly the pixels asked for.
    bool AtEnd() const { return at_ == size_ && run_ == 0; }

  private:
    const uint8_t* in_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::size_t run_ = 0;
    Pixel seen_[64] = {};
    Pixel p_;
};

// Next catches a stream that is too short, AtEnd one with bytes or part of a run left over. `out`
// must have room for pixelCount * 4 bytes.
bool AtlasCache::UnpackInto(std::string_view packed, std::size_t pixelCount, uint8_t* out) {
    PackedPixelReader reader(packed);
    return reader.Next(pixelCount, out) && reader.AtEnd();
}

// The key is padded to 16 hex digits, so the name has 33 characters and fits the buffer.
std::string AtlasCache::FileName(uint64_t key) {
    char name[64];
    std::snprintf(name, sizeof name, "%s-%016llx.bin", kFilePrefix, static_cast<unsigned long long>(key));
    return name;
}

int AtlasCache::Trim(const std::string& folder, const std::string& keep, std::size_t maxBytes,
                     std::size_t maxFiles) {
    // A folder that cannot be listed counts as nothing to remove.
    const auto names = Files::List(folder);
    if (!names) return 0;
    struct Found {
        std::string path;
        FileStamp stamp;
    };
    std::vector<Found> files;
    for (const std::string& name : *names) {
        // A temporary is another start's file being written (or a crash's, replaced by the next write).
        if (name.rfind(kFilePrefix, 0) != 0 || name == keep || name.size() < 4 ||
            name.compare(name.size() - 4, 4, ".bin") != 0)
            continue;
        const std::string path = Files::Join(folder, name);
        // A file without a readable stamp is left out: neither counted against the limits nor
        // removed.
        if (const std::optional<FileStamp> stamp = Files::Stamp(path)) files.push_back({path, *stamp});
    }
    int removed = 0;
    std::size_t bytes = 0, count = 0;
    // The kept file uses up its share of both limits before any other is considered, and nothing
    // if it does not exist yet.
    if (const std::optional<FileStamp> kept = Files::Stamp(Files::Join(folder, keep))) {
        bytes = kept->size;
        count = 1;
    }
    // Newest first: those are kept while they fit, and every one older than the first that does not.
    std::sort(files.begin(), files.end(), [](const Found& a, const Found& b) {
        return a.stamp.modifiedNanoseconds > b.stamp.modifiedNanoseconds;
    });
    bool room = true;
    for (const Found& f : files) {
        // Once false, room stays false. With a limit of 64 MB, 10 MB kept and others of 30, 40 and
        // 5 MB from newest to oldest, the 30 stays and the 40 goes, and so does the 5 although it
        // would fit.
        room = room && count < maxFiles && bytes + f.stamp.size <= maxBytes;
        if (room) {
            bytes += f.stamp.size;
            ++count;
            continue;
        }
        std::string error;
        if (Files::Remove(f.path, &error)) {
            ++removed;
            Log::Info("Sprites: dropped the least recently used cache file " + f.path + " (" +
                      std::to_string(f.stamp.size >> 20) + " MB)");
        } else {
            Log::Warning("Sprites: the old cache file is not removed: " + error);
        }
    }
    return removed;
}

// Each hash seeds the next, so order matters. Name and contents are hashed separately with their
// sizes, so moving a character from one to the other changes the key. kVersion takes part, which
// gives a new layout a new file name as well.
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
    // Packed where that is smaller (always, for drawn art); noise would be stored as it is.
    std::vector<std::string> packed;
    std::vector<std::string_view> stored;
    std::vector<uint32_t> encodings;
    // Sized beforehand, so each call assigns its own element and the vector never reallocates
    // under another thread. The views in `stored` point into these strings, which must stay
    // unchanged until the file is written.
    packed.resize(rasters.size());
    ParallelFor(rasters.size(), kMaxPackThreads, [&](std::size_t i) { packed[i] = Pack(rasters[i].pixels); });
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        // On equal sizes the raw pixels win, which spares the unpacking later.
        const bool smaller = packed[i].size() < rasters[i].pixels.size();
        stored.push_back(smaller ? std::string_view(packed[i]) : rasters[i].pixels);
        encodings.push_back(smaller ? kPacked : kRaw);
    }
    std::string index;
    // The index's size is needed before it is built, because the offsets stored in it depend on
    // it. This sum must match the fields put below: a four-letter name takes 60 bytes, so a lone
    // sprite's pixels start at 48 + 60 = 108, rounded up to 112.
    std::size_t indexBytes = 0;
    for (const Raster& r : rasters)
        indexBytes += 4 + r.name.size() + 4 * 7 + 8 * 3;
    std::size_t offset = AlignUp(sizeof(Header) + indexBytes);
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        const Raster& r = rasters[i];
        // Open reads these fields in exactly this order and with these widths; change both
        // together and raise kVersion.
        Put(index, static_cast<uint32_t>(r.name.size()));
        index += r.name;
        Put(index, r.naturalSize.x);
        Put(index, r.naturalSize.y);
        Put(index, static_cast<uint32_t>(r.width));
        Put(index, static_cast<uint32_t>(r.height));
        Put(index, r.pixelFormat);
        Put(index, static_cast<uint32_t>(r.opaque ? 1 : 0));
        Put(index, encodings[i]);
        Put(index, static_cast<uint64_t>(offset));
        Put(index, static_cast<uint64_t>(stored[i].size()));
        // The checksum covers the bytes as stored, so damage shows before any unpacking.
        Put(index, Hash64(stored[i].data(), stored[i].size()));
        offsets.push_back(offset);
        offset = AlignUp(offset + stored[i].size());
    }
    Header header{};
    std::memcpy(header.magic, kAtlasMagic, sizeof kAtlasMagic);
    header.version = kVersion;
    header.count = static_cast<uint32_t>(rasters.size());
    header.key = key;
    header.indexBytes = index.size();
    header.indexSum = Hash64(index.data(), index.size());
    // After the loop, offset is the aligned end of the last sprite, and so the whole file's size.
    header.fileBytes = offset;

    // A cache need not survive a power cut (a damaged one is found and rebuilt), so no flush to disk.
    const std::string temporary = path + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return CacheFailure(error, temporary + ": cannot write (" + std::strerror(errno) + ")");
    bool ok = std::fwrite(&header, sizeof header, 1, f) == 1 &&
              std::fwrite(index.data(), 1, index.size(), f) == index.size();
    // Tracks the position in the file. Each gap up to the next offset is filled from kZeros and is
    // under 16 bytes, as long as the index came out at the size computed above.
    std::size_t at = sizeof header + index.size();
    static const char kZeros[kAlign] = {};
    for (std::size_t i = 0; ok && i < rasters.size(); ++i) {
        ok = std::fwrite(kZeros, 1, offsets[i] - at, f) == offsets[i] - at &&
             std::fwrite(stored[i].data(), 1, stored[i].size(), f) == stored[i].size();
        at = offsets[i] + stored[i].size();
    }
    // Pads the tail too, because Open compares the real file size with fileBytes.
    ok = ok && std::fwrite(kZeros, 1, offset - at, f) == offset - at;
    const int savedErrno = errno;
    // fclose stands first so that the file is closed even after a failed write. It also flushes
    // buffered bytes, so its own failure means an incomplete file.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        Files::Remove(temporary);
        return CacheFailure(error, temporary + ": cannot write (" + std::strerror(savedErrno) + ")");
    }
    return Files::Rename(temporary, path, error);
}

AtlasCache::~AtlasCache() {
    Close();
}

// The pixel views point into the map or into unpacked_, so everything goes together, and views a
// caller took from Rasters end here too. A second call finds no map and does no harm.
void AtlasCache::Close() {
    if (map_) munmap(map_, mapSize_);
    map_ = nullptr;
    mapSize_ = 0;
    rasters_.clear();
    packed_.clear();
    unpacked_.clear();
    sums_.clear();
    encodings_.clear();
    checked_.clear();
    peakUnpacked_ = 0;
}

// Checks the header, then the index, then each sprite's bounds. The pixels' own checksums are left
// to Verified and InBands, so opening does not read all the pixel data.
bool AtlasCache::Open(const std::string& path, uint64_t key, std::string* error) {
    Close();
    // O_NONBLOCK keeps the open from waiting when the path is a pipe without a writer; the S_ISREG
    // test then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return CacheFailure(error, path + ": cannot open (" + std::strerror(errno) + ")");
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < static_cast<off_t>(sizeof(Header))) {
        ::close(fd);
        return CacheFailure(error, path + ": not a cache file (too short or not a regular file)");
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return CacheFailure(error, path + ": cannot map (" + std::strerror(errno) + ")");
    // Stored before the checks, so that Close unmaps the file on every failure below.
    map_ = map;
    mapSize_ = size;
    const char* bytes = static_cast<const char*>(map);

    Header header{};
    std::memcpy(&header, bytes, sizeof header);
    std::string why;
    // The order matters: the later header fields mean something only once magic and version match.
    // The file holds at least a header, so size - sizeof header cannot wrap, and indexBytes is
    // limited before that many bytes are hashed.
    if (std::memcmp(header.magic, kAtlasMagic, sizeof kAtlasMagic) != 0) {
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
    // After a refused header the reader gets no bytes, since indexBytes cannot be relied on then.
    Reader in(bytes + sizeof header, why.empty() ? header.indexBytes : 0);
    for (uint32_t i = 0; why.empty() && i < header.count; ++i) {
        Raster r;
        uint32_t nameSize = 0, w = 0, h = 0, opaque = 0, encoding = 0;
        uint64_t offset = 0, length = 0, sum = 0;
        if (!in.Get(nameSize) || !in.Bytes(nameSize, r.name) || !in.Get(r.naturalSize.x) ||
            !in.Get(r.naturalSize.y) || !in.Get(w) || !in.Get(h) || !in.Get(r.pixelFormat) ||
            !in.Get(opaque) || !in.Get(encoding) || !in.Get(offset) || !in.Get(length) || !in.Get(sum)) {
            why = "damaged (the index ends early)";
            break;
        }
        // The product could wrap for absurd sizes, but the 16384 limits are tested before it is
        // used; within them it is at most 1 GiB.
        const uint64_t raw = uint64_t{w} * h * 4;
        // Raw pixels must have exactly the computed length, packed ones between one byte and that
        // length, as Write stores them. offset is tested against size first, so that size - offset
        // cannot wrap.
        if (w == 0 || h == 0 || w > 16384 || h > 16384 || encoding > kPacked ||
            (encoding == kRaw ? length != raw : length == 0 || length > raw) || offset > size ||
            length > size - offset) {
            why = "damaged (sprite " + r.name + " lies outside the file)";
            break;
        }
        r.width = static_cast<int>(w);
        r.height = static_cast<int>(h);
        r.opaque = opaque != 0;
        // rasters_, packed_, sums_ and encodings_ grow together here, so one index names the same
        // sprite in all of them.
        rasters_.push_back(std::move(r));
        packed_.emplace_back(bytes + offset, length);
        sums_.push_back(sum);
        encodings_.push_back(encoding);
    }
    if (why.empty() && !in.AtEnd()) why = "damaged (the index is longer than its sprites)";
    if (!why.empty()) {
        Close();
        return CacheFailure(error, path + ": " + why);
    }
    checked_.assign(rasters_.size(), -1);
    unpacked_.resize(rasters_.size());
    // Most recently used first when the folder is trimmed.
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    return true;
}

// Works once per sprite and remembers the outcome in checked_. A damaged sprite stays refused,
// without being hashed again, until the file is reopened.
bool AtlasCache::Verified(std::size_t index) {
    if (index >= rasters_.size()) return false;
    if (checked_[index] < 0) {
        const std::string_view stored = packed_[index];
        Raster& r = rasters_[index];
        const auto pixels = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
        if (Hash64(stored.data(), stored.size()) != sums_[index]) {
            checked_[index] = 0;
        } else if (encodings_[index] == kRaw) {
            // Raw pixels are used straight from the map: no copy is made, and Release has nothing
            // to free.
            r.pixels = stored;
            checked_[index] = 1;
        } else {
            // Not zeroed first: every byte is written, and a full-screen picture is 12 MB.
            unpacked_[index].reset(new uint8_t[pixels * 4]);
            if (UnpackInto(stored, pixels, unpacked_[index].get())) {
                r.pixels =
                    std::string_view(reinterpret_cast<const char*>(unpacked_[index].get()), pixels * 4);
                checked_[index] = 1;
                // Comes after r.pixels is set, because UnpackedBytes adds up the sizes of those
                // views.
                peakUnpacked_ = std::max(peakUnpacked_, UnpackedBytes());
            } else {
                unpacked_[index].reset();
                checked_[index] = 0;
            }
        }
    }
    return checked_[index] == 1;
}

// A packed sprite not yet unpacked goes through a small buffer and is not remembered as good, so
// each such call hashes and unpacks again. The bytes given to `band` are overwritten by the next
// band and must be used or copied within the call.
bool AtlasCache::InBands(std::size_t index, int bandRows,
                         const std::function<void(int y, int rows, const uint8_t* bytes)>& band) {
    if (index >= rasters_.size() || bandRows <= 0 || checked_[index] == 0) return false;
    const Raster& r = rasters_[index];
    const std::size_t rowBytes = static_cast<std::size_t>(r.width) * 4;
    // Pixels at hand (unpacked already, or stored as they are) are handed on where they lie.
    if (checked_[index] == 1 || encodings_[index] == kRaw) {
        if (!Verified(index)) return false;
        // With 100 rows in bands of 32, the calls start at rows 0, 32, 64 and 96, the last with 4
        // rows.
        for (int y = 0; y < r.height; y += bandRows)
            band(y, std::min(bandRows, r.height - y),
                 reinterpret_cast<const uint8_t*>(r.pixels.data()) + static_cast<std::size_t>(y) * rowBytes);
        return true;
    }
    const std::string_view stored = packed_[index];
    if (Hash64(stored.data(), stored.size()) != sums_[index]) {
        checked_[index] = 0;
        return false;
    }
    // Limits the buffer to the picture's height when a band would be larger.
    const int rows = std::min(bandRows, r.height);
    const std::size_t bufferBytes = rowBytes * static_cast<std::size_t>(rows);
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[bufferBytes]);
    // UnpackedBytes does not know this buffer, so it is added by hand.
    peakUnpacked_ = std::max(peakUnpacked_, UnpackedBytes() + bufferBytes);
    // One reader serves all bands: the colour table, the previous pixel and a run cut at a band's
    // edge must carry on into the next.
    PackedPixelReader reader(stored);
    for (int y = 0; y < r.height; y += rows) {
        const int n = std::min(rows, r.height - y);
        if (!reader.Next(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(n), buffer.get())) {
            checked_[index] = 0;
            return false;
        }
        band(y, n, buffer.get());
    }
    // Leftover data shows only after the last band, so the caller may already hold every row when
    // this returns false. An unchanged -1 counts as success.
    if (!reader.AtEnd()) checked_[index] = 0;
    return checked_[index] != 0;
}

// Raw and damaged sprites have no buffer and are left as they are. For the others the view is
// cleared along with the buffer, as it would dangle, and -1 makes the next Verified start afresh.
void AtlasCache::Release(std::size_t index) {
    if (index >= rasters_.size() || !unpacked_[index]) return;
    unpacked_[index].reset();
    rasters_[index].pixels = {};
    checked_[index] = -1;
}

std::size_t AtlasCache::UnpackedBytes() const {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < unpacked_.size(); ++i)
        if (unpacked_[i]) bytes += rasters_[i].pixels.size();
    return bytes;
}

}  // namespace mw
