// The sprite cache file: what goes in comes out (packed), damage and staleness are found, the atlas
// rebuilds, and the cache folder keeps to its limits.
#include "platform/sdl/AtlasCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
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

// Two 2 x 1 rasters, one opaque, one with a clear pixel, which packing would not shrink (so they are
// stored as they are), and a 16 x 4 one of a single colour, stored packed.
struct Rasters {
    std::string solid = std::string("\x10\x20\x30\xff\x40\x50\x60\xff", 8);
    std::string clear = std::string("\x01\x02\x03\x00\x04\x05\x06\x80", 8);
    std::string flat = Repeated("\x90\xa0\xb0\xff", 64);
    static std::string Repeated(const std::string& pixel, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += pixel;
        return out;
    }
    std::vector<AtlasCache::Raster> List() const {
        return {{"solid", {1.f, 0.5f}, 2, 1, SDL_PIXELFORMAT_RGBA32, true, solid},
                {"clear", {2.f, 1.f}, 2, 1, SDL_PIXELFORMAT_RGBA32, false, clear},
                {"flat", {8.f, 2.f}, 16, 4, SDL_PIXELFORMAT_RGBA32, true, flat}};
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
        EXPECT_TRUE(got.pixels.empty());  // until the sprite is wanted
        EXPECT_TRUE(cache.Verified(i));
        EXPECT_EQ(got.pixels, want[i].pixels);
    }
}

// Unpacked pixels are let go on request and come back the same, checked again, when wanted again;
// pixels stored as they are stay in the mapped file and are never counted.
TEST(AtlasCacheTest, ReleasedPixelsAreUnpackedAgainWhenWanted) {
    TempFolder dir;
    AtlasCache cache;
    std::string error;
    ASSERT_TRUE(cache.Open(Written(dir), kKey, &error)) << error;
    const Rasters source;
    for (size_t i = 0; i < cache.Rasters().size(); ++i)
        ASSERT_TRUE(cache.Verified(i));
    EXPECT_EQ(cache.UnpackedBytes(), source.flat.size());
    for (size_t i = 0; i < cache.Rasters().size(); ++i)
        cache.Release(i);
    EXPECT_EQ(cache.UnpackedBytes(), 0u);
    EXPECT_TRUE(cache.Rasters()[2].pixels.empty());
    EXPECT_EQ(cache.Rasters()[0].pixels, source.solid);  // mapped, not unpacked
    ASSERT_TRUE(cache.Verified(2));
    EXPECT_EQ(cache.Rasters()[2].pixels, source.flat);
    EXPECT_EQ(cache.UnpackedBytes(), source.flat.size());
}

// A sprite handed on in bands gives the same pixels, in order, whatever the band's height, without
// holding more than one band unpacked; a stored-as-is sprite is handed on from the mapped file; a
// damaged one is refused before any band.
TEST(AtlasCacheTest, BandsGiveTheSpriteRowByRowWithoutItsWholeCopy) {
    // 13 x 9: a gradient with runs of one colour that cross the ends of rows, so a run is cut by bands.
    std::string mixed;
    for (int i = 0; i < 13 * 9; ++i)
        mixed += (i / 20) % 2 ? std::string("\x22\x44\x66\xff", 4)
                              : std::string{static_cast<char>(i), static_cast<char>(2 * i), '\x10', '\xff'};
    const Rasters small;
    const std::vector<AtlasCache::Raster> list = {
        {"clear", {2.f, 1.f}, 2, 1, SDL_PIXELFORMAT_RGBA32, false, small.clear},
        {"mixed", {13.f, 9.f}, 13, 9, SDL_PIXELFORMAT_RGBA32, true, mixed}};
    TempFolder dir;
    const std::string path = dir / "atlas.bin";
    std::string error;
    ASSERT_TRUE(AtlasCache::Write(path, kKey, list, &error)) << error;
    ASSERT_LT(AtlasCache::Pack(mixed).size(), mixed.size());  // so "mixed" is stored packed

    for (const int bandRows : {1, 2, 4, 9, 100}) {
        for (std::size_t sprite = 0; sprite < list.size(); ++sprite) {
            SCOPED_TRACE(std::to_string(bandRows) + " rows a band, " + list[sprite].name);
            AtlasCache cache;
            ASSERT_TRUE(cache.Open(path, kKey, &error)) << error;
            std::string got;
            int nextRow = 0;
            ASSERT_TRUE(cache.InBands(sprite, bandRows, [&](int y, int rows, const uint8_t* bytes) {
                EXPECT_EQ(y, nextRow);
                EXPECT_LE(rows, bandRows);
                nextRow = y + rows;
                got.append(reinterpret_cast<const char*>(bytes),
                           static_cast<std::size_t>(rows) * 4 * static_cast<std::size_t>(list[sprite].width));
            }));
            EXPECT_EQ(nextRow, list[sprite].height);
            EXPECT_EQ(got, list[sprite].pixels);
            EXPECT_EQ(cache.UnpackedBytes(), 0u);
            EXPECT_LE(
                cache.PeakUnpackedBytes(),
                static_cast<std::size_t>(std::min(bandRows, list[sprite].height) * list[sprite].width * 4));
        }
    }

    std::string bytes = *Files::Read(path);
    bytes[bytes.find_last_not_of('\0')] ^= 0x11;  // the packed sprite lies last
    ASSERT_TRUE(Files::Write(path, bytes));
    AtlasCache cache;
    ASSERT_TRUE(cache.Open(path, kKey, &error)) << error;
    int bands = 0;
    EXPECT_FALSE(cache.InBands(1, 4, [&](int, int, const uint8_t*) { ++bands; }));
    EXPECT_EQ(bands, 0);
    EXPECT_FALSE(cache.Verified(1));
}

