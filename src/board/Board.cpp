// The board's state tests, lookups, building of a level, its clock, gravity and input.
#include "board/Board.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "board/BoardCamera.h"
#include "board/BoardTab.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Sprite.h"
#include "tokens/Pictures.h"
#include "tokens/Token.h"
#include "tokens/TokenServices.h"

namespace mw {

Board* Board::board = nullptr;

const char* BoardStatusName(BoardStatus status) {
    switch (status) {
        case BoardStatus::bsEditing:
            return "bsEditing";
        case BoardStatus::bsShowing:
            return "bsShowing";
        case BoardStatus::bsPlaying:
            return "bsPlaying";
        case BoardStatus::bsCompletedWaitFinish:
            return "bsCompletedWaitFinish";
        case BoardStatus::bsCompleted:
            return "bsCompleted";
        case BoardStatus::bsNotCompleted:
            return "bsNotCompleted";
    }
    return "";
}

const char* TabObstacleName(TabObstacle obstacle) {
    switch (obstacle) {
        case TabObstacle::None:
            return "None";
        case TabObstacle::Chain:
            return "Chain";
        case TabObstacle::Ice:
            return "Ice";
        case TabObstacle::BigRock:
            return "BigRock";
    }
    return "";
}

// ---------------------------------------------------------------- life

void Board::OnCreate() {
    board = this;
    Info.AvailableTokens.clear();
    Statistics = BoardStatistics();
    // What the board does when it starts; done here so a level can be loaded right after creation.
    if (!EditorMode) Key1Locked = Key2Locked = Key3Locked = Key4Locked = true;  // no cell yet to wake
    TokenList.clear();
    MovementsToGrowImp = MovementsToGrowImpDefault;
}

void Board::Start() {
    if (EditorMode) LoadBackground();
}

void Board::OnEnable() {
    StartRoutine(CheckQuedasCombinacoes());
}

void Board::OnDisable() {
    StopAllRoutines();
    explodingFinais_ = generatingBonus_ = false;
}

void Board::OnDestroy() {
    if (board == this) board = nullptr;
}

Routine Board::CheckQuedasCombinacoes() {
    for (;;) {
        CascadeTick();
        co_await Wait(0.1f);
    }
}

// ---------------------------------------------------------------- state tests

bool Board::isPlaying() const {
    return Status == BoardStatus::bsPlaying || Status == BoardStatus::bsCompletedWaitFinish;
}

namespace {

int SaturatedDifference(int a, int b) {
    const int64_t d = static_cast<int64_t>(a) - b;
    return static_cast<int>(
        std::clamp<int64_t>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int Board::MovementsLeft() const {
    return SaturatedDifference(Info.MovementsLimit, Statistics.Movements);
}

bool Board::HasMovementsAvailable() const {
    return BoardGameMode != mw::BoardGameMode::MovesLimited || MovementsLeft() > 0;
}

bool Board::HasTimeLeft() const {
    return BoardGameMode != mw::BoardGameMode::Timed || TimeLeft() > 0;
}

bool Board::PlayingUndisturbed() const {
    return Status == BoardStatus::bsPlaying && !(ModalOpen && ModalOpen()) &&
           !(InterfaceBlocked && InterfaceBlocked()) && BlockedUITickCount <= 0;
}

void Board::WakeCells() {
    for (BoardTab* t : Tabs.All())
        if (t) t->Wake();
}

bool Board::KeyLocked(int group) const {
    switch (group) {
        case 1:
            return Key1Locked;
        case 2:
            return Key2Locked;
        case 3:
            return Key3Locked;
        case 4:
            return Key4Locked;
        default:
            return false;
    }
}

// ---------------------------------------------------------------- lookups

Token* Board::BoardTokenInColunaLinha(int col, int row) const {
    BoardTab* t = Tabs(col, row);
    if (!t || !t->Token() || t->IsInvisibleOrLocked()) return nullptr;
    return t->Token();
}

bool Board::CheckTipoTokenInColunaLinha(int col, int row, TipoToken tipo) const {
    BoardTab* t = Tabs(col, row);
    return t && t->Token() && t->Token()->Info.TipoToken == tipo;
}

Token* Board::BoardTokenInColunaLinhaGrowImp(int col, int row) const {
    Token* t = BoardTokenInColunaLinha(col, row);
    return t && t->GrowImp() ? t : nullptr;
}

bool Board::EmptyTab(int col, int row) const {
    BoardTab* t = Tabs(col, row);
    return !t || t->IsInvisibleOrLocked();
}

bool Board::TemEstaBorda(const std::string& name, int col, int row) const {
    BoardTab* t = Tabs(col, row);
    return t && (t->Border1() == name || t->TabSprite.name == name || t->Border2() == name);
}

std::string Board::getTokenSprite(const std::string& name) const {
    return std::find(Sprites.begin(), Sprites.end(), name) != Sprites.end() ? name : std::string();
}

Vec3 Board::CellLocalPosition(int col, int row) const {
    const float w = static_cast<float>(Info.TabWidth > 0 ? Info.TabWidth : TabSize);
    const float h = static_cast<float>(Info.TabHeight > 0 ? Info.TabHeight : TabSize);
    return {static_cast<float>(col) * w, static_cast<float>(13 - row) * h, 1};
}

// ---------------------------------------------------------------- building

void Board::NewBoard() {
    for (BoardTab* t : Tabs.All()) {
        if (t) BoardItems().Despawn(t->gameObject());
    }
    Tabs.Reset(Info.TotalColunas, Info.TotalLinhas);
    for (int c = 0; c < Info.TotalColunas; ++c) {
        for (int r = 0; r < Info.TotalLinhas; ++r) {
            GameObject* o = BoardItems().Spawn("Tab", {}, gameObject());
            BoardTab* tab = o ? o->GetComponent<BoardTab>() : nullptr;
            if (tab) tab->Init(this, c, r);
            Tabs.At(c, r) = tab;
        }
    }
    Objectives = BoardObjectives();
    LevelItems = BoardLevelItems();
}

void Board::StartBoard() {
    CreateSpawn();
    FillWithTokens();
}

void Board::StartGame() {
    Status = BoardStatus::bsPlaying;
    PlaySfx("sfx-frame-show");
    TrocaRepetidos();
    TrocaRepetidos();
}

void Board::CreateSpawn() {
    for (int c = 1; c <= Info.TotalColunas - 2; ++c) {
        for (int r = 1; r <= Info.TotalLinhas - 2; ++r) {
            if (BoardTab* t = Tabs(c, r)) {
                t->Spawn = false;
                t->Wake();
            }
        }
    }
    for (int c = 1; c <= Info.TotalColunas - 2; ++c) {
        for (int r = 1; r <= Info.TotalLinhas - 2; ++r) {
            BoardTab* t = Tabs(c, r);
            if (!t || !t->Visible()) continue;
            if (!t->NoSpawn) {
                t->Spawn = true;
                t->Wake();
            }
            break;  // only the topmost visible cell may feed the column
        }
    }
}

void Board::FillWithTokens() {
    for (int c = 0; c <= Info.TotalColunas - 2; ++c) {
        for (int r = 0; r <= Info.TotalLinhas - 2; ++r) {
            BoardTab* t = Tabs(c, r);
            if (t && t->Visible() && !t->TemAlgo() && !t->Emptyatstart)
                t->SpawnToken(false, TipoToken::Token);
        }
    }
}

void Board::TrocaRepetidos() {
    // With one colour no redraw can break a line, and with few colours a redraw may repeat the same
    // colour many times: the redraws of one cell are capped so a poor level cannot hang the board.
    constexpr int kMaxRedraws = 64;
    for (int c = Info.TotalColunas - 1; c >= 0; --c) {
        for (int r = Info.TotalLinhas - 1; r >= 0; --r) {
            BoardTab* t = Tabs(c, r);
            if (!t || !t->Visible() || t->Emptyatstart || !t->TemToken()) continue;
            const Token* k = t->Token();
            int redraws = 0;
            while (redraws < kMaxRedraws) {
                bool changed = false;
                Token* h1 = BoardTokenInColunaLinha(c + 1, r);
                Token* h2 = BoardTokenInColunaLinha(c + 2, r);
                if (h1 && h2 && h1->TokenID == k->TokenID && h2->TokenID == k->TokenID) {
                    h1->TrocaTipo("");
                    changed = true;
                    ++redraws;
                }
                Token* v1 = BoardTokenInColunaLinha(c, r + 1);
                Token* v2 = BoardTokenInColunaLinha(c, r + 2);
                if (v1 && v2 && v1->TokenID == k->TokenID && v2->TokenID == k->TokenID) {
                    v1->TrocaTipo("");
                    ++redraws;
                    continue;
                }
                if (!changed) break;
            }
            if (redraws >= kMaxRedraws) {
                Log::Warning("Board: the line through cell (" + std::to_string(c) + ", " + std::to_string(r) +
                             ") could not be broken up; the level offers too few colours");
            }
        }
    }
}

void Board::CreateBorders() {
    const int C = Info.TotalColunas;
    const int L = Info.TotalLinhas;
    // Pass 1: clear every piece.
    for (int r = 0; r < L; ++r) {
        for (int c = 0; c < C; ++c) {
            BoardTab* t = Tabs(c, r);
            if (!t) continue;
            t->SetBorder1("");
            t->SetBorder2("");
            t->_quina1 = t->_quina2 = t->_quina3 = t->_quina4 = false;
            for (BoardTab::Picture* p :
                 {&t->border1Sprite, &t->border2Sprite, &t->border3Sprite, &t->border4Sprite})
                p->shown = false;
            t->TabSprite.name = EditorMode && t->IsInvisibleOrLocked() ? "tab_grid" : "tile1";
            t->border2Rotation = 360.0f - t->gameObject()->localRotation;
        }
    }
    // Pass 2: edges of every empty cell from its playing neighbours.
    for (int c = 0; c < C; ++c) {
        for (int r = 0; r < L; ++r) {
            BoardTab* t = Tabs(c, r);
            if (!t || !EmptyTab(c, r)) continue;
            const bool Lf = !EmptyTab(c - 1, r), Rt = !EmptyTab(c + 1, r), U = !EmptyTab(c, r - 1),
                       D = !EmptyTab(c, r + 1);
            if (Lf && D && !Rt) t->SetBorder1("b12");
            if (!Lf && D && Rt) t->SetBorder1("b13");
            if (U && Rt && !D) t->SetBorder1("b10");
            if (U && Lf && !D) t->SetBorder1("b11");
            if (Lf && D && U && !Rt) t->SetBorder1("b16");
            if (Rt && D && U && !Lf) t->SetBorder1("b17");
            if (Lf && D && Rt && !U) t->SetBorder1("b14");
            if (Lf && U && Rt && !D) t->SetBorder1("b15");
            if (Lf && Rt && U && D) t->SetBorder1("b9");
            if (!Lf && !Rt && U) {
                t->SetBorder1("b1");
                if (D) t->SetBorder2("b2");
            } else if (!Lf && !Rt && D) {
                t->SetBorder1("b2");
            } else if (!U && !D && Lf) {
                t->SetBorder1("b4");
                if (Rt) t->SetBorder2("b3");
            } else if (!U && !D && Rt) {
                t->SetBorder1("b3");
            }
        }
    }
    // Pass 3: outer corners where two edges meet.
    auto has = [this](int c, int r, std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (TemEstaBorda(n, c, r)) return true;
        return false;
    };
    for (int c = 0; c < C; ++c) {
        for (int r = 0; r < L; ++r) {
            BoardTab* t = Tabs(c, r);
            if (!t || !t->IsInvisibleOrLocked()) continue;
            if (has(c, r + 1, {"b3", "b13", "b14", "b17"}) && has(c + 1, r, {"b2", "b13", "b17"}))
                t->SetQuina1(true);
            if (has(c, r + 1, {"b4", "b12", "b14", "b17"}) && has(c - 1, r, {"b2", "b12", "b16"}))
                t->SetQuina4(true);
            if (has(c - 1, r, {"b1", "b11", "b16"}) && has(c, r - 1, {"b4", "b11", "b15"}))
                t->SetQuina3(true);
            if (has(c + 1, r, {"b1", "b10", "b17"}) && has(c, r - 1, {"b3", "b10", "b15"}))
                t->SetQuina2(true);
        }
    }
}

void Board::LoadBackground() {
    if (!CameraBackground) return;
    for (GameObject* child : std::vector<GameObject*>(CameraBackground->Children()))
        engine().Destroy(child);
    GameObject* bk = engine().CreateObject("bk" + std::to_string(Info.Background), CameraBackground);
    bk->localPosition = {0, 0, 0};
    bk->localScale = {1, 1, 1};
    bk->layer = "Background";
    bk->AddComponent<Sprite>("bk" + std::to_string(Info.Background), -100);
}

void Board::FadeIn() {
    if (BoardCamera) BoardCamera->SetEnabled(true);
    for (BoardTab* t : Tabs.All()) {
        if (!t) continue;
        if (!(t->Visible() || !t->Border1().empty() || !t->Border2().empty() || t->Quina1() || t->Quina2() ||
              t->Quina3() || t->Quina4()))
            continue;
        const float dc = static_cast<float>(t->Coluna - 1), dr = static_cast<float>(t->Linha - 7);
        t->FadeIn(std::sqrt(dc * dc + dr * dr) / 10.0f, 0.3f);
    }
}

// ---------------------------------------------------------------- the clock

void Board::Update(float dt) {
    Tick(dt);
}

void Board::Tick(float dt) {
    LastMovementTickCount += dt;
    ParadoTickCount += dt;
    BonusMultiplierTickCount += dt;
    if (BlockedUITickCount > 0) BlockedUITickCount -= dt;
    if (BonusMultiplierTickCount > 3) {
        Statistics.BonusMultiplier = 1.0f;
        BonusMultiplierTickCount = 0;
    }
    if (isPlaying()) {
        LastSpawnTickCount += dt;
        if (BlockedUITickCount <= 0) CheckFingers();  // the shuffle blocks the player's fingers
        if (MovementsToGrowImp <= 0 && ParadoTickCount >= 0.2f &&
            static_cast<float>(TotalTokensLivres) * 0.7f > static_cast<float>(ImpList.size())) {
            MovementsToGrowImp = MovementsToGrowImpDefault;
            CresceImp();
        }
        if (PlayingUndisturbed()) {
            HintTickCount += dt;
            PlayStartedTickCount += dt;
            if (ParadoTickCount <= 0.2f)
                CheckNoMoreMoves = 0;
            else
                CheckNoMoreMoves += dt;
            if (Statistics.Movements >= 1 && !BuyintExtraTime) Statistics.TimePlaying += dt;
        }
        if (HintTickCount > 10 && (!ShowHintEnabled || ShowHintEnabled())) {
            ShowHint(false);
            HintTickCount = 0;
        }
        // Before the first move the play clock stands still, so the 5 s are counted from the start
        // of play: a starting board without a move would otherwise never be shuffled.
        const bool fiveSeconds =
            Statistics.Movements >= 1 ? Statistics.TimePlaying > 5 : PlayStartedTickCount > 5;
        if (CheckNoMoreMoves > 2 && ParadoTickCount > 0.5f && !FazendoShuffle && fiveSeconds) {
            if (!EstaTudoRealmenteParado()) {
                ParadoTickCount = 0;
                return;
            }
            if (ShowHint(true))
                ShufflesWithoutMove = 0;
            else
                NoMovesCheckFoundNone();
            CheckNoMoreMoves = 0;
        }
        if (Objectives.Completed() && LevelItems.Completed() && Status == BoardStatus::bsPlaying &&
            !(InterfaceBlocked && InterfaceBlocked()) && BlockedUITickCount <= 0) {
            EnterCompletedWaitFinish();
        }
        if (Status == BoardStatus::bsPlaying && CheatsEnabled && CheatsEnabled() &&
            engine().GetInput().GetKeyDown(Key::N))
            Skip();
    }
    if (Status == BoardStatus::bsCompletedWaitFinish) {
        // The bonus routine keeps the board busy; once it is quiet the power-ups left go off, and a
        // second of stillness after the last of them ends the level.
        if (LastMovementTickCount >= 0.5f && !explodingFinais_ && !generatingBonus_) {
            // The end of play shows the whole board again.
            if (mw::BoardCamera* zoom = mw::BoardCamera::instance; zoom && !zoom->AtRest() && !zoom->Ending())
                zoom->AcabaZoom();
            StartRoutine(ExplodePowerUpsFinais());
        }
        if (LastMovementTickCount >= 1 && !generatingBonus_ && !explodingFinais_ &&
            !(ModalOpen && ModalOpen()) && !(BeforeCompleted && BeforeCompleted()))
            LevelCompleted();
    }
}

void Board::CascadeTick() {
    if (!isPlaying()) return;
    LastLevelItemTickCount += engine().GetClock().fixedDeltaTime;
    VerificaQuedas();
    VerificaCombinadosCom();
}

bool Board::TemObjetoPodeCair(int AColuna, int ALinha) const {
    if (AColuna >= Info.TotalColunas || ALinha >= Info.TotalLinhas) return false;
    BoardTab* t = Tabs(AColuna, ALinha);
    if (!t) {
        Log::Warning(std::to_string(AColuna) + " - " + std::to_string(ALinha));
        return false;
    }
    if (!t->Token() || t->IsInvisibleOrLocked()) return false;
    return t->Token()->PodeCair();
}

void Board::DerrubaObjeto(Token* AToken, int Col, int Row) {
    if (AToken) AToken->Derruba(Col, Row);
}

namespace {

// Of each column, the lowest row whose cell PodeCairAqui, -1 for none: a token falls only into such a
// cell, straight down within five rows or one row down and aside. Kept no lower than the truth while
// a gravity pass moves tokens (see RaiseAt).
struct FallTargetRows {
    std::vector<int>& lowest;  // the board's, kept between passes to spare an allocation each
    // A missing cell, or a board larger than its grid, is reported at each visit: every token is asked.
    bool everyToken = false;
    FallTargetRows(std::vector<int>& rows, const TabGrid& tabs, const BoardInfo& info) : lowest(rows) {
        everyToken = info.TotalColunas > tabs.Colunas() || info.TotalLinhas > tabs.Linhas();
        const int linhas = tabs.Linhas();
        lowest.assign(static_cast<size_t>(tabs.Colunas()), -1);
        const std::vector<BoardTab*>& all = tabs.All();  // column-major
        for (size_t i = 0; i < all.size(); ++i) {
            const BoardTab* t = all[i];
            if (!t) {
                everyToken = true;
                continue;
            }
            if (!t->Token() && t->PodeCairAqui())
                lowest[i / static_cast<size_t>(linhas)] = static_cast<int>(i % static_cast<size_t>(linhas));
        }
    }
    // The cell a falling token left may take one now.
    void RaiseAt(int c, int r) {
        if (c >= 0 && c < static_cast<int>(lowest.size()))
            lowest[static_cast<size_t>(c)] = std::max(lowest[static_cast<size_t>(c)], r);
    }
    // Whether column c may have such a cell below row r.
    bool Below(int c, int r) const {
        return everyToken ||
               (c >= 0 && c < static_cast<int>(lowest.size()) && lowest[static_cast<size_t>(c)] > r);
    }
};

// Debug builds ask each token the passes skip whether it would have fallen, as the passes ask.
void CheckSkippedFall(const Board& b, int c, int r, bool diagonal) {
#ifndef NDEBUG
    if (!b.TemObjetoPodeCair(c, r)) return;
    const Token* T = b.Tabs(c, r)->Token();
    bool falls = false;
    if (diagonal) {
        for (const BoardTab* side : {b.Tabs(c - 1, r + 1), b.Tabs(c + 1, r + 1)})
            falls = falls || (side && side->PodeCairAqui() && side->PodeReceberEscorrendoLaterais() &&
                              T->NaPosicaoAnexado());
    } else {
        const BoardTab* below = b.Tabs(c, r + 1);
        falls = below && below->PodeCairAqui();
        for (int k = 5; k >= 2 && !falls && T->PodePularLinhasEmBranco(); --k) {
            bool allHidden = true;
            for (int i = 1; i < k && allHidden; ++i) {
                const BoardTab* h = b.Tabs(c, r + i);
                allHidden = h && h->IsInvisibleOrLocked();
            }
            const BoardTab* target = b.Tabs(c, r + k);
            falls = allHidden && target && target->PodeCairAqui();
        }
    }
    if (falls) {
        Log::Error("Board: a gravity pass skipped the token of cell (" + std::to_string(c) + ", " +
                   std::to_string(r) + "), which falls " + (diagonal ? "aside" : "straight"));
        std::abort();
    }
#else
    (void)b, (void)c, (void)r, (void)diagonal;
#endif
}

}  // namespace

bool Board::VerificaQuedasStraight() {
    // Only a token above a cell that may take it can fall; the others are not asked.
    FallTargetRows targets(fallTargetRows_, Tabs, Info);
    bool any = false;
    for (int r = 0; r <= Info.TotalLinhas - 3; ++r) {
        for (int c = Info.TotalColunas - 1; c >= 1; --c) {
            if (!targets.Below(c, r)) {
                CheckSkippedFall(*this, c, r, false);
                continue;
            }
            if (!TemObjetoPodeCair(c, r)) continue;
            Token* T = Tabs(c, r)->Token();
            BoardTab* const from = T->Anexasdoem();  // the cell the fall empties (another on a broken board)
            bool dropped = false;
            if (T->PodePularLinhasEmBranco()) {
                for (int k = 5; k >= 2 && !dropped; --k) {
                    bool allHidden = true;
                    for (int i = 1; i < k && allHidden; ++i) {
                        BoardTab* h = Tabs(c, r + i);
                        allHidden = h && h->IsInvisibleOrLocked();
                    }
                    BoardTab* target = Tabs(c, r + k);
                    if (allHidden && target && target->PodeCairAqui()) {
                        DerrubaObjeto(T, c, r + k);
                        dropped = true;
                    }
                }
            }
            if (!dropped) {
                BoardTab* below = Tabs(c, r + 1);
                if (below && below->PodeCairAqui()) {
                    DerrubaObjeto(T, c, r + 1);
                    dropped = true;
                }
            }
            if (dropped) {
                any = true;
                if (from) targets.RaiseAt(from->Coluna, from->Linha);
                break;  // the rest of this row waits for the next scan
            }
        }
    }
    return any;
}

bool Board::VerificaQuedasDiagonal() {
    FallTargetRows targets(fallTargetRows_, Tabs, Info);
    bool any = false;
    for (int a = Info.TotalColunas - 1; a >= 1; --a) {
        for (int r = 0; r <= Info.TotalLinhas - 3; ++r) {
            if (!targets.Below(a - 1, r) && !targets.Below(a + 1, r)) {
                CheckSkippedFall(*this, a, r, true);
                continue;
            }
            if (!TemObjetoPodeCair(a, r)) continue;
            Token* T = Tabs(a, r)->Token();
            BoardTab* const from = T->Anexasdoem();
            BoardTab* left = Tabs(a - 1, r + 1);
            BoardTab* right = Tabs(a + 1, r + 1);
            BoardTab* target = nullptr;
            if (left && left->PodeCairAqui() && left->PodeReceberEscorrendoLaterais() &&
                T->NaPosicaoAnexado())
                target = left;
            else if (right && right->PodeCairAqui() && right->PodeReceberEscorrendoLaterais() &&
                     T->NaPosicaoAnexado())
                target = right;
            if (target) {
                DerrubaObjeto(T, target->Coluna, target->Linha);
                any = true;
                if (from) targets.RaiseAt(from->Coluna, from->Linha);
                break;  // the rest of this column waits for the next scan
            }
        }
    }
    return any;
}

bool Board::QuedasPossiveis() const {
    // The scans move a token only into a cell that PodeCairAqui; apart from that they read and
    // change nothing but the warning for a missing cell. On a full board at rest they would look at
    // every token twice for nothing, every tick. Any missing cell, in their range or not, lets them run.
    if (Info.TotalColunas > Tabs.Colunas() || Info.TotalLinhas > Tabs.Linhas()) return true;
    for (const BoardTab* t : Tabs.All())
        if (!t || (!t->Token() && t->PodeCairAqui())) return true;  // most cells hold a token
    return false;
}

void Board::VerificaQuedas() {
    if (!Tabs.Exists()) return;
    if (!QuedasPossiveis()) return;
    // Every pass moves a token at least one row down, so a board settles within one fall of every
    // row per cell. More passes mean a cell and its token disagree on where it is: stop spinning,
    // say so, and let the next tick look again.
    const int limit = Tabs.Colunas() * Tabs.Linhas() * Tabs.Linhas();
    for (auto pass : {&Board::VerificaQuedasStraight, &Board::VerificaQuedasDiagonal}) {
        int passes = 0;
        while ((this->*pass)()) {
            if (++passes > limit) {
                Log::Error("Board: the tokens did not settle in " + std::to_string(limit) +
                           " gravity passes; a cell and its token disagree");
                return;
            }
        }
    }
}

std::vector<std::string> Board::MatchScanDifferences() const {
    std::vector<std::string> out;
    if (!Tabs.Exists()) return out;
    std::vector<Token*> coluna, linha;
    for (int c = 0; c <= Info.TotalColunas - 2; ++c) {
        for (int r = 0; r <= Info.TotalLinhas - 2; ++r) {
            const BoardTab* t = Tabs(c, r);
            const Token* k = t ? t->Token() : nullptr;
            if (!k) continue;
            const std::string where = "cell (" + std::to_string(c) + ", " + std::to_string(r) + ") ";
            if (k->PodeCombinar()) {
                k->ReadCombinandoCom(coluna, linha);
                if (coluna != k->CombinandoComColuna)
                    out.push_back(where + "row run differs from a fresh read");
                if (linha != k->CombinandoComLinha)
                    out.push_back(where + "column run differs from a fresh read");
            }
            if (k->CombinandoComTotal() > 1)
                out.push_back(where + "holds a match of " + std::to_string(k->CombinandoComTotal()) +
                              " tokens");
        }
    }
    return out;
}

namespace {

// The cells of the snapshot's layout with columns [c0, c1] and rows [r0, r1].
CellBits WatcherCellBox(int c0, int c1, int r0, int r1) {
    CellBits out = CellBits::None();
    if (r1 < r0) return out;
    const uint64_t column = ((uint64_t{1} << (r1 - r0 + 1)) - 1) << r0;
    for (int c = c0; c <= c1; ++c)
        out.w[c / 4] |= column << ((c % 4) * MoveSnapshot::kStride);
    return out;
}

// Bit i of the result is bit i - k of `b` (k > 0) or bit i + |k| (k < 0), |k| < 64.
CellBits WatcherShift(const CellBits& b, int k) {
    CellBits out = CellBits::None();
    if (k > 0) {
        for (int w = 3; w >= 0; --w)
            out.w[w] = (b.w[w] << k) | (w > 0 ? b.w[w - 1] >> (64 - k) : 0);
    } else {
        k = -k;
        for (int w = 0; w < 4; ++w)
            out.w[w] = (b.w[w] >> k) | (w < 3 ? b.w[w + 1] << (64 - k) : 0);
    }
    return out;
}

CellBits WatcherAnd(CellBits a, const CellBits& b) {
    a &= b;
    return a;
}

// The cells with two of `a` on one side of them, or one on each side, `step` bits apart.
CellBits WatcherPairs(const CellBits& a, int step) {
    const CellBits before1 = WatcherShift(a, step), before2 = WatcherShift(a, 2 * step);
    const CellBits after1 = WatcherShift(a, -step), after2 = WatcherShift(a, -2 * step);
    CellBits out = WatcherAnd(before1, before2);
    out |= WatcherAnd(before1, after1);
    out |= WatcherAnd(after1, after2);
    return out;
}

}  // namespace

bool Board::MatchScanCouldFind(CellBits& walkersWithRuns, bool& everyToken) {
    walkersWithRuns = CellBits::None();
    everyToken = true;
    if (Tabs.Colunas() > MoveSnapshot::kMaxColumns || Tabs.Linhas() > MoveSnapshot::kMaxRows ||
        Info.TotalColunas > Tabs.Colunas() || Info.TotalLinhas > Tabs.Linhas())
        return true;
    const MoveSnapshot& s = CurrentMoveSnapshot();
    // A token that names another cell walks from there: the bits, which see cells, cannot tell.
    if (s.strays.Any()) return true;
    everyToken = false;
    // CheckCombinandoCom walks the ring's inside only, through shown cells outside closed lock groups,
    // over tokens of the walker's colour that may join; the walker itself is any token that may join
    // in a cell of the scan's range, hidden or not. A list is kept when it holds two or more.
    CellBits hidden = s.invisible;
    for (int g = 0; g < 4; ++g)
        if (KeyLocked(g + 1)) hidden |= s.group[g];
    const CellBits inner = WatcherCellBox(1, s.columns - 2, 1, s.rows - 2);
    const CellBits walkers =
        WatcherAnd(s.joining, WatcherCellBox(0, std::min(Info.TotalColunas, s.columns) - 2, 0,
                                             std::min(Info.TotalLinhas, s.rows) - 2));
    const CellBits joinable = WatcherAnd(s.joining, inner).Without(hidden);
    for (int n = 0; n < s.ids; ++n) {
        const CellBits mine = WatcherAnd(joinable, s.same[n]);
        if (!mine.Any()) continue;
        CellBits found = WatcherPairs(mine, MoveSnapshot::Offset(1, 0));
        found |= WatcherPairs(mine, MoveSnapshot::Offset(0, 1));
        found &= walkers;
        found &= s.same[n];
        walkersWithRuns |= found;
    }
    return walkersWithRuns.Any();
}

void Board::VerificaCombinadosCom() {
    if (!Tabs.Exists()) return;
    // Most ticks find no run. When no token in the range holds lists and the snapshot shows no two
    // tokens that a walker of their colour could gather, the scan would only leave every list empty:
    // it is skipped. The snapshot's marks are the current board's.
    const bool current = Board::board == this;
    CellBits walkersWithRuns;
    bool everyToken = true;
    const bool fromBits = current && !matchListsHeld_;
    if (fromBits && !MatchScanCouldFind(walkersWithRuns, everyToken)) {
#ifndef NDEBUG
        // Each skipped scan of a debug build is made anyway and compared, so every test and soak run
        // finds a run the bits missed or lists left behind.
        if (const std::vector<std::string> wrong = MatchScanDifferences(); !wrong.empty()) {
            for (const std::string& line : wrong)
                Log::Error("Board: the cascade watcher skipped a scan that would differ: " + line);
            std::abort();
        }
#endif
        return;
    }
    const bool listedOnly = fromBits && !everyToken;
    if (listedOnly) {
        // Only the walkers the bits name get lists; every other one would read none and holds none.
        // A check changes no other token's lists, so the order of the checks does not matter.
        for (int w = 0; w < 4; ++w) {
            for (uint64_t bits = walkersWithRuns.w[w]; bits; bits &= bits - 1) {
                const int i = w * 64 + std::countr_zero(bits);
                Tabs(i / MoveSnapshot::kStride, i % MoveSnapshot::kStride)->Token()->CheckCombinandoCom();
            }
        }
    } else {
        for (int c = 0; c <= Info.TotalColunas - 2; ++c) {
            for (int r = 0; r <= Info.TotalLinhas - 2; ++r) {
                BoardTab* t = Tabs(c, r);
                if (t && t->Token() && t->Token()->PodeCombinar()) t->Token()->CheckCombinandoCom();
            }
        }
    }
    // Every token in the range holding lists now is matched below, which empties its lists; only a
    // check or an attachment made while the matches run leaves lists behind. Until one does, a token
    // the bits did not name holds none and is not asked.
    if (current) matchListsHeld_ = false;
    for (int c = 0; c <= Info.TotalColunas - 2; ++c) {
        for (int r = 0; r <= Info.TotalLinhas - 2; ++r) {
            if (listedOnly && !matchListsHeld_ && !walkersWithRuns.Test(MoveSnapshot::Offset(c, r))) continue;
            BoardTab* t = Tabs(c, r);
            if (t && t->Token() && t->Token()->CombinandoComTotal() > 1) t->Token()->FazCombinacao();
        }
    }
}

void Board::CresceImp() {
    std::vector<Token*> imps;
    for (Token* i : ImpList) {
        if (i && i->Anexasdoem() && !i->Anexasdoem()->IsInvisibleOrLocked()) imps.push_back(i);
    }
    Random order = engine().Random().Derive(static_cast<int>(engine().GetClock().time));
    for (size_t i = imps.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(order.Range(0, static_cast<int>(i)));
        std::swap(imps[i - 1], imps[j]);
    }
    for (Token* i : imps) {
        if (i->CheckGrowImp()) return;
    }
}

bool Board::EstaTudoRealmenteParado() const {
    for (const Token* t : TokenList) {
        if (t && t->Info.PodeCair && t->PresoPattern() == TabObstacle::None && !t->PodeCair()) return false;
    }
    return true;
}

// ---------------------------------------------------------------- input

BoardTab* Board::PickTab(Vec2 screenPoint) const {
    if (!BoardCamera || !Tabs.Exists()) return nullptr;
    const Vec3 world = BoardCamera->ScreenToWorld(Vec3(screenPoint));
    const Vec3 local = gameObject()->InverseTransformPoint(world);
    const float w = static_cast<float>(Info.TabWidth > 0 ? Info.TabWidth : TabSize);
    const float h = static_cast<float>(Info.TabHeight > 0 ? Info.TabHeight : TabSize);
    const int c = static_cast<int>(std::floor(local.x / w + 0.5f));
    const int r = 13 - static_cast<int>(std::floor(local.y / h + 0.5f));
    return Tabs(c, r);
}

Token* Board::PickToken(Vec2 screenPoint, bool* hitSomething) const {
    BoardTab* t = PickTab(screenPoint);
    Token* k = t && t->Token() && !t->IsInvisibleOrLocked() ? t->Token() : nullptr;
    if (hitSomething) *hitSomething = k != nullptr;
    return k;
}

Vec2 Board::CellScreenCentre(int col, int row) const {
    const Vec3 world = gameObject()->TransformPoint(CellLocalPosition(col, row));
    return BoardCamera ? BoardCamera->WorldToScreen(world).XY() : world.XY();
}

Vec3 Board::InterfaceToBoardPos(Vec3 position) const {
    if (!BoardCamera || !InterfaceCamera) return position;
    return BoardCamera->ViewportToWorld(InterfaceCamera->WorldToViewport(position));
}

Vec3 Board::BoardToInterfacePos(Vec3 position) const {
    if (!BoardCamera || !InterfaceCamera) return position;
    return InterfaceCamera->ViewportToWorld(BoardCamera->WorldToViewport(position));
}

void Board::CheckFingers() {
    // Selection changes only here; the tokens it moves between take their fixed step again.
    Token* const was1 = TokenTouch1;
    Token* const was2 = TokenTouch2;
    CheckFingersNow();
    if (was1 == TokenTouch1 && was2 == TokenTouch2) return;
    for (Token* t : {was1, was2, TokenTouch1, TokenTouch2})
        if (t) t->Wake();
}

void Board::CheckFingersNow() {
    Input& in = engine().GetInput();
    const Vec3 offset = PointerOffset ? PointerOffset() : Vec3();
    const Vec2 off = offset.XY();
    // Two fingers pinch or swipe the board camera: they pick no token, and a pick the first finger
    // made is let go rather than swapped by the gesture.
    const mw::BoardCamera* zoom = mw::BoardCamera::instance;
    if (in.TouchCount() >= 2 && zoom && zoom->UseGestures) {
        TokenTouch1 = TokenTouch2 = nullptr;
        TouchedToken = nullptr;
        return;
    }
    if (in.TouchCount() >= 1) CheckTouch(0, TokenTouch1);
    if (in.TouchCount() >= 2) CheckTouch(1, TokenTouch2);
    if (in.TouchCount() == 0) {
        const Vec2 pointer = in.MousePosition() + off;
        if (in.GetMouseButtonUp(0)) {
            if (Token* k = PickToken(pointer)) {
                TouchedToken = k;
                if (!AcabouSelectionarToken && TouchedToken == TokenTouch1) {
                    TouchedToken->OnTokenTouch(TokenTouch1);
                    TokenTouch1 = nullptr;
                    TouchedToken = nullptr;
                    AcabouSelectionarToken = false;
                }
            }
        } else if (in.GetMouseButtonDown(0)) {
            bool hit = false;
            if (Token* k = PickToken(pointer, &hit)) {
                TouchedToken = k;
                if (k != TokenTouch1) {
                    AcabouSelectionarToken = true;
                    TouchedToken->OnTokenTouch(TokenTouch1);
                }
                TokenMouseOver = k;
                LastMousePosition = Vec3(pointer);
            }
        } else if (Vec3(pointer) != LastMousePosition) {
            Token* k = PickToken(pointer);
            if (!k) {
                TokenMouseOver = nullptr;
            } else if (k != TokenMouseOver) {
                TokenMouseOver = k;
                if (in.GetMouseButton(0)) TokenMouseOver->OnTokenTouchEnter(TokenTouch1);
            }
        }
    }
    if (!in.GetMouseButton(0)) AcabouSelectionarToken = false;
}

void Board::CheckTouch(int _Finger, Token*& _TokenTouch) {
    Input& in = engine().GetInput();
    if (_Finger >= in.TouchCount()) return;
    const Touch& touch = in.Touches()[static_cast<size_t>(_Finger)];
    const Vec2 off = PointerOffset ? PointerOffset().XY() : Vec2();
    const Vec2 p = touch.position + off;
    if (touch.phase == TouchPhase::Began) {
        if (Token* k = PickToken(p)) {
            TouchedToken = k;
            TouchedToken->OnTokenTouch(_TokenTouch);
        }
    }
    if (touch.phase == TouchPhase::Moved) {
        if (Token* k = PickToken(p)) {
            TouchedToken = TokenMouseOver = k;
            if (k != _TokenTouch) k->OnTokenTouchEnter(_TokenTouch);
        }
    }
}

void Board::FezMovimentoValido() {
    if (!ImpList.empty()) MovementsToGrowImp -= 1;
    Statistics.Movements += 1;
}

Token** Board::KeySlot(int n) {
    Token** slots[] = {&Key1, &Key2, &Key3, &Key4};
    return n >= 1 && n <= 4 ? slots[n - 1] : nullptr;
}

Token** Board::LockSlot(int n) {
    Token** slots[] = {&Lock1, &Lock2, &Lock3, &Lock4};
    return n >= 1 && n <= 4 ? slots[n - 1] : nullptr;
}

}  // namespace mw
