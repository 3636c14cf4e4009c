// The headless sound output: plays nothing and keeps what was played, for tests and headless runs.
#pragma once

#include <map>

#include "platform/AudioBackend.h"

namespace mw {

struct PlayedSound {
    std::string name;
    float volume = 1;
    float pitch = 1;
    bool music = false;
};

class RecorderAudioBackend : public AudioBackend {
  public:
    void Load(const std::string& name, const std::vector<int16_t>& pcm, size_t samples,
              int sampleRate) override;
    bool WantsSamples() const override { return false; }
    void PlayEffect(const std::string& name, float volume, float pitch) override;
    void PlayMusic(const std::string& name, float volume) override;
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    void StopMusic() override { music_.clear(); }
    bool MusicPlaying() const override { return !music_.empty(); }

    // Everything played since the last call, oldest first.
    std::vector<PlayedSound> TakePlayed();
    // A clip "ends" only when a test says so: there is no clock in here.
    void FinishMusic() { music_.clear(); }
    const std::string& CurrentMusic() const { return music_; }
    float MusicVolume() const { return musicVolume_; }
    // Seconds of sound loaded under a name, 0 when unknown.
    double LoadedSeconds(const std::string& name) const;

  private:
    std::vector<PlayedSound> played_;
    std::map<std::string, double> loadedSeconds_;
    std::string music_;
    float musicVolume_ = 1;
};

}  // namespace mw
