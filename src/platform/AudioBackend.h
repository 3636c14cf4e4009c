// What Audio asks of a sound output: SDL_mixer in the window, a recorder headless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mw {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Takes a synthesised sound (mono 16-bit PCM, `samples` long) under its name, before anything
    // plays it. `pcm` is empty for a backend that does not want the samples.
    virtual void Load(const std::string& name, const std::vector<int16_t>& pcm, size_t samples,
                      int sampleRate) = 0;
    // Synthesis is most of a headless start-up; a backend that never sounds can decline it.
    virtual bool WantsSamples() const { return true; }
    // Plays an effect once; volume is final (master volume applied), pitch 1 is unchanged.
    virtual void PlayEffect(const std::string& name, float volume, float pitch) = 0;
    // Takes a piece of music recorded in a file; it is read when it first plays.
    virtual void LoadMusicFile(const std::string& name, const std::string& path) = 0;
    // Music has one channel: a new clip replaces the old one. A looping clip joins its end to its
    // start without a gap and plays until stopped or replaced.
    virtual void PlayMusic(const std::string& name, float volume, bool loop) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    virtual bool MusicPlaying() const = 0;
};

}  // namespace mw
