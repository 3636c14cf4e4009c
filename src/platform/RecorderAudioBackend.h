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
    void LoadMusicFile(const std::string& name, const std::string& path) override {
        musicFiles_[name] = path;
    }
    void PlayMusic(const std::string& name, float volume, bool loop) override;
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    void StopMusic() override { music_.clear(); }
    bool MusicPlaying() const override { return !music_.empty(); }

    // Everything played since the last call, oldest first.
    std::vector<PlayedSound> TakePlayed();
    // A clip "ends" only when a test says so: there is no clock in here.
    void FinishMusic() { music_.clear(); }
    const std::string& CurrentMusic() const { return music_; }
    float MusicVolume() const { return musicVolume_; }
    bool MusicLoops() const { return musicLoops_; }
    // The file a music name was loaded from, "" when it is not a recorded piece.
    std::string MusicFile(const std::string& name) const {
        auto it = musicFiles_.find(name);
        return it == musicFiles_.end() ? std::string() : it->second;
    }
    // Seconds of sound loaded under a name, 0 when unknown.
    double LoadedSeconds(const std::string& name) const;

  private:
    std::vector<PlayedSound> played_;
    std::map<std::string, double> loadedSeconds_;
    std::map<std::string, std::string> musicFiles_;
    std::string music_;
    float musicVolume_ = 1;
    bool musicLoops_ = false;
};

}  // namespace mw
