// The move finder, the hint arrow and power-up marker, and the shuffle ("whirlwind") of a dead board.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/GameUtils.h"
#include "board/Board.h"
#include "board/BoardTab.h"
#include "board/HintArrow.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

// One line pattern: the partner T swaps with and the two cells that must already match T.
struct HintPattern {
    HintArrowDirection dir;
    int pc, pr;        // partner offset
    bool partnerFree;  // the partner needs only be free to move, not idle
    int l1c, l1r, l2c, l2r;
};

// Tested in this order for every idle token; the order decides which of equal moves is hinted.
constexpr HintPattern kPatterns[] = {
    {HintArrowDirection::Right, 1, 0, true, 2, 0, 3, 0},
    {HintArrowDirection::Right, 1, 0, false, 1, 1, 1, 2},
    {HintArrowDirection::Right, 1, 0, false, 1, -1, 1, 1},
    {HintArrowDirection::Right, 1, 0, false, 1, -1, 1, -2},
    {HintArrowDirection::Left, -1, 0, true, -2, 0, -3, 0},
    {HintArrowDirection::Left, -1, 0, false, -1, 1, -1, 2},
    {HintArrowDirection::Left, -1, 0, false, -1, -1, -1, -2},
    {HintArrowDirection::Left, -1, 0, false, -1, -1, -1, 1},
    {HintArrowDirection::Up, 0, -1, false, 1, -1, 2, -1},
    {HintArrowDirection::Up, 0, -1, false, -1, -1, 1, -1},
    {HintArrowDirection::Up, 0, -1, false, -1, -1, -2, -1},
    {HintArrowDirection::Up, 0, -1, false, 0, -2, 0, -3},
    {HintArrowDirection::Down, 0, 1, false, 1, 1, 2, 1},
    {HintArrowDirection::Down, 0, 1, false, -1, 1, 1, 1},
    {HintArrowDirection::Down, 0, 1, false, -1, 1, -2, 1},
    {HintArrowDirection::Down, 0, 1, false, 0, 2, 0, 3},
};

constexpr float kShuffleBlockSeconds = 4.5f;
constexpr int kShufflesBeforeRecolour = 3;

// The middle of what the board camera shows, in world space.
Vec3 ViewCentre(const Board& b) {
    if (!b.BoardCamera) return {0, 0, 0};
    const Vec3 p = b.BoardCamera->gameObject()->Position();
    return {p.x, p.y, 0};
}

// One bit per cell, column-major with columns 16 bits apart: row r of column c is bit 16c + r. With at
// most 16 columns of at most 13 rows, a cell up to three steps away in any direction is either that
// cell's bit or a bit that is always clear, so the patterns below need no bounds tests.
constexpr int kStride = 16;
constexpr int kMaxColumns = 16;
constexpr int kMaxRows = kStride - 3;
static_assert(Board::GridColunas <= kMaxColumns && Board::GridLinhas <= kMaxRows);

// Left uninitialised by default: the snapshot holds hundreds of them and clears only those it uses.
struct CellBits {
    uint64_t w[4];
    static CellBits None() { return CellBits{{0, 0, 0, 0}}; }
    void Set(int i) { w[i >> 6] |= uint64_t{1} << (i & 63); }
    bool Test(int i) const { return ((w[i >> 6] >> (i & 63)) & 1) != 0; }
    bool Any() const { return (w[0] | w[1] | w[2] | w[3]) != 0; }
    CellBits& operator&=(const CellBits& o) {
        for (int k = 0; k < 4; ++k)
            w[k] &= o.w[k];
        return *this;
    }
    CellBits& operator|=(const CellBits& o) {
        for (int k = 0; k < 4; ++k)
            w[k] |= o.w[k];
        return *this;
    }
};

// Bit i of the result is bit i + n of `b`: each cell sees the cell n bits further on (0 < |n| < 64).
CellBits Ahead(const CellBits& b, int n) {
    CellBits r{};
    if (n > 0) {
        for (int k = 0; k < 4; ++k)
            r.w[k] = (b.w[k] >> n) | (k < 3 ? b.w[k + 1] << (64 - n) : 0);
    } else {
        n = -n;
        for (int k = 0; k < 4; ++k)
            r.w[k] = (b.w[k] << n) | (k > 0 ? b.w[k - 1] >> (64 - n) : 0);
    }
    return r;
}

