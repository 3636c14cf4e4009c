// Token matching: runs through a cell, gathering a match, plain and power-up clears, kills.
#include <algorithm>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "board/HintArrow.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/MatchShape.h"
#include "tokens/Pictures.h"
#include "tokens/ScoreEffect.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

constexpr int kKillScore = 30;

bool ListHolds(const std::vector<Token*>& v, const Token* t) {
    return std::find(v.begin(), v.end(), t) != v.end();
}

// Walks from (c, r) one step at a time while `ok` accepts the cell; the ring is never entered.
template <class Ok>
void Walk(const Board& b, int c, int r, int dc, int dr, std::vector<Token*>& out, Ok ok) {
    const int cols = b.Tabs.Colunas();
    const int rows = b.Tabs.Linhas();
    for (int cc = c + dc, rr = r + dr; cc > 0 && rr > 0 && cc < cols - 1 && rr < rows - 1;
         cc += dc, rr += dr) {
        Token* t = ok(b.BoardTabinColunaLinha(cc, rr));
        if (!t) break;
        out.push_back(t);
    }
}

}  // namespace

void Token::ReadCombinandoCom(std::vector<Token*>& coluna, std::vector<Token*>& linha) const {
    coluna.clear();
    linha.clear();
    const Board* b = Board::board;
    if (!_anexasdoem || !b) return;
    const int id = TokenID;
    // A hidden cell of a closed lock group ends the run, as it does for the move finder. A token that
    // may join is never appearing (PodeCombinar), so joining changes nothing of it.
    auto ok = [id](BoardTab* tab) -> Token* {
        Token* t = tab && !tab->IsInvisibleOrLocked() ? tab->Token() : nullptr;
        return t && t->TokenID == id && t->PodeCombinar() ? t : nullptr;
    };
    const int c = _anexasdoem->Coluna;
    const int r = _anexasdoem->Linha;
    Walk(*b, c, r, -1, 0, coluna, ok);
    Walk(*b, c, r, +1, 0, coluna, ok);
    if (coluna.size() <= 1) coluna.clear();
    Walk(*b, c, r, 0, -1, linha, ok);
    Walk(*b, c, r, 0, +1, linha, ok);
    if (linha.size() <= 1) linha.clear();
}

void Token::CheckCombinandoCom() {
    ReadCombinandoCom(CombinandoComColuna, CombinandoComLinha);
    CombinandoCom = CombinandoComColuna;
    CombinandoCom.insert(CombinandoCom.end(), CombinandoComLinha.begin(), CombinandoComLinha.end());
    // The watcher skips its scan while nothing it reads changes; these lists are part of that.
    if (!CombinandoCom.empty() && Board::board) Board::board->MatchListsFilled();
}

int Token::CheckCombinandoComSeEstiverNessaPosicao(BoardTab* _boardTab) {
    CombinandoComHintColuna.clear();
    CombinandoComHintLinha.clear();
    Board* b = Board::board;
    if (!_boardTab || !b) return 0;
    // BoardTab::CheckTokenHint honours the stand-ins the move finder sets while it tests a swap.
    auto ok = [this](BoardTab* tab) -> Token* {
        return BoardTab::CheckTokenHint(tab, this) ? tab->Token() : nullptr;
    };
    const int c = _boardTab->Coluna;
    const int r = _boardTab->Linha;
    Walk(*b, c, r, -1, 0, CombinandoComHintColuna, ok);
    Walk(*b, c, r, +1, 0, CombinandoComHintColuna, ok);
    if (CombinandoComHintColuna.size() < 2) CombinandoComHintColuna.clear();
    Walk(*b, c, r, 0, -1, CombinandoComHintLinha, ok);
    Walk(*b, c, r, 0, +1, CombinandoComHintLinha, ok);
    if (CombinandoComHintLinha.size() < 2) CombinandoComHintLinha.clear();
    return static_cast<int>(CombinandoComHintColuna.size() + CombinandoComHintLinha.size());
}

bool Token::CombinaCom(std::initializer_list<const Token*> boardTokens) const {
    for (const Token* t : boardTokens)
        if (!t || t->Info.TipoToken != TipoToken::Token || t->TokenID != TokenID) return false;
    return true;
}

