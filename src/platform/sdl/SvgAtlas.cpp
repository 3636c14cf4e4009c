// Rasterises the SVG sprites with SDL2_image, or maps them from the cache file of an earlier start.
#include "platform/sdl/SvgAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/sdl/ParallelFor.h"

namespace mw {
namespace {

// Rasters are kept as R, G, B, A bytes whatever the machine's byte order.
constexpr uint32_t kRasterFormat = SDL_PIXELFORMAT_RGBA32;
// Resampled textures of a software screen: a few screens' worth, then they start over.
constexpr std::size_t kMaxSizedBytes = std::size_t{96} << 20;
constexpr std::size_t kMaxSized = 4096;
// Threads that rasterise the sprites when there is no cache file, the calling one included.
constexpr unsigned kMaxRasterThreads = 8;
// A picture at least this large goes to its texture a band of rows at a time, so its whole unpacked
// copy (12 MB for a full-screen background) never sits beside the texture the driver makes.
constexpr std::size_t kBandedBytes = std::size_t{1} << 20;
constexpr int kBandRows = 64;

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const void* pixels, int w, int h, uint32_t format) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), w, h, 32, w * 4, format);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// The SVG at its own size (the sprite's size in world units), then at the raster scale; false, logged,
// when it does not load.
bool Rasterise(const std::string& name, const std::string& text, const std::string& path,
               AtlasCache::Raster& raster, std::string& pixels) {
    SDL_Surface* natural = IMG_Load_RW(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1);
    if (!natural) {
        Log::Error("Sprites: " + path + " did not load (" + IMG_GetError() + "); sprite skipped");
        return false;
    }
    const int w = natural->w, h = natural->h;
    // Pictures as large as the screen gain nothing from the finer raster but cost four times
    // the memory and start-up time, so they keep the natural one.
    const int scale = std::max(w, h) > SvgAtlas::kFullScaleLimit ? 1 : SvgAtlas::kRasterScale;
    SDL_Surface* surface = natural;
    if (scale != 1) {
        SDL_FreeSurface(natural);
        // (This loader does not close its source, unlike IMG_Load_RW with freesrc.)
        SDL_RWops* source = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        surface = IMG_LoadSizedSVG_RW(source, w * scale, h * scale);
        SDL_RWclose(source);
    }
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, kRasterFormat, 0) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!rgba) {
        Log::Error("Sprites: " + path + " did not rasterise (" + SDL_GetError() + "); sprite skipped");
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    pixels.resize(row * static_cast<std::size_t>(rgba->h));
    bool opaque = true;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* from = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        std::memcpy(pixels.data() + row * static_cast<std::size_t>(y), from, row);
        for (std::size_t x = 3; opaque && x < row; x += 4)
            opaque = from[x] == 255;
    }
    raster.name = name;
    raster.naturalSize = {static_cast<float>(w), static_cast<float>(h)};
    raster.width = rgba->w;
    raster.height = rgba->h;
    raster.pixelFormat = kRasterFormat;
    raster.opaque = opaque;
    SDL_FreeSurface(rgba);
    return true;
}

// Which source pixels one output pixel covers along an axis, and how much of each.
struct BlurSpan {
    int first = 0;
    std::vector<float> weights;
};

std::vector<BlurSpan> Spans(int from, int to) {
    std::vector<BlurSpan> spans(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double a = i * step, b = (i + 1) * step;
        BlurSpan& s = spans[static_cast<std::size_t>(i)];
        s.first = std::min(from - 1, static_cast<int>(a));
        const int last = std::min(from - 1, std::max(s.first, static_cast<int>(std::ceil(b)) - 1));
        for (int k = s.first; k <= last; ++k) {
            const double cover = std::min<double>(b, k + 1) - std::max<double>(a, k);
            s.weights.push_back(static_cast<float>(std::max(0.0, cover) / step));
        }
    }
    return spans;
}

uint32_t ToColourByte(float v) {
    return static_cast<uint32_t>(std::clamp(v, 0.f, 255.f) + 0.5f);
}

