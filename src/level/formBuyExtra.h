// What the out-of-moves and out-of-time dialogs share: the offer for diamonds, the offer for a rewarded
// video, and the wait while the video loads.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace mw {

class Board;
class Button;
class Dialog;
class Engine;
class LevelInterface;
class PleaseWait;

class formBuyExtra : public Component {
  public:
    static constexpr int kPrice = 15;  // diamonds

    Button* btBuy = nullptr;
    Button* btFree = nullptr;  // shown only while a rewarded video is ready
    mw::PleaseWait* PleaseWait = nullptr;

    void Buy();
    void Free();

  protected:
    void OnEnable() override;
    // The extra moves or seconds, once paid for.
    virtual void Give() = 0;
    // The giving runs on the board: it ends with the level scene and never writes to a board that is gone.
    RoutineHandle StartOnBoard(Routine routine);
};

// The terms and picture that tell the two dialogs apart.
struct ExtraOfferLook {
    std::string noteTerm;
    std::string badge;  // the picture of what is on offer
    std::string buyTerm;
    std::string freeTerm;
};

// The offer's panel on a form made by ui::MakeForm: note, badge, "Buy" with its price, "Free" with the
// wait panel, and the ways to give up, "RestartLevel" and "BackToMap".
void BuildExtraOffer(Engine& e, Dialog& dialog, formBuyExtra& form, LevelInterface& screen,
                     const ExtraOfferLook& look);

}  // namespace mw
