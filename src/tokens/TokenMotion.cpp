// Token motion: the per-frame glide and fades, the fixed-step bookkeeping, drops, swaps and shuffles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "level/BoosterBar.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/Pictures.h"
#include "tokens/Token.h"
#include "tokens/TokenSelecionadoEffect.h"
#include "tokens/TokenServices.h"
#include "ui/Motion.h"

namespace mw {

namespace {
constexpr float kRiseSpeed = 300;     // units per second, a token below its cell
constexpr float kRiseOvershoot = 30;  // the rise stops this far above the cell, then falls back
constexpr float kHoverRate = 0.5f;    // scale per second
constexpr float kHoverMax = 1.1f;
constexpr float kSwapSeconds = 0.2f;
constexpr float kDetachedLimit = 3;  // seconds without a cell before the token is removed
constexpr int kShuffleOrder = 1000;
}  // namespace

// ---------------------------------------------------------------- each frame

void Token::Update(float dt) {
    Board* b = Board::board;
    JaChecouLaterais = false;
    if (_anexasdoem) {
        Color c = PictureColor(tokenSprite);
        c.a = _anexasdoem->TabSprite.color.a * Alpha;
        SetPictureColor(tokenSprite, c);
        SetPictureColor(Obstacle, c);
        SetPictureColor(ItemSprite, c);
        CheckHover(dt);
    }

    TempoParado.Add(dt);
    if (EmMovimento >= 1)
        MovimentoTime += dt;
    else if (MovimentoTime > 0)
        MovimentoTime -= dt;
    else
        MovimentoTime = 0;

    // A token with nothing to do leaves the frame pass: every write of what the step reads wakes it
    // (the fields are SnapshotFields or WakeFields, tweens wake their objects, its cell wakes it when
    // its alpha changes), and TempoParado keeps counting on its own.
    auto restIfIdle = [this] {
        if (FrameWork()) return;
        TempoParado.Rest();
        Rest();
    };
    if (!b || !b->isPlaying()) {
        restIfIdle();
        return;
    }

    if (NeedCheckPrecisaQuicar > 0) {
        const int was = NeedCheckPrecisaQuicar--;
        if (was == 1 && MovimentoTime > 0.05f) {
            const ObjectId id = gameObject()->Id();
            engine()
                .Tweens()
                .Scale(gameObject(), {1, 1.15f, 1}, 0.1f)
                .SetEase(Ease::Linear)
                .SetLoops(2, LoopType::Yoyo)
                .OnStart([this, id] {
                    if (engine().Resolve(id)) Quicando = true;
                })
                .OnComplete([this] { Quicando = false; });
        }
    }
    if (EmMovimento > 0) EmMovimento -= 1;

    if (Morrendo) {
        Alpha -= FadeOutMultiplier * dt * static_cast<float>(b->Configuration.FadeOutSpeed);
        if (Alpha <= 0) {
            Extermina();
            return;
        }
    }
    if (Aparecendo) {
        Alpha += dt * b->AparecendoSpeed;
        if (Alpha > 1) {
            Aparecendo = false;
            Alpha = 1;
            b->VerificaQuedas();
        }
    }
    Glide(dt);
    restIfIdle();
}

void Token::OnWakeUp() {
    TempoParado.Resume();
}

const char* Token::FrameWork() const {
    if (!_anexasdoem) return "the cell (none: its detached time runs)";
    if (JaChecouLaterais) return "JaChecouLaterais";
    if (EmMovimento != 0) return "EmMovimento";
    if (MovimentoTime != 0) return "MovimentoTime";
    if (NeedCheckPrecisaQuicar != 0) return "NeedCheckPrecisaQuicar";
    if (Morrendo) return "Morrendo";
    if (Aparecendo) return "Aparecendo";
    if (Quicando) return "Quicando";
    const Board* b = Board::board;
    if (b && b->TokenMouseOver == this) return "the hover scale (under the pointer)";
    const GameObject* o = gameObject();
    const TweenManager& tw = engine().Tweens();
    if (tw.IsTweened(o)) return "the transform (tweened)";
    for (const Sprite* s : {tokenSprite, Obstacle, ItemSprite})
        if (s && tw.IsTweened(s->gameObject())) return "a picture (tweened)";
    Color c = PictureColor(tokenSprite);
    c.a = _anexasdoem->TabSprite.color.a * Alpha;
    if (tokenSprite && !(tokenSprite->color == c)) return "tokenSprite's colour";
    if (Obstacle && !(Obstacle->color == c)) return "Obstacle's colour";
    if (ItemSprite && !(ItemSprite->color == c)) return "ItemSprite's colour";
    const Vec3& s = o->localScale;
    if (!Blocked && !AnimandoTween && o->Parent() && (s.x != 1 || s.y != 1 || s.z != 1))
        return "the hover scale";
    if (!Blocked && !AnimandoTween && !FazendoShuffleCom && !FazendoSwapCom) {
        const GameObject* cell = _anexasdoem->gameObject();
        if (_subindo || o->Parent() != cell->Parent() || o->localPosition.x != cell->localPosition.x ||
            o->localPosition.y != cell->localPosition.y)
            return "the position (off its cell)";
    }
    return nullptr;
}

void Token::CheckResting() const {
    const char* what = FrameWork();
    if (!what) return;
    const BoardTab* cell = _anexasdoem;
    Log::Error(
        "Token \"" + gameObject()->name + "\"" +
        (cell ? " in cell (" + std::to_string(cell->Coluna) + ", " + std::to_string(cell->Linha) + ")" : "") +
        " rests out of the frame pass, but its frame step would change " + what +
        ": something wrote it without waking the token");
    std::abort();
}

void Token::CheckHover(float dt) {
    if (Morrendo || Blocked || Aparecendo || AnimandoTween || !gameObject()->Parent()) return;
    Board* b = Board::board;
    GameObject* o = gameObject();
    Vec3& s = o->localScale;
    const bool dragging = LevelPowerUpBar::instance && LevelPowerUpBar::instance->ActivePowerUp;
    if (b && b->TokenMouseOver == this && PodeFocar() && !dragging) {
        s = {s.x + kHoverRate * dt, s.y + kHoverRate * dt, s.z + kHoverRate * dt};
        if (s.x > kHoverMax) s = {kHoverMax, kHoverMax, kHoverMax};
    } else if (!Quicando && (s.x != 1 || s.y != 1 || s.z != 1)) {
        s = {s.x - kHoverRate * dt, s.y - kHoverRate * dt, s.z - kHoverRate * dt};
        if (s.x < 1) s = {1, 1, 1};
    }
}

void Token::Glide(float dt) {
    if (!_anexasdoem || Blocked || FazendoShuffleCom || AnimandoTween || FazendoSwapCom) return;
    GameObject* o = gameObject();
    const GameObject* cell = _anexasdoem->gameObject();
    // Most tokens rest on their cells: under one parent, equal local x and y are equal world x and y,
    // which the test below would find without moving anything.
    if (!_subindo && o->Parent() == cell->Parent() && o->localPosition.x == cell->localPosition.x &&
        o->localPosition.y == cell->localPosition.y)
        return;
    Board* b = Board::board;
    Vec3 p = o->Position();
    const Vec3 c = cell->Position();
    const float speed = static_cast<float>(b->Configuration.QuedaSpeed);
    bool moved = false;
    if (p.y != c.y || _subindo) {
        if (p.y > c.y && !_subindo) {
            p.y -= dt * speed;
            b->ParadoTickCount = 0;
            if (p.y < c.y) {
                p.y = c.y;
                if (Caindo) NeedCheckPrecisaQuicar = 4;
                Caindo = false;
                PlaySfx("sfx-token-move");
            }
        } else {
            // A rising token carries on past its cell up to the overshoot, then falls back in.
            p.y += dt * kRiseSpeed;
            b->ParadoTickCount = 0;
            _subindo = p.y < c.y + kRiseOvershoot;
            if (!_subindo) p.y = c.y + kRiseOvershoot;
        }
        if (!Blocked && !Combinando) TempoParado = 0;
        EmMovimento = 1;
        moved = true;
    }
    if (p.x != c.x) {
        const float step = dt * speed;
        if (p.x < c.x) {
            p.x += step;
            if (p.x > c.x) p.x = c.x;
        } else {
            p.x -= step;
            if (p.x < c.x) p.x = c.x;
        }
        b->ParadoTickCount = 0;
        EmMovimento = 1;
        b->LastMovementTickCount = 0;
        if (!Blocked && !Combinando) TempoParado = 0;
        moved = true;
    }
    if (moved) o->SetPosition(p);
}

// ---------------------------------------------------------------- each fixed step

void Token::FixedUpdate(float dt) {
    Board* b = Board::board;
    Combinando = false;
    if (!_anexasdoem) {
        DesanexadoTickCount += dt;
        if (DesanexadoTickCount > kDetachedLimit) {
            Extermina();
            return;
        }
    }
    if (FazendoShuffleCom && (!FazendoShuffleCom->gameObject()->ActiveInHierarchy() ||
                              FazendoShuffleCom->FazendoShuffleCom != this))
        FazendoShuffleCom = nullptr;
    if (!b) return;
    if (b->EditorMode && _anexasdoem && _anexasdoem->_token != this) {
        Despawn();
        gameObject()->SetActive(false);
        return;
    }
    if (_TokenSelecionadoEffect)
        _TokenSelecionadoEffect->SetActive(_anexasdoem && (b->TokenTouch1 == this || b->TokenTouch2 == this));
    gameObject()->localRotation = -b->gameObject()->localRotation;  // upright on a turned board
    VerificaCoisasChegaramNoFinalDaTela();
    // A plain token in its cell has nothing more to do here until something changes: it rests out
    // of the fixed step, and Wake() brings it back.
    if (shakeSeconds_ > 0) shakeSeconds_ -= dt;
    if (_anexasdoem && !FazendoShuffleCom && !b->EditorMode && shakeSeconds_ <= 0 && !IsKey(Info.TipoToken) &&
        Info.TipoToken != TipoToken::LevelItem)
        SetFixedUpdating(false);
}

void Token::BeforeDraw() {
    // Booster highlights: what the dragged booster would take, and a refusal under the pointer.
    const LevelPowerUpBar* bar = LevelPowerUpBar::instance;
    const LevelPowerUp* active = bar ? bar->ActivePowerUp : nullptr;
    if (!active) {
        ShowObject(FocoPoder, false);
        ShowObject(FocoPoderTop, false);
        ShowObject(NotValid, false);
        return;
    }
    const auto& hit = bar->TokensAfetados;
    const bool in = std::find(hit.begin(), hit.end(), this) != hit.end();
    const bool wide = active->PowerUp == LevelPowerUps::Wand || active->PowerUp == LevelPowerUps::Lightning;
    const Board* b = Board::board;
    ShowObject(FocoPoder, in && wide);
    ShowObject(FocoPoderTop, in && !wide);
    ShowObject(NotValid, !in && b && b->TokenMouseOver == this);
}

// ---------------------------------------------------------------- drops and touches

void Token::Derruba(int Col, int Row) {
    Board* b = Board::board;
    BoardTab* tab = b->BoardTabinColunaLinha(Col, Row);
    SetAnexasdoem(tab);
    if (tab) tab->_token = this;
    NeedCheckPrecisaQuicar = 0;
    b->CheckNoMoreMoves = 0;
    Caindo = true;
}

void Token::OnTokenTouch(Token*& lastTokenTouched) {
    Board* b = Board::board;
    PlaySfx("sfx-click");
    if (!b || b->Status != BoardStatus::bsPlaying) return;
    if (b->InterfaceBlocked && b->InterfaceBlocked()) return;
    if (!b->HasMovementsAvailable() || !b->HasTimeLeft()) return;
    if (b->PointerOverUI && b->PointerOverUI()) return;
    if (Info.IsOnboardPowerUp() && lastTokenTouched == this) {
        lastTokenTouched = nullptr;
        ExplodePowerUp();
        return;
    }
    if (!PodeFocar()) return;
    if (EstaDoLadinho(lastTokenTouched)) {
        TrocaPosicoes(lastTokenTouched);
        lastTokenTouched = nullptr;
    } else {
        lastTokenTouched = lastTokenTouched == this ? nullptr : this;
    }
}

void Token::OnTokenTouchEnter(Token*& lastTokenTouched) {
    if (PodeFocar() && lastTokenTouched && EstaDoLadinho(lastTokenTouched)) {
        TrocaPosicoes(lastTokenTouched);
        lastTokenTouched = nullptr;
    }
}

bool Token::EstaDoLadinho(const Token* tokenSelecionado) const {
    if (!tokenSelecionado || tokenSelecionado == this || !_anexasdoem) return false;
    const BoardTab* o = tokenSelecionado->_anexasdoem;
    if (!o) return false;
    const int dc = std::abs(o->Coluna - _anexasdoem->Coluna);
    const int dr = std::abs(o->Linha - _anexasdoem->Linha);
    return dc + dr == 1;
}

// ---------------------------------------------------------------- swapping

void Token::TrocaPosicoes(Token* trocaCom, bool Voltando) {
    Board* b = Board::board;
    if (!trocaCom || !b) return;
    // Only the player's swap is refused once moves or time are gone: the way back always runs,
    // or a non-matching swap would stay on the board.
    if (!Voltando && (!b->HasMovementsAvailable() || !b->HasTimeLeft())) return;
    TempoParado = -1;
    trocaCom->TempoParado = -1;
    b->ParadoTickCount = 0;
    FazendoSwapCom = trocaCom;
    trocaCom->FazendoSwapCom = this;

    BoardTab* mine = _anexasdoem;
    BoardTab* theirs = trocaCom->_anexasdoem;
    trocaCom->SetAnexasdoem(nullptr);
    SetAnexasdoem(nullptr);
    SetAnexasdoem(theirs);
    trocaCom->SetAnexasdoem(mine);

    const Vec3 here = gameObject()->Position();
    const Vec3 there = trocaCom->gameObject()->Position();
    // Set at once too, so no frame can glide the pair between the start and the tween's first step.
    AnimandoTween = true;
    trocaCom->AnimandoTween = true;
    swapGlide_ = engine()
                     .Tweens()
                     .Move(gameObject(), there, kSwapSeconds)
                     .SetEase(Ease::OutSine)
                     .OnStart([this] { AnimandoTween = true; })
                     .OnComplete([this, Voltando] {
                         AnimandoTween = false;
                         if (!Voltando) AcabouSwap();
                     });
    trocaCom->swapGlide_ = engine()
                               .Tweens()
                               .Move(trocaCom->gameObject(), here, kSwapSeconds)
                               .SetEase(Ease::OutSine)
                               .OnStart([trocaCom] { trocaCom->AnimandoTween = true; })
                               .OnComplete([trocaCom] { trocaCom->AnimandoTween = false; });
    PlaySfx("sfx-token-swap");
    PlaySfx("sfx-token-move");
}

void Token::AcabouSwap() {
    Board* b = Board::board;
    Token* p = FazendoSwapCom;
    if (!p || !b) return;
    // Explosions and matches below can end either token's life; each later use looks it up again.
    const ObjectId meuId = gameObject()->Id();
    const ObjectId deleId = p->gameObject()->Id();
    auto vivo = [this](ObjectId id) { return engine().Resolve(id) != nullptr; };
    b->ParadoTickCount = 0;
    b->CheckNoMoreMoves = 0;
    // The partner's glide ends in this same step; finish it now so its completion cannot land in the
    // middle of the way back. Only the glides: finishing every tween of the pair would also
    // fast-forward whatever else is under way on them, such as a rocket's strike removing one.
    p->swapGlide_.Complete();
    AnimandoTween = false;
    p->AnimandoTween = false;
    TempoParado = 0;
    p->TempoParado = 0;
    CheckCombinandoCom();
    p->CheckCombinandoCom();
    swapGlide_.Complete();

    const bool meu = CombinandoComTotal() > 1;
    const bool dele = p->CombinandoComTotal() > 1;
    const bool euPU = Info.IsOnboardPowerUp();
    const bool elePU = p->Info.IsOnboardPowerUp();
    if (!meu && !dele) {
        FazendoSwapCom = nullptr;
        p->FazendoSwapCom = nullptr;
        if (!euPU && !elePU) {
            TrocaPosicoes(p, true);
            PlaySfx("sfx-wrong-move");
        } else if (!euPU) {
            p->ExplodePowerUp();
        } else {
            ExplodePowerUp();
            if (elePU && vivo(deleId)) p->ExplodePowerUp();
        }
        if (vivo(meuId)) FazendoSwapCom = nullptr;
        if (vivo(deleId)) p->FazendoSwapCom = nullptr;
        return;  // no move counted, also for a power-up fired by swapping
    }
    if (euPU) ExplodePowerUp();
    if (elePU && vivo(deleId)) p->ExplodePowerUp();
    for (const ObjectId id : {meuId, deleId}) {
        GameObject* o = engine().Resolve(id);
        Token* self = o ? o->GetComponent<Token>() : nullptr;
        if (self && self->CombinandoComTotal() > 1) {
            const std::vector<Token*> partners = self->CombinandoCom;
            for (Token* t : partners)
                t->CheckCombinandoCom();
            self->FazCombinacao();
        }
    }
    if (vivo(meuId)) {
        CombinandoCom.clear();
        FazendoSwapCom = nullptr;
    }
    if (vivo(deleId)) {
        p->CombinandoCom.clear();
        p->FazendoSwapCom = nullptr;
    }
    b->FezMovimentoValido();
}

// ---------------------------------------------------------------- shuffle

void Token::FazShuffleCom(Token* token2) {
    if (!token2) return;
    SetSortingOrder(tokenSprite, kShuffleOrder);
    SetSortingOrder(token2->tokenSprite, kShuffleOrder);
    FazendoShuffleCom = token2;
    token2->FazendoShuffleCom = this;
    Wake();
    token2->Wake();
    const int coluna = _anexasdoem ? _anexasdoem->Coluna : 0;
    const float d = 1.0f + static_cast<float>(coluna / 25);
    auto& tw = engine().Tweens();
    tw.Scale(gameObject(), {1.5f, 1.5f, 1.5f}, 1)
        .SetEase(Ease::InOutSine)
        .SetLoops(2, LoopType::Yoyo)
        .SetDelay(d);
    if (token2 != this)
        tw.Scale(token2->gameObject(), {1.5f, 1.5f, 1.5f}, 1)
            .SetEase(Ease::InOutSine)
            .SetLoops(2, LoopType::Yoyo)
            .SetDelay(d);

    auto path = [](Vec3 from, Vec3 to) {
        std::vector<Vec3> pts{from};
        for (int i = 0; i < 4; ++i)
            pts.push_back({static_cast<float>(LooksRandomRange(-100, 100)),
                           static_cast<float>(LooksRandomRange(-100, 100)), -500});
        pts.push_back(to);
        return pts;
    };
    const Vec3 a = gameObject()->Position();
    const Vec3 z = token2->gameObject()->Position();
    tw.Path(gameObject(), path(a, z), 2).SetEase(Ease::InSine).SetDelay(d).OnComplete([this] {
        EndShuffle();
    });
    if (token2 != this) tw.Path(token2->gameObject(), path(z, a), 2).SetEase(Ease::InSine).SetDelay(d);
}

void Token::EndShuffle() {
    Token* other = FazendoShuffleCom;
    if (other) TrocaPosicaoCom(other);
    SetSortingOrder(tokenSprite, 5);
    if (other) {
        SetSortingOrder(other->tokenSprite, 5);
        other->FazendoShuffleCom = nullptr;
    }
    FazendoShuffleCom = nullptr;
}

void Token::TrocaPosicaoCom(Token* _token) {
    if (!_token) return;
    BoardTab* mine = _anexasdoem;
    BoardTab* theirs = _token->_anexasdoem;
    if (_token == this) return;  // a token paired with itself keeps its cell
    Desanexa();
    _token->Desanexa();
    if (theirs && !theirs->_token)
        SetAnexasdoem(theirs);
    else
        Extermina();
    if (!_token->_anexasdoem)
        _token->SetAnexasdoem(mine);
    else
        _token->Extermina();
}

void Token::Treme(float _speed) {
    if (_speed <= 0 || !Motion::Shakes()) return;
    const int loops = static_cast<int>(_speed * 3);
    engine()
        .Tweens()
        .ShakeRotation(gameObject(), 1.0f / _speed, 15.0f, 10, 90.0f, true)
        .SetLoops(loops, LoopType::Yoyo);
    // The fixed step keeps setting the token upright while it shakes, so it stays awake for it.
    shakeSeconds_ = std::max(shakeSeconds_, static_cast<float>(loops) / _speed);
    Wake();
}

}  // namespace mw