constexpr int Offset(int dc, int dr) {
    return dc * kStride + dr;
}

// What the search needs of the board, read once per search instead of once per pattern and cell.
struct MoveSnapshot {
    static constexpr int kCells = kMaxColumns * kStride;
    BoardTab* tab[kCells];
    Token* token[kCells];  // the shown token; none in hidden cells
    // A token that may join a run where it stands, hidden cells included (the count of a move sees
    // them); and the TokenID of any token in the cell.
    bool joins[kCells];
    int runColour[kCells];
    CellBits mover = CellBits::None();  // a shown token that passes PodeFocar(true), inside the searched area
    CellBits focus = CellBits::None();  // a shown token that passes PodeFocar(true)
    CellBits free = CellBits::None();   // a shown token free to move (TemAlgoLivraParaMover)
    // The distinct TokenIDs of the shown tokens; per id the shown tokens that have it and the shown
    // plain tokens that have it.
    int ids = 0;
    int id[kCells];
    CellBits same[kCells];
    CellBits plain[kCells];
    int columns = 0, rows = 0;

    int IdIndex(int tokenId) {
        for (int k = 0; k < ids; ++k)
            if (id[k] == tokenId) return k;
        id[ids] = tokenId;
        same[ids] = CellBits::None();
        plain[ids] = CellBits::None();
        return ids++;
    }

    void Take(const Board& b) {
        columns = b.Tabs.Colunas();
        rows = b.Tabs.Linhas();
        const int searchColumns = std::min(columns, b.Info.TotalColunas);
        const int searchRows = std::min(rows, b.Info.TotalLinhas);
        const std::vector<BoardTab*>& cells = b.Tabs.All();
        // First every cell's token, then the tokens' states: the loads of one pass do not wait on
        // each other.
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                const int i = Offset(c, r);
                BoardTab* t = cells[static_cast<size_t>(c * rows + r)];
                tab[i] = t;
                token[i] = t ? t->Token() : nullptr;
            }
        }
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                const int i = Offset(c, r);
                Token* k = token[i];
                joins[i] = k && k->PodeCombinar();
                runColour[i] = k ? k->TokenID : 0;
                if (!k) continue;
                if (tab[i]->IsInvisibleOrLocked()) {
                    token[i] = nullptr;
                    continue;
                }
                if (k->PodeFocar(true)) {
                    focus.Set(i);
                    if (c < searchColumns && r < searchRows) mover.Set(i);
                }
                if (b.TemAlgoLivraParaMover(k)) free.Set(i);
                const int n = IdIndex(k->TokenID);
                same[n].Set(i);
                if (k->Info.TipoToken == TipoToken::Token) plain[n].Set(i);
            }
        }
    }

    // The run from cell (c, r) in steps of (dc, dr), inside the ring, of tokens of colour `id` that may
    // join it; the moving token's own cell `origin` counts the partner standing in for it.
    int Run(int c, int r, int dc, int dr, int origin, int partner, int tokenId) const {
        int n = 0;
        for (c += dc, r += dr; c > 0 && r > 0 && c < columns - 1 && r < rows - 1; c += dc, r += dr) {
            const int i = Offset(c, r);
            const int stand = i == origin ? partner : i;
            if (!tab[i] || !joins[stand] || runColour[stand] != tokenId) break;
            ++n;
        }
        return n;
    }

    // How many tokens of the mover's kind line up with it once it stands in `to`.
    int Lined(int from, int to) const {
        const int mine = runColour[from];
        const int c = to / kStride, r = to % kStride;
        const int across = Run(c, r, -1, 0, from, to, mine) + Run(c, r, 1, 0, from, to, mine);
        const int along = Run(c, r, 0, -1, from, to, mine) + Run(c, r, 0, 1, from, to, mine);
        return (across >= 2 ? across : 0) + (along >= 2 ? along : 0);
    }
};

