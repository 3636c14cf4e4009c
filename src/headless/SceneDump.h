// What a player's screen shows, for the headless driver: the scene, the forms open, the buttons that
// can be pressed, whether input is blocked.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mw {

class Button;
class Dialog;
class Engine;

// Every form on screen, bottom first: the forms a screen shows on its own (in drawing order), then
// the modal stack.
std::vector<Dialog*> FormsOnScreen(Engine& engine);

struct Pressable {
    std::string name;  // the button's operation, or its object's name where two share an operation
    Button* button = nullptr;
};
// The visible, interactable buttons of the topmost form, or of the screen when no form is open.
std::vector<Pressable> PressableButtons(Engine& engine);

// The active scene ("loading" while a change runs).
std::string SceneName(Engine& engine);

// A whole dump line: the board's fields when the scene has a board (else time and sounds), then the
// scene's.
std::string FullDump(Engine& engine, const std::vector<std::string>& sounds);

// Adds "scene", "dialog", "dialogs", "buttons" and "blocked" to a dump.
void AddSceneFields(Engine& engine, nlohmann::ordered_json& dump);

}  // namespace mw
