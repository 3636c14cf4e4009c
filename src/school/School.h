// A school item drawn in the map picture: three variant pictures, one shown once it is bought.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class CanvasGroup;
class Engine;
class GameObject;
class Image;
class Label;
struct SchoolItemSave;

class School : public Component {
  public:
    Image* Item1 = nullptr;
    Image* Item2 = nullptr;
    Image* Item3 = nullptr;
    CanvasGroup* Hint = nullptr;  // the name bubble
    Label* labelHint = nullptr;
    std::string ItemName;

    // The variant `bought` (1..3) alone shown; the whole item hidden while not bought (-1).
    void ShowHide(int bought);
    // The record's variant shown, and the game saved.
    void Buy(const SchoolItemSave& save);
    void ShowHint(const std::string& schoolItemItemName);
    void HideHint();
    Image* Variant(int n) const;

    bool HandlesPointer() const override { return true; }

  protected:
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

  private:
    static bool InputOpen();
};

// The item `item` under `parent` (the map picture), its centre at `position` in the parent's
// coordinates, about 160 x 160, hidden until bought.
School* MakeSchoolItem(Engine& engine, GameObject* parent, const std::string& item, Vec2 position);

}  // namespace mw