// Fills `out` with every move in the order of the cell walk (columns, then rows, then the patterns);
// false when the grid is larger than the snapshot holds.
bool FindMoves(const Board& b, std::vector<ValidMoviment>& out) {
    if (b.Tabs.Colunas() > kMaxColumns || b.Tabs.Linhas() > kMaxRows) {
        Log::Error("Board: a grid of " + std::to_string(b.Tabs.Colunas()) + " x " +
                   std::to_string(b.Tabs.Linhas()) + " cells is larger than the move finder reads");
        return false;
    }
    MoveSnapshot s;
    s.Take(b);
    // Per offset (dc, dr) within three steps: the cells whose token has the TokenID of the shown plain
    // token that far away. Worked out once for each offset the patterns use.
    CellBits alike[7 * 7];
    bool have[7 * 7] = {};
    auto Alike = [&](int dc, int dr) -> const CellBits& {
        const int slot = (dc + 3) * 7 + (dr + 3);
        if (!have[slot]) {
            have[slot] = true;
            CellBits& a = alike[slot] = CellBits::None();
            for (int n = 0; n < s.ids; ++n) {
                if (!s.plain[n].Any()) continue;
                CellBits there = Ahead(s.plain[n], Offset(dc, dr));
                there &= s.same[n];
                a |= there;
            }
        }
        return alike[slot];
    };
    constexpr int kPatternCount = static_cast<int>(std::size(kPatterns));
    CellBits found[kPatternCount];
    CellBits any = CellBits::None();
    for (int p = 0; p < kPatternCount; ++p) {
        const HintPattern& k = kPatterns[p];
        CellBits& hold = found[p] = s.mover;
        hold &= Ahead(k.partnerFree ? s.free : s.focus, Offset(k.pc, k.pr));
        if (!hold.Any()) continue;
        hold &= Alike(k.l1c, k.l1r);
        hold &= Alike(k.l2c, k.l2r);
        any |= hold;
    }
    for (int w = 0; w < 4; ++w) {
        for (uint64_t bits = any.w[w]; bits; bits &= bits - 1) {
            const int i = w * 64 + std::countr_zero(bits);
            for (int p = 0; p < kPatternCount; ++p) {
                if (!found[p].Test(i)) continue;
                const HintPattern& k = kPatterns[p];
                const int to = i + Offset(k.pc, k.pr);
                ValidMoviment m;
                m.Origem = s.tab[i];
                m.Destino = s.tab[to];
                m.HintArrowDirection = k.dir;
                m.QtdeMatch = s.Lined(i, to);
                out.push_back(m);
            }
        }
    }
    return true;
}

bool Alive(Engine& e, const std::pair<Token*, ObjectId>& t) {
    return t.first && e.Resolve(t.second) != nullptr && t.first->Anexasdoem();
}

}  // namespace

int BoardTab::CheckCombinadosComSeEstiverComOutroToken(mw::Token* token) {
    if (!token || !_token) return 0;
    mw::Token* mine = _token;
    mine->TokenForCheckHint = token;
    token->TokenForCheckHint = mine;
    const int n = token->CheckCombinandoComSeEstiverNessaPosicao(this);
    mine->TokenForCheckHint = nullptr;
    token->TokenForCheckHint = nullptr;
    return n;
}

bool Board::TemAlgoLivraParaMover(const Token* t) const {
    return t && t->Info.PodeCair && t->PresoPattern() == TabObstacle::None;
}

