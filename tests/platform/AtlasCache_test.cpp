// The sprite cache file: what goes in comes out, damage and staleness are found, and the atlas rebuilds.
#include "platform/sdl/AtlasCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"
#include "platform/sdl/SvgAtlas.h"

namespace mw {
namespace {

using testing_support::TempFolder;

// Two 2 x 1 rasters: one opaque, one with a clear pixel.
struct Rasters {
    std::string solid = std::string("\x10\x20\x30\xff\x40\x50\x60\xff", 8);
    std::string clear = std::string("\x01\x02\x03\x00\x04\x05\x06\x80", 8);
    std::vector<AtlasCache::Raster> List() const {
        return {{"solid", {1.f, 0.5f}, 2, 1, SDL_PIXELFORMAT_RGBA32, true, solid},
                {"clear", {2.f, 1.f}, 2, 1, SDL_PIXELFORMAT_RGBA32, false, clear}};
    }
};

constexpr uint64_t kKey = 0x1234abcd;

std::string Written(const TempFolder& dir) {
    const std::string path = dir / "atlas.bin";
    std::string error;
    EXPECT_TRUE(AtlasCache::Write(path, kKey, Rasters().List(), &error)) << error;
    return path;
}

TEST(AtlasCacheTest, WhatIsWrittenIsReadBack) {
    TempFolder dir;
    const std::string path = Written(dir);
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
    AtlasCache cache;
    std::string error;
    ASSERT_TRUE(cache.Open(path, kKey, &error)) << error;
    const Rasters source;
    const std::vector<AtlasCache::Raster> want = source.List();
    ASSERT_EQ(cache.Rasters().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const AtlasCache::Raster& got = cache.Rasters()[i];
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(got.name, want[i].name);
        EXPECT_EQ(got.naturalSize, want[i].naturalSize);
        EXPECT_EQ(got.width, want[i].width);
        EXPECT_EQ(got.height, want[i].height);
        EXPECT_EQ(got.pixelFormat, want[i].pixelFormat);
        EXPECT_EQ(got.opaque, want[i].opaque);
        EXPECT_EQ(got.pixels, want[i].pixels);
        EXPECT_TRUE(cache.Verified(i));
    }
}

// Each row spoils a good file in one way; the open refuses it, naming the file and the kind of fault,
// or (pixels only) the sprite fails its check when it is first wanted.
struct Damage {
    const char* name;
    std::function<void(std::string&)> spoil;
    uint64_t key;
    const char* message;  // empty: the file opens, the first sprite fails its check
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class AtlasCacheDamageTest : public testing::TestWithParam<Damage> {};

TEST_P(AtlasCacheDamageTest, IsFound) {
    TempFolder dir;
    const std::string path = Written(dir);
    std::string bytes = *Files::Read(path);
    GetParam().spoil(bytes);
    ASSERT_TRUE(Files::Write(path, bytes));
    AtlasCache cache;
    std::string error;
    const bool opened = cache.Open(path, GetParam().key, &error);
    if (*GetParam().message) {
        EXPECT_FALSE(opened);
        EXPECT_FALSE(cache.IsOpen());
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    } else {
        ASSERT_TRUE(opened) << error;
        EXPECT_FALSE(cache.Verified(0));
        EXPECT_TRUE(cache.Verified(1));
    }
}

// The header is 48 bytes: magic, version, count, key, index size, index checksum, file size.
INSTANTIATE_TEST_SUITE_P(
    Files, AtlasCacheDamageTest,
    testing::Values(Damage{"Empty", [](std::string& b) { b.clear(); }, kKey, "too short"},
                    Damage{"Truncated", [](std::string& b) { b.resize(b.size() - 5); }, kKey, "damaged"},
                    Damage{"Lengthened", [](std::string& b) { b += "xx"; }, kKey, "damaged"},
                    Damage{"BadMagic", [](std::string& b) { b[0] = 'X'; }, kKey, "bad magic"},
                    Damage{"OtherVersion", [](std::string& b) { b[8] = 99; }, kKey, "stale"},
                    Damage{"OtherKey", [](std::string&) {}, kKey + 1, "stale"},
                    Damage{"IndexByte", [](std::string& b) { b[48 + 5] ^= 1; }, kKey, "index"},
                    Damage{"PixelByte",
                           [](std::string& b) {
                               // The first sprite's pixels sit at its offset: find them by their bytes.
                               const size_t at = b.find(Rasters().solid);
                               ASSERT_NE(at, std::string::npos);
                               b[at + 1] ^= 0x40;
                           },
                           kKey, ""}),
    [](const testing::TestParamInfo<Damage>& row) { return std::string(row.param.name); });

TEST(AtlasCacheTest, TheKeyFollowsEverySvgByteItsNameAndTheScale) {
    const std::string a = "<svg width='2' height='2'/>", b = "<svg width='3' height='2'/>";
    const uint64_t base = AtlasCache::Key({{"a", a}, {"b", b}}, 2);
    EXPECT_EQ(AtlasCache::Key({{"a", a}, {"b", b}}, 2), base);
    std::string oneByte = b;
    oneByte[oneByte.size() - 3] = ' ';
    const struct {
        const char* change;
        uint64_t key;
    } rows[] = {
        {"one byte of one SVG", AtlasCache::Key({{"a", a}, {"b", oneByte}}, 2)},
        {"a renamed sprite", AtlasCache::Key({{"a", a}, {"c", b}}, 2)},
        {"a sprite more", AtlasCache::Key({{"a", a}, {"b", b}, {"c", b}}, 2)},
        {"a sprite fewer", AtlasCache::Key({{"a", a}}, 2)},
        {"contents moved between sprites",
         AtlasCache::Key({{"a", a + b.substr(0, 4)}, {"b", b.substr(4)}}, 2)},
        {"the scale", AtlasCache::Key({{"a", a}, {"b", b}}, 1)},
    };
    for (const auto& row : rows)
        EXPECT_NE(row.key, base) << row.change;
}

// The atlas on a folder of two SVGs, drawn by a software renderer, with its cache in a temporary folder.
class SvgAtlasCacheTest : public testing::Test {
  protected:
    SvgAtlasCacheTest() {
        Files::CreateFolder(sprites);
        WriteSvg("square", "#3080c0", "1");
        WriteSvg("ghost", "#ffffff", "0.5");
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SvgAtlasCacheTest() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void WriteSvg(const std::string& name, const std::string& fill, const std::string& opacity) {
        ASSERT_TRUE(Files::Write(
            sprites + "/" + name + ".svg",
            "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8' viewBox='0 0 8 8'><rect width='8' "
            "height='8' fill='" +
                fill + "' fill-opacity='" + opacity + "'/></svg>"));
    }
    bool CacheIsGood() {
        AtlasCache cache;
        std::string error;
        std::vector<AtlasCache::Source> sources;
        for (const char* name : {"ghost", "square"})
            sources.push_back({name, texts.emplace_back(*Files::Read(sprites + "/" + name + ".svg"))});
        if (!cache.Open(cacheFile, AtlasCache::Key(sources, SvgAtlas::kRasterScale), &error)) return false;
        for (size_t i = 0; i < cache.Rasters().size(); ++i)
            if (!cache.Verified(i)) return false;
        return cache.Rasters().size() == 2;
    }
    // The colour the sprite gives a pixel of the surface when drawn over all of it.
    uint32_t Drawn(SvgAtlas& atlas, const std::string& name) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, atlas.Texture(name), nullptr, nullptr);
        SDL_RenderPresent(renderer);
        uint32_t pixel = 0;
        std::memcpy(&pixel, static_cast<const char*>(surface->pixels) + 32 * surface->pitch + 32 * 4, 4);
        return pixel & 0xffffff;
    }

