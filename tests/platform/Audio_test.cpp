// The sound manager over the recorder: names played, master volumes, delays, playlists.
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/Log.h"
#include "platform/RecorderAudioBackend.h"

namespace mw {
namespace {

// Tests act on Audio from above and check it from below: the fixture loads a small tab-separated
// recipe text, a test calls Play, PlayPlaylist or a volume setter, and then compares the names
// Audio reports with what the recorder was handed. Time moves only through the seconds passed to
// Update, so delays, fades and the step to the next clip need such a call before they show.
// TakePlayedNames empties its list when read, so each check covers just what happened since the
// one before.
class AudioTest : public testing::Test {
  protected:
    // recorder_ must stay declared before audio_: members are initialised in declaration order,
    // and audio_ takes ownership of the pointer that recorder_ already holds.
    AudioTest() : recorder_(new RecorderAudioBackend), audio_(std::unique_ptr<AudioBackend>(recorder_)) {
        audio_.LoadRecipes(
            "click\tsine\t800\t800\t0.1\t0\t0.05\t1\n"
            "pop\ttriangle\t400\t200\t0.2\t0\t0.05\t1\n"
            "song_a\tsine\t220\t220\t1\t0\t0.1\t1\n"
            "song_b\tsine\t330\t330\t1\t0\t0.1\t1\n"
            "playlist\tNight\tsong_a,song_b\n"
            "music\tnight_map\tmusic/night_map.ogg\n"
            "playlist\tNightMap\tnight_map\n",
            "test.tsv", [](const std::string& file) { return "/game/assets/" + file; });
    }
    RecorderAudioBackend* recorder_;  // owned by audio_
    Audio audio_;
};

TEST_F(AudioTest, RecipesAreSynthesisedAtLoad) {
    EXPECT_FALSE(audio_.IsWarmingUp());
    // 0.2 is the fifth field of the "pop" recipe, its length in seconds.
    EXPECT_DOUBLE_EQ(recorder_->LoadedSeconds("pop"), 0.2);
    EXPECT_TRUE(audio_.HasPlaylist("Night"));
}

TEST_F(AudioTest, ReportsNamesPlayedSinceLastAsked) {
    audio_.Play("click");
    audio_.Play("pop");
    EXPECT_EQ(audio_.TakePlayedNames(), (std::vector<std::string>{"click", "pop"}));
    EXPECT_TRUE(audio_.TakePlayedNames().empty());
    audio_.Play("pop");
    EXPECT_EQ(audio_.TakePlayedNames(), (std::vector<std::string>{"pop"}));
}

TEST_F(AudioTest, MasterEffectVolumeScalesAndClampsEveryEffect) {
    audio_.SetSfxVolume(0.5f);
    audio_.Play("click", 0.8f, 1.5f);
    // The first play gives 0.5 * 0.8 = 0.4, with the pitch passed on unscaled. Here 3 and 2 would
    // multiply to 6 without clamping; the backend gets 1.
    audio_.SetSfxVolume(3);   // clamped to 1
    audio_.Play("click", 2);  // clamped to 1
    std::vector<PlayedSound> played = recorder_->TakePlayed();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_FLOAT_EQ(played[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.5f);
    EXPECT_FLOAT_EQ(played[1].volume, 1.0f);
}

TEST_F(AudioTest, DelayedSoundPlaysWhenItsTimeHasPassed) {
    audio_.Play("pop", 1, 1, 0.3f);
    audio_.Play("click");
    audio_.Update(0.2f);
    EXPECT_EQ(audio_.TakePlayedNames(), (std::vector<std::string>{"click"}));
    // 0.2 and 0.1 add up to the 0.3 second delay; the longer update after it shows that the sound
    // does not play twice.
    audio_.Update(0.1f);
    EXPECT_EQ(audio_.TakePlayedNames(), (std::vector<std::string>{"pop"}));
    audio_.Update(1);
    EXPECT_TRUE(audio_.TakePlayedNames().empty());
}

TEST_F(AudioTest, UnknownSoundIsSilentAndLoggedOnce) {
    LogCapture log;
    audio_.Play("ghost");
    audio_.Play("ghost", 1, 1, 0.1f);
    // Brings the delayed request due, so both ways of asking for an unknown name are covered by
    // the single log line expected.
    audio_.Update(0.2f);
    EXPECT_TRUE(audio_.TakePlayedNames().empty());
    EXPECT_TRUE(recorder_->TakePlayed().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("ghost"));
}

TEST_F(AudioTest, PlaylistLoopsItsClipsUnderTheMusicVolume) {
    audio_.SetMusicVolume(0.5f);
    // The last argument is a zero-based clip index: 1 starts "Night" at song_b, and leaving it out
    // starts at song_a.
    audio_.PlayPlaylist("Ambience", "Night", 1);
    EXPECT_EQ(recorder_->CurrentMusic(), "song_b");
    EXPECT_FLOAT_EQ(recorder_->MusicVolume(), 0.5f);
    audio_.Update(0.1f);
    EXPECT_EQ(recorder_->CurrentMusic(), "song_b");  // still playing
    // Ends the clip by hand; the next Update notices and moves on, wrapping from index 1 to 0.
    recorder_->FinishMusic();
    audio_.Update(0.1f);
    EXPECT_EQ(recorder_->CurrentMusic(), "song_a");  // wrapped to the first clip
    EXPECT_EQ(audio_.TakePlayedNames(), (std::vector<std::string>{"song_b", "song_a"}));
}

TEST_F(AudioTest, APlaylistOfOnePieceLoopsItInTheBackend) {
    EXPECT_EQ(recorder_->MusicFile("night_map"), "/game/assets/music/night_map.ogg");
    EXPECT_FALSE(audio_.HasSound("night_map"));  // music is no effect
    audio_.PlayPlaylist("Ambience", "NightMap");
    EXPECT_EQ(recorder_->CurrentMusic(), "night_map");
    EXPECT_TRUE(recorder_->MusicLoops());
    audio_.PlayPlaylist("Ambience", "Night");
    EXPECT_EQ(recorder_->CurrentMusic(), "song_a");
    EXPECT_FALSE(recorder_->MusicLoops());  // several clips follow one another instead
}

TEST_F(AudioTest, AskingForThePlaylistPlayingLetsItCarryOn) {
    audio_.PlayPlaylist("Ambience", "Night", 1);
    // Drops what the first start recorded, so the empty check below speaks for the second request
    // alone.
    recorder_->TakePlayed();
    // Index 0 would mean song_a, but it is ignored while the same playlist is playing.
    audio_.PlayPlaylist("Ambience", "Night", 0);
    EXPECT_EQ(recorder_->CurrentMusic(), "song_b");
    EXPECT_TRUE(recorder_->TakePlayed().empty());
    audio_.StopMusic();
    audio_.PlayPlaylist("Ambience", "Night", 0);  // stopped: it starts again
    EXPECT_EQ(recorder_->CurrentMusic(), "song_a");
}

TEST_F(AudioTest, FadeAllPlaylistsRampsUnderTheMasterVolume) {
    audio_.SetMusicVolume(0.8f);
    audio_.PlayPlaylist("Ambience", "Night");
    audio_.FadeAllPlaylists(0, 1);
    // Halfway through a one second fade to 0 the playlist is at 0.5, and 0.8 * 0.5 = 0.4.
    audio_.Update(0.5f);
    EXPECT_NEAR(recorder_->MusicVolume(), 0.4f, 1e-5);
    // Reaches 1.25 seconds, past the fade's end; the volume must stop at 0 and not go below it.
    audio_.Update(0.75f);
    EXPECT_FLOAT_EQ(audio_.PlaylistVolume(), 0);
    EXPECT_FLOAT_EQ(recorder_->MusicVolume(), 0);
}

TEST_F(AudioTest, UnknownPlaylistKeepsTheMusicAsItWas) {
    LogCapture log;
    audio_.PlayPlaylist("Ambience", "Night");
    audio_.PlayPlaylist("Ambience", "Day");
    EXPECT_EQ(audio_.CurrentPlaylist(), "Night");
    EXPECT_TRUE(log.Contains("Day"));
}

// A backend that plays samples: each sound is synthesised at its first play, once, and not at load;
// recorded pieces are files and never synthesised.
class SampleCounter : public RecorderAudioBackend {
  public:
    bool WantsSamples() const override { return true; }
    void Load(const std::string& name, const std::vector<int16_t>& pcm, size_t samples,
              int sampleRate) override {
        // A load without samples is not counted, but is still passed on so that the recorder's own
        // records stay complete.
        if (!pcm.empty()) ++synthesised[name];
        RecorderAudioBackend::Load(name, pcm, samples, sampleRate);
    }
    std::map<std::string, int> synthesised;
};

TEST(AudioSynthesisTest, EachSoundIsSynthesisedAtItsFirstPlayOnly) {
    // audio owns the backend; this pointer is only for looking and is valid while audio lives.
    auto* backend = new SampleCounter;
    Audio audio{std::unique_ptr<AudioBackend>(backend)};
    audio.LoadRecipes(
        "click\tsine\t800\t800\t0.1\t0\t0.05\t1\n"
        "pop\ttriangle\t400\t200\t0.2\t0\t0.05\t1\n"
        "song\tsine\t220\t220\t1\t0\t0.1\t1\n"
        "playlist\tNight\tsong\n"
        "music\tnight_map\tmusic/night_map.ogg\n"
        "playlist\tNightMap\tnight_map\n",
        "test.tsv");
    EXPECT_TRUE(audio.HasSound("pop"));
    EXPECT_TRUE(backend->synthesised.empty());
    audio.Play("click");
    audio.Play("click", 1, 1, 0.1f);
    // Plays the delayed second "click", which must reuse the samples of the first.
    audio.Update(0.2f);
    audio.PlayPlaylist("Ambience", "Night");
    audio.PlayPlaylist("Ambience", "NightMap");
    // Comparing the whole map also shows that "pop", never played, and "night_map", a file, were
    // not synthesised.
    EXPECT_EQ(backend->synthesised, (std::map<std::string, int>{{"click", 1}, {"song", 1}}));
    EXPECT_EQ(backend->CurrentMusic(), "night_map");
    EXPECT_DOUBLE_EQ(backend->LoadedSeconds("click"), 0.1);
}

}  // namespace
}  // namespace mw
