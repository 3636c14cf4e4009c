// The out-of-time dialog: thirty seconds added one at a time once they are paid for.
#include "level/formOutOfTime.h"

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/UiBuild.h"
#include "board/Board.h"
#include "level/LevelInterface.h"
#include "platform/GameObject.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

// Owned by the board, so it ends with the level scene. While it runs the board reports that time is
// being bought, which holds the out-of-moves check back.
Routine AddSeconds(Board* board) {
    co_await Wait(formOutOfTime::kResumeDelay);
    if (LevelInterface* screen = LevelInterface::instance) {
        screen->Playing = true;
        screen->Lost = LevelLoss::None;  // rescued: the next loss may be declared again
    }
    for (int i = 0; i < formOutOfTime::kExtraSeconds; ++i) {
        board->Info.TimeLimit += 1;
        PlaySfx("sfx-results-number-increase");
        co_await Wait(formOutOfTime::kSecondGap);
    }
    board->BuyintExtraTime = false;
}

}  // namespace

void formOutOfTime::Plus30Seconds() {
    Dialogs::CloseDialog(gameObject());
    Board* b = Board::board;
    if (!b) return;
    b->Statistics.BoughtExtraTime = true;
    b->LastMovementTickCount = -2;
    b->BuyintExtraTime = true;
    StartOnBoard(AddSeconds(b));
}

Dialog* BuildFormOutOfTime(Engine& e, GameObject* canvas, LevelInterface& screen) {
    Dialog* d = ui::MakeForm(e, canvas, "formOutOfTime", {680, 520}, "out_of_time");
    auto* form = d->gameObject()->AddComponent<formOutOfTime>();
    BuildExtraOffer(e, *d, *form, screen,
                    {"out_of_time_offer", "offer_time", "buy_extra_time", "free_extra_time"});
    return d;
}

}  // namespace mw
