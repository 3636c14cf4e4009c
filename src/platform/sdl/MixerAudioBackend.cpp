// SDL_mixer output: effects on free channels, synthesised music on one reserved channel, recorded
// music streamed by SDL_mixer's music player, pitch by resampling.
#include "platform/sdl/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/Log.h"

namespace mw {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kRate = 44100;

class MixerAudioBackend : public AudioBackend {
  public:
    ~MixerAudioBackend() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, music] : music_)
            if (music.music) Mix_FreeMusic(music.music);
        for (auto& [key, chunk] : chunks_)
            Mix_FreeChunk(chunk.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Load(const std::string& name, const std::vector<int16_t>& pcm, size_t, int sampleRate) override {
        sources_[name] = {pcm, sampleRate};
    }

    void PlayEffect(const std::string& name, float volume, float pitch) override {
        if (Mix_Chunk* chunk = ChunkFor(name, pitch)) {
            const int channel = Mix_PlayChannel(-1, chunk, 0);
            if (channel >= 0) Mix_Volume(channel, ToMixerVolume(volume));
        }
    }

    void LoadMusicFile(const std::string& name, const std::string& path) override {
        music_[name].path = path;
    }

    void PlayMusic(const std::string& name, float volume, bool loop) override {
        StopMusic();
        SetMusicVolume(volume);
        if (auto it = music_.find(name); it != music_.end()) {
            // Read on first play: the pieces are large, and a scene may never ask for one.
            Music& m = it->second;
            if (!m.music && !m.failed) {
                m.music = Mix_LoadMUS(m.path.c_str());
                m.failed = m.music == nullptr;
                if (m.failed) {
                    Log::Error("Audio: music '" + name + "' did not load from " + m.path + " (" +
                               Mix_GetError() + "); it stays silent");
                }
            }
            // SDL_mixer's looping music restarts inside its own stream: no gap at the join.
            if (m.music) Mix_PlayMusic(m.music, loop ? -1 : 1);
        } else if (Mix_Chunk* chunk = ChunkFor(name, 1)) {
            Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
        }
    }

    void SetMusicVolume(float volume) override {
        Mix_Volume(kMusicChannel, ToMixerVolume(volume));
        Mix_VolumeMusic(ToMixerVolume(volume));
    }
    void StopMusic() override {
        Mix_HaltChannel(kMusicChannel);
        Mix_HaltMusic();
    }
    bool MusicPlaying() const override { return Mix_Playing(kMusicChannel) != 0 || Mix_PlayingMusic() != 0; }

  private:
    struct Source {
        std::vector<int16_t> pcm;
        int rate = kRate;
    };
    struct Chunk {
        std::vector<int16_t> stereo;  // the chunk points into this; it must outlive the chunk
        Mix_Chunk* chunk = nullptr;
    };

    static int ToMixerVolume(float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
    }

    // One chunk per sound and pitch in whole cents, made on first use: pitch is a resampling of the source.
    Mix_Chunk* ChunkFor(const std::string& name, float pitch) {
        auto source = sources_.find(name);
        if (source == sources_.end()) return nullptr;
        const int cents = static_cast<int>(std::lround(1200 * std::log2(pitch)));
        const auto key = std::make_pair(name, cents);
        if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;

        const std::vector<int16_t>& in = source->second.pcm;
        const double step = std::pow(2.0, cents / 1200.0) * source->second.rate / kRate;
        const auto frames = static_cast<size_t>(static_cast<double>(in.size()) / step);
        Chunk& c = chunks_[key];
        c.stereo.resize(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            const double at = static_cast<double>(i) * step;
            const auto j = static_cast<size_t>(at);
            const double f = at - static_cast<double>(j);
            const double a = in[j], b = j + 1 < in.size() ? in[j + 1] : 0;
            const auto s = static_cast<int16_t>(std::lround(a + (b - a) * f));
            c.stereo[2 * i] = c.stereo[2 * i + 1] = s;
        }
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.stereo.data()),
                                    static_cast<Uint32>(c.stereo.size() * sizeof(int16_t)));
        return c.chunk;
    }

    struct Music {
        std::string path;
        Mix_Music* music = nullptr;
        bool failed = false;
    };

    std::map<std::string, Source> sources_;
    std::map<std::string, Music> music_;
    std::map<std::pair<std::string, int>, Chunk> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateMixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() +
                     "); the game goes on silently");
        return nullptr;
    }
    // allowed_changes 0: SDL converts to the device, so our chunks are always 16-bit stereo at 44.1 kHz.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("Audio: the sound device did not open (") + Mix_GetError() +
                     "); the game goes on silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(32);
    Mix_ReserveChannels(1);  // channel 0 is the music's
    return std::make_unique<MixerAudioBackend>();
}

}  // namespace mw
