// Completion tests of the level goal records.
#include "level/BoardObjectives.h"

#include "level/BoardLevelItems.h"

namespace mw {

// Tells whether a level's goals are met, for the counters and for the ingredient list, and sets
// the counters' reward weights. Both tests stop at the first unmet entry, so an empty ingredient
// list counts as complete.
bool BoardObjectives::Completed() const {
    for (const BoardObjective* o :
         {&GoldTile, &Token1, &Token2, &Token3, &Token4, &Token5, &Gate, &Chain, &Ice, &Rock, &Imp, &Metal}) {
        if (!o->Completed()) return false;
    }
    return true;
}

void BoardObjectives::Start() {
    for (BoardObjective* o :
         {&Token1, &Token2, &Token3, &Token4, &Token5, &Gate, &Chain, &Ice, &Rock, &Imp, &Metal})
        o->GoldValue = 1;
    GoldTile.GoldValue = 2;
}

bool BoardLevelItems::Completed() const {
    for (const BoardLevelItem& i : Items) {
        if (i.QtdeCompleted < i.Qtde) return false;
    }
    return true;
}

// A new name grows the vector, which may move its items: a reference from an earlier call must not
// be kept across this one.
BoardLevelItem& BoardLevelItems::GetItem(const std::string& name) {
    for (BoardLevelItem& i : Items)
        if (i.Item == name) return i;
    Items.push_back(BoardLevelItem{name, 0, nullptr, 0});
    return Items.back();
}

}  // namespace mw
