// Building the goal panel from the board's goals, counting collected ingredients, the end banner.
#include "level/LevelObjectives.h"

#include <tuple>

#include "board/Board.h"
#include "level/LevelObjective.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "tokens/Pictures.h"
#include "tokens/ScoreEffect.h"
#include "tokens/Token.h"

namespace mw {

namespace {
constexpr float kEntrySpacing = 105;
constexpr float kEntryMiddle = 22;
const Vec3 kPanelPosition{978, 660, 0};  // the right of the screen, beside the board
}  // namespace

LevelObjectives* LevelObjectives::instance = nullptr;

LevelObjectives* LevelObjectives::Create(Engine& e) {
    GameObject* o = e.CreateObject("LevelObjectives");
    o->layer = "UIGlobal";
    auto* panel = o->AddComponent<LevelObjectives>();
    panel->ObjectivesPanel = e.CreateObject("ObjectivesPanel", o);
    panel->ObjectivesPanel->layer = "UIGlobal";
    panel->ObjectivesPanel->localPosition = kPanelPosition;
    GameObject* banner = e.CreateObject("Banner", o);
    banner->localPosition = {kCanvasWidth / 2, kCanvasHeight / 2, 0};
    banner->layer = "UIGlobal";
    panel->Banner = banner->AddComponent<Label>("level complete", 72.0f);
    panel->Banner->sortingOrder = 300;
    panel->Banner->SetEnabled(false);
    return panel;
}

void LevelObjectives::OnEnable() {
    instance = this;
}

void LevelObjectives::OnDisable() {
    if (instance == this) instance = nullptr;
}

void LevelObjectives::Place(LevelObjective* entry) {
    entry->gameObject()->localPosition = {0, -kEntrySpacing * static_cast<float>(Objectives.size()), 0};
    Objectives.push_back(entry);
    ArrangeOne(static_cast<int>(Objectives.size()) - 1);
}

LevelObjective* LevelObjectives::AddObjective(const std::string& spriteId, BoardObjective& objective,
                                              const char* name) {
    LevelObjective* entry = LevelObjective::Create(engine(), ObjectivesPanel);
    const bool gold = Board::board && &objective == &Board::board->Objectives.GoldTile;
    entry->Set(gold ? "golden_tile-coin" : spriteId, objective);
    entry->Name = name;
    Place(entry);
    return entry;
}

LevelObjective* LevelObjectives::AddObjective(const std::string& sprite, BoardLevelItem& item) {
    if (!LevelAlreadyCompleted) {
        LevelObjective* entry = LevelObjective::Create(engine(), ObjectivesPanel);
        Place(entry);
        entry->Set(sprite, item);
        return entry;
    }
    // A replay: every ingredient merges into one bag of gold.
    if (!ChestObjective) {
        ChestObjective = LevelObjective::Create(engine(), ObjectivesPanel);
        Place(ChestObjective);
        item.Item = "bag_gold";
        ChestObjective->Set("bag_gold", item);
        return ChestObjective;
    }
    if (ChestObjective->ObjectiveItem) ChestObjective->ObjectiveItem->Qtde += item.Qtde;
    item.Qtde = 0;
    return ChestObjective;
}

void LevelObjectives::Arrange(const std::function<Vec2(int)>& centre, Vec3 helpOffset) {
    if (ObjectivesPanel) ObjectivesPanel->localPosition = {0, 0, 0};
    arranged_ = centre;
    helpOffset_ = helpOffset;
    for (size_t i = 0; i < Objectives.size(); ++i)
        ArrangeOne(static_cast<int>(i));
}

void LevelObjectives::ArrangeOne(int i) {
    LevelObjective* entry = Objectives[static_cast<size_t>(i)];
    if (!entry || !arranged_) return;
    // The picture sits above its count: the pair's middle is a little below the picture.
    const Vec2 c = arranged_(i);
    entry->gameObject()->localPosition = {c.x, c.y + kEntryMiddle, 0};
    if (entry->Help) entry->Help->localPosition = helpOffset_;
}

void LevelObjectives::UpdateObjectives() {
    Board* b = Board::board;
    if (!b) return;
    BoardObjectives& o = b->Objectives;
    o.Start();
    const std::pair<BoardObjective*, const char*> tokens[] = {{&o.Token1, "Token1"},
                                                              {&o.Token2, "Token2"},
                                                              {&o.Token3, "Token3"},
                                                              {&o.Token4, "Token4"},
                                                              {&o.Token5, "Token5"}};
    for (const auto& [goal, name] : tokens)
        if (goal->Qtde > 0) AddObjective(goal->spriteId, *goal, name);

    for (BoardLevelItem& item : b->LevelItems.Items) {
        // The stored count covers only the ingredients still to come; those placed on the board add.
        for (Token* t : b->LevelItemsList) {
            if (!t || PictureName(t->ItemSprite) != item.Item) continue;
            item.Qtde += 1;
            if (LevelAlreadyCompleted) SetPicture(t->ItemSprite, "bag_gold");
        }
        if (item.Qtde > 0) AddObjective(b->LevelItemSprite(item.Item), item);
    }

    const std::tuple<BoardObjective*, const char*, const char*> rest[] = {
        {&o.GoldTile, "golden_tile", "GoldTile"},
        {&o.Gate, "gate", "Gate"},
        {&o.Rock, "rock_01", "Rock"},
        {&o.Chain, "chain", "Chain"},
        {&o.Imp, "imp", "Imp"},
        {&o.Ice, "ice_01", "Ice"},
        {&o.Metal, "metal_01", "Metal"}};
    for (const auto& [goal, sprite, name] : rest)
        if (goal->Qtde > 0) AddObjective(sprite, *goal, name);
}

void LevelObjectives::CrystalFound(const std::string& Item) {
    for (LevelObjective* entry : Objectives)
        if (entry && entry->ObjectiveType == ObjectiveType::LevelItem && entry->ObjectiveItem &&
            entry->ObjectiveItem->Item == Item)
            entry->ObjectiveItem->QtdeCompleted += 1;
}

void LevelObjectives::Update(float) {
    Board* b = Board::board;
    if (!b || bannerShown_) return;
    // The board passes through the waiting state only on a win; whatever it ends in after that
    // (the fade-out marks it as no longer playing), the level is complete.
    if (b->Status == BoardStatus::bsCompletedWaitFinish) won_ = true;
    if (!won_ || b->Status == BoardStatus::bsCompletedWaitFinish) return;
    bannerShown_ = true;
    // The results form says it when there is one; the banner is for a board without it.
    if (Banner && !b->formLevelCompleted) Banner->SetEnabled(true);
}

}  // namespace mw
