// Token creation, kind, attachment, pool reset, removal and the predicates the board asks.
#include "tokens/Token.h"

#include <algorithm>
#include <cstdlib>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "level/LevelObjectives.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tokens/Pictures.h"
#include "tokens/ScoreEffect.h"
#include "tokens/TokenSelecionadoEffect.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

// A rock scores when it leaves the board, whether its last hit or a power-up took it.
constexpr float kRockLeaveScore = 200;

void Remove(std::vector<Token*>& list, Token* t) {
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
}

// "token12" -> 12; -1 when the name is not "token" followed by a decimal number.
int ColourNumber(const std::string& name) {
    if (name.size() <= 5 || name.compare(0, 5, "token") != 0) return -1;
    int n = 0;
    for (size_t i = 5; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || n > 100000) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------- creation

void Token::Init(BoardTab* _startat, bool FadeIn, TipoToken _tipo, const std::string& LevelItemSprite) {
    Board* b = Board::board;
    Info.Configure(_tipo);
    if (_TokenSelecionadoEffect) _TokenSelecionadoEffect->KindChanged();
    if (IsKey(_tipo)) {
        if (Token** slot = b ? b->KeySlot(KeyLockNumber(_tipo)) : nullptr) *slot = this;
        ShowAndAnimateKey();
    } else if (IsLock(_tipo)) {
        ShowPicture(LockGlow, true);
        if (Token** slot = b ? b->LockSlot(KeyLockNumber(_tipo)) : nullptr) *slot = this;
    }

    GameObject* o = gameObject();
    o->localScale = {1, 1, 1};
    if (b && o->Parent() != b->gameObject()) o->SetParent(b->gameObject());
    SetAnexasdoem(_startat);
    if (_startat) {
        Vec3 p = _startat->gameObject()->Position();
        p.z -= 10;  // in front of its cell
        o->SetPosition(p);
    }
    TrocaTipo(Info.TokenSprite);

    Alpha = 0;
    Aparecendo = true;
    if (!FadeIn) Alpha = 1;  // still leaves the appearing state in its first playing frame

    const ObjectId id = o->Id();
    if (Info.IsOnboardPowerUp()) {
        AnimandoTween = true;
        if (GameObject* pic = PictureObject(tokenSprite)) {
            pic->localScale = {0, 0, 1};
            engine().Tweens().Scale(pic, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).OnComplete([this, id] {
                if (engine().Resolve(id)) AnimandoTween = false;
            });
        } else {
            AnimandoTween = false;
        }
    }
    if (_tipo == TipoToken::LevelItem) {
        ShowPicture(tokenSprite, false);
        SetPicture(ItemSprite, LevelItemSprite);
        ConfigureLevelItemSortingOrder();
        ShowPicture(ItemSprite, true);
        if (b) b->LevelItemsList.push_back(this);
        if (GameObject* item = PictureObject(ItemSprite)) {
            item->localRotation = -8;
            engine().Tweens().Rotate(item, 8, 3).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
            engine()
                .Tweens()
                .Scale(item, {0.85f, 0.85f, 0.85f}, 4)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
        }
    } else if (_tipo == TipoToken::Imp) {
        AnimandoTween = true;
        PlaySfx("sfx_imp_grow");
        o->localScale = {0, 0, 1};
        engine().Tweens().Scale(o, {1, 1, 1}, 0.5f).SetEase(Ease::OutBounce).OnComplete([this] {
            AnimandoTween = false;
        });
        if (b) b->ImpList.push_back(this);
    }
    AtualizaLivre();
    if (IsKey(_tipo) || IsLock(_tipo)) SetSortingOrder(tokenSprite, 6);
}

void Token::TrocaTipo(std::string _tokenname) {
    Board* b = Board::board;
    if (_tokenname.empty() && b && !b->Info.AvailableTokens.empty()) {
        const auto& av = b->Info.AvailableTokens;
        _tokenname = av[static_cast<size_t>(RuleRandomRange(0, static_cast<int>(av.size())))];
    }
    tokenname = _tokenname;
    Info.TokenSprite = _tokenname;
    if (!IsBigRockSection(Info.TipoToken)) {
        ShowPicture(Rock, false);
        SetPicture(tokenSprite, _tokenname);
        ShowPicture(tokenSprite, !IsKey(Info.TipoToken));
    } else {
        ShowPicture(Rock, true);
        SetPicture(Rock, _tokenname);
        ShowPicture(tokenSprite, false);
        if (GameObject* r = PictureObject(Rock))
            r->localPosition = {0, 0, _presoPattern == TabObstacle::BigRock ? -6.0f : -5.0f};
    }
    TokenID = Info.TipoToken == TipoToken::Token ? ColourNumber(_tokenname) : -1;
}

Token* Token::RandomToken() {
    Board* b = Board::board;
    if (!b) return nullptr;
    std::vector<Token*> pick;
    for (Token* t : b->TokenList)
        if (t && t->PodeCair() && t->Info.TipoToken == TipoToken::Token) pick.push_back(t);
    if (pick.empty()) return nullptr;
    return pick[static_cast<size_t>(RuleRandomRange(0, static_cast<int>(pick.size())))];
}

// ---------------------------------------------------------------- attachment

void Token::SnapshotFieldChanged() {
    WakeUp();
    if (_anexasdoem) _anexasdoem->SnapshotFieldChanged();
}

void Token::SetAnexasdoem(BoardTab* c) {
    // A token back in the pool must never be named by a cell: gravity would drop it for ever.
    if (c && !_vivo) {
        Log::Error("Board: a token that has left the board was put in cell (" + std::to_string(c->Coluna) +
                   ", " + std::to_string(c->Linha) + "); ignored");
        return;
    }
    // Attached or not, selected or not: the fixed step and the frame step look again.
    Wake();
    WakeUp();
    _lastanexasdoem = _anexasdoem;
    // Only empty the old cell when it still names us: a cell already handed to another token stays.
    if (_anexasdoem && _anexasdoem != c && _anexasdoem->_token == this) _anexasdoem->_token = nullptr;
    _anexasdoem = c;
    if (!c) return;
    // A cell holds one token: one still there is let go, so that it and the cell agree it has none.
    if (Token* before = c->_token; before && before != this) {
        Log::Warning("Board: cell (" + std::to_string(c->Coluna) + ", " + std::to_string(c->Linha) +
                     ") was given a second token; the first one leaves it");
        before->_lastanexasdoem = c;
        before->_anexasdoem = nullptr;
        before->Wake();
        before->WakeUp();
    }
    c->_token = this;
    // Lists kept from a check elsewhere come into the watcher's range with the token.
    if (!CombinandoCom.empty() && Board::board) Board::board->MatchListsFilled();
    c->OldColor = Color{0, 0, 0, 1};  // the cell refreshes its colours
    c->Wake();                        // and shows or hides its new token
    EmMovimento = 5;
    if (Board::board) Board::board->LastMovementTickCount = 0;
}

void Token::Desanexa() {
    ShowObject(LevelItemParticle, false);
    if (!_anexasdoem) return;
    if (_anexasdoem->_token == this) _anexasdoem->_token = nullptr;
    SetAnexasdoem(nullptr);
}

bool Token::NaPosicaoAnexado() const {
    if (!_anexasdoem) return false;
    const Vec3 p = const_cast<Token*>(this)->gameObject()->Position();
    const Vec3 c = _anexasdoem->gameObject()->Position();
    return p.x == c.x && p.y == c.y;
}

void Token::SetBlocked(const std::string& Reason) {
    BlockedReason = Reason;
    Blocked = true;
}

void Token::ConfigureKeySortingOrder() {
    const int order = _presoPattern != TabObstacle::None ? 50 : 52;
    SetSortingOrder(Key, order);
    if (GameObject* k = PictureObject(Key))
        for (GameObject* child : k->Children())
            if (auto* s = child->GetComponent<Sprite>()) {
                SetSortingOrder(s, order);
                break;
            }
}

void Token::ConfigureLevelItemSortingOrder() {
    SetSortingOrder(ItemSprite, _presoPattern != TabObstacle::None ? 50 : 52);
}

void Token::ShowAndAnimateKey() {
    ShowPicture(Key, true);
    if (GameObject* k = PictureObject(Key)) {
        k->localRotation = -8;
        engine().Tweens().Rotate(k, 8, 3).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        engine()
            .Tweens()
            .Scale(k, {0.85f, 0.85f, 0.85f}, 4)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    ShowPicture(tokenSprite, false);
    ConfigureKeySortingOrder();
}

void Token::ConvertTo(TipoToken kind) {
    Info.Configure(kind);
    SnapshotFieldChanged();
    if (_TokenSelecionadoEffect) _TokenSelecionadoEffect->KindChanged();
    TrocaTipo(Info.TokenSprite);
    AtualizaLivre();
}

// A plain, untrapped live token is free; it is counted once on becoming so and once off again.
void Token::AtualizaLivre() {
    Board* b = Board::board;
    const bool livre = _vivo && Info.TipoToken == TipoToken::Token && _presoPattern == TabObstacle::None;
    if (!b || livre == _contadoLivre) return;
    b->TotalTokensLivres += livre ? 1 : -1;
    _contadoLivre = livre;
}

// ---------------------------------------------------------------- pool

void Token::OnSpawned() {
    Board* b = Board::board;
    if (ItemSprite) {
        if (GameObject* item = PictureObject(ItemSprite)) {
            item->localScale = {1, 1, 1};
            item->localRotation = 0;
        }
        ShowPicture(ItemSprite, false);
    }
    if (GameObject* pic = PictureObject(tokenSprite)) pic->localScale = {1, 1, 1};
    ShowPicture(tokenSprite, true);
    SetPictureColor(tokenSprite, Color{1, 1, 1, 1});
    SetSortingOrder(tokenSprite, 5);
    if (GameObject* ob = PictureObject(Obstacle)) ob->localScale = {1, 1, 1};
    ShowPicture(Obstacle, false);
    ShowPicture(tokenSpriteUpLayer, false);
    Quicando = false;
    TokenFixo = false;
    ShowPicture(LockGlow, false);
    SetPicture(Rock, "bigrock_09");
    ShowPicture(Rock, false);
    ShowPicture(Key, false);
    JaChecouLaterais = false;
    _presoPattern = TabObstacle::None;
    _chainQuebrando = false;
    _quebraFinal = false;
    _subindo = false;
    BlockedID = 0;
    Info = TokenInfo{};
    gameObject()->localRotation = 0;
    gameObject()->localScale = {1, 1, 1};
    FadeOutMultiplier = 1;
    if (b) b->ParadoTickCount = 0;
    TempoParado = 0;
    EmMovimento = 2;
    Aparecendo = true;
    AnimandoTween = false;
    Morrendo = false;
    Blocked = false;
    BlockedReason.clear();
    SpawnAoMorrer.clear();
    // Not in the reset list of the rules, but a reused object must not carry the last life's links.
    Caindo = false;
    Combinando = false;
    FazendoSwapCom = nullptr;
    FazendoShuffleCom = nullptr;
    shakeSeconds_ = 0;
    Wake();
    TokenForCheckHint = nullptr;
    NeedCheckPrecisaQuicar = 0;
    MovimentoTime = 0;
    DesanexadoTickCount = 0;
    TokenID = -1;
    _anexasdoem = nullptr;
    _lastanexasdoem = nullptr;
    // A life on an earlier board may not have been returned through this board's lists.
    _inTokenList = false;
    _contadoLivre = false;
    _vivo = true;
    if (b) {
        b->TokenList.push_back(this);
        _inTokenList = true;
    }
}

void Token::OnEnable() {
    // Switched on or off by anyone: the cell holding it sees to its showing at its next step.
    if (_anexasdoem && _anexasdoem->_token == this) _anexasdoem->Wake();
}

void Token::OnDisable() {
    if (_anexasdoem && _anexasdoem->_token == this) _anexasdoem->Wake();
    // At engine teardown the children go before their parent is disabled.
    if (Key && engine().Resolve(_keyObject)) ShowPicture(Key, false);
    if (Board* b = Board::board; b && _inTokenList) {
        Remove(b->TokenList, this);
        _inTokenList = false;
    }
}

void Token::OnDespawned() {
    Board* b = Board::board;
    BoardTab* cell = _lastanexasdoem ? _lastanexasdoem : _anexasdoem;
    const std::string spawn = SpawnAoMorrer;
    SpawnAoMorrer.clear();
    // Out of the cell first: what it leaves behind takes the cell over.
    if (_anexasdoem) {
        if (_anexasdoem->_token == this)
            SetAnexasdoem(nullptr);
        else
            _anexasdoem = nullptr;
    }
    // Nothing is left behind while the board itself is being taken down (a scene change).
    if (b && cell && !spawn.empty() && b->gameObject()->ActiveInHierarchy()) {
        BoardTab* tab = b->BoardTabinColunaLinha(cell->Coluna, cell->Linha);
        if (tab && BoardItems().IsSpawned(tab->gameObject())) {
            TipoToken kind = TipoToken::NoToken;
            if (TipoTokenFromName(spawn, kind) && (IsOnboardPowerUpKind(kind) || kind == TipoToken::Imp)) {
                tab->SpawnToken(true, kind);
            } else if (Token* n = tab->SpawnToken(true, TipoToken::Token)) {
                n->TrocaTipo(spawn);
                n->gameObject()->localScale = {0, 0, 1};  // the per-frame easing brings it back
            }
        }
    }
    // A partner mid-swap or mid-shuffle must not act on this token's next life.
    if (FazendoSwapCom && FazendoSwapCom->FazendoSwapCom == this) FazendoSwapCom->FazendoSwapCom = nullptr;
    if (FazendoShuffleCom && FazendoShuffleCom->FazendoShuffleCom == this)
        FazendoShuffleCom->FazendoShuffleCom = nullptr;
    FazendoSwapCom = nullptr;
    FazendoShuffleCom = nullptr;
    CombinandoCom.clear();
    CombinandoComColuna.clear();
    CombinandoComLinha.clear();
    _vivo = false;
    if (!b) return;
    if (_inTokenList) {
        Remove(b->TokenList, this);
        _inTokenList = false;
    }
    AtualizaLivre();
    Remove(b->ImpList, this);
    Remove(b->LevelItemsList, this);
    if (b->TokenTouch1 == this) b->TokenTouch1 = nullptr;
    if (b->TokenTouch2 == this) b->TokenTouch2 = nullptr;
    if (b->TokenMouseOver == this) b->TokenMouseOver = nullptr;
    if (b->TouchedToken == this) b->TouchedToken = nullptr;
    if (b->isPlaying()) {
        if (Info.TipoToken == TipoToken::Gate) b->Objectives.Gate.QtdeCompleted += 1;
        if (Info.TipoToken == TipoToken::Rock) {
            ScoreEffect::Spawn(kRockLeaveScore, gameObject()->Position(), 1);
            b->Objectives.Rock.QtdeCompleted += 1;
        }
        if (Info.TipoToken == TipoToken::Metal) KillMetalTile();
        if (Info.TipoToken == TipoToken::LevelItem && LevelObjectives::instance)
            LevelObjectives::instance->CrystalFound(PictureName(ItemSprite));
    }
    if (const int n = KeyLockNumber(Info.TipoToken)) {
        Token** slot = IsKey(Info.TipoToken) ? b->KeySlot(n) : b->LockSlot(n);
        if (slot && *slot == this) *slot = nullptr;
    }
}

// ---------------------------------------------------------------- removal

void Token::BeforeDespawn(bool /*criaPowerUp: no effect*/, bool quebraLaterais) {
    SetBlocked("BeforeDespawn");
    Board* b = Board::board;
    if (b) b->HintTickCount = 0;
    if (Info.TipoToken == TipoToken::Token && _anexasdoem) {
        if (_anexasdoem->GoldTile > 0) _anexasdoem->KillSpecialTokenIfPossible(this);
        CheckObjectiveParticle();
        if (quebraLaterais && !JaChecouLaterais) QuebraAnexadoLaterais();
    }
}

void Token::Despawn() {
    Pool& pool = BoardItems();
    if (!pool.IsSpawned(gameObject())) return;
    SetAnexasdoem(nullptr);  // _lastanexasdoem keeps the cell for the despawn notification
    // A hole opened: what stands above falls at the next cascade tick, so the board is not still yet.
    if (Board* b = Board::board) b->ParadoTickCount = 0;
    pool.Despawn(gameObject());
}

void Token::CheckObjectiveParticle() {
    Board* b = Board::board;
    if (!b) return;
    SpawnParticleIfCan(b->Objectives.Token1);
    SpawnParticleIfCan(b->Objectives.Token2);
    SpawnParticleIfCan(b->Objectives.Token3);
    SpawnParticleIfCan(b->Objectives.Token4);
    SpawnParticleIfCan(b->Objectives.Token5);
}

void Token::SpawnParticleIfCan(BoardObjective& _objective) {
    if (_objective.ExistsAndNotCompleted() && Info.TokenSprite == _objective.spriteId)
        _objective.QtdeCompleted += 1;
}

// ---------------------------------------------------------------- predicates

bool Token::PodeSerMorto() const {
    const TipoToken k = Info.TipoToken;
    return k != TipoToken::LevelItem && !IsKey(k) && !IsLock(k);
}

bool Token::TemAlgumaTravaParaCair() const {
    return Blocked || !Info.PodeCair || _presoPattern != TabObstacle::None;
}

bool Token::TemPreso(const std::vector<Token*>& tokensAMatar) {
    return std::any_of(tokensAMatar.begin(), tokensAMatar.end(),
                       [](const Token* t) { return t && t->_presoPattern != TabObstacle::None; });
}

bool Token::PodePularLinhasEmBranco() const {
    const int k = static_cast<int>(Info.TipoToken);
    return k >= static_cast<int>(TipoToken::LevelItem) && k <= static_cast<int>(TipoToken::Key4);
}

}  // namespace mw

namespace mw {

// ---------------------------------------------------------------- the "Token" template

void Token::BuildTemplate(GameObject& o) {
    Engine& e = o.GetEngine();
    o.tag = "Token";
    o.layer = "Board";
    auto picture = [&](const char* name, const std::string& sprite, int order, bool shown, Vec3 at = {}) {
        GameObject* c = e.CreateObject(name, &o);
        c->layer = "Board";
        c->localPosition = at;
        auto* s = c->AddComponent<Sprite>(sprite, order);
        s->SetEnabled(shown);
        return s;
    };
    auto marker = [&](const char* name) {
        GameObject* c = e.CreateObject(name, &o);
        c->layer = "Board";
        c->SetActive(false);
        return c;
    };
    // Components first, so the token's OnCreate-time fields are in place before any picture hook.
    Token* t = o.AddComponent<Token>();
    t->LockGlow = picture("LockGlow", "lock_glow", 4, false);
    t->tokenSprite = picture("tokenSprite", "", 5, true);
    t->ItemSprite = picture("ItemSprite", "", 52, false);
    t->Rock = picture("Rock", "bigrock_09", 7, false, {0, 0, -5});
    t->Obstacle = picture("Obstacle", "", 8, false);
    t->Key = picture("Key", "key", 52, false);
    t->_keyObject = t->Key->gameObject()->Id();
    {
        GameObject* glint = e.CreateObject("KeyChild", t->Key->gameObject());
        glint->layer = "Board";
        glint->AddComponent<Sprite>("", 52);
    }
    t->LockMask = picture("LockMask", "lock_mask", 9, false);
    t->tokenSpriteUpLayer = picture("tokenSpriteUpLayer", "onboard_powerup_01_empty", 6, false);
    t->LevelItemParticle = marker("LevelItemParticle");
    t->FocoPoder = marker("FocoPoder");
    t->FocoPoderTop = marker("FocoPoderTop");
    t->NotValid = marker("NotValid");
    t->_TokenSelecionadoEffect = o.AddComponent<TokenSelecionadoEffect>();
    t->_TokenSelecionadoEffect->ObjectToScale = t->tokenSprite->gameObject();
}

}  // namespace mw
