// Shared helpers for the engine tests: a component that records its hooks, and frame stepping.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace mw::testkit {

// Records "name:Hook" lines into a shared journal.
class Recorder : public Component {
  public:
    // The journal is borrowed and must outlive the component, since OnDestroy still writes to it.
    // Recorders that share one journal show the order of hooks across objects.
    Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    int updates = 0;
    int fixedUpdates = 0;

  protected:
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        // Each call is counted but only the first is noted, so the journal's length doesn't depend
        // on how many frames ran.
        if (updates++ == 0) Note("Update");
    }
    void FixedUpdate(float) override {
        if (fixedUpdates++ == 0) Note("FixedUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnSpawned() override { Note("OnSpawned"); }
    void OnDespawned() override { Note("OnDespawned"); }

  private:
    void Note(const char* hook) { journal_->push_back(tag_ + ":" + hook); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

// Steps n frames of dt seconds each; with n at 0 or below the engine doesn't move.
inline void Frames(Engine& e, int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i)
        e.Advance(dt);
}

}  // namespace mw::testkit
