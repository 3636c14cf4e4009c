// Keyboard play on the board: a cursor moved by the arrow keys, a pick on Space or Return, a swap by arrow.
#include "board/BoardKeyboard.h"

#include <functional>
#include <utility>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Sprite.h"
#include "tokens/Token.h"

namespace mw {

BoardKeyboard* BoardKeyboard::instance = nullptr;

namespace {

constexpr int kCursorOrder = 56;  // above every picture of a token, below the hint arrow

struct Step {
    Key key;
    int dc, dr;  // row 0 is at the top: Up is row - 1
};
constexpr Step kSteps[] = {
    {Key::Left, -1, 0},
    {Key::Right, 1, 0},
    {Key::Up, 0, -1},
    {Key::Down, 0, 1},
};

bool PointerUsed(const Input& in) {
    if (in.TouchCount() > 0) return true;
    if (in.MouseDelta().x != 0 || in.MouseDelta().y != 0) return true;
    for (int b = 0; b < Input::kMouseButtons; ++b)
        if (in.GetMouseButtonDown(b)) return true;
    return false;
}

}  // namespace

BoardKeyboard* BoardKeyboard::Create(Engine& engine, Board& board) {
    GameObject* root = engine.CreateObject("BoardKeyboard", board.gameObject());
    // The tiles' and tokens' layer: the board's own lies under them.
    GameObject* cursor = engine.CreateObject("BoardCursor", root);
    cursor->layer = "Board";
    cursor->AddComponent<Sprite>("board_cursor", kCursorOrder);
    cursor->SetActive(false);
    auto* k = root->AddComponent<BoardKeyboard>();
    k->board_ = &board;
    k->cursor_ = cursor->Id();
    instance = k;
    return k;
}

void BoardKeyboard::OnDestroy() {
    if (instance == this) instance = nullptr;
}

Token* BoardKeyboard::LivePick() const {
    if (!pick_ || !board_ || board_->TokenTouch1 != pick_) return nullptr;
    return engine().Resolve(pickId_) ? pick_ : nullptr;
}

bool BoardKeyboard::HasPick() {
    return instance && instance->LivePick();
}

bool BoardKeyboard::TakesEscape() {
    if (!instance) return false;
    if (instance->LivePick()) return true;
    // One press reaches the next frame at the earliest as a release, so a new Escape can never fall
    // inside this window.
    const uint64_t now = instance->engine().GetClock().frameCount;
    return instance->escapeFrame_ != 0 && now <= instance->escapeFrame_ + 1;
}

bool BoardKeyboard::Playable(int c, int r) const {
    const BoardTab* t = board_ ? board_->Tabs(c, r) : nullptr;
    return t && !t->IsInvisibleOrLocked();
}

bool BoardKeyboard::FirstPlayable(int& c, int& r) const {
    for (int row = 0; row < board_->Tabs.Linhas(); ++row) {
        for (int col = 0; col < board_->Tabs.Colunas(); ++col) {
            if (Playable(col, row)) {
                c = col;
                r = row;
                return true;
            }
        }
    }
    return false;
}

void BoardKeyboard::Show(bool shown) {
    shown_ = shown;
    if (GameObject* o = engine().Resolve(cursor_)) o->SetActive(shown);
    if (!shown) {
        // The selection stays the board's; only the keys stop owning it.
        pick_ = nullptr;
        pickId_ = {};
    }
}

void BoardKeyboard::PlaceCursor() {
    GameObject* o = engine().Resolve(cursor_);
    const BoardTab* t = board_->Tabs(coluna_, linha_);
    if (o && t) o->SetPosition(t->gameObject()->Position());
}

void BoardKeyboard::MoveCursor(int dc, int dr) {
    // Hidden and absent cells are passed over; past the last playable cell the cursor stays.
    for (int c = coluna_ + dc, r = linha_ + dr; board_->Tabs.Inside(c, r); c += dc, r += dr) {
        if (Playable(c, r)) {
            coluna_ = c;
            linha_ = r;
            return;
        }
    }
}

void BoardKeyboard::TapToken(Token* token) {
    // A key press is no pointer: where the mouse rests (over a button, say) must not refuse it.
    std::function<bool()> overUI = std::exchange(board_->PointerOverUI, nullptr);
    Token* const was = board_->TokenTouch1;
    token->OnTokenTouch(board_->TokenTouch1);
    board_->PointerOverUI = std::move(overUI);
    // The tokens rest out of the fixed step where the selection effect is kept up to date.
    for (Token* t : {was, board_->TokenTouch1, token})
        if (t) t->Wake();
}

void BoardKeyboard::Pick() {
    Token* token = board_->BoardTokenInColunaLinha(coluna_, linha_);
    if (!token || !Playable(coluna_, linha_)) return;
    TapToken(token);
    pick_ = board_->TokenTouch1 == token ? token : nullptr;
    pickId_ = pick_ ? pick_->gameObject()->Id() : ObjectId{};
}

void BoardKeyboard::SwapPick(int dc, int dr) {
    Token* pick = LivePick();
    const BoardTab* from = pick ? pick->Anexasdoem() : nullptr;
    if (!from) return;
    const int c = from->Coluna + dc, r = from->Linha + dr;
    Token* other = Playable(c, r) ? board_->BoardTokenInColunaLinha(c, r) : nullptr;
    if (!other) return;
    TapToken(other);
    if (board_->TokenTouch1 == pick) return;  // the neighbour may not move: the pick stays
    pick_ = nullptr;
    pickId_ = {};
    // The picked token is on its way there; the cursor goes with it.
    coluna_ = c;
    linha_ = r;
}

void BoardKeyboard::DropPick() {
    Token* pick = LivePick();
    if (!pick) return;
    board_->TokenTouch1 = nullptr;
    pick->Wake();
    pick_ = nullptr;
    pickId_ = {};
    escapeFrame_ = engine().GetClock().frameCount;
}

void BoardKeyboard::Update(float) {
    if (!board_ || !board_->Tabs.Exists()) return;
    const Input& in = engine().GetInput();
    if (shown_ && (PointerUsed(in) || !board_->isPlaying())) Show(false);
    // The same gates a touch goes through: playing, no form open, nothing blocking the interface.
    if (!board_->PlayingUndisturbed()) return;

    for (const Step& s : kSteps) {
        if (!in.GetKeyDown(s.key)) continue;
        if (!shown_) {
            // The first arrow only brings the cursor up, where it was last or on the first cell.
            if (!Playable(coluna_, linha_) && !FirstPlayable(coluna_, linha_)) return;
            Show(true);
        } else if (LivePick()) {
            SwapPick(s.dc, s.dr);
        } else {
            MoveCursor(s.dc, s.dr);
        }
    }
    if (shown_ && (in.GetKeyDown(Key::Space) || in.GetKeyDown(Key::Return))) Pick();
    if (shown_ && in.GetKeyDown(Key::Escape)) DropPick();
    if (shown_) PlaceCursor();
}

}  // namespace mw
