// Scenes by name: builder functions, loaded at once or over frames with held activation.
#include "Scenes.h"

#include <algorithm>

#include "Engine.h"
#include "Log.h"

namespace mw {

void Scenes::Register(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

void Scenes::Load(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Load: scene \"" + name + "\" is not registered; staying in \"" + current_ + "\"");
        return;
    }
    pending_ = name;
}

std::shared_ptr<AsyncLoad> Scenes::LoadAsync(const std::string& name) {
    auto load = std::make_shared<AsyncLoad>();
    load->scene = name;
    if (!Has(name)) {
        Log::Error("LoadAsync: scene \"" + name + "\" is not registered; staying in \"" + current_ + "\"");
        load->failed = true;
        load->isDone = true;
        return load;
    }
    if (async_) {
        Log::Warning("LoadAsync: \"" + name + "\" replaces the background load of \"" + async_->scene + "\"");
        async_->failed = true;
        async_->isDone = true;
    }
    async_ = load;
    asyncFramesDone_ = 0;
    return load;
}

void Scenes::BuildNow(const std::string& name, const Builder& builder) {
    engine_.ClearForLoad();
    engine_.SetCanvasFit(CanvasFit::Letterbox);
    current_ = name;
    builder(engine_);
}

void Scenes::Tick() {
    if (!async_ || asyncFramesDone_ >= asyncFrames_) return;
    ++asyncFramesDone_;
    // The last tenth is the activation itself, as the game's loading bar expects.
    async_->progress = 0.9f * static_cast<float>(asyncFramesDone_) / static_cast<float>(asyncFrames_);
}

void Scenes::ApplyPending() {
    if (!pending_.empty()) {
        const std::string name = pending_;
        pending_.clear();
        Build(name);
    }
    if (async_ && asyncFramesDone_ >= asyncFrames_ && async_->allowActivation) {
        const std::shared_ptr<AsyncLoad> load = async_;
        async_.reset();
        Build(load->scene);
        load->progress = 1.f;
        load->isDone = true;
    }
}

void Scenes::Build(const std::string& name) {
    engine_.ClearForLoad();
    // A scene that wants the window's shape says so in its builder; the one before decides nothing.
    engine_.SetCanvasFit(CanvasFit::Letterbox);
    current_ = name;
    const Builder builder = builders_[name];  // a copy: the builder may register scenes
    builder(engine_);
}

}  // namespace mw
