// How many found-ingredient effects are on screen.
#include "level/LevelItemFound.h"

namespace mw {

int LevelItemFound::TotalVisible = 0;

}  // namespace mw