    TempFolder dir;
    std::string sprites = dir / "sprites";
    std::string cacheFile = dir / "cache/atlas.bin";
    std::list<std::string> texts;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(SvgAtlasCacheTest, ASecondStartReadsTheCacheAndDrawsTheSame) {
    uint32_t first = 0;
    {
        SvgAtlas atlas(renderer, sprites, cacheFile);
        EXPECT_FALSE(atlas.FromCache());
        first = Drawn(atlas, "square");
    }
    ASSERT_TRUE(CacheIsGood());
    SvgAtlas again(renderer, sprites, cacheFile);
    EXPECT_TRUE(again.FromCache());
    EXPECT_EQ(again.Count(), 2u);
    EXPECT_EQ(again.NaturalSize("square"), Vec2(8.f, 8.f));
    EXPECT_EQ(Drawn(again, "square"), first);
    EXPECT_EQ(first, 0x3080c0u);
    // The raster's own opacity travels with it.
    bool opaque = false;
    SDL_Rect part{};
    EXPECT_NE(again.TextureAt("square", 5, 5, &opaque, &part), nullptr);
    EXPECT_TRUE(opaque);
    EXPECT_NE(again.TextureAt("ghost", 5, 5, &opaque, &part), nullptr);
    EXPECT_FALSE(opaque);
}

TEST_F(SvgAtlasCacheTest, ADamagedCacheIsLoggedAndRebuilt) {
    { SvgAtlas atlas(renderer, sprites, cacheFile); }
    const struct {
        const char* name;
        bool headerStillGood;  // the damage is only found when the sprite is drawn
        std::function<void(std::string&)> spoil;
    } rows[] = {
        {"cut short", false, [](std::string& b) { b.resize(b.size() / 2); }},
        {"a pixel changed", true, [](std::string& b) { b[b.size() - 40] ^= 0x5a; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string bytes = *Files::Read(cacheFile);
        row.spoil(bytes);
        ASSERT_TRUE(Files::Write(cacheFile, bytes));
        LogCapture log;
        SvgAtlas atlas(renderer, sprites, cacheFile);
        EXPECT_EQ(atlas.FromCache(), row.headerStillGood);
        EXPECT_EQ(Drawn(atlas, "square"), 0x3080c0u);
        Drawn(atlas, "ghost");
        EXPECT_FALSE(atlas.FromCache());
        EXPECT_TRUE(log.Contains(cacheFile)) << testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Contains("rasterised again")) << testing::PrintToString(log.Lines());
        EXPECT_TRUE(CacheIsGood());
    }
}

TEST_F(SvgAtlasCacheTest, AChangedSvgMakesTheCacheStale) {
    { SvgAtlas atlas(renderer, sprites, cacheFile); }
    WriteSvg("square", "#c08030", "1");
    LogCapture log;
    SvgAtlas atlas(renderer, sprites, cacheFile);
    EXPECT_FALSE(atlas.FromCache());
    EXPECT_TRUE(log.Contains("stale")) << testing::PrintToString(log.Lines());
    EXPECT_EQ(Drawn(atlas, "square"), 0xc08030u);
    EXPECT_TRUE(CacheIsGood());
}

}  // namespace
}  // namespace mw
