// The out-of-moves dialog: five moves added one at a time once they are paid for.
#include "level/formOutOfMoves.h"

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/UiBuild.h"
#include "board/Board.h"
#include "level/LevelInterface.h"
#include "platform/GameObject.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

// Owned by the board, so it ends with the level scene.
Routine AddMoves(Board* board) {
    co_await Wait(formOutOfMoves::kResumeDelay);
    if (LevelInterface* screen = LevelInterface::instance) {
        screen->Playing = true;
        screen->Lost = LevelLoss::None;  // rescued: the next loss may be declared again
    }
    for (int i = 0; i < formOutOfMoves::kExtraMoves; ++i) {
        board->Info.MovementsLimit += 1;
        PlaySfx("sfx-results-number-increase");
        co_await Wait(formOutOfMoves::kMoveGap);
    }
}

}  // namespace

void formOutOfMoves::Plus5Moves() {
    Dialogs::CloseDialog(gameObject());
    Board* b = Board::board;
    if (!b) return;
    b->Statistics.BoughtExtraMoves = true;
    StartOnBoard(AddMoves(b));
}

Dialog* BuildFormOutOfMoves(Engine& e, GameObject* canvas, LevelInterface& screen) {
    Dialog* d = ui::MakeForm(e, canvas, "formOutOfMoves", {680, 520}, "out_of_moves");
    auto* form = d->gameObject()->AddComponent<formOutOfMoves>();
    BuildExtraOffer(e, *d, *form, screen,
                    {"out_of_moves_offer", "offer_moves", "buy_extra_moves", "free_extra_moves"});
    return d;
}

}  // namespace mw
