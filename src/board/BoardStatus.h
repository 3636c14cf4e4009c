// The board's state over one level, stored by number.
#pragma once

namespace mw {

enum class BoardStatus {
    bsEditing = 0,  // reserved; the editor board is told apart by Board::EditorMode
    bsShowing = 1,
    bsPlaying = 2,
    bsCompletedWaitFinish = 3,
    bsCompleted = 4,
    bsNotCompleted = 5,
};

// The name written in dumps and logs ("bsPlaying").
const char* BoardStatusName(BoardStatus status);

}  // namespace mw
