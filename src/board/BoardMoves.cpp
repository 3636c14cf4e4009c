// The move finder, the hint arrow and power-up marker, and the shuffle ("whirlwind") of a dead board.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "app/GameUtils.h"
#include "board/Board.h"
#include "board/BoardTab.h"
#include "board/HintArrow.h"
#include "board/MoveSnapshot.h"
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

constexpr int Offset(int dc, int dr) {
    return MoveSnapshot::Offset(dc, dr);
}

static_assert(Board::GridColunas <= MoveSnapshot::kMaxColumns && Board::GridLinhas <= MoveSnapshot::kMaxRows);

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

// The cells of the first `columns` columns' first `rows` rows.
CellBits BoardArea(int columns, int rows) {
    CellBits a = CellBits::None();
    const uint64_t column = rows >= MoveSnapshot::kStride ? ~uint64_t{0} >> (64 - MoveSnapshot::kStride)
                                                          : (uint64_t{1} << rows) - 1;
    for (int c = 0; c < columns; ++c)
        a.w[c / 4] |= column << ((c % 4) * MoveSnapshot::kStride);
    return a;
}

// Fills `out` with every move in the order of the cell walk (columns, then rows, then the patterns);
// false when the grid is larger than the snapshot holds.
bool FindMoves(Board& b, std::vector<ValidMoviment>& out) {
    if (b.Tabs.Colunas() > MoveSnapshot::kMaxColumns || b.Tabs.Linhas() > MoveSnapshot::kMaxRows) {
        Log::Error("Board: a grid of " + std::to_string(b.Tabs.Colunas()) + " x " +
                   std::to_string(b.Tabs.Linhas()) + " cells is larger than the move finder reads");
        return false;
    }
#ifndef NDEBUG
    // Each search of a debug build compares the kept snapshot with the board read afresh, so every
    // test and soak run that searches finds a change that did not mark its cell.
    if (const std::vector<std::string> wrong = b.MoveSnapshotDifferences(); !wrong.empty()) {
        for (const std::string& line : wrong)
            Log::Error("Board: the move finder's kept snapshot is stale: " + line);
        std::abort();
    }
#endif
    const MoveSnapshot& s = b.CurrentMoveSnapshot();
    // A hidden cell's token takes no part, though its colour still counts in a run.
    CellBits hidden = s.invisible;
    for (int g = 0; g < 4; ++g)
        if (b.KeyLocked(g + 1)) hidden |= s.group[g];
    const bool anyHidden = hidden.Any();
    const CellBits focus = anyHidden ? s.focus.Without(hidden) : s.focus;
    const CellBits free = anyHidden ? s.free.Without(hidden) : s.free;
    CellBits mover = focus;
    mover &=
        BoardArea(std::clamp(b.Info.TotalColunas, 0, s.columns), std::clamp(b.Info.TotalLinhas, 0, s.rows));
    // Per offset (dc, dr) within three steps: the cells whose shown token has the TokenID of the shown
    // plain token that far away. Worked out once for each offset the patterns use.
    CellBits alike[7 * 7];
    bool have[7 * 7] = {};
    auto Alike = [&](int dc, int dr) -> const CellBits& {
        const int slot = (dc + 3) * 7 + (dr + 3);
        if (!have[slot]) {
            have[slot] = true;
            CellBits& a = alike[slot] = CellBits::None();
            for (int n = 0; n < s.ids; ++n) {
                if (!s.plain[n].Any()) continue;
                CellBits there = Ahead(anyHidden ? s.plain[n].Without(hidden) : s.plain[n], Offset(dc, dr));
                there &= anyHidden ? s.same[n].Without(hidden) : s.same[n];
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
        CellBits& hold = found[p] = mover;
        hold &= Ahead(k.partnerFree ? free : focus, Offset(k.pc, k.pr));
        if (!hold.Any()) continue;
        hold &= Alike(k.l1c, k.l1r);
        hold &= Alike(k.l2c, k.l2r);
        any |= hold;
    }
    // Per cell with a move, its patterns as bits; cells without one are never read.
    static_assert(kPatternCount <= 16);
    uint16_t patterns[MoveSnapshot::kCells];
    auto EachCell = [](const CellBits& set, auto&& f) {
        for (int w = 0; w < 4; ++w)
            for (uint64_t bits = set.w[w]; bits; bits &= bits - 1)
                f(w * 64 + std::countr_zero(bits));
    };
    EachCell(any, [&](int i) { patterns[i] = 0; });
    for (int p = 0; p < kPatternCount; ++p)
        EachCell(found[p], [&](int i) { patterns[i] = static_cast<uint16_t>(patterns[i] | 1u << p); });
    EachCell(any, [&](int i) {
        for (unsigned bits = patterns[i]; bits; bits &= bits - 1) {
            const HintPattern& k = kPatterns[std::countr_zero(bits)];
            const int to = i + Offset(k.pc, k.pr);
            ValidMoviment m;
            m.Origem = s.tab[i];
            m.Destino = s.tab[to];
            m.HintArrowDirection = k.dir;
            m.QtdeMatch = s.Lined(i, to);
            out.push_back(m);
        }
    });
    return true;
}

bool ShuffleTokenAlive(Engine& e, const std::pair<Token*, ObjectId>& t) {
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

const MoveSnapshot& Board::CurrentMoveSnapshot() {
    moveSnapshot_.Refresh(*this);
    return moveSnapshot_;
}

std::vector<std::string> Board::MoveSnapshotDifferences() {
    moveSnapshot_.Refresh(*this);
    // Large: kept off the stack, which the search's own work already fills.
    auto fresh = std::make_unique<MoveSnapshot>();
    fresh->Rebuild(*this);
    return moveSnapshot_.Differences(*fresh);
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
        if (ShuffleTokenAlive(e, a) && ShuffleTokenAlive(e, b) && !a.first->FazendoShuffleCom &&
            !b.first->FazendoShuffleCom)
            a.first->FazShuffleCom(b.first);
    }
    if (n % 2 == 1 && ShuffleTokenAlive(e, shuffleList_[0]) && !shuffleList_[0].first->FazendoShuffleCom) {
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
