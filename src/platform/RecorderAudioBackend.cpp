// The headless sound output that records the names played.
#include "platform/RecorderAudioBackend.h"

namespace mw {

// Logs effects and music starts in one list in call order, and keeps only the length of a loaded
// clip, never its samples. The current music is held apart from that list, so taking the list does
// not stop it.
void RecorderAudioBackend::Load(const std::string& name, const std::vector<int16_t>&, size_t samples,
                                int sampleRate) {
    // The cast keeps the fraction: 22050 samples at 44100 per second give 0.5, not 0.
    loadedSeconds_[name] = static_cast<double>(samples) / sampleRate;
}

void RecorderAudioBackend::PlayEffect(const std::string& name, float volume, float pitch) {
    played_.push_back({name, volume, pitch, false});
}

void RecorderAudioBackend::PlayMusic(const std::string& name, float volume, bool loop) {
    music_ = name;
    musicLoops_ = loop;
    musicVolume_ = volume;
    played_.push_back({name, volume, 1, true});
}

std::vector<PlayedSound> RecorderAudioBackend::TakePlayed() {
    std::vector<PlayedSound> out;
    // The swap leaves played_ empty, so each entry is handed out once.
    out.swap(played_);
    return out;
}

double RecorderAudioBackend::LoadedSeconds(const std::string& name) const {
    auto it = loadedSeconds_.find(name);
    return it == loadedSeconds_.end() ? 0 : it->second;
}

}  // namespace mw
