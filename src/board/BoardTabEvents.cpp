// Cell events: hits on what a cell holds, big rocks opening, gold tiles, locks and delayed removal.
#include <algorithm>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "level/ProfileProgress.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Tween.h"
#include "tokens/CoinBonus.h"
#include "tokens/Pictures.h"
#include "tokens/ScoreEffect.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"
#include "ui/Motion.h"

namespace mw {

namespace {

constexpr float kRockBreakScore = 200;
constexpr float kGateScore = 100;
constexpr float kGoldCoins = 50;
// The cell fade-in, the lock token's alpha tween and the delay before its removal all use this
// value, so the lock is taken away when it has finished fading.
constexpr float kRevealSeconds = 2;

bool NameContains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// The brief shake of a big-rock piece's picture; `then` runs when it ends.
void ShakePiece(mw::Token* t, std::function<void()> then) {
    // A null `pic` stands for two cases, shakes turned off or a piece with no drawn object, and
    // both take the plain delay below.
    GameObject* pic = Motion::Shakes() ? PictureObject(t->Rock) : nullptr;
    // Without a shake the piece still waits as long, so the break keeps its rhythm.
    if (!pic) {
        if (then) Engine::Current()->Tweens().DelayedCall(0.2f, std::move(then), t->gameObject()->Id());
        return;
    }
    // A repeated hit may find the last shake still running; ending it first keeps two tweens from
    // scaling one picture.
    Engine::Current()->Tweens().Kill(pic);
    // Two loops of 0.1 s make 0.2 s, the same time as the delayed call above.
    auto h =
        Engine::Current()->Tweens().ShakeScale(pic, 0.1f, 0.1f, 10, 90, true).SetLoops(2, LoopType::Yoyo);
    if (then) h.OnComplete(std::move(then));
}

}  // namespace

// Guards come first, then one branch per token kind. An imp is killed yet gives false, so the
// caller does not count it as a break; kinds without a branch ignore the hit.
bool BoardTab::QuebraSeTiverAlgo(int blockedId) {
    mw::Token* t = _token;
    if (!t || NaoPodeChecarQuebraAgora > 0) return false;
    // An id of zero or less on the token never matches. With BlockedID 7, a hit carrying 7 is
    // dropped and one carrying 8 goes on.
    if (t->BlockedID > 0 && t->BlockedID == blockedId) return false;  // the same match or explosion
    if (IsInvisibleOrLocked()) return false;
    const TipoToken kind = t->Info.TipoToken;
    const Vec3 here = gameObject()->Position();

    if (kind == TipoToken::Imp) {
        t->KillImp();
        return false;
    }
    if (IsBigRockSection(kind)) {
        // The piece's stage is kept in its name. Bigrock_03 gives n = 3 and is renamed
        // "bigrock_03_2", which no longer contains "_1", so its next accepted hit goes to
        // QuebraFinal. The sum needs the Bigrock values to stay consecutive in the enum.
        if (!NameContains(t->tokenname, "_1")) return QuebraFinal();
        const int n = static_cast<int>(kind) - static_cast<int>(TipoToken::Bigrock_01) + 1;
        SpawnEffect("rock_break_big", here);
        // Until this runs down the guard at the top refuses hits, so one burst cannot both crack
        // and break the piece.
        NaoPodeChecarQuebraAgora = 1;
        Wake();
        const std::string cracked = "bigrock_0" + std::to_string(n) + "_2";
        SetPicture(t->Rock, cracked);
        t->tokenname = cracked;
        ShakePiece(t, nullptr);
        PlaySfx("bigrock");
        return true;
    }
    if (kind == TipoToken::Metal) {
        t->KillMetal();
        return true;
    }
    if (kind == TipoToken::Rock) {
        PlaySfx("sfx_rock_break");
        SpawnEffect("rock_break", here);
        // Here the stage is read from the picture, not from `tokenname`: "rock_01" turns into
        // "rock_02", and any other picture means the rock goes.
        if (PictureName(t->tokenSprite) == "rock_01") {
            SetPicture(t->tokenSprite, "rock_02");
            t->tokenname = "rock_02";
        } else {
            t->Despawn();  // the despawn scores and counts it
        }
        NaoPodeChecarQuebraAgora = 1;
        Wake();
        return true;
    }
    if (kind == TipoToken::Gate) {
        if (t->Blocked) return false;  // already breaking, or a carrier is on its way to it
        return QuebraFinal();
    }
    return false;
}

bool BoardTab::QuebraFinal() {
    mw::Token* t = _token;
    if (!t) return false;
    const TipoToken kind = t->Info.TipoToken;
    // ComecaQuebraFinal() is tested last, so it is called only for a gate or big-rock piece; when
    // it refuses, no score, sound or pause follows.
    if ((kind != TipoToken::Gate && !IsBigRockSection(kind)) || !t->ComecaQuebraFinal()) return false;
    const Vec3 here = gameObject()->Position();
    NaoPodeChecarQuebraAgora = 1;
    Wake();
    if (kind == TipoToken::Gate) {
        ScoreEffect::Spawn(kGateScore, here, 1);
        SetSortingOrder(t->tokenSprite, 200);
        PlaySfx("sfx_wood_squeak");
        t->SetBlocked("gatebreak");
        t->ScaleAndBreakeGate();
        return true;
    }
    SpawnEffect("rock_break_big", here);
    ScoreEffect::Spawn(kRockBreakScore, here, 1);
    // The callback runs about 0.2 s later, so the id is taken now to tell then whether the cell's
    // object still exists.
    const ObjectId cell = gameObject()->Id();
    t->SetBlocked("bigrock");
    ShakePiece(t, [this, t, cell] {
        if (!engine().Resolve(cell)) return;
        // The cell may hold another token, or none, by the time the shake ends; only the piece
        // that was struck is removed.
        if (_token == t) {
            t->Desanexa();
            t->Despawn();
        }
        NaoPodeChecarQuebraAgora = 1;
        Wake();
        // This must follow the removal, because the scan looks for pieces still standing around
        // each centre.
        if (Board) Board->UpdateBigRockBorders();
        PlaySfx("bigrock");
    });
    return true;
}

void BoardTab::KillSpecialTokenIfPossible(mw::Token* /*token*/) {
    KillGoldTile();
}

void BoardTab::KillGoldTile() {
    // GoldTile is zeroed below, so a second clear on the same cell stops here and pays no more
    // coins.
    if (GoldTile <= 0) return;
    const Vec3 at = Board ? Board->BoardToInterfacePos(gameObject()->Position()) : gameObject()->Position();
    CoinBonus::Spawn(kGoldCoins, at, 0);
    PlaySfx("sfx_gold");
    SpriteTokenGold.shown = false;
    GoldTile = 0;
    // Without a board the coins, sound and picture change still happen; only the objective count
    // and the saved record are skipped.
    if (!Board) return;
    Board->Objectives.GoldTile.QtdeCompleted += 1;
    // The same key the loader looks for, so the tile is left out of every later play.
    RecordGoldCollected(std::to_string(Board->Info.Level) + "_" + std::to_string(Coluna) + "_" +
                        std::to_string(Linha));
}

void BoardTab::UnlockLock() {
    mw::Token* lock = _token;
    if (!Board || !lock || !IsLock(lock->Info.TipoToken)) return;
    const int group = KeyLockNumber(lock->Info.TipoToken);
    // The flag is cleared before the cells are woken and the borders rebuilt, since the group
    // counts as hidden while it is true.
    switch (group) {
        case 1:
            Board->Key1Locked = false;
            break;
        case 2:
            Board->Key2Locked = false;
            break;
        case 3:
            Board->Key3Locked = false;
            break;
        default:
            Board->Key4Locked = false;
            break;
    }
    Board->WakeCells();  // the group's cells show their tokens again
    PlaySfx("sfx_reveal");
    Board->CreateBorders();
    for (int r = 0; r < Board->Tabs.Linhas(); ++r) {
        for (int c = Board->Tabs.Colunas() - 1; c >= 0; --c) {
            BoardTab* t = Board->Tabs(c, r);
            if (!t) continue;
            // Borders have just been rebuilt for the board, so a cell with any border or corner
            // fades in too, even outside the opened group.
            const bool border = !t->Border1().empty() || !t->Border2().empty() || t->Quina1() ||
                                t->Quina2() || t->Quina3() || t->Quina4();
            if ((t->Locked == group && t->Visible()) || border) t->FadeIn(0, kRevealSeconds);
        }
    }
    const ObjectId id = lock->gameObject()->Id();
    engine().Tweens().To(
        id, [lock] { return lock->Alpha.get(); }, [lock](float a) { lock->Alpha = a; }, 0.0f, kRevealSeconds);
    ShowPicture(lock->LockGlow, false);
    KillTokenIn(kRevealSeconds, false);
}

void BoardTab::KillTokenIn(float time, bool SpawnAnother) {
    // The lambda captures nothing and takes its values as parameters: a coroutine copies those
    // into its frame, while captures would die with the closure when KillTokenIn returns.
    auto wait = [](BoardTab* cell, float seconds, bool another) -> Routine {
        co_await Wait(seconds);
        // The token is read after the wait, so whatever the cell holds at that moment is removed,
        // not necessarily the one present at the call.
        if (mw::Token* t = cell->_token) {
            t->Desanexa();
            // A token already back in the pool must not be despawned a second time.
            if (BoardItems().IsSpawned(t->gameObject())) t->Despawn();
        }
        if (another) cell->SpawnToken(true, TipoToken::Token);
    };
    StartRoutine(wait(this, time, SpawnAnother));
}

// Frees each token held in the middle of a big rock once its eight surrounding pieces are gone. It
// rescans the whole board, so it can be called after any piece leaves.
void Board::UpdateBigRockBorders() {
    for (int c = 0; c < Tabs.Colunas(); ++c) {
        for (int r = 0; r < Tabs.Linhas(); ++r) {
            BoardTab* cell = Tabs(c, r);
            mw::Token* centre = cell ? cell->Token() : nullptr;
            if (!centre || centre->PresoPattern() != TabObstacle::BigRock) continue;
            bool open = true;
            for (int i = 0; i < 8 && open; ++i) {
                static const int around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
                const BoardTab* n = Tabs(c + around[i][0], r + around[i][1]);
                // The order of `around` ties each offset to its piece: i = 0 at (-1,-1) is
                // Bigrock_01, i = 4 at (1,0) is Bigrock_05. Reordering either breaks the match.
                const TipoToken piece = static_cast<TipoToken>(static_cast<int>(TipoToken::Bigrock_01) + i);
                // A missing neighbour cell keeps the rock closed, while an empty cell or one
                // holding some other token counts as open.
                if (!n || (n->Token() && n->Token()->Info.TipoToken == piece)) open = false;
            }
            if (!open) continue;
            GameObject* pic = PictureObject(centre->Rock);
            const ObjectId id = centre->gameObject()->Id();
            // This may run after the tween, so it checks again that the token exists and is still
            // held.
            auto free = [this, centre, id] {
                if (!engine().Resolve(id) || centre->PresoPattern() != TabObstacle::BigRock) return;
                SpawnEffect("rock_break_middle", centre->gameObject()->Position());
                SetPictureColor(centre->Rock, Color{1, 1, 1, 1});
                ShowPicture(centre->Rock, false);
                centre->SetPresoPattern(TabObstacle::None);
                PlaySfx("sfx_rock_break");
                Statistics.QuebrouBigRock = true;
            };
            if (!pic) {
                free();
                continue;
            }
            if (engine().Tweens().IsTweened(pic)) continue;  // already opening
            // Growing for 0.3 s and shrinking for 0.3 s puts the release about 0.6 s after the
            // last piece is found gone.
            engine()
                .Tweens()
                .Scale(pic, {1.1f, 1.1f, 1.1f}, 0.3f)
                .SetEase(Ease::OutBounce)
                .SetLoops(2, LoopType::Yoyo)
                .OnComplete(free);
        }
    }
}

}  // namespace mw
