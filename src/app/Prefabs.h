// Templates of forms and panels by path ("Prefabs/formOptions"): builders registered once, instantiated
// under a parent when a screen or the controller asks.
#pragma once

#include <functional>
#include <string>

namespace mw {

class Dialog;
class Engine;
class GameObject;

class Prefabs {
  public:
    // Builds the template's objects under `parent` (nullptr: a root) and returns its root object.
    using Builder = std::function<GameObject*(Engine&, GameObject* parent)>;

    static void Register(const std::string& path, Builder builder);
    static bool Has(const std::string& path);
    // nullptr (logged) when no template has that path. The instance is inactive, at local position 0
    // and scale 1.
    static GameObject* Instantiate(const std::string& path, GameObject* parent);
    // The instance's Dialog, or nullptr (logged) when it has none.
    static Dialog* InstantiateDialog(const std::string& path, GameObject* parent);
};

}  // namespace mw
