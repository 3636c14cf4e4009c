// Building interface pieces in code: canvases, panels, pictures, labels and buttons on the 1024 x 768 canvas.
#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"

namespace mw {

class Button;
class Dialog;
class Engine;
class GameObject;
class Image;
class Label;

namespace ui {

// A root object with a Canvas of this sorting order (above the world, letterboxed).
GameObject* MakeCanvas(Engine& e, const std::string& name, int sortingOrder);
// A child with a UIRect of `size` whose centre sits `center` away from the parent's centre.
GameObject* MakeRect(Engine& e, GameObject* parent, const std::string& name, Vec2 center, Vec2 size);
// A child stretched over its parent.
GameObject* MakeStretched(Engine& e, GameObject* parent, const std::string& name);
// A picture (empty sprite: a box of `tint`); pictures let the pointer through unless told otherwise.
Image* MakeImage(Engine& e, GameObject* parent, const std::string& name, const std::string& sprite,
                 Vec2 center, Vec2 size, Color tint = Color::White());
// A label showing a term (or, with `term` empty, nothing yet).
Label* MakeLabel(Engine& e, GameObject* parent, const std::string& name, const std::string& term, Vec2 center,
                 Vec2 size, float fontSize, Color color = Color::Hex(0xFFF2C4));
// A button on a picture with a term on it, calling `action`; named by its operation.
Button* MakeButton(Engine& e, GameObject* parent, const std::string& operation, const std::string& term,
                   const std::string& sprite, Vec2 center, Vec2 size, std::function<void()> action);

// A form's root under `parent`, stretched over it: a group alpha, the Dialog, a backdrop that takes the
// pointer (nothing under a form can be pressed), the panel of `size` and its title. Inactive.
Dialog* MakeForm(Engine& e, GameObject* parent, const std::string& name, Vec2 size,
                 const std::string& titleTerm);

}  // namespace ui
}  // namespace mw
