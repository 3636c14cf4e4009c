// Completion tests of the level goal records.
#include "level/BoardObjectives.h"
#include "level/BoardLevelItems.h"

namespace mw {

bool BoardObjectives::Completed() const {
    for (const BoardObjective* o :
         {&GoldTile, &Token1, &Token2, &Token3, &Token4, &Token5, &Gate, &Chain, &Ice, &Rock, &Imp, &Metal}) {
        if (o->Exists() && !o->Completed()) return false;
    }
    return true;
}

bool BoardLevelItems::Completed() const {
    for (const BoardLevelItem& i : Items) {
        if (i.QtdeCompleted < i.Qtde) return false;
    }
    return true;
}

}  // namespace mw
