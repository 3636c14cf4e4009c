// The school map: the way to the next level, the story at its points of progress, the item store,
// and the end of the game.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace mw {

class ArrowHelp;
class Dialog;
class Label;
class MapDialog;
class ScrollView;
class StoreButton;
class formBuy;
struct PlayerSaveData;

class SchoolScreen : public Component {
  public:
    static inline SchoolScreen* instance = nullptr;

    mw::formBuy* formBuy = nullptr;
    Dialog* formMenuSchool = nullptr;
    Dialog* formLevels = nullptr;
    Label* labelDiamonds = nullptr;
    Label* labelDiamondsBonus = nullptr;
    mw::MapDialog* MapDialog = nullptr;
    std::vector<StoreButton*> Group1, Group2, Group3, Group4, Group5;
    ArrowHelp* ArrowPlay = nullptr;
    ArrowHelp* ArrowFirstItem = nullptr;
    StoreButton *Pumpkin = nullptr, *Skull = nullptr, *Hat = nullptr, *Hand = nullptr, *Broom = nullptr,
                *Cauldron = nullptr, *Coffin = nullptr;
    ScrollView* Map = nullptr;  // the scrolling map, centred on the next level at the start

    // The level's story: not seen yet, and that level is the highest one reached.
    bool NeedShowDialog(int level) const;
    bool NeedShowDialog(const std::string& tag) const;
    // Starts the story due now (nothing while blocked, a form is open or a story is playing).
    void ShowDialog();
    // Opens the padlocks of an item group (1 … 5) with their animation, once.
    void UnlockItems(int group);
    void FocusButton(StoreButton* button);
    // The purchase form of an item, from its shop button or from its picture on the map.
    void Buy(StoreButton* button, Vec3 position);
    // The reward of an item flying to the diamond counter: a picture only, the diamonds are already
    // credited with the purchase.
    void DiamondBoughtAnimation(int qtde, Vec3 position);

    void Play();
    void ShowLevels();
    void Menu();
    void Options();
    void MainMenu();
    void ShowStore();
    void ShowGameCompleted();

  protected:
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update(float dt) override;

  private:
    Routine Howl();
    Routine RewardFlight(int qtde, Vec3 position);
    std::vector<StoreButton*>* GroupList(int group);
    PlayerSaveData* Profile() const;

    // Groups whose padlocks are opening and item dialogs started this visit: a record stays locked
    // or unseen until its animation or dialog ends, and must not be started again every frame.
    std::set<int> unlocking_;
    std::set<std::string> itemDialogsStarted_;
};

}  // namespace mw