// Each row spoils a good file in one way; the open refuses it, naming the file and the kind of fault,
// or (pixels only) the sprite fails its check when it is first wanted.
struct Damage {
    const char* name;
    std::function<void(std::string&)> spoil;
    uint64_t key;
    const char* message;  // empty: the file opens, sprite `spoiltSprite` fails its check
    std::size_t spoiltSprite = 0;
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
        const std::size_t spoilt = GetParam().spoiltSprite;
        for (std::size_t i = 0; i < cache.Rasters().size(); ++i)
            EXPECT_EQ(cache.Verified(i), i != spoilt) << cache.Rasters()[i].name;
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
                           kKey, ""},
                    // The packed sprite is the file's last bytes before the zeros that align its end.
                    Damage{"PackedByte", [](std::string& b) { b[b.find_last_not_of('\0')] ^= 0x11; }, kKey,
                           "", 2}),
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
    // The cache file of the SVGs as they are now.
    std::string CacheFile() {
        std::vector<AtlasCache::Source> sources;
        for (const char* name : {"ghost", "square"})
            sources.push_back({name, texts.emplace_back(*Files::Read(sprites + "/" + name + ".svg"))});
        key = AtlasCache::Key(sources, SvgAtlas::kRasterScale);
        return cacheFolder + "/" + AtlasCache::FileName(key);
    }
    bool CacheIsGood() {
        AtlasCache cache;
        std::string error;
        const std::string file = CacheFile();
        if (!cache.Open(file, key, &error)) return false;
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
    std::string cacheFolder = dir / "cache";
    std::list<std::string> texts;
    uint64_t key = 0;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(SvgAtlasCacheTest, ASecondStartReadsTheCacheAndDrawsTheSame) {
    uint32_t first = 0;
    {
        SvgAtlas atlas(renderer, sprites, cacheFolder);
        EXPECT_FALSE(atlas.FromCache());
        first = Drawn(atlas, "square");
    }
    ASSERT_TRUE(CacheIsGood());
    SvgAtlas again(renderer, sprites, cacheFolder);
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
    { SvgAtlas atlas(renderer, sprites, cacheFolder); }
    const struct {
        const char* name;
        bool headerStillGood;  // the damage is only found when the sprite is drawn
        std::function<void(std::string&)> spoil;
    } rows[] = {
        {"cut short", false, [](std::string& b) { b.resize(b.size() / 2); }},
        // The last sprite's packed pixels end just before the zeros that align the file's end.
        {"a pixel changed", true, [](std::string& b) { b[b.find_last_not_of('\0')] ^= 0x5a; }},
    };
    const std::string cacheFile = CacheFile();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string bytes = *Files::Read(cacheFile);
        row.spoil(bytes);
        ASSERT_TRUE(Files::Write(cacheFile, bytes));
        LogCapture log;
        SvgAtlas atlas(renderer, sprites, cacheFolder);
        EXPECT_EQ(atlas.FromCache(), row.headerStillGood);
        EXPECT_EQ(Drawn(atlas, "square"), 0x3080c0u);
        Drawn(atlas, "ghost");
        EXPECT_FALSE(atlas.FromCache());
        EXPECT_TRUE(log.Contains(cacheFile)) << testing::PrintToString(log.Lines());
        EXPECT_TRUE(log.Contains("rasterised again")) << testing::PrintToString(log.Lines());
        EXPECT_TRUE(CacheIsGood());
    }
}

