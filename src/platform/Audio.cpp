// The sound manager over a backend.
#include "platform/Audio.h"

#include <algorithm>

#include "platform/Log.h"

namespace mw {

// Plays named effects and one music channel through the backend it owns. LoadRecipes must come
// first, as it fills the tables of names that Play and PlayPlaylist look in. Update then drives
// what takes time: it plays delayed effects, moves the fade and starts the next clip when the
// music has ended. Effects and clips both pass through Synthesise, which makes a sound's samples
// when first needed.
Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

void Audio::LoadRecipes(const std::string& text, const std::string& fileName,
                        const std::function<std::string(const std::string&)>& assetPath) {
    const std::shared_ptr<const SoundRecipeTable> shared = SoundRecipeTable::Shared(text, fileName);
    const SoundRecipeTable& table = *shared;
    for (const SoundRecipe& recipe : table.sounds) {
        // Synthesis waits for the sound's first play: a start plays few of them, and the samples
        // of all would hold the first frame back.
        if (backend_->WantsSamples())
            unsynthesised_.insert_or_assign(recipe.name, recipe);
        else
            backend_->Load(recipe.name, {}, SampleCount(recipe, kSampleRate), kSampleRate);
        sounds_.insert(recipe.name);
    }
    for (const MusicRecipe& music : table.music) {
        backend_->LoadMusicFile(music.name, assetPath ? assetPath(music.file) : music.file);
        music_.insert(music.name);
    }
    // Playlists come last because their clips are checked against the sounds and music just
    // loaded; unknown clips are dropped. A playlist left empty is refused by PlayPlaylist.
    for (const PlaylistRecipe& playlist : table.playlists) {
        std::vector<std::string> clips;
        for (const std::string& clip : playlist.clips) {
            if (sounds_.count(clip) || music_.count(clip)) clips.push_back(clip);
        }
        playlists_[playlist.name] = std::move(clips);
    }
    warmingUp_ = false;
}

// A delayed sound is only queued here; its name is checked when it falls due.
void Audio::Play(const std::string& name, float volume, float pitch, float delay) {
    if (delay > 0) {
        delayed_.push_back({name, volume, pitch, delay});
        return;
    }
    PlayNow(name, volume, pitch);
}

void Audio::Synthesise(const std::string& name) {
    auto it = unsynthesised_.find(name);
    if (it == unsynthesised_.end()) return;
    backend_->Load(name, SynthesizeSound(it->second, kSampleRate), SampleCount(it->second, kSampleRate),
                   kSampleRate);
    // Erased after the load, which still reads the recipe through the iterator. Later calls find
    // no entry and return at once.
    unsynthesised_.erase(it);
}

void Audio::PlayNow(const std::string& name, float volume, float pitch) {
    if (!sounds_.count(name)) {
        if (warned_.insert(name).second)
            Log::Warning("Audio: no sound named '" + name + "'; it stays silent");
        return;
    }
    Synthesise(name);
    played_.push_back(name);
    backend_->PlayEffect(name, std::clamp(volume, 0.0f, 1.0f) * sfxVolume_, std::clamp(pitch, 0.25f, 4.0f));
}

void Audio::PlayPlaylist(const std::string& player, const std::string& playlist, int firstClip) {
    auto it = playlists_.find(playlist);
    if (it == playlists_.end() || it->second.empty()) {
        // The prefix keeps a playlist's warning apart from that of an effect with the same name.
        if (warned_.insert("playlist:" + playlist).second) {
            Log::Warning("Audio: music player '" + player + "' has no playlist named '" + playlist + "'");
        }
        return;
    }
    if (playlist_ == playlist && backend_->MusicPlaying()) return;
    playlist_ = playlist;
    // Brings any index into range: with 3 clips, 5 starts at clip 2, and a negative one at clip 0.
    clip_ = static_cast<size_t>(std::max(0, firstClip)) % it->second.size();
    StartClip();
}

void Audio::StartClip() {
    const std::string& name = playlists_[playlist_][clip_];
    Synthesise(name);
    played_.push_back(name);
    // The last argument asks for looping when there is a single clip; longer playlists move on in
    // Update.
    backend_->PlayMusic(name, musicVolume_ * playlistVolume_, playlists_[playlist_].size() == 1);
}

void Audio::StopMusic() {
    // Cleared so that Update does not take the silence for a finished clip and start the next one.
    playlist_.clear();
    backend_->StopMusic();
}

void Audio::FadeAllPlaylists(float to, float seconds) {
    // Starts from the volume reached so far, so a fade begun during another does not jump.
    fadeFrom_ = playlistVolume_;
    fadeTo_ = std::clamp(to, 0.0f, 1.0f);
    fadeSeconds_ = std::max(0.0f, seconds);
    fadeElapsed_ = 0;
    if (fadeSeconds_ == 0) {
        playlistVolume_ = fadeTo_;
        ApplyMusicVolume();
    }
}

void Audio::SetSfxVolume(float v) {
    sfxVolume_ = std::clamp(v, 0.0f, 1.0f);
}

void Audio::SetMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    ApplyMusicVolume();
}

void Audio::ApplyMusicVolume() {
    backend_->SetMusicVolume(musicVolume_ * playlistVolume_);
}

void Audio::Update(float dt) {
    // Due sounds are taken out before playing, so a sound played from here cannot disturb the walk.
    std::vector<Delayed> due;
    for (Delayed& d : delayed_)
        d.remaining -= dt;
    auto firstDue = std::stable_partition(delayed_.begin(), delayed_.end(),
                                          // A hair of slack: 0.3 - 0.2 - 0.1 is not 0 in float.
                                          [](const Delayed& d) { return d.remaining > 1e-5f; });
    due.assign(firstDue, delayed_.end());
    delayed_.erase(firstDue, delayed_.end());
    for (const Delayed& d : due)
        PlayNow(d.name, d.volume, d.pitch);

    if (fadeSeconds_ > 0 && fadeElapsed_ < fadeSeconds_) {
        fadeElapsed_ = std::min(fadeSeconds_, fadeElapsed_ + dt);
        // Linear between the two ends: from 1 to 0 over 2 seconds, 0.5 seconds in gives 0.75. The
        // elapsed time is capped at the length, so the last step lands on the target.
        playlistVolume_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * (fadeElapsed_ / fadeSeconds_);
        ApplyMusicVolume();
    }
    if (!playlist_.empty() && !backend_->MusicPlaying()) {
        // Wraps to the first clip after the last.
        clip_ = (clip_ + 1) % playlists_[playlist_].size();
        StartClip();
    }
}

std::vector<std::string> Audio::TakePlayedNames() {
    std::vector<std::string> out;
    // The swap hands the names over and leaves the list empty for the next call.
    out.swap(played_);
    return out;
}

}  // namespace mw
