// The template registry of forms and panels.
#include "app/Prefabs.h"

#include <map>

#include "app/Dialog.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace mw {

namespace {

// Created on first use, so registrations made during static initialisation work whatever the order
// of the source files.
std::map<std::string, Prefabs::Builder>& Registry() {
    static std::map<std::string, Prefabs::Builder> registry;
    return registry;
}

}  // namespace

// A second registration under the same path replaces the first builder.
void Prefabs::Register(const std::string& path, Builder builder) {
    Registry()[path] = std::move(builder);
}

bool Prefabs::Has(const std::string& path) {
    return Registry().count(path) != 0;
}

GameObject* Prefabs::Instantiate(const std::string& path, GameObject* parent) {
    Engine* engine = Engine::Current();
    auto it = Registry().find(path);
    // Having no current engine ends here too, with the same log line.
    if (!engine || it == Registry().end()) {
        Log::Info("No template \"" + path + "\" in this build yet");
        return nullptr;
    }
    GameObject* o = it->second(*engine, parent);
    if (!o) return nullptr;
    // Overrides whatever placement the builder gave the root; its children keep theirs. Showing
    // the instance is left to the caller.
    o->localPosition = {};
    o->localScale = {1.f, 1.f, 1.f};
    o->SetActive(false);
    return o;
}

Dialog* Prefabs::InstantiateDialog(const std::string& path, GameObject* parent) {
    GameObject* o = Instantiate(path, parent);
    // Instantiate has already logged a missing path.
    if (!o) return nullptr;
    Dialog* d = o->GetComponent<Dialog>();
    if (!d) Log::Error("The template \"" + path + "\" is not a form");
    return d;
}

}  // namespace mw
