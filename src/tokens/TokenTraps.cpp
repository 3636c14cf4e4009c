// Traps on a token (chain, ice, big-rock centre) and imp spreading.
#include "board/Board.h"
#include "board/BoardTab.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "tokens/Pictures.h"
#include "tokens/ScoreEffect.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {
// Puts traps on tokens, wears them down hit by hit, and lets an imp spread to a neighbour.
// SetPresoPattern is the one place here that changes the trap, keeping pictures, sorting and the
// chain goal in step with it. CheckPreso takes a hit and calls it once the trap gives way, at once
// for ice but after a swell for a chain. Growth works by despawning a plain token that has been
// told to leave an imp.
constexpr float kTrapScore = 150;
}

void Token::SetPresoPattern(TabObstacle v) {
    Board* b = Board::board;
    // Must come before the new value is stored: only the old one tells that a chain is being
    // removed.
    if (v == TabObstacle::None && _presoPattern == TabObstacle::Chain && b)
        b->Objectives.Chain.QtdeCompleted += 1;
    _presoPattern = v;
    if (v != TabObstacle::Chain) _chainQuebrando = false;
    if (v == TabObstacle::BigRock) {
        ShowPicture(Rock, true);
        if (b && _anexasdoem) {
            const BoardTab* c = _anexasdoem;
            const int around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
            // The section kind follows the index, from Bigrock_01 at the upper left to Bigrock_01
            // + 7 at the lower right. The offsets' order and the enum's consecutive values must
            // stay matched.
            for (int i = 0; i < 8; ++i)
                if (BoardTab* n = b->BoardTabinColunaLinha(c->Coluna + around[i][0], c->Linha + around[i][1]))
                    n->SpawnToken(false, static_cast<TipoToken>(static_cast<int>(TipoToken::Bigrock_01) + i));
        }
    } else {
        ShowPicture(Rock, false);
        ShowPicture(Obstacle, v != TabObstacle::None);
        if (v == TabObstacle::Ice) SetPicture(Obstacle, "ice_01");
        if (v == TabObstacle::Chain) SetPicture(Obstacle, "chain");
    }
    if (IsKey(Info.TipoToken)) ConfigureKeySortingOrder();
    if (Info.TipoToken == TipoToken::LevelItem) ConfigureLevelItemSortingOrder();
    AtualizaLivre();
}

// True means the trap absorbed the hit, even if nothing visibly changed, as with a big rock or a
// chain already breaking. False means the token has no cell or no trap.
bool Token::CheckPreso() {
    if (!_anexasdoem || _presoPattern == TabObstacle::None) return false;
    Board* b = Board::board;
    const Vec3 here = gameObject()->Position();
    switch (_presoPattern) {
        case TabObstacle::Chain: {
            // One break per chain: further hits while it swells are absorbed without a second score.
            if (_chainQuebrando) break;
            _chainQuebrando = true;
            GameObject* ob = PictureObject(Obstacle);
            auto quebra = [this] {
                // The trap may have been changed during the 0.6 swell; then this late step must
                // neither break nor score anything.
                if (!_chainQuebrando || _presoPattern != TabObstacle::Chain) return;
                const Vec3 p = gameObject()->Position();
                SpawnEffect("chain_break", p);
                PlaySfx("chain_break");
                SetPresoPattern(TabObstacle::None);
                ScoreEffect::Spawn(kTrapScore, p, 1);
            };
            if (ob)
                engine()
                    .Tweens()
                    .Scale(ob, {1.1f, 1.1f, 1.1f}, 0.6f)
                    .SetEase(Ease::InOutBounce)
                    .OnComplete(quebra);
            else
                engine().Tweens().DelayedCall(0.6f, quebra, gameObject()->Id());
            break;
        }
        case TabObstacle::Ice:
            SpawnEffect("ice_break", here);
            PlaySfx("sfx_ice");
            // Ice takes two hits: the first swaps ice_01 for ice_02, the second frees the token
            // and scores.
            if (PictureName(Obstacle) == "ice_01") {
                SetPicture(Obstacle, "ice_02");
            } else {
                SetPresoPattern(TabObstacle::None);  // counts the token free again
                ScoreEffect::Spawn(kTrapScore, here, 1);
                // Ice is counted here because SetPresoPattern counts only chains.
                if (b) b->Objectives.Ice.QtdeCompleted += 1;
            }
            break;
        default:
            break;  // a big rock opens only when its sections are gone
    }
    return true;
}

bool Token::CheckGrowImp() {
    Board* b = Board::board;
    if (!b || Morrendo || engine().Tweens().IsTweened(gameObject()) || !_anexasdoem) return false;
    const int c = _anexasdoem->Coluna;
    const int r = _anexasdoem->Linha;
    // Straight neighbours come before diagonals, starting with the cell above. The first one that
    // accepts ends the search, so a call grows at most one imp.
    const int order[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& d : order)
        if (Token* t = b->BoardTokenInColunaLinha(c + d[0], r + d[1]))
            if (t->GrowImp()) return true;
    return false;
}

bool Token::GrowImp() {
    if (!_anexasdoem || _anexasdoem->IsInvisibleOrLocked() || Info.TipoToken != TipoToken::Token ||
        !PodeFocar())
        return false;
    // Set before the despawn, so the successor is already known when the token goes.
    SpawnAoMorrer = "Imp";
    Despawn();
    return true;
}

}  // namespace mw
