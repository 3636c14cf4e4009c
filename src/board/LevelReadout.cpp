// A plain score, moves and coins read-out over the board until the level screen exists.
#include "board/LevelReadout.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Label.h"

namespace mw {

void LevelReadout::OnCreate() {
    GameObject* o = gameObject();
    o->layer = "UIGlobal";
    o->localPosition = {kCanvasWidth / 2, kCanvasHeight - 30, 0};
    label_ = o->AddComponent<Label>("", 26);
    label_->sortingOrder = 10;
}

void LevelReadout::BeforeDraw() {
    const Board* b = Board::board;
    if (!b || !label_) return;
    const BoardStatistics& s = b->Statistics;
    std::string text = "Score " + std::to_string(s.Score) + "    Coins " + std::to_string(s.Coins);
    if (b->BoardGameMode == BoardGameMode::MovesLimited)
        text += "    Moves " + std::to_string(b->MovementsLeft());
    else  // as the level screen shows it: whole seconds, 0 … 999999
        text += "    Time " + std::to_string(static_cast<int>(std::clamp(b->TimeLeft(), 0.0f, 999999.0f)));
    if (s.BonusMultiplier > 1) text += "    x" + std::to_string(static_cast<int>(s.BonusMultiplier));
    if (text != label_->Text()) label_->SetText(text);
}

}  // namespace mw
