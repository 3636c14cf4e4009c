// One cell of the grid: geometry, neighbours, the tests the rules ask, its token and its fixed step.
#include "board/BoardTab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "board/Board.h"
#include "board/BoardTabSave.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Pool.h"
#include "platform/Tween.h"
#include "tokens/Pictures.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"

namespace mw {

namespace {

bool IsGateImpOrRock(const mw::Token* t) {
    const TipoToken k = t->Info.TipoToken;
    return k == TipoToken::Gate || k == TipoToken::Imp || k == TipoToken::Rock;
}

// The token's frame step copies the cell's alpha into its pictures: a resting token must see it change.
void WakeTokenOf(const BoardTab& cell) {
    if (mw::Token* t = cell.Token()) t->WakeUp();
}

}  // namespace

// ---------------------------------------------------------------- borders and flags

void BoardTab::SetBorder1(const std::string& name) {
    _border1 = name;
    const bool editor = Board && Board->EditorMode;
    if (!name.empty()) {
        // A border piece is the tile picture of a cell outside the board, so it is drawn there too.
        TabSprite.name = name;
        TabSprite.shown = true;
        TileObjectShown = true;
    } else {
        TabSprite.name = editor && !_visible ? "tab_grid" : "tile1";
        TabSprite.shown = editor || _visible;
    }
}

void BoardTab::SetBorder2(const std::string& name) {
    _border2 = name;
    border1Sprite.name = name;
    border1Sprite.shown = !name.empty();
}

void BoardTab::SetQuina1(bool v) {
    _quina1 = v;
    if (v) AddBorder("b5");
}
void BoardTab::SetQuina2(bool v) {
    _quina2 = v;
    if (v) AddBorder("b6");
}
void BoardTab::SetQuina3(bool v) {
    _quina3 = v;
    if (v) AddBorder("b7");
}
void BoardTab::SetQuina4(bool v) {
    _quina4 = v;
    if (v) AddBorder("b8");
}

void BoardTab::SnapshotFieldChanged() {
    if (mw::Board::board) mw::Board::board->MarkMoveCell(Coluna, Linha);
}

void BoardTab::SetVisible(bool value) {
    _visible = value && CanBeEdited();
    Wake();
    if (Board && Board->EditorMode) {
        TabSprite.name = _visible ? "tile1" : "tab_grid";
        TabSprite.shown = true;
    } else {
        TabSprite.shown = _visible;
    }
}

void BoardTab::AddBorder(const std::string& border) {
    if (border.empty()) return;
    for (Picture* slot : {&border1Sprite, &border2Sprite, &border3Sprite, &border4Sprite}) {
        if (!slot->shown) {
            slot->name = border;
            slot->shown = true;
            return;
        }
    }
}

// ---------------------------------------------------------------- neighbours and tests

BoardTab* BoardTab::Left() const {
    return Board ? Board->Tabs(Coluna - 1, Linha) : nullptr;
}
BoardTab* BoardTab::TopLeft() const {
    return Board ? Board->Tabs(Coluna - 1, Linha - 1) : nullptr;
}
BoardTab* BoardTab::Right() const {
    return Board ? Board->Tabs(Coluna + 1, Linha) : nullptr;
}
BoardTab* BoardTab::TopRight() const {
    return Board ? Board->Tabs(Coluna + 1, Linha - 1) : nullptr;
}
BoardTab* BoardTab::Top() const {
    return Board ? Board->Tabs(Coluna, Linha - 1) : nullptr;
}
BoardTab* BoardTab::Down() const {
    return Board ? Board->Tabs(Coluna, Linha + 1) : nullptr;
}
BoardTab* BoardTab::DownLeft() const {
    return Board ? Board->Tabs(Coluna - 1, Linha + 1) : nullptr;
}
BoardTab* BoardTab::DownRight() const {
    return Board ? Board->Tabs(Coluna + 1, Linha + 1) : nullptr;
}

bool BoardTab::TemToken() const {
    return _token && _token->Info.TipoToken == TipoToken::Token;
}
bool BoardTab::TemTokenNaoPodeCair() const {
    return _token && !_token->PodeCair();
}
bool BoardTab::TemObjectoPodePular() const {
    return _token && !_token->Info.PodeCair;
}

bool BoardTab::CanBeEdited() const {
    const int colunas = Board ? Board->Info.TotalColunas : mw::Board::GridColunas;
    const int linhas = Board ? Board->Info.TotalLinhas : mw::Board::GridLinhas;
    return Coluna > 0 && Linha > 0 && Coluna < colunas - 1 && Linha < linhas - 1;
}

bool BoardTab::HiddenUnlessLock() const {
    if (_token && IsLock(_token->Info.TipoToken)) return false;  // a lock always shows
    return !_visible || (Locked >= 1 && Locked <= 4 && Board && Board->KeyLocked(Locked));
}

bool BoardTab::PodeCairAqui() const {
    // The empty-cell test first: most cells asked hold a token.
    return !_token && _visible && !IsInvisibleOrLocked() && _border1.empty() && FallBlockedTickCount <= 0;
}

bool BoardTab::PodeReceberEscorrendoLaterais() const {
    if (!_visible || !Board) return false;
    for (int i = Linha; i >= 0; --i) {
        const BoardTab* t = Board->Tabs(Coluna, i);
        if (!t) return false;
        if (t->IsInvisibleOrLocked()) return true;
        if (const mw::Token* k = t->_token) {
            if (IsGateImpOrRock(k)) return true;
            if (k->Blocked) return false;
            if (!k->Info.PodeCair) return true;
            if (k->TemAlgumaTravaParaCair()) return true;
            return false;  // a free token above falls straight in
        }
        if (t->Spawn) return false;  // the spawn cell feeds the column
    }
    return false;
}

Vec3 BoardTab::PositionCameraInterface() const {
    const Vec3 world = gameObject()->Position();
    if (!Board || !Board->BoardCamera || !Board->InterfaceCamera) return world;
    return Board->InterfaceCamera->ScreenToWorld(Board->BoardCamera->WorldToScreen(world));
}

BoardTab* BoardTab::TabFocused() {
    return mw::Board::board ? mw::Board::board->TabFocused : nullptr;
}
void BoardTab::SetTabFocused(BoardTab* tab) {
    if (mw::Board::board) mw::Board::board->TabFocused = tab;
}

// ---------------------------------------------------------------- set-up

void BoardTab::Init(mw::Board* board, int coluna, int linha) {
    Board = board;
    Coluna = coluna;
    Linha = linha;
    SetBorder1("");
    SetBorder2("");
    border2Sprite.shown = false;
    GoldTile = 0;
    Emptyatstart = false;
    SetVisible(false);
    NoSpawn = false;
    if (board) gameObject()->localPosition = board->CellLocalPosition(coluna, linha);
    gameObject()->name = "Tab" + std::to_string(coluna) + "_" + std::to_string(linha);
    if (board && !board->EditorMode) {
        TabSprite.color = Color(1, 1, 1, 0);  // the board's fade-in shows it
        WakeTokenOf(*this);
    }
    Configure();
}

void BoardTab::Init(mw::Board* board, const BoardTabSave& save) {
    Init(board, save.Coluna, save.Linha);
    Emptyatstart = save.EmptyAtStart;
    GoldTile = save.TokenSpecial == 2 ? 1 : save.TokenSpecial;
    SetVisible(true);
    NoSpawn = save.NoSpawn;
    Configure();

    const TipoToken k = save.TipoToken;
    if (k == TipoToken::LevelItem) {
        SpawnToken(false, k, board ? board->LevelItemSprite(save.Token) : "");
    } else if (k == TipoToken::Token) {
        if (save.PresoPattern == TabObstacle::None) {
            if (mw::Token* t = SpawnToken(false, k)) t->TrocaTipo(save.Token);
        }
    } else if (k != TipoToken::NoToken && !IsBigRockSection(k)) {
        SpawnToken(false, k);
    }
    if (save.PresoPattern != TabObstacle::None) {
        if (!_token) SpawnToken(false, TipoToken::Token);
        if (_token) {
            if (save.TokenFixo) _token->TrocaTipo(save.Token);
            _token->TokenFixo = save.TokenFixo;
            _token->SetPresoPattern(save.PresoPattern);
        }
    }
}

void BoardTab::Configure() {
    SpriteTokenGold.shown = GoldTile == 1 && !IsInvisibleOrLocked();
}

mw::Token* BoardTab::SpawnToken(bool FadeIn, TipoToken tipo, const std::string& levelItemSprite) {
    if (_token) _token->Despawn();
    if (Board && Board->isPlaying()) Board->SpawnLevelItemMinSpawn -= 1;
    SetVisible(true);
    if (Board) Board->LastSpawnTickCount = 0;
    GameObject* parent = Board ? Board->gameObject() : nullptr;
    GameObject* o = BoardItems().Spawn("Token", gameObject()->Position(), parent);
    if (!o) return _token;
    if (mw::Token* t = o->GetComponent<mw::Token>()) t->Init(this, FadeIn, tipo, levelItemSprite);
    return _token;
}

// ---------------------------------------------------------------- pictures

void BoardTab::UpdateColors() {
    if (TabSprite.color == OldColor) return;
    const Color c = TabSprite.color;
    for (Picture* p : {&SpriteTokenGold, &SpriteTokenGoldCover, &border1Sprite, &border2Sprite,
                       &border3Sprite, &border4Sprite, &spriteFocused}) {
        p->color = c;
    }
    if (_token) {
        SetPictureColor(_token->Rock, c);
        SetPictureColor(_token->Key, c);
    }
    OldColor = c;
}

void BoardTab::FadeIn(float delay, float time) {
    TabSprite.color.a = 0;
    WakeTokenOf(*this);
    const ObjectId id = gameObject()->Id();
    engine()
        .Tweens()
        .To(
            id, [this] { return TabSprite.color.a; },
            [this](float a) {
                TabSprite.color.a = a;
                WakeTokenOf(*this);
            },
            1.0f, time)
        .SetDelay(delay);
    if (_token) ShowObject(_token->LevelItemParticle, true);
    UpdateColors();
}

void BoardTab::FadeOut(float delay) {
    const ObjectId id = gameObject()->Id();
    engine()
        .Tweens()
        .To(
            id, [this] { return TabSprite.color.a; },
            [this](float a) {
                TabSprite.color.a = a;
                WakeTokenOf(*this);
            },
            0.0f, 0.3f)
        .SetDelay(delay);
    ShowFocus(false);
    if (_token) ShowObject(_token->LevelItemParticle, false);
    UpdateColors();
}

void BoardTab::ShowFocus(bool shown) {
    spriteFocused.shown = shown;
}

namespace {
// Picture names are a few letters: a plain loop beats a call to memcmp.
bool SameText(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return false;
    return true;
}
}  // namespace

void BoardTab::SyncPictures() {
    // Runs for every cell each drawn frame, so an unchanged sprite is not touched (nothing else writes
    // them; `applied_` holds what each one has).
    Picture* const pictures[] = {&SpriteTokenGold, &SpriteTokenGoldCover, &TabSprite,     &border1Sprite,
                                 &border2Sprite,   &border3Sprite,        &border4Sprite, &spriteFocused};
    static_assert(std::extent_v<decltype(pictures)> == std::extent_v<decltype(applied_)>);
    for (size_t i = 0; i < std::size(pictures); ++i) {
        const Picture& p = *pictures[i];
        if (!p.sprite) continue;
        Applied& a = applied_[i];
        const bool shown = p.shown && (&p != &TabSprite || TileObjectShown);
        const bool fresh = a.sprite != p.sprite;
        // A hidden sprite draws nothing: its name and colour catch up when it shows again.
        if (!fresh && !shown && !a.shown) continue;
        if (fresh || !SameText(a.name, p.name)) {
            SetPicture(p.sprite, p.name);
            a.name = p.name;
        }
        // Bitwise, so that even a -0 alpha reaches the sprite as it did.
        if (fresh || std::memcmp(&a.color, &p.color, sizeof(Color)) != 0) {
            SetPictureColor(p.sprite, p.color);
            a.color = p.color;
        }
        if (fresh || a.shown != shown) {
            ShowPicture(p.sprite, shown);
            a.shown = shown;
        }
        a.sprite = p.sprite;
    }
    if (border2Sprite.sprite && (border2Sprite.sprite != rotatedSlot_ ||
                                 std::memcmp(&appliedRotation_, &border2Rotation, sizeof(float)) != 0)) {
        PictureObject(border2Sprite.sprite)->localRotation = border2Rotation;
        rotatedSlot_ = border2Sprite.sprite;
        appliedRotation_ = border2Rotation;
    }
}

// ---------------------------------------------------------------- hints

// Hits, gold tiles and locks are in BoardTabEvents.cpp.

bool BoardTab::CheckTokenHint(const BoardTab* cell, const mw::Token* token) {
    if (!cell || !token) return false;
    const mw::Token* there = cell->_token;
    if (!there) return false;
    // While the move finder tests a swap the two tokens stand in for each other.
    if (there->TokenForCheckHint) there = there->TokenForCheckHint;
    if (!there->PodeCombinar() && there != token) return false;
    return there->Info.TipoToken == TipoToken::Token && there->TokenID == token->TokenID;
}

// ---------------------------------------------------------------- the pool and the fixed step

void BoardTab::OnSpawned() {
    Locked = 0;
    _token = nullptr;
    const bool editor = mw::Board::board && mw::Board::board->EditorMode;
    if (BoxCollider* c = gameObject()->GetComponent<BoxCollider>()) c->SetEnabled(editor);
    SetUpdating(editor);  // the frame's work of a cell is the editor's keys
    ShowFocus(false);
    TabSprite.name = editor ? "tab_grid" : "tile1";
    for (Picture* slot : {&border1Sprite, &border2Sprite, &border3Sprite, &border4Sprite})
        slot->shown = false;
    FallBlockedTickCount = 0;
    SpawnLevelitemTickCount = 0;
    spawnWaits_ = 0;
    NaoPodeChecarQuebraAgora = 0;
    Spawn = false;
    OldColor = Color(0, 0, 0, 1);
    Wake();
}

void BoardTab::OnDespawned() {
    if (_token) _token->Despawn();
    _token = nullptr;
}

void BoardTab::FixedUpdate(float dt) {
    StepFixed(dt);
}

void BoardTab::StepFixed(float dt) {
    // Only the sign of the cool-down is ever asked (or raised to a positive one), so it stops at zero.
    if (NaoPodeChecarQuebraAgora > 0) NaoPodeChecarQuebraAgora -= dt;
    // A hidden cell's token takes no part in play.
    if (_token) ShowObject(_token->gameObject(), !IsInvisibleOrLocked());
    if (FallBlockedTickCount > 0) FallBlockedTickCount -= dt;
    SpawnStep();
    // Its token now shows or hides as it should; nothing is left to do until something changes.
    if (!Spawn && NaoPodeChecarQuebraAgora <= 0 && FallBlockedTickCount <= 0) SetFixedUpdating(false);
}

void BoardTab::BeforeDraw() {
    // What the cell shows follows from the rules' state; nothing in play reads it.
    if (Board && !Board->TokenEmFoco && spriteFocused.shown) ShowFocus(false);  // CheckFocoPoder
    const bool hidden = IsInvisibleOrLocked();
    TileObjectShown = !hidden || !_border1.empty() ? true : !_border2.empty();
    SpriteTokenGold.shown = GoldTile > 0 && !hidden;
    UpdateColors();
    SyncPictures();
}

int BoardTab::SpawnWait() {
    // The wait has a generator of its own, keyed by the cell and how many waits it has drawn: the
    // step on which it re-arms depends on timing, and the refill's colours must not.
    constexpr uint32_t kSpawnWaitKey = 0x77616974u;
    uint32_t key = kSpawnWaitKey;
    for (const uint32_t part :
         {static_cast<uint32_t>(Coluna), static_cast<uint32_t>(Linha), static_cast<uint32_t>(spawnWaits_++)})
        key = (key ^ part) * 0x01000193u;  // FNV-1a steps, one per number rather than per byte
    Random wait = engine().Random().Derive(static_cast<int>(key));
    const float step = engine().GetClock().fixedDeltaTime;
    const int steps = step > 0 ? std::max(1, static_cast<int>(std::lround(0.3f / step))) : 1;
    return wait.Range(0, steps);
}

void BoardTab::SpawnStep() {
    if (!Board) return;
    if (Spawn) {
        if (SpawnLevelitemTickCount < 0) SpawnLevelitemTickCount = SpawnWait();
        SpawnLevelitemTickCount -= 1;
    }
    if (!Board->SpawnActive || !Spawn || _token) return;
    if (static_cast<int>(Board->LevelItemsList.size()) >= Board->Info.MaxLevelItems ||
        Board->LastLevelItemTickCount <= 2) {
        SpawnToken(true, TipoToken::Token);
        Board->VerificaQuedas();
        return;
    }
    if (SpawnLevelitemTickCount <= 0 && Board->SpawnLevelItemMinSpawn <= 0 && SpawnTokenLevelItem()) {
        Board->LastLevelItemTickCount = 0;
        return;
    }
    SpawnToken(true, TipoToken::Token);
}

bool BoardTab::SpawnTokenLevelItem() {
    if (!Board) return false;
    // The goal panel's entries of ingredient kind, in an order shuffled with whole seconds since start.
    std::vector<BoardLevelItem*> entries;
    for (BoardLevelItem& i : Board->LevelItems.Items)
        entries.push_back(&i);
    Random order = engine().Random().Derive(static_cast<int>(engine().GetClock().time));
    for (size_t i = entries.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(order.Range(0, static_cast<int>(i)));
        std::swap(entries[i - 1], entries[j]);
    }
    for (BoardLevelItem* item : entries) {
        if (item->QtdeCompleted >= item->Qtde) continue;
        int onBoard = 0;
        for (const mw::Token* t : Board->LevelItemsList) {
            if (t && PictureName(t->ItemSprite) == item->Item) ++onBoard;
        }
        if (item->QtdeCompleted + onBoard < item->Qtde) {
            SpawnToken(true, TipoToken::LevelItem, Board->LevelItemSprite(item->Item));
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- editor pointer events

void BoardTab::OnPointerEnter(const PointerEvent&) {
    if (!Board || engine().GetInput().PointerOverUI()) return;
    if (Board->Status == BoardStatus::bsPlaying || Board->EditorMode) {
        SetTabFocused(this);
        ShowFocus(true);
    }
}

void BoardTab::OnPointerExit(const PointerEvent&) {
    if (TabFocused() == this) SetTabFocused(nullptr);
    ShowFocus(false);
}

void BoardTab::Update(float) {
    if (!Board || !Board->EditorMode) return;
    Input& in = engine().GetInput();
    if (TabFocused() == this && in.GetKeyDown(Key::F) && _token) _token->TokenFixo = !_token->TokenFixo;
    // Only the cell under the pointer takes the lock keys: hover is told by the focus it keeps.
    if (TabFocused() != this) return;
    if (in.GetKey(Key::Num1)) Locked = 1;
    if (in.GetKey(Key::Num2)) Locked = 2;
    if (in.GetKey(Key::Num3)) Locked = 3;
    if (in.GetKey(Key::Num4)) Locked = 4;
    if (in.GetKey(Key::Q)) Locked = 0;
    Wake();
}

}  // namespace mw

// ---------------------------------------------------------------- the template

#include "platform/Sprite.h"

namespace mw {

void BoardTab::BuildTemplate(GameObject& o) {
    o.layer = "Board";
    o.tag = "Tab";
    Engine& e = o.GetEngine();
    auto child = [&](const char* name, int order) {
        GameObject* c = e.CreateObject(name, &o);
        c->layer = "Board";
        return c->AddComponent<Sprite>("", order);
    };
    // Drawn back to front: tile, gold tile, its cover, four border slots, focus; tokens draw at 5.
    Sprite* tile = child("Tile", 0);
    Sprite* gold = child("Gold", 1);
    Sprite* cover = child("GoldCover", 2);
    Sprite* b1 = child("Border1", 3);
    Sprite* b2 = child("Border2", 3);
    Sprite* b3 = child("Border3", 3);
    Sprite* b4 = child("Border4", 3);
    Sprite* focus = child("Focused", 4);
    // Cells take pointer events only in the editor; the collider is switched on there.
    o.AddComponent<BoxCollider>(Vec2{75, 75})->SetEnabled(false);
    BoardTab* tab = o.AddComponent<BoardTab>();
    tab->TabSprite.sprite = tile;
    tab->SpriteTokenGold.sprite = gold;
    tab->SpriteTokenGold.name = "gold_tile";
    tab->SpriteTokenGoldCover.sprite = cover;
    tab->SpriteTokenGoldCover.name = "gold_tile_cover";
    tab->border1Sprite.sprite = b1;
    tab->border2Sprite.sprite = b2;
    tab->border3Sprite.sprite = b3;
    tab->border4Sprite.sprite = b4;
    tab->spriteFocused.sprite = focus;
    tab->spriteFocused.name = "tab_focused";
}

}  // namespace mw
