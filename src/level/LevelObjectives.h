// The goal panel of the level scene: one entry per goal, the replay reward entry, and the end banner.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Board;
class Label;
class LevelObjective;
struct BoardObjective;
struct BoardLevelItem;

class LevelObjectives : public Component {
  public:
    static LevelObjectives* instance;

    std::vector<LevelObjective*> Objectives;   // in the order they were added
    LevelObjective* ChestObjective = nullptr;  // the single bag-of-gold entry of a replay
    GameObject* ObjectivesPanel = nullptr;
    Label* Banner = nullptr;  // "level complete", on a board without a results form
    // The player has already completed this level (a replay); set before UpdateObjectives.
    bool LevelAlreadyCompleted = false;

    // Builds the entries from the board's goals; once, after the board is built and filled.
    void UpdateObjectives();
    LevelObjective* AddObjective(const std::string& spriteId, BoardObjective& objective, const char* name);
    LevelObjective* AddObjective(const std::string& sprite, BoardLevelItem& item);
    // Puts entry i at `centre(i)` (interface coordinates) with its help bubble opening `helpOffset` away.
    void Arrange(const std::function<Vec2(int)>& centre, Vec3 helpOffset);
    // An ingredient named `Item` left the board during play.
    void CrystalFound(const std::string& Item);

    // The panel object with its entries, and the banner, on the interface layer.
    static LevelObjectives* Create(Engine& engine);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

  private:
    void Place(LevelObjective* entry);
    void ArrangeOne(int i);
    std::function<Vec2(int)> arranged_;
    Vec3 helpOffset_;
    bool bannerShown_ = false;
    bool won_ = false;
};

}  // namespace mw
