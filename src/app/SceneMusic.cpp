// A scene's own music.
#include "app/SceneMusic.h"

#include "platform/Audio.h"
#include "platform/Platform.h"

namespace mw {

void SceneMusic::Start() {
    Platform* p = Platform::Get();
    if (!p) return;
    Audio& audio = p->GetAudio();
    if (audio.CurrentPlaylist() == Playlist) return;
    // The loading screen's tune stops at once; the scene's comes in over a second, as on loading.
    audio.FadeAllPlaylists(0.f, 0.f);
    audio.PlayPlaylist("Ambience", Playlist, 0);
    audio.FadeAllPlaylists(1.f, 1.f);
}

}  // namespace mw
