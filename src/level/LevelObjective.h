// One entry of the goal panel: a goal's picture and what remains of it, counting down smoothly.
#pragma once

#include <string>

#include "platform/Component.h"

namespace mw {

class Label;
class Sprite;
struct BoardObjective;
struct BoardLevelItem;

enum class ObjectiveType : int {
    Objetive = 0,   // a board goal
    LevelItem = 1,  // an ingredient goal
};

class LevelObjective : public Component {
  public:
    static constexpr float kCountSpeed = 20;  // shown units per second

    Sprite* ObjectiveSprite = nullptr;
    Label* label = nullptr;
    Sprite* Completed = nullptr;  // the done mark
    GameObject* Help = nullptr;   // the ingredient's help group
    Label* HelpText = nullptr;
    Sprite* HelpBubble = nullptr;  // the dark panel behind the text, so it reads over the tokens
    BoardObjective* Objective = nullptr;
    BoardLevelItem* ObjectiveItem = nullptr;
    float Value = 0;  // the number shown, moving towards what remains
    mw::ObjectiveType ObjectiveType = mw::ObjectiveType::Objetive;
    std::string Name;  // the goal's field name ("Rock") or the ingredient's item name

    void Set(const std::string& spriteId, BoardObjective& objective);
    void Set(const std::string& sprite, BoardLevelItem& item);
    // What is left to do of the goal or ingredient.
    int Remaining() const;
    bool Done() const { return doneShown_; }

    // The entry's picture, count, done mark and help group.
    static LevelObjective* Create(Engine& engine, GameObject* parent);
    // One fixed step of the count (public so tests can step it directly).
    void Step(float dt);

  protected:
    void FixedUpdate(float dt) override { Step(dt); }
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

  private:
    bool doneShown_ = false;
};

}  // namespace mw
