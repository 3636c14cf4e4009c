// What Audio asks of a sound output: SDL_mixer in the window, a recorder headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // Takes a synthesised sound (mono 16-bit PCM) under its name, before anything plays it.
    virtual void Load(const std::string& name, const std::vector<int16_t>& pcm, int sampleRate) = 0;
    // Plays an effect once; volume is final (master volume applied), pitch 1 is unchanged.
    virtual void PlayEffect(const std::string& name, float volume, float pitch) = 0;
    // Music has one channel: a new clip replaces the old one.
    virtual void PlayMusic(const std::string& name, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    virtual bool MusicPlaying() const = 0;
};

}  // namespace mw
