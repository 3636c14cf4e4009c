// The header of a level file: colours, limits and the editor's counts.
#pragma once

#include <string>
#include <vector>

namespace mw {

struct BoardInfo {
    std::vector<std::string> AvailableTokens;  // sprite names "token<N>" of the colours this level spawns
    int Background = 1;
    int Level = -1;
    int Offsetx = 0;
    int Offsety = 0;
    int TabHeight = 0;  // replaced by 75 on loading
    int TabWidth = 0;
    int TotalColunas = 0;  // replaced by 14 × 11 on loading
    int TotalLinhas = 0;
    int TotalMovimentos = 0;
    int MovementsLimit = 100;
    int TimeLimit = 120;
    int LevelGold = 250;
    int MaxLevelItems = 4;
    int TotalGold = 0;
    int TotalMetal = 0;
    int TotalChain = 0;
    int TotalIce = 0;
    int TotalGate = 0;
    int TotalImp = 0;
    int TotalRock = 0;
    int TotalLevelItems = 0;
    int TotalObjectivesNoLevelItem = 0;
};

}  // namespace mw