// Once a sprite from the cache file is a texture its unpacked pixels are let go; it still draws,
// and a copy at another size unpacks them again.
TEST_F(SvgAtlasCacheTest, ATextureMadeLetsGoOfItsUnpackedPixels) {
    { SvgAtlas atlas(renderer, sprites, cacheFolder); }
    SvgAtlas atlas(renderer, sprites, cacheFolder);
    ASSERT_TRUE(atlas.FromCache());
    EXPECT_EQ(atlas.HeldPixelBytes(), 0u);
    EXPECT_EQ(Drawn(atlas, "square"), 0x3080c0u);
    EXPECT_EQ(atlas.HeldPixelBytes(), 0u);
    EXPECT_EQ(Drawn(atlas, "square"), 0x3080c0u);
    bool opaque = false;
    SDL_Rect part{};
    const int side = 8 * SvgAtlas::kRasterScale;
    EXPECT_EQ(atlas.TextureAt("square", side, side, &opaque, &part), atlas.Texture("square"));
    EXPECT_TRUE(opaque);
    EXPECT_EQ(atlas.HeldPixelBytes(), 0u);
    EXPECT_NE(atlas.TextureAt("square", 5, 5, &opaque, &part), nullptr);
    EXPECT_TRUE(opaque);
    EXPECT_GT(atlas.HeldPixelBytes(), 0u);
}

// A picture of a megabyte or more goes to its texture band by band: the texture holds the cache
// file's pixels, and the picture's whole unpacked copy is never held beside it.
TEST(SvgAtlasBandsTest, ALargePictureReachesItsTextureWithoutItsWholeCopy) {
    TempFolder dir;
    const std::string sprites = dir / "sprites", cacheFolder = dir / "cache";
    ASSERT_TRUE(Files::CreateFolder(sprites));
    // 300 x 300 units: 600 x 600 pixels, 1.4 MB, a gradient under a half-clear disc.
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='300' height='300' viewBox='0 0 300 300'><defs>"
        "<linearGradient id='g' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='#203060'/>"
        "<stop offset='1' stop-color='#e0a040'/></linearGradient></defs><rect width='300' height='300' "
        "fill='url(#g)'/><circle cx='150' cy='150' r='80' fill='#ffffff' fill-opacity='0.5'/></svg>";
    ASSERT_TRUE(Files::Write(sprites + "/sky.svg", svg));
    const int side = 300 * SvgAtlas::kRasterScale;
    const std::size_t pictureBytes = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    { SvgAtlas first(renderer, sprites, cacheFolder); }  // writes the cache file
    {
        SvgAtlas atlas(renderer, sprites, cacheFolder);
        ASSERT_TRUE(atlas.FromCache());
        SDL_Texture* texture = atlas.Texture("sky");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(atlas.HeldPixelBytes(), 0u);
        EXPECT_LE(atlas.PeakHeldPixelBytes(), pictureBytes / 8);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);

        AtlasCache cache;
        std::string error;
        const std::string text = svg;
        ASSERT_TRUE(
            cache.Open(atlas.CacheFile(), AtlasCache::Key({{"sky", text}}, SvgAtlas::kRasterScale), &error))
            << error;
        ASSERT_TRUE(cache.Verified(0));
        const std::string_view want = cache.Rasters()[0].pixels;
        ASSERT_EQ(want.size(), pictureBytes);
        int rowsDiffering = 0;
        for (int y = 0; y < side; ++y)
            rowsDiffering += std::memcmp(static_cast<const char*>(target->pixels) + y * target->pitch,
                                         want.data() + static_cast<std::size_t>(y) * side * 4, side * 4) != 0;
        EXPECT_EQ(rowsDiffering, 0);
    }
    // Damage found on the way is reported as on the ordinary path, and the picture still comes.
    const std::string file = SvgAtlas(renderer, sprites, cacheFolder).CacheFile();
    std::string bytes = *Files::Read(file);
    bytes[bytes.find_last_not_of('\0')] ^= 0x5a;
    ASSERT_TRUE(Files::Write(file, bytes));
    LogCapture log;
    SvgAtlas atlas(renderer, sprites, cacheFolder);
    EXPECT_NE(atlas.Texture("sky"), nullptr);
    EXPECT_TRUE(log.Contains("rasterised again")) << testing::PrintToString(log.Lines());
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Another version of the sprites gets a file of its own beside the first one's, so going back to the
// first version (another checkout, an older build) finds its file still there.
TEST_F(SvgAtlasCacheTest, AChangedSvgGetsAFileOfItsOwn) {
    const std::string first = CacheFile();
    { SvgAtlas atlas(renderer, sprites, cacheFolder); }
    WriteSvg("square", "#c08030", "1");
    {
        SvgAtlas atlas(renderer, sprites, cacheFolder);
        EXPECT_FALSE(atlas.FromCache());
        EXPECT_NE(atlas.CacheFile(), first);
        EXPECT_EQ(Drawn(atlas, "square"), 0xc08030u);
        EXPECT_TRUE(CacheIsGood());
    }
    EXPECT_TRUE(Files::Exists(first));
    WriteSvg("square", "#3080c0", "1");
    SvgAtlas back(renderer, sprites, cacheFolder);
    EXPECT_TRUE(back.FromCache());
    EXPECT_EQ(Drawn(back, "square"), 0x3080c0u);
}