bool Board::ShowHint(bool OnlyCheck) {
    if (ShowingHelpSwapMode) {
        ShowingHelpSwapMode = false;
        if (!HintArrow) HintArrow = HintArrow::Create(gameObject());
        BoardTab* cell = Tabs(kHelpSwapColumn, kHelpSwapRow);
        const Vec3 at = cell ? cell->gameObject()->Position()
                             : gameObject()->TransformPoint(CellLocalPosition(kHelpSwapColumn, kHelpSwapRow));
        if (HintArrow) HintArrow->Show(HintArrowDirection::Down, at);
        return true;
    }
    ValidMovimentList.clear();
    const int C = Info.TotalColunas, L = Info.TotalLinhas;
    if (!FindMoves(*this, ValidMovimentList)) return false;
    std::stable_sort(
        ValidMovimentList.begin(), ValidMovimentList.end(),
        [](const ValidMoviment& a, const ValidMoviment& b) { return a.QtdeMatch > b.QtdeMatch; });
    if (ValidMovimentList.empty()) {
        for (int c = 0; c < C; ++c) {
            for (int r = 0; r < L; ++r) {
                Token* T = BoardTokenInColunaLinha(c, r);
                if (!T || !T->PodeFocar(true) || !T->Info.IsOnboardPowerUp()) continue;
                if (!HintArrowPowerUp) {
                    HintArrowPowerUp = engine().CreateObject("HintArrowPowerUp", gameObject());
                    HintArrowPowerUp->AddComponent<Sprite>("hint_powerup", 59);
                }
                HintArrowPowerUp->SetPosition(T->gameObject()->Position());
                HintArrowPowerUp->SetActive(true);
                // Its "Show" animation: the ring grows in.
                engine().Tweens().Kill(HintArrowPowerUp->Id());
                HintArrowPowerUp->localScale = {0, 0, 1};
                engine().Tweens().Scale(HintArrowPowerUp, Vec3{1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
                return true;
            }
        }
        return false;
    }
    if (OnlyCheck) return true;
    if (!HintArrow) HintArrow = HintArrow::Create(gameObject());
    const ValidMoviment& best = ValidMovimentList.front();
    if (HintArrow) HintArrow->Show(best.HintArrowDirection, best.Origem->gameObject()->Position());
    return true;
}

void Board::SomeHintArrows() {
    if (!HintArrowPowerUp || !HintArrowPowerUp->ActiveSelf()) return;
    // Its "Hide" animation: the ring shrinks away.
    GameObject* marker = HintArrowPowerUp;
    engine().Tweens().Kill(marker->Id());
    engine().Tweens().Scale(marker, Vec3{0, 0, 1}, 0.2f).SetEase(Ease::InBack).OnComplete([marker] {
        marker->SetActive(false);
    });
}

void Board::FazShuffle(float PorcentagemTokensToRemove, Vec3 OriginalPosition) {
    CheckNoMoreMoves = -5;
    FazendoShuffle = true;
    ParadoTickCount = -3;
    Engine& e = engine();

    std::vector<Token*> tokens;
    for (int c = Info.TotalColunas - 1; c >= 0; --c) {
        for (int r = Info.TotalLinhas - 1; r >= 0; --r) {
            BoardTab* t = Tabs(c, r);
            Token* k = t && !t->IsInvisibleOrLocked() ? t->Token() : nullptr;
            if (k && k->PodeCair() && k->Info.TipoToken == TipoToken::Token && k->gameObject()->ActiveSelf())
                tokens.push_back(k);
        }
    }
    Random order = e.Random().Derive(static_cast<int>(e.GetClock().time));
    GameUtils::Shuffle(tokens, order);
    const float fraction = std::clamp(PorcentagemTokensToRemove, 0.0f, 1.0f);
    const auto keep = static_cast<size_t>(static_cast<float>(tokens.size()) * fraction);
    tokens.erase(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(keep));
    shuffleList_.clear();
    for (Token* k : tokens)
        shuffleList_.emplace_back(k, k->gameObject()->Id());

    Pool& pool = BoardItems();
    if (!pool.HasTemplate("Furacao")) {
        pool.RegisterTemplate("Furacao", [](GameObject& o) {
            o.layer = "Board";
            o.AddComponent<Sprite>("Furacao", 70);
        });
    }
    const Vec3 centre = ViewCentre(*this);
    GameObject* w = pool.Spawn("Furacao", centre + OriginalPosition);
    auto& tw = e.Tweens();
    if (w) {
        w->layer = "Board";
        w->localScale = {0, 0, 1};
        if (auto* s = w->GetComponent<Sprite>()) s->color = Color{1, 1, 1, 0};
        tw.Scale(w, Vec3{1, 1, 1}, 0.2f).SetEase(Ease::OutBack);
        tw.Scale(w, Vec3{1.1f, 1.1f, 1.1f}, 0.1f)
            .SetDelay(0.2f)
            .SetLoops(30, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
        tw.Fade(w, 1, 1.5f);
        tw.Move(w, centre, 0.7f).OnComplete([this] { ShuffleCentreStep(); });
        tw.Fade(w, 0, 1.5f).SetEase(Ease::InBack).SetDelay(3).OnComplete([this, w] {
            BoardItems().Despawn(w, 2);
            ShuffleEndStep();
        });
    } else {
        // Without the whirlwind's picture the steps still run on the board's own timers.
        tw.DelayedCall(
            0.7f, [this] { ShuffleCentreStep(); }, gameObject()->Id());
        tw.DelayedCall(
            kShuffleBlockSeconds, [this] { ShuffleEndStep(); }, gameObject()->Id());
    }
    BlockedUITickCount = kShuffleBlockSeconds;
}

void Board::ShuffleCentreStep() {
    Engine& e = engine();
    const size_t n = shuffleList_.size();
    for (size_t i = n; i >= 2; i -= 2) {
        auto& a = shuffleList_[i - 1];
        auto& b = shuffleList_[i - 2];
        if (Alive(e, a) && Alive(e, b) && !a.first->FazendoShuffleCom && !b.first->FazendoShuffleCom)
            a.first->FazShuffleCom(b.first);
    }
    if (n % 2 == 1 && Alive(e, shuffleList_[0]) && !shuffleList_[0].first->FazendoShuffleCom) {
        // The token without a partner flies to the middle and back to its own cell.
        Token* lone = shuffleList_[0].first;
        lone->AnimandoTween = true;
        e.Tweens()
            .Move(lone->gameObject(), ViewCentre(*this), 1)
            .SetDelay(1)
            .SetLoops(2, LoopType::Yoyo)
            .OnComplete([lone] { lone->AnimandoTween = false; });
    }
}

void Board::ShuffleEndStep() {
    CheckNoMoreMoves = -1;
    for (Token* t : TokenList)
        if (t) t->FazendoShuffleCom = nullptr;
    FazendoShuffle = false;
    shuffleList_.clear();
}

bool Board::RecolourForAMove() {
    std::vector<Token*> free;
    for (int c = 0; c < Info.TotalColunas; ++c) {
        for (int r = 0; r < Info.TotalLinhas; ++r) {
            Token* k = BoardTokenInColunaLinha(c, r);
            if (k && k->Info.TipoToken == TipoToken::Token && k->PodeFocar(true)) free.push_back(k);
        }
    }
    if (free.empty()) return false;
    // Bounded: a board whose shape allows no line at all cannot be helped by colours either.
    Random& random = engine().Random().Game();
    const size_t tries = free.size() * 20;
    for (size_t i = 0; i < tries; ++i) {
        Token* k = free[static_cast<size_t>(random.Range(0, static_cast<int>(free.size())))];
        const std::string was = k->tokenname;
        k->TrocaTipo("");
        // A colour that lines up at once would clear itself and leave the board as dead as before.
        if (k->CheckCombinandoComSeEstiverNessaPosicao(k->Anexasdoem()) > 0) {
            k->TrocaTipo(was);
            continue;
        }
        if (ShowHint(true)) return true;
    }
    Log::Warning("Board: no colouring of the free tokens gives a move; the level's shape allows none");
    return false;
}

void Board::NoMovesCheckFoundNone() {
    if (ShufflesWithoutMove >= kShufflesBeforeRecolour) {
        // Shuffling alone keeps failing: the colours themselves leave no line to make.
        if (RecolourForAMove()) ShufflesWithoutMove = 0;
        return;
    }
    ++ShufflesWithoutMove;
    FazShuffle(0, Vec3{0, 0, 0});
    PlaySfx("sfx_power_tornado");
    if (!NoValidMovesLabel) {
        NoValidMovesLabel = engine().CreateObject("NoValidMovesLabel", gameObject());
        NoValidMovesLabel->layer = "UIGlobal";
        NoValidMovesLabel->SetPosition({kCanvasWidth / 2, kCanvasHeight / 2, 0});
        NoValidMovesLabel->AddComponent<Label>("", 48)->SetTerm("no_more_moves");
    }
    GameObject* label = NoValidMovesLabel;
    label->SetActive(true);
    label->localScale = {0, 0, 1};
    auto& tw = engine().Tweens();
    tw.Kill(label->Id());
    tw.Scale(label, Vec3{1, 1, 1}, 1).SetEase(Ease::OutBack);
    tw.Scale(label, Vec3{0, 0, 1}, 1).SetEase(Ease::InBack).SetDelay(3).OnComplete([label] {
        label->SetActive(false);
    });
}

}  // namespace mw