// The raster averaged over each output pixel's area (alpha-weighted, so transparent pixels lend no
// colour to the edges), as ARGB words. Row by row, so a screen-sized picture needs no large buffer.
std::vector<uint32_t> Resample(const AtlasCache::Raster& raster, int w, int h, bool* opaque) {
    const std::vector<BlurSpan> xs = Spans(raster.width, w), ys = Spans(raster.height, h);
    const auto* src = reinterpret_cast<const unsigned char*>(raster.pixels.data());
    const auto width = static_cast<std::size_t>(w);
    std::vector<float> sum(width * 4);
    std::vector<uint32_t> result(width * static_cast<std::size_t>(h));
    bool full = true;
    for (int y = 0; y < h; ++y) {
        const BlurSpan& rows = ys[static_cast<std::size_t>(y)];
        std::fill(sum.begin(), sum.end(), 0.f);
        for (std::size_t j = 0; j < rows.weights.size(); ++j) {
            const unsigned char* from =
                src + (static_cast<std::size_t>(rows.first) + j) * static_cast<std::size_t>(raster.width) * 4;
            // Across the row first, premultiplied by alpha.
            for (std::size_t x = 0; x < width; ++x) {
                const BlurSpan& s = xs[x];
                float r = 0, g = 0, b = 0, a = 0;
                for (std::size_t k = 0; k < s.weights.size(); ++k) {
                    const unsigned char* p = from + (static_cast<std::size_t>(s.first) + k) * 4;
                    const float wa = s.weights[k] * p[3];
                    r += wa * p[0];
                    g += wa * p[1];
                    b += wa * p[2];
                    a += wa;
                }
                const float wy = rows.weights[j];
                sum[x * 4] += wy * r, sum[x * 4 + 1] += wy * g, sum[x * 4 + 2] += wy * b,
                    sum[x * 4 + 3] += wy * a;
            }
        }
        uint32_t* out = result.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            const float a = sum[x * 4 + 3];
            const uint32_t alpha = ToColourByte(a);
            const float un = a > 0 ? 1.f / a : 0.f;
            full = full && alpha == 255;
            out[x] = alpha << 24 | ToColourByte(sum[x * 4] * un) << 16 |
                     ToColourByte(sum[x * 4 + 1] * un) << 8 | ToColourByte(sum[x * 4 + 2] * un);
        }
    }
    *opaque = full;
    return result;
}

}  // namespace

SvgAtlas::SvgAtlas(SDL_Renderer* renderer, const std::string& folder, const std::string& cacheFolder)
    : renderer_(renderer), folder_(folder), cacheFolder_(cacheFolder) {
    SDL_RendererInfo info{};
    software_ =
        renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    std::string error;
    auto names = Files::List(folder, &error);
    if (!names) {
        Log::Error("Sprites: " + error + "; every sprite draws nothing");
        return;
    }
    for (const std::string& file : *names) {
        if (file.size() < 5 || file.compare(file.size() - 4, 4, ".svg") != 0) continue;
        const std::string path = Files::Join(folder, file);
        auto text = Files::Read(path, &error);
        if (!text) {
            Log::Error("Sprites: " + error + "; sprite skipped");
            continue;
        }
        svgs_.emplace_back(file.substr(0, file.size() - 4), std::move(*text));
    }
    std::vector<AtlasCache::Source> sources;
    for (const auto& [name, text] : svgs_)
        sources.push_back({name, text});
    key_ = AtlasCache::Key(sources, kRasterScale);
    if (!cacheFolder_.empty()) {
        cacheFile_ = Files::Join(cacheFolder_, AtlasCache::FileName(key_));
        if (cache_.Open(cacheFile_, key_, &error)) {
            UseRasters(cache_.Rasters());
            fromCache_ = true;
            return;
        }
        if (Files::Exists(cacheFile_))
            Log::Warning("Sprites: the cache " + error + "; the sprites are rasterised again");
        else
            Log::Info("Sprites: no cache file yet at " + cacheFile_);
    }
    Rebuild();
}

