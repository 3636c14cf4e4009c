// Keyboard play on the board: a cursor moved by the arrow keys, a pick on Space or Return, a swap by arrow.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/ObjectId.h"

namespace mw {

class Board;
class Engine;
class GameObject;
class Token;

// The keys act as a tap at the cursor, so a pick and a swap go through the tokens' own touch operations
// and keep their rules, sounds and move count. The cursor shows with the first arrow key and hides
// again as soon as the mouse or a finger is used; the pointer then owns the selection.
class BoardKeyboard : public Component {
  public:
    static BoardKeyboard* instance;  // the level's keyboard, set when it is created

    // Builds the keyboard and its (hidden) cursor under the board's object.
    static BoardKeyboard* Create(Engine& engine, Board& board);

    // A token picked by the keys is still the board's selection.
    static bool HasPick();
    // The level's Escape belongs to the board: a pick is held, or it was just dropped by an Escape of
    // this frame or the one before (the level may read the key a frame later than the board does).
    static bool TakesEscape();

    bool CursorShown() const { return shown_; }
    int CursorColuna() const { return coluna_; }
    int CursorLinha() const { return linha_; }

  protected:
    void OnDestroy() override;
    void Update(float dt) override;

  private:
    bool Playable(int c, int r) const;
    // The first playable cell of the board in reading order; false when there is none.
    bool FirstPlayable(int& c, int& r) const;
    void Show(bool shown);
    void PlaceCursor();
    void MoveCursor(int dc, int dr);
    void Pick();
    void SwapPick(int dc, int dr);
    void DropPick();
    // Taps `token` as the pointer would, with the board's selection as the slot.
    void TapToken(Token* token);
    Token* LivePick() const;

    Board* board_ = nullptr;
    ObjectId cursor_;
    bool shown_ = false;
    int coluna_ = 0;
    int linha_ = 0;
    Token* pick_ = nullptr;
    ObjectId pickId_;
    uint64_t escapeFrame_ = 0;  // the frame whose Escape dropped a pick; 0: none yet
};

}  // namespace mw