void Token::FazCombinacao() {
    Board* b = Board::board;
    if (!b) return;
    // Gather: this token, each partner, and right after it each of that partner's partners.
    std::vector<Token*> m{this};
    Token* escolhido = this;
    auto visit = [&](Token* t) {
        t->Combinando = true;
        t->Wake();  // its fixed step clears the mark
        if (!ListHolds(m, t)) m.push_back(t);
        if (t->TempoParado < escolhido->TempoParado && t->_presoPattern == TabObstacle::None) escolhido = t;
    };
    const std::vector<Token*> partners = CombinandoCom;
    for (Token* t : partners) {
        visit(t);
        const std::vector<Token*> second = t->CombinandoCom;
        for (Token* u : second)
            visit(u);
    }
    b->Statistics.Matchs += 1;
    if (HintArrow::instance) HintArrow::instance->Hide();  // the hinted move is stale once a line clears
    CombinandoCom.clear();

    const int n = static_cast<int>(m.size());
    const float mult = b->Statistics.BonusMultiplier;  // the multiplier in force before this match
    BoardTab* cell = escolhido->_anexasdoem;
    const Vec3 where = cell ? cell->gameObject()->Position() : escolhido->gameObject()->Position();

    if (n < 4 || TemPreso(m)) {
        PlaySfx("sfx-token-match", 1, 1 + mult * 0.025f);
        ScoreEffect::Spawn(static_cast<float>(MatchScore(n)), where, mult);
        b->Statistics.AddBonusMultiplier();
        for (Token* t : m) {
            t->KillMatch();
            t->CombinandoCom.clear();
            t->CombinandoComLinha.clear();
            t->CombinandoComColuna.clear();
        }
        return;
    }

    std::vector<MatchCell> cells;
    for (Token* t : m)
        if (t->_anexasdoem) cells.push_back({t->_anexasdoem->Coluna, t->_anexasdoem->Linha});
    const Vec3 target = escolhido->gameObject()->Position();
    auto& tw = engine().Tweens();
    for (Token* t : m) {
        t->CombinandoCom.clear();
        t->CombinandoComLinha.clear();
        t->CombinandoComColuna.clear();
        t->BeforeDespawn(false, false);
        GameObject* o = t->gameObject();
        tw.Move(o, target, 0.4f).SetDelay(0.2f).SetEase(Ease::OutSine);
        tw.Scale(o, {1.2f, 1.2f, 1.2f}, 0.3f).SetEase(Ease::InOutBounce);
        tw.Scale(o, {0, 0, 0}, 0.3f).SetDelay(0.3f).SetEase(Ease::InBack).OnComplete([t] { t->Despawn(); });
        t->QuebraAnexadoLaterais();
    }
    escolhido->SpawnAoMorrer = PowerUpForMatch(cells);
    b->Statistics.Bomb += 1;
    PlaySfx("sfx-token-match");
    PlaySfx("sfx_generate_powerup");
    ScoreEffect::Spawn(static_cast<float>(MatchScore(n)), where, mult);
    b->Statistics.AddBonusMultiplier();
}

void Token::KillMatch() {
    if (CheckPreso() || Blocked) return;  // the trap took the hit, or something else owns the token
    SetBlocked("KillMatch");
    auto& tw = engine().Tweens();
    if (GameObject* pic = PictureObject(tokenSprite)) tw.Fade(pic, 0, 0.4f);
    QuebraAnexadoLaterais();
    tw.Scale(gameObject(), {0, 0, 1}, 0.4f).SetEase(Ease::InBack).OnComplete([this] {
        Mata(1, false, true);
    });
    if (_anexasdoem) {
        Pool& pool = BoardItems();
        if (pool.HasTemplate("TokenMatchEffect"))
            if (GameObject* fx = pool.Spawn("TokenMatchEffect", _anexasdoem->gameObject()->Position()))
                if (auto* s = fx->GetComponent<Sprite>()) SetSortingOrder(s, 100);
    }
}

bool Token::Mata(float _fadeOutMultiplier, bool PlaySound, bool IgnoreIfMoving) {
    FadeOutMultiplier = _fadeOutMultiplier;
    if (CheckPreso()) {
        Blocked = false;
        return false;
    }
    // Keys, locks and level items are carried to the bottom, never struck down (a trap on them still
    // breaks): a key lost on the way would leave its group locked for good.
    if (!PodeSerMorto()) return false;
    // An obstacle struck outright (its cell still shaking off a hit) ends as its last blow would, so
    // it scores, sounds and counts once; a second strike finds its end already under way.
    if (Info.TipoToken == TipoToken::Imp) KillImp();
    if (_anexasdoem && (Info.TipoToken == TipoToken::Gate || IsBigRockSection(Info.TipoToken))) {
        _anexasdoem->QuebraFinal();
        return false;
    }
    if (Aparecendo) return false;
    if (IgnoreIfMoving && EmMovimento >= 1 && AnimandoTween) return false;
    if (Info.IsOnboardPowerUp()) {
        ExplodePowerUp();
        return false;
    }
    // The 30 points are booked only here, once the token really starts dying: a hit that a trap,
    // an appearing or a moving token absorbs scores nothing, and a second hit scores nothing more.
    const bool jaMorrendo = Morrendo;
    Morrendo = true;
    SetBlocked("Mata");
    if (PlaySound && !jaMorrendo && Info.TipoToken == TipoToken::Token)
        ScoreEffect::Spawn(static_cast<float>(kKillScore), gameObject()->Position(), 1);
    if (!jaMorrendo && Info.TipoToken == TipoToken::Rock) {  // its despawn scores and counts it
        PlaySfx("sfx_rock_break");
        SpawnEffect("rock_break", gameObject()->Position());
    }
    if (PlaySound) PlaySfx("sfx-token-match");
    return true;
}

void Token::Extermina(bool GeraScore) {
    if (GeraScore) ScoreEffect::Spawn(static_cast<float>(kKillScore), gameObject()->Position(), 1);
    BeforeDespawn(false, true);
    Despawn();
}

void Token::QuebraAnexadoLaterais() {
    if (JaChecouLaterais) return;
    JaChecouLaterais = true;
    if (!_anexasdoem) return;
    BoardTab* cell = _anexasdoem;
    for (BoardTab* n : {cell->Left(), cell->Right(), cell->Top(), cell->Down()})
        if (n) n->QuebraSeTiverAlgo(BlockedID);
}

}  // namespace mw
