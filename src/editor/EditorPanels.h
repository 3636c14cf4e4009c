// The widgets of the editor's panels: the goals and ingredient dialogs, the token kinds and the keys.
#pragma once

namespace mw {

class BoardEditor;
class Engine;
class GameObject;

// Builds them on the editor's canvas and ties them to `editor`.
void BuildEditorPanels(Engine& e, GameObject* canvas, BoardEditor* editor);

}  // namespace mw
