// Scenes by name: builder functions, loaded at once or over frames with held activation.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mw {

class Engine;

// Progress of a background load: rises over frames to 0.9 and stays there while allowActivation is false;
// once allowed, the scene changes at the end of that step and progress becomes 1, isDone true.
struct AsyncLoad {
    std::string scene;
    float progress = 0.f;
    bool allowActivation = true;
    bool isDone = false;
    bool failed = false;  // the scene is not registered (logged)
};

class Scenes {
  public:
    using Builder = std::function<void(Engine&)>;

    explicit Scenes(Engine& engine) : engine_(engine) {}

    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return builders_.count(name) != 0; }
    // At the end of the step: pooled instances go back to their pools, every root object not kept across
    // loads is destroyed, the canvas fit goes back to Letterbox, then the builder runs. A later Load in
    // the same step wins.
    void Load(const std::string& name);
    std::shared_ptr<AsyncLoad> LoadAsync(const std::string& name);
    // Builds a run's first scene at once, outside any step, with a builder of its own for this once
    // (a headless level play that must report a level it cannot use); later loads of `name` use the
    // registered builder.
    void BuildNow(const std::string& name, const Builder& builder);
    // The scene last built ("" before the first).
    const std::string& Current() const { return current_; }
    bool IsLoading() const { return !pending_.empty() || static_cast<bool>(async_); }
    // How many frames a background load takes before it could activate (default 10).
    void SetAsyncFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }

    // Called by the engine: once per frame for background progress, and at the end of the step.
    void Tick();
    void ApplyPending();

  private:
    void Build(const std::string& name);
    Engine& engine_;
    std::map<std::string, Builder> builders_;
    std::string current_;
    std::string pending_;
    std::shared_ptr<AsyncLoad> async_;
    int asyncFramesDone_ = 0;
    int asyncFrames_ = 10;
};

}  // namespace mw