SvgAtlas::~SvgAtlas() {
    if (SpriteAtlas::Current() == this) SpriteAtlas::SetCurrent(nullptr);
    ClearSized();
    for (auto& [name, entry] : sprites_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

void SvgAtlas::UseRasters(const std::vector<AtlasCache::Raster>& rasters) const {
    for (auto& [name, entry] : sprites_)
        if (entry.raster >= 0) entry.raster = -1;
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        Entry& e = sprites_[rasters[i].name];
        e.size = rasters[i].naturalSize;
        e.raster = static_cast<int>(i);
        e.opaque = rasters[i].opaque;
    }
}

void SvgAtlas::Rebuild() const {
    cache_.Close();
    built_.clear();
    std::vector<std::optional<Built>> done(svgs_.size());
    const auto rasterise = [&](std::size_t i) {
        Built b;
        const std::string& name = svgs_[i].first;
        if (Rasterise(name, svgs_[i].second, Files::Join(folder_, name + ".svg"), b.raster, b.pixels))
            done[i] = std::move(b);
    };
    // A start without its cache file waits for every sprite (seconds on one core), and each SVG is
    // rasterised on its own.
    ParallelFor(svgs_.size(), kMaxRasterThreads, rasterise);
    for (std::optional<Built>& b : done)
        if (b) built_.push_back(std::move(*b));
    std::vector<AtlasCache::Raster> rasters;
    for (Built& b : built_) {
        b.raster.pixels = b.pixels;
        rasters.push_back(b.raster);
    }
    UseRasters(rasters);
    fromCache_ = false;
    if (cacheFile_.empty()) return;
    std::string error;
    if (Files::CreateFolder(cacheFolder_, &error) && AtlasCache::Write(cacheFile_, key_, rasters, &error) &&
        cache_.Open(cacheFile_, key_, &error)) {
        // The mapped file serves from now on; the rasters built here are let go.
        UseRasters(cache_.Rasters());
        built_.clear();
        Log::Info("Sprites: wrote the cache file " + cacheFile_);
        AtlasCache::Trim(cacheFolder_, AtlasCache::FileName(key_));
        return;
    }
    Log::Warning("Sprites: the cache file is not kept (" + error + "); the next start rasterises again");
}

const AtlasCache::Raster* SvgAtlas::RasterOf(const Entry& entry) const {
    if (entry.raster < 0) return nullptr;
    const auto index = static_cast<std::size_t>(entry.raster);
    if (!cache_.IsOpen()) return index < built_.size() ? &built_[index].raster : nullptr;
    if (cache_.Verified(index)) return &cache_.Rasters()[index];
    const std::string name = cache_.Rasters()[index].name;
    Log::Error("Sprites: the cache file " + cacheFile_ + " is damaged (sprite " + name +
               "); the sprites are rasterised again");
    Rebuild();
    const Entry* again = Find(name);
    if (!again || again->raster < 0) return nullptr;
    const auto fresh = static_cast<std::size_t>(again->raster);
    if (cache_.IsOpen()) return cache_.Verified(fresh) ? &cache_.Rasters()[fresh] : nullptr;
    return fresh < built_.size() ? &built_[fresh].raster : nullptr;
}

SvgAtlas::Entry* SvgAtlas::Picture(const std::string& name) const {
    if (name.rfind(kFilePrefix, 0) != 0) return nullptr;
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return &it->second;
    if (reported_.count(name)) return nullptr;
    // A picture file of the player's or the publisher's (a JPEG or PNG), read once and kept.
    const std::string path = name.substr(std::char_traits<char>::length(kFilePrefix));
    std::string error;
    std::optional<std::string> bytes = Files::Read(path, &error, kMaxPictureBytes);
    SDL_Surface* surface =
        bytes ? IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1) : nullptr;
    if (!surface) {
        reported_.insert(name);
        Log::Error("Sprites: the picture " + path + " did not load (" + (bytes ? IMG_GetError() : error) +
                   ")");
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    if (!texture) {
        reported_.insert(name);
        Log::Error("Sprites: no texture for the picture " + path + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    Entry& e = sprites_[name];
    e.texture = texture;
    e.size = size;
    return &e;
}

SvgAtlas::Entry* SvgAtlas::Find(const std::string& name) const {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return &it->second;
    return Picture(name);
}

std::optional<Vec2> SvgAtlas::NaturalSize(const std::string& name) const {
    if (const Entry* e = Find(name)) return e->size;
    return std::nullopt;
}

SDL_Texture* SvgAtlas::Texture(const std::string& name) const {
    Entry* e = Find(name);
    if (!e) {
        if (!name.empty() && reported_.insert(name).second)
            Log::Warning("Sprites: no sprite named '" + name + "' in the atlas; it draws nothing");
        return nullptr;
    }
    return Whole(name, *e);
}

SDL_Texture* SvgAtlas::Whole(const std::string& name, Entry& e) const {
    if (e.texture || !renderer_) return e.texture;
    if ((e.texture = InBands(e))) return e.texture;
    const AtlasCache::Raster* raster = RasterOf(e);
    if (!raster) return nullptr;
    e.texture =
        MakeTexture(renderer_, raster->pixels.data(), raster->width, raster->height, raster->pixelFormat);
    if (!e.texture && reported_.insert(name).second)
        Log::Error("Sprites: no texture for " + name + " (" + SDL_GetError() + ")");
    // The texture holds the pixels now; a full-screen picture's unpacked copy is 12 MB.
    if (e.texture && cache_.IsOpen()) cache_.Release(static_cast<std::size_t>(e.raster));
    return e.texture;
}

SDL_Texture* SvgAtlas::InBands(const Entry& e) const {
    if (!cache_.IsOpen() || e.raster < 0) return nullptr;
    const auto index = static_cast<std::size_t>(e.raster);
    const AtlasCache::Raster& r = cache_.Rasters()[index];
    if (!r.pixels.empty() ||
        static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4 < kBandedBytes)
        return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, r.pixelFormat, SDL_TEXTUREACCESS_STATIC, r.width, r.height);
    if (!texture) return nullptr;
    bool uploaded = true;
    const bool whole = cache_.InBands(index, kBandRows, [&](int y, int rows, const uint8_t* bytes) {
        const SDL_Rect band{0, y, r.width, rows};
        uploaded = uploaded && SDL_UpdateTexture(texture, &band, bytes, r.width * 4) == 0;
    });
    if (!whole || !uploaded) {
        // The ordinary path reports it: a damaged sprite rebuilds the atlas, a failed texture is logged.
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

SDL_Texture* SvgAtlas::TextureAt(const std::string& name, int width, int height, bool* opaque, SDL_Rect* part,
                                 const SpanImage** spans) const {
    *opaque = false;
    *part = {0, 0, width, height};
    if (spans) *spans = nullptr;
    if (width <= 0 || height <= 0) return nullptr;
    Entry* e = Find(name);
    if (!e) return Texture(name);  // logs the unknown name once
    for (const Sized& s : e->sized) {
        if (s.width == width && s.height == height) {
            *opaque = s.opaque;
            *part = {s.x, s.y, s.w, s.h};
            if (spans) *spans = s.spans.get();
            return s.texture;
        }
    }
    // The raster's own texture is made only when it is drawn at its own size (or is a picture file,
    // scaled as drawn): a screen-sized picture would cost its full-raster copy for nothing.
    if (e->texture && e->raster >= 0) {
        // Its pixels were let go once it was made; the size is known without them.
        const auto index = static_cast<std::size_t>(e->raster);
        const AtlasCache::Raster* own = cache_.IsOpen()         ? &cache_.Rasters()[index]
                                        : index < built_.size() ? &built_[index].raster
                                                                : nullptr;
        if (own && own->width == width && own->height == height) {
            *opaque = e->opaque;
            return e->texture;
        }
    }
    const AtlasCache::Raster* raster = RasterOf(*e);
    if (!raster || (raster->width == width && raster->height == height)) {
        *opaque = raster && e->opaque;
        return Whole(name, *e);
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (sizedCount_ >= kMaxSized || sizedBytes_ + bytes > kMaxSizedBytes) ClearSized();
    bool full = false;
    const std::vector<uint32_t> pixels = Resample(*raster, width, height, &full);
    // The blend would spend its time on pixels that add nothing.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] >>
                24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    Sized s{width, height, nullptr, full, 0, 0, 0, 0, nullptr};
    std::size_t kept = bytes;
    if (x1 >= 0) {
        s = {width, height, nullptr, full, x0, y0, x1 - x0 + 1, y1 - y0 + 1, nullptr};
        const uint32_t* first = pixels.data() +
                                static_cast<std::size_t>(y0) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x0);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(first), s.w, s.h, 32,
                                                                  width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            s.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
        if (!s.texture) return Whole(name, *e);
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
        if (software_) {
            s.spans = std::make_shared<const SpanImage>(first, s.w, s.h, width);
            kept += static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h) * 4;
        }
    }
    *opaque = full;
    *part = {s.x, s.y, s.w, s.h};
    if (spans) *spans = s.spans.get();
    SDL_Texture* texture = s.texture;
    e->sized.push_back(std::move(s));
    ++sizedCount_;
    sizedBytes_ += kept;
    return texture;
}

void SvgAtlas::ClearSized() const {
    for (auto& [name, entry] : sprites_) {
        for (const Sized& s : entry.sized)
            if (s.texture) SDL_DestroyTexture(s.texture);
        entry.sized.clear();
    }
    sizedCount_ = 0;
    sizedBytes_ = 0;
}

}  // namespace mw
