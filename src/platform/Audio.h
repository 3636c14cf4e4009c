// The sound manager: named effects with volume, pitch and delay, music playlists, master volumes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/SoundRecipe.h"

namespace mw {

class Audio {
  public:
    static constexpr int kSampleRate = 44100;

    explicit Audio(std::unique_ptr<AudioBackend> backend);

    // Takes every sound of a recipe table (text of assets/sounds/recipes.tsv), a backend that plays
    // samples getting each one synthesised at its first play, and hands it the music files, whose names
    // `assetPath` turns into paths (as they stand without).
    void LoadRecipes(const std::string& text, const std::string& fileName,
                     const std::function<std::string(const std::string&)>& assetPath = {});
    bool HasSound(const std::string& name) const { return sounds_.count(name) > 0; }
    bool HasPlaylist(const std::string& name) const { return playlists_.count(name) > 0; }
    // True until the recipes are loaded; sounds asked for meanwhile are dropped.
    bool IsWarmingUp() const { return warmingUp_; }

    // Plays a named effect; an unknown name is logged once and stays silent.
    void Play(const std::string& name, float volume = 1, float pitch = 1, float delay = 0);

    // Switches the music player to a playlist from one of its clips; the clips then loop in order,
    // and a playlist of one clip loops it without a gap. Asking for the playlist already playing
    // lets it carry on: every scene load asks for its music, and a tune should not restart on each.
    // The player's name only labels the log: there is one music channel.
    void PlayPlaylist(const std::string& player, const std::string& playlist, int firstClip = 0);
    void StopMusic();
    const std::string& CurrentPlaylist() const { return playlist_; }
    // Fades the playlists' own volume (under the music master volume) to `to` over `seconds`.
    void FadeAllPlaylists(float to, float seconds);
    float PlaylistVolume() const { return playlistVolume_; }

    float SfxVolume() const { return sfxVolume_; }
    float MusicVolume() const { return musicVolume_; }
    void SetSfxVolume(float v);
    void SetMusicVolume(float v);

    // Advances delays, fades and playlists; called once per frame with unscaled seconds.
    void Update(float dt);

    // Names of the effects and clips played since the last call, oldest first.
    std::vector<std::string> TakePlayedNames();

    AudioBackend& Backend() { return *backend_; }

  private:
    struct Delayed {
        std::string name;
        float volume, pitch, remaining;
    };
    void PlayNow(const std::string& name, float volume, float pitch);
    void Synthesise(const std::string& name);
    void StartClip();
    void ApplyMusicVolume();

    std::unique_ptr<AudioBackend> backend_;
    std::set<std::string> sounds_;
    std::map<std::string, SoundRecipe> unsynthesised_;
    std::set<std::string> music_;  // recorded pieces: playlist clips, never effects
    std::map<std::string, std::vector<std::string>> playlists_;
    std::set<std::string> warned_;
    std::vector<Delayed> delayed_;
    std::vector<std::string> played_;
    bool warmingUp_ = true;
    float sfxVolume_ = 1, musicVolume_ = 1;
    std::string playlist_;
    size_t clip_ = 0;
    float playlistVolume_ = 1, fadeFrom_ = 1, fadeTo_ = 1, fadeSeconds_ = 0, fadeElapsed_ = 0;
};

}  // namespace mw
