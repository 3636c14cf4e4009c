// The item store's row: one shop button per school item, four shown at a time, paged left and right.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace mw {

class Button;
class CanvasGroup;
class Engine;
class GameObject;
class Image;
class Label;
class School;
struct SchoolItemSave;

class StoreButton : public Component {
  public:
    Image* SlotSprite = nullptr;
    CanvasGroup* PadLockCanvasGroup = nullptr;
    Image* PadLock = nullptr;
    Image* PadLockOpen = nullptr;
    mw::School* SchoolItem = nullptr;
    int Price = 2000;
    int Reward = 0;
    bool DefaultUnlocked = false;
    int Index = -1;
    // The record GetInfo fetched; a pointer into the active profile's list, refreshed by Record().
    mw::SchoolItemSave* SchoolItemSave = nullptr;
    std::string Item;  // the item's name when there is no SchoolItem to name it

    const std::string& ItemName() const;
    // The item's record in the active profile, created on first use (nullptr without a profile).
    mw::SchoolItemSave* Record();
    void GetInfo();
    void Buy();
    void ShakePadLock(float Strength);
    void FadeOutButton();
    // Opens the padlock over about 4 s; `Locked` is cleared at the end. Once per button at a time.
    void Unlock();
    bool Unlocking() const { return unlocking_; }
    void ShowHint();
    void HideHint();
    bool Locked();

  protected:
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    Routine UnlockRoutine();
    bool unlocking_ = false;
};

class StoreButtons : public Component {
  public:
    static constexpr int kVisible = 4;
    static inline StoreButtons* instance = nullptr;

    std::vector<std::string> SlotSprites;
    std::vector<StoreButton*> StoreButtonsList;
    Button* btLeft = nullptr;
    Button* btRight = nullptr;
    CanvasGroup* Hint = nullptr;
    Label* labelHint = nullptr;
    int ActiveButtonIndex = 0;

    // Opens the purchase form for a button, from the given canvas position (0 from the row itself).
    std::function<void(StoreButton&, Vec3)> OpenItem;
    // A shop button was pressed while open: the tutorial arrow at the first item can go.
    std::function<void()> FirstItemPressed;

    void UpdateButtonsInfo();
    void FocusFirstUnlockedItem();
    void Prior();
    void Next();
    void ReorderButtons(float time, bool _Shake);
    void ShowHint(const std::string& schoolItemItemName);
    void HideHint();
    // The index of the first button of the last full page (0 with four buttons or fewer).
    int LastPage() const;
    void NumberButtons();

  protected:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
};

// The row under `parent` (the school canvas), anchored at its bottom centre, about 560 x 130: one
// button per catalogue item, named "item:NAME", sold for the item found in `items` by its name.
StoreButtons* BuildItemStore(Engine& engine, GameObject* parent, const std::vector<School*>& items);

}  // namespace mw