// Pixels that are packed come back the same, byte for byte, whatever they are; drawn art shrinks.
TEST(AtlasCachePackTest, GivesBackWhatWentIn) {
    const auto pixels = [](std::size_t count, const std::function<uint32_t(std::size_t)>& colour) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) {
            const uint32_t c = colour(i);
            out += static_cast<char>(c >> 24), out += static_cast<char>(c >> 16);
            out += static_cast<char>(c >> 8), out += static_cast<char>(c);
        }
        return out;
    };
    const struct {
        const char* name;
        std::string rgba;
        double mostShare;  // packed size over raw size at most
    } rows[] = {
        {"nothing", "", 1.0},
        {"one colour, longer than a run", pixels(1000, [](std::size_t) { return 0x336699ffu; }), 0.02},
        {"the starting colour first",
         pixels(70, [](std::size_t i) { return i < 65 ? 0x000000ffu : 0x102030ffu; }), 0.1},
        {"a gentle gradient",
         pixels(512, [](std::size_t i) { return uint32_t(i / 2 % 256) << 24 | 0x4080ffu; }), 0.3},
        {"a steep gradient",
         pixels(512,
                [](std::size_t i) {
                    return uint32_t(i * 9 % 256) << 24 | uint32_t(i * 7 % 256) << 16 |
                           uint32_t(i * 8 % 256) << 8 | 0xffu;
                }),
         0.6},
        {"differences that wrap", pixels(64, [](std::size_t i) { return i % 2 ? 0xff00ffffu : 0x01ff01ffu; }),
         0.6},
        {"a few colours in turn",
         pixels(300,
                [](std::size_t i) {
                    const uint32_t set[] = {0xc0a060ffu, 0x204080ffu, 0xffffff00u, 0x00000080u};
                    return set[i * 7 % 13 % 4];
                }),
         0.35},
        {"alpha that changes", pixels(256, [](std::size_t i) { return 0x80808000u | uint32_t(i % 256); }),
         1.3},
        {"noise",
         pixels(
             997,
             [](std::size_t i) { return static_cast<uint32_t>((i + 1) * 2654435761u ^ (i * i * 40503u)); }),
         1.3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string packed = AtlasCache::Pack(row.rgba);
        std::string back;
        ASSERT_TRUE(AtlasCache::Unpack(packed, row.rgba.size() / 4, back));
        EXPECT_EQ(back, row.rgba);
        EXPECT_LE(static_cast<double>(packed.size()), row.mostShare * static_cast<double>(row.rgba.size()));
    }
}

TEST(AtlasCachePackTest, RefusesAStreamThatDoesNotGiveTheSprite) {
    std::string rgba;
    for (int i = 0; i < 100; ++i)
        rgba += std::string{static_cast<char>(i), static_cast<char>(3 * i), static_cast<char>(i / 4), '\xff'};
    rgba += std::string(4 * 100, '\x7f');
    const std::string packed = AtlasCache::Pack(rgba);
    const std::size_t count = rgba.size() / 4;
    const struct {
        const char* name;
        std::string stream;
        std::size_t pixels;
    } rows[] = {
        {"cut short", packed.substr(0, packed.size() - 1), count},
        {"cut inside a colour", std::string("\xff\x01\x02", 3), 1},
        {"bytes after the last pixel", packed + '\x00', count},
        {"fewer pixels than the sprite", packed, count + 1},
        {"more pixels than the sprite", packed, count - 1},
        {"a run past the end", std::string(1, '\xfd'), 10},
        {"empty", "", 1},
    };
    for (const auto& row : rows) {
        std::string out;
        EXPECT_FALSE(AtlasCache::Unpack(row.stream, row.pixels, out)) << row.name;
    }
}

