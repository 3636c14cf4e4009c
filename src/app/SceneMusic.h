// A scene's own music: on its first frame the "Ambience" player switches to the scene's playlist
// (the school map and the board have their own; the menu keeps the loading screen's "Night").
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class SceneMusic : public Component {
  public:
    explicit SceneMusic(std::string playlist) : Playlist(std::move(playlist)) {}
    std::string Playlist;

  protected:
    void Start() override;
};

}  // namespace mw
