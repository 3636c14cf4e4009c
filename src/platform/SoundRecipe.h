// Sound recipes: the few synthesis parameters of each named sound, read from a tab-separated table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mw {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct SoundRecipe {
    std::string name;
    Wave wave = Wave::Sine;
    float startHz = 440;     // pitch at the start ...
    float endHz = 440;       // ... swept exponentially to this at the end
    float seconds = 0.2f;    // whole length, release included
    float attack = 0.01f;    // seconds from silence to full volume
    float release = 0.1f;    // seconds of fade at the end
    float volume = 1;        // 0..1
    std::vector<int> steps;  // semitone offsets played one after another over the length (an arpeggio)
};

// A music playlist named in the table: clips are recipe names played in order, then from the start.
struct PlaylistRecipe {
    std::string name;
    std::vector<std::string> clips;
};

// A piece of music recorded in a file under the assets folder (OGG), played as a playlist clip.
struct MusicRecipe {
    std::string name;
    std::string file;  // relative to the assets folder, e.g. "music/night_menu.ogg"
};

struct SoundRecipeTable {
    // The shipped table of every sound and playlist is under 5 KB.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    std::vector<SoundRecipe> sounds;
    std::vector<PlaylistRecipe> playlists;
    std::vector<MusicRecipe> music;

    // Reads the table text; a broken row is logged with the file name, line and cause, and skipped.
    // `errors`, when given, receives each logged line too.
    static SoundRecipeTable Parse(const std::string& text, const std::string& fileName,
                                  std::vector<std::string>* errors = nullptr);
    // Parse, shared: the same text from the same file is parsed once a process (each bot play reads the
    // table again) and its broken rows are logged again at every read, as a parse would log them.
    static std::shared_ptr<const SoundRecipeTable> Shared(const std::string& text,
                                                          const std::string& fileName);
};

// Renders a recipe into mono 16-bit PCM at the given rate. Deterministic: noise is seeded by the name.
std::vector<int16_t> SynthesizeSound(const SoundRecipe& recipe, int sampleRate);
// How many samples SynthesizeSound makes for the recipe.
size_t SampleCount(const SoundRecipe& recipe, int sampleRate);

}  // namespace mw