// A folder of cache files of known sizes and ages (seconds since some old day), trimmed.
class AtlasCacheTrimTest : public testing::Test {
  protected:
    void Make(const std::string& name, std::size_t bytes, int age) {
        const std::string path = dir / name;
        ASSERT_TRUE(Files::Write(path, std::string(bytes, 'x')));
        const timespec times[2] = {{1'000'000 + age, 0}, {1'000'000 + age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    std::vector<std::string> Left() { return *Files::List(dir.Path()); }

    TempFolder dir;
};

TEST_F(AtlasCacheTrimTest, DropsTheLeastRecentlyUsedPastEitherLimit) {
    const std::string keep = AtlasCache::FileName(7);
    struct File {
        std::string name;
        std::size_t bytes;
        int age;  // larger: used more recently
    };
    const struct {
        const char* name;
        std::vector<File> files;
        std::size_t maxBytes, maxFiles;
        std::vector<std::string> left;
    } rows[] = {
        {"within both limits",
         {{keep, 100, 50}, {"sprite-atlas-a.bin", 100, 10}, {"sprite-atlas-b.bin", 100, 20}},
         1000,
         4,
         {"sprite-atlas-a.bin", "sprite-atlas-b.bin", keep}},
        {"too many files: the oldest go",
         {{keep, 10, 1},
          {"sprite-atlas-a.bin", 10, 40},
          {"sprite-atlas-b.bin", 10, 30},
          {"sprite-atlas-c.bin", 10, 20},
          {"sprite-atlas-d.bin", 10, 10}},
         1000,
         3,
         {"sprite-atlas-a.bin", "sprite-atlas-b.bin", keep}},
        {"too many bytes: the first that does not fit goes, and every older one",
         {{keep, 300, 50},
          {"sprite-atlas-a.bin", 300, 40},
          {"sprite-atlas-b.bin", 500, 30},
          {"sprite-atlas-c.bin", 10, 20}},
         1000,
         4,
         {"sprite-atlas-a.bin", keep}},
        {"the file kept stays over the limit; the one-file cache of old goes",
         {{keep, 2000, 1}, {"sprite-atlas.bin", 5000, 60}},
         1000,
         4,
         {keep}},
        {"other files stay",
         {{keep, 600, 50},
          {"sprite-atlas-a.bin", 600, 40},
          {"sprite-atlas-b.bin.tmp", 600, 1},
          {"notes.bin", 600, 1},
          {"other.txt", 600, 1}},
         1000,
         4,
         {"notes.bin", "other.txt", "sprite-atlas-b.bin.tmp", keep}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::string& name : Left())
            ASSERT_TRUE(Files::Remove(dir / name));
        for (const File& f : row.files)
            Make(f.name, f.bytes, f.age);
        LogCapture log;
        const int removed = AtlasCache::Trim(dir.Path(), keep, row.maxBytes, row.maxFiles);
        std::vector<std::string> left = row.left;
        std::sort(left.begin(), left.end());
        EXPECT_EQ(Left(), left);
        EXPECT_EQ(static_cast<std::size_t>(removed), row.files.size() - row.left.size());
        if (removed > 0) {
            EXPECT_TRUE(log.Contains("least recently used")) << testing::PrintToString(log.Lines());
        }
    }
}

// A file that serves a start counts as just used, so a version in use outlives those that are not.
TEST_F(AtlasCacheTrimTest, OpeningAFileMarksItUsed) {
    const std::string used = dir / AtlasCache::FileName(kKey);
    std::string error;
    ASSERT_TRUE(AtlasCache::Write(used, kKey, Rasters().List(), &error)) << error;
    const timespec old[2] = {{1'000'000, 0}, {1'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, used.c_str(), old, 0), 0);
    Make("sprite-atlas-other.bin", 10, 100);
    AtlasCache cache;
    ASSERT_TRUE(cache.Open(used, kKey, &error)) << error;
    Make(AtlasCache::FileName(kKey + 1), 10, 200);
    AtlasCache::Trim(dir.Path(), AtlasCache::FileName(kKey + 1), 1000, 2);
    EXPECT_TRUE(Files::Exists(used));
    EXPECT_FALSE(Files::Exists(dir / "sprite-atlas-other.bin"));
}
}  // namespace
}  // namespace mw
