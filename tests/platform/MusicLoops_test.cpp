// The shipped music: every piece of the recipe table decodes as the game's mixer decodes it, and its
// end joins its start without a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SoundRecipe.h"

namespace mw {
namespace {

namespace fs = std::filesystem;
const fs::path kMusicAssetsRoot = MOONWICK_SOURCE_ASSETS;

class ShippedMusic : public testing::Test {
  protected:
    static constexpr int kRate = 44100;

    void SetUp() override {
        // The test environment has no sound device; the dummy driver decodes all the same.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0) << Mix_GetError();
        std::ifstream in(kMusicAssetsRoot / "sounds" / "recipes.tsv", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        table = SoundRecipeTable::Parse(text.str(), "recipes.tsv");
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SoundRecipeTable table;
};

TEST_F(ShippedMusic, EveryPieceDecodesAndLoopsWithoutAClick) {
    ASSERT_FALSE(table.music.empty());
    for (const MusicRecipe& music : table.music) {
        SCOPED_TRACE(music.file);
        Mix_Chunk* chunk = Mix_LoadWAV((kMusicAssetsRoot / music.file).string().c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t frames = chunk->alen / 4;  // 16-bit stereo
        EXPECT_GT(frames, static_cast<size_t>(kRate) * 20) << "a loop this short would tire the ear";
        int peak = 0;
        for (size_t i = 0; i < frames * 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        EXPECT_GT(peak, 4000) << "the piece is nearly silent";
        // A click is a kink: the curvature (second difference) across the loop point against the
        // largest one in the 50 ms before it, where the music runs on unbroken.
        const size_t near = kRate / 20;
        int before = 0, join = 0;
        for (size_t c = 0; c < 2; ++c) {
            auto at = [&](size_t i) { return static_cast<int>(s[2 * (i % frames) + c]); };
            for (size_t i = frames - near; i + 1 < frames; ++i)
                before = std::max(before, std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
            for (size_t i : {frames - 1, frames})
                join = std::max(join, std::abs(at(i + 1) - 2 * at(i) + at(i - 1)));
        }
        EXPECT_LE(join, 2 * before + 32) << "the loop point kinks by " << join
                                         << " where the music before it bends " << before << " at most";
        Mix_FreeChunk(chunk);
    }
}

}  // namespace
}  // namespace mw
