// The sound recipe table: good rows, broken rows reported with their line, and synthesis.
#include "platform/SoundRecipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace mw {
namespace {

// Feeds table text to SoundRecipeTable::Parse and checks both halves of the outcome: the rows that
// survive and the log lines written for those that don't. Parse then serves as the yardstick for
// SoundRecipeTable::Shared, and the shipped recipes.tsv must pass through it without a log line.
// The last tests leave the table aside and hand a SoundRecipe built in code to SynthesizeSound,
// checking the samples. Where log lines are checked, the LogCapture is made before the read it
// listens to.
TEST(SoundRecipeTableTest, ReadsRowsAndSkipsBrokenOnesWithTheirLine) {
    const std::string text =
        "# header\n"
        "\n"
        "beep\tsine\t440\t880\t0.5\t0.01\t0.1\t0.8\n"
        "arp  square 220 220 0.3 0 0.05 0.5 0,4,7\n"
        "bad\tsine\t440\n"                          // line 5: too few columns
        "wobble\tkazoo\t1\t1\t1\t0\t0\t1\n"         // line 6: unknown wave
        "loud\tsine\t440\t440\t1\t0\t0\t1.5\n"      // line 7: volume out of range
        "beep\tsaw\t100\t100\t1\t0\t0\t1\n"         // line 8: duplicate name
        "steps\tsine\t100\t100\t1\t0\t0\t1\t0,x\n"  // line 9: bad step
        "playlist\tNight\tbeep,arp,ghost\n";
    LogCapture log;
    SoundRecipeTable table = SoundRecipeTable::Parse(text, "recipes.tsv");

    // Of seven sound rows only beep and arp survive. The assert ends the test here on another
    // count, before the indexing below.
    ASSERT_EQ(table.sounds.size(), 2u);
    const SoundRecipe& beep = table.sounds[0];
    EXPECT_EQ(beep.name, "beep");
    EXPECT_EQ(beep.wave, Wave::Sine);
    EXPECT_FLOAT_EQ(beep.startHz, 440);
    EXPECT_FLOAT_EQ(beep.endHz, 880);
    EXPECT_FLOAT_EQ(beep.seconds, 0.5f);
    EXPECT_FLOAT_EQ(beep.volume, 0.8f);
    EXPECT_TRUE(beep.steps.empty());
    EXPECT_EQ(table.sounds[1].steps, (std::vector<int>{0, 4, 7}));

    ASSERT_EQ(table.playlists.size(), 1u);
    // An unknown clip is logged but stays in the playlist, so whoever plays the list can meet a
    // name with no sound behind it.
    EXPECT_EQ(table.playlists[0].clips, (std::vector<std::string>{"beep", "arp", "ghost"}));

    for (const char* place :
         {"recipes.tsv:5:", "recipes.tsv:6: unknown wave 'kazoo'", "recipes.tsv:7: volume",
          "recipes.tsv:8: sound 'beep' is already defined on line 3", "recipes.tsv:9: step 'x'",
          "unknown sound 'ghost'"}) {
        EXPECT_TRUE(log.Contains(place)) << place;
    }
}

TEST(SoundRecipeTableTest, MusicRowsNameFilesInsideTheAssetsFolder) {
    const std::string text =
        "beep\tsine\t440\t880\t0.5\t0.01\t0.1\t0.8\n"
        "music\tnight\tmusic/night.ogg\n"
        "music\tshort\n"                 // line 3: no file
        "music\tup\t../secret.ogg\n"     // line 4: out of the folder
        "music\troot\t/etc/night.ogg\n"  // line 5: absolute
        "music\tbeep\tmusic/beep.ogg\n"  // line 6: the name of a sound
        "playlist\tNight\tnight\n";
    LogCapture log;
    SoundRecipeTable table = SoundRecipeTable::Parse(text, "recipes.tsv");
    // Only night is kept: a row is dropped for a missing file, a path leaving the folder, an
    // absolute path, or a name that a sound already has.
    ASSERT_EQ(table.music.size(), 1u);
    EXPECT_EQ(table.music[0].name, "night");
    EXPECT_EQ(table.music[0].file, "music/night.ogg");
    for (const char* place : {"recipes.tsv:3: a music row", "recipes.tsv:4: music file '../secret.ogg'",
                              "recipes.tsv:5: music file '/etc/night.ogg'",
                              "recipes.tsv:6: sound 'beep' is already defined on line 1"}) {
        EXPECT_TRUE(log.Contains(place)) << place;
    }
    EXPECT_FALSE(log.Contains("unknown sound 'night'"));  // a playlist may name a piece of music
    // One line for each of rows 3 to 6 and nothing more, so the good row and the playlist logged
    // nothing.
    EXPECT_EQ(log.Lines().size(), 4u);
}

// Every start reads the table (each bot play is one): a read of the same text from the same file gives
// the table of a parse and logs the same lines as a parse, however often it comes; changed text is read
// afresh.
TEST(SoundRecipeTableTest, ASharedTableLogsItsBrokenRowsAtEveryReadAndFollowsTheText) {
    const std::string broken =
        "beep\tsine\t440\t880\t0.5\t0.01\t0.1\t0.8\n"
        "bad\tsine\t440\n"
        "playlist\tNight\tbeep,ghost\n";
    const std::string mended =
        "beep\tsine\t440\t880\t0.5\t0.01\t0.1\t0.8\n"
        "bad\tsine\t440\t440\t1\t0\t0\t1\n"
        "playlist\tNight\tbeep,bad\n";
    // The order matters: each text comes twice in a row, then the text changes under the same file
    // name, so a table found by its name alone would fail at "mended".
    const struct {
        const char* read;
        const std::string* text;
    } reads[] = {{"first", &broken}, {"again", &broken}, {"mended", &mended}, {"mended again", &mended}};
    for (const auto& read : reads) {
        SCOPED_TRACE(read.read);
        // The parse's lines are copied out before the second capture starts, so what Shared logs
        // is compared with the parse alone.
        LogCapture parseLog;
        const SoundRecipeTable parsed = SoundRecipeTable::Parse(*read.text, "shared-recipes.tsv");
        const std::vector<std::string> parseLines = parseLog.Lines();
        LogCapture log;
        const std::shared_ptr<const SoundRecipeTable> shared =
            SoundRecipeTable::Shared(*read.text, "shared-recipes.tsv");
        ASSERT_TRUE(shared);
        EXPECT_EQ(log.Lines(), parseLines);
        // Compares addresses, not contents: each row points at one of the two strings above.
        EXPECT_EQ(parseLines.size(), read.text == &broken ? 2u : 0u);
        ASSERT_EQ(shared->sounds.size(), parsed.sounds.size());
        for (size_t i = 0; i < parsed.sounds.size(); ++i)
            EXPECT_EQ(shared->sounds[i].name, parsed.sounds[i].name);
        ASSERT_EQ(shared->playlists.size(), 1u);
        EXPECT_EQ(shared->playlists[0].clips, parsed.playlists[0].clips);
    }
}

TEST(SoundRecipeTableTest, ShippedTableHasEveryBoardSoundAndNoBrokenRow) {
    const std::string path = std::string(MOONWICK_SOURCE_ASSETS) + "/sounds/recipes.tsv";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::string text;
    char buffer[4096];
    // Appends only the n bytes each call delivered, as the last chunk is usually shorter than the
    // buffer; a count of 0 ends the loop.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    std::fclose(f);

    LogCapture log;
    SoundRecipeTable table = SoundRecipeTable::Parse(text, path);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    for (const char* name : {"sfx-wrong-move", "sfx_swap", "sfx_match", "sfx_combo", "sfx_powerup_create",
                             "sfx_drop", "sfx_coin", "sfx_button"}) {
        EXPECT_TRUE(std::any_of(table.sounds.begin(), table.sounds.end(), [&](const SoundRecipe& r) {
            return r.name == name;
        })) << name;
    }
}

TEST(SynthesizeSoundTest, LengthEnvelopeAndVolumeFollowTheRecipe) {
    SoundRecipe r;
    r.name = "tone";
    r.wave = Wave::Square;
    r.seconds = 0.5f;
    r.attack = 0.1f;
    r.release = 0.1f;
    r.volume = 0.5f;
    // Half a second at 1000 samples a second gives 500 samples, one per millisecond. The attack
    // therefore covers samples 0 to 99, the release 400 to 499, and 200 to 300 lies in the steady
    // part.
    const std::vector<int16_t> pcm = SynthesizeSound(r, 1000);
    ASSERT_EQ(pcm.size(), 500u);
    // Largest distance from zero in samples from up to, but not including, to.
    auto peak = [&](size_t from, size_t to) {
        int p = 0;
        for (size_t i = from; i < to; ++i)
            p = std::max(p, std::abs(static_cast<int>(pcm[i])));
        return p;
    };
    EXPECT_EQ(pcm[0], 0);                                // attack starts from silence
    EXPECT_LT(peak(0, 20), peak(200, 300) / 2);          // still rising early in the attack
    // 0.6 * 0.5 * 30000 is 9000, give or take 50. The check above thus wants the first 20 samples
    // below about 4500, and the one below wants the last ten under about 1800.
    EXPECT_NEAR(peak(200, 300), 0.6 * 0.5 * 30000, 50);  // square level times volume while sustained
    EXPECT_LT(peak(490, 500), peak(200, 300) / 5);       // released at the end
}

TEST(SynthesizeSoundTest, NoiseIsTheSameEveryRunAndDiffersByName) {
    SoundRecipe r;
    r.name = "hiss";
    r.wave = Wave::Noise;
    r.startHz = r.endHz = 4000;
    // The copy differs in its name alone, so any difference in the samples comes from the name.
    SoundRecipe other = r;
    other.name = "crackle";
    EXPECT_EQ(SynthesizeSound(r, 8000), SynthesizeSound(r, 8000));
    EXPECT_NE(SynthesizeSound(r, 8000), SynthesizeSound(other, 8000));
}

}  // namespace
}  // namespace mw
