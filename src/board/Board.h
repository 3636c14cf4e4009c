// The board: the live level, its grid of cells, its tokens, its clock and the player's input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardConfiguration.h"
#include "board/BoardGameMode.h"
#include "board/BoardInfo.h"
#include "board/BoardStatistics.h"
#include "board/BoardStatus.h"
#include "board/MoveSnapshot.h"
#include "board/ValidMoviment.h"
#include "level/BoardLevelItems.h"
#include "level/BoardObjectives.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectId.h"
#include "platform/Routine.h"
#include "platform/WakeField.h"
#include "tokens/TipoToken.h"

namespace mw {

class BoardTab;
class Camera;
class Dialog;
class GameObject;
class HintArrow;
class Token;

// The grid of cells indexed [column, row]; column 0 at the left, row 0 at the top.
class TabGrid {
  public:
    void Reset(int colunas, int linhas) {
        colunas_ = colunas;
        linhas_ = linhas;
        cells_.assign(static_cast<size_t>(colunas * linhas), nullptr);
        ++generation_;
    }
    void Clear() { Reset(0, 0); }
    bool Exists() const { return !cells_.empty(); }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < colunas_ && r < linhas_; }
    BoardTab* operator()(int c, int r) const { return Inside(c, r) ? cells_[Index(c, r)] : nullptr; }
    BoardTab*& At(int c, int r) {
        ++generation_;
        return cells_[Index(c, r)];
    }
    int Colunas() const { return colunas_; }
    int Linhas() const { return linhas_; }
    const std::vector<BoardTab*>& All() const { return cells_; }  // column-major: column 0 first
    uint64_t Generation() const { return generation_; }  // counts the grid's rebuilds and cell changes

  private:
    size_t Index(int c, int r) const { return static_cast<size_t>(c * linhas_ + r); }
    int colunas_ = 0;
    int linhas_ = 0;
    uint64_t generation_ = 0;
    std::vector<BoardTab*> cells_;
};

class Board : public Component {
  public:
    static Board* board;  // the board of the current scene
    static constexpr int MovementsToGrowImpDefault = 2;
    static constexpr int GridColunas = 14;
    static constexpr int GridLinhas = 11;
    static constexpr int TabSize = 75;

    std::vector<std::string> Sprites;  // names of every board picture in the atlas
    Camera* BoardCamera = nullptr;
    Camera* InterfaceCamera = nullptr;
    GameObject* CameraBackground = nullptr;
    mw::BoardGameMode BoardGameMode = mw::BoardGameMode::MovesLimited;
    BoardConfiguration Configuration;
    float AparecendoSpeed = 8.0f;
    bool EditorMode = false;
    float HintTickCount = 0;
    float CheckNoMoreMoves = 0;
    BoardInfo Info;
    BoardObjectives Objectives;
    BoardLevelItems LevelItems;
    bool SpawnActive = true;
    BoardStatistics Statistics;
    BoardStatus Status = BoardStatus::bsShowing;
    mw::Token* TokenEmFoco = nullptr;  // no rule of play sets it
    mw::Token* TokenTouch1 = nullptr;
    mw::Token* TokenTouch2 = nullptr;
    WakeTarget<mw::Token> TokenMouseOver;  // woken when it comes under the pointer: it eases its hover
    float LastLevelItemTickCount = 0;
    float BonusMultiplierTickCount = 0;
    int MovementsToGrowImp = 1;
    TabGrid Tabs;
    float LastMovementTickCount = 0;
    float LastSpawnTickCount = 0;
    float ParadoTickCount = 0;
    std::vector<mw::Token*> TokenList;
    std::vector<mw::Token*> ImpList;
    std::vector<mw::Token*> LevelItemsList;
    int SpawnLevelItemMinSpawn = 4;
    int TotalTokensLivres = 0;
    bool ShowingHelpSwapMode = false;
    // The first level's taught swap: this cell's token with the one below it.
    static constexpr int kHelpSwapColumn = 5;
    static constexpr int kHelpSwapRow = 2;
    BoardTab* TabFocused = nullptr;
    bool BuyintExtraTime = false;
    mw::Token* TouchedToken = nullptr;
    mw::Token* Key1 = nullptr;
    mw::Token* Key2 = nullptr;
    mw::Token* Key3 = nullptr;
    mw::Token* Key4 = nullptr;
    mw::Token* Lock1 = nullptr;
    mw::Token* Lock2 = nullptr;
    mw::Token* Lock3 = nullptr;
    mw::Token* Lock4 = nullptr;
    bool Key1Locked = true;
    bool Key2Locked = true;
    bool Key3Locked = true;
    bool Key4Locked = true;
    // The field Key1 … Key4 (Lock1 … Lock4) of lock group n, or nullptr outside 1 … 4.
    mw::Token** KeySlot(int n);
    mw::Token** LockSlot(int n);

    // Seconds since play started; the no-moves check counts its first 5 s from here until the first
    // move starts the play clock.
    float PlayStartedTickCount = 0;

    // Hooks for later pieces of the game, empty until they exist.
    std::function<Vec3()> PointerOffset;     // the active booster's CheckOffSet
    std::function<bool()> InterfaceBlocked;  // Main.BlockedUITickCount > 0
    std::function<bool()> ModalOpen;         // a dialog is on screen
    std::function<bool()> BeforeCompleted;   // the level screen's last help; true: a help opened
    std::function<bool()> PointerOverUI;     // the pointer is over an interface element
    std::function<bool()> CheatsEnabled;     // the developer keys are on (N skips the level)
    // The active player's GoldCollected list holds "level_column_row": that gold tile is gone in play.
    std::function<bool(const std::string&)> GoldAlreadyCollected;

    // --- state tests ---
    bool isPlaying() const;
    bool HasMovementsAvailable() const;
    bool HasTimeLeft() const;
    // MovementsLimit − Movements and TimeLimit − TimePlaying. Limits come from level files, so the
    // moves left saturate at the int range instead of overflowing.
    int MovementsLeft() const;
    float TimeLeft() const { return static_cast<float>(Info.TimeLimit) - Statistics.TimePlaying; }
    bool PlayingUndisturbed() const;
    bool KeyLocked(int group) const;  // group 1..4

    // --- lookups ---
    BoardTab* BoardTabinColunaLinha(int col, int row) const { return Tabs(col, row); }
    mw::Token* BoardTokenInColunaLinha(int col, int row) const;
    bool CheckTipoTokenInColunaLinha(int col, int row, TipoToken tipo) const;
    mw::Token* BoardTokenInColunaLinhaGrowImp(int col, int row) const;
    bool EmptyTab(int col, int row) const;
    bool TemEstaBorda(const std::string& name, int col, int row) const;
    std::string getTokenSprite(const std::string& name) const;  // "" when the atlas has no such picture
    std::string LevelItemSprite(const std::string& name) const { return getTokenSprite(name); }
    Vec3 CellLocalPosition(int col, int row) const;  // (c × TabWidth, (13 − r) × TabHeight, 1)

    // --- building ---
    void NewBoard();
    void StartBoard();
    void StartGame();
    void CreateSpawn();
    void FillWithTokens();
    void TrocaRepetidos();
    void CreateBorders();
    void LoadBackground();
    void FadeIn();
    void FadeOut();

    // --- the clock ---
    void Tick(float dt);  // one frame of the board's own work
    void CascadeTick();   // one tick of the cascade watcher
    void VerificaQuedas();
    bool TemObjetoPodeCair(int AColuna, int ALinha) const;
    void DerrubaObjeto(mw::Token* AToken, int Col, int Row);
    void VerificaCombinadosCom();
    void CresceImp();
    // Frees every big rock whose eight pieces are all gone.
    void UpdateBigRockBorders();
    bool EstaTudoRealmenteParado() const;
    // Every resting cell takes its fixed step again (a lock group opened).
    void WakeCells();

    // --- the move finder, hints and shuffle (BoardMoves.cpp) ---
    std::vector<ValidMoviment> ValidMovimentList;  // the moves of the last search, best first
    mw::HintArrow* HintArrow = nullptr;            // made on the first hint
    GameObject* HintArrowPowerUp = nullptr;        // the power-up hint marker, made on first use
    GameObject* NoValidMovesLabel = nullptr;       // shown when the board is shuffled for want of a move
    float BlockedUITickCount = 0;                  // seconds the interface stays blocked (the shuffle)
    int ShufflesWithoutMove = 0;                   // no-moves shuffles in a row that left no move
    std::function<bool()> ShowHintEnabled;         // the active player's hint setting; unset: on
    bool ShowHint(bool OnlyCheck);
    bool TemAlgoLivraParaMover(const mw::Token* t) const;
    // The move finder's snapshot of the cells, kept current: the current board's cells and tokens mark
    // the cells whose state changed, and the next search re-reads only those.
    void MarkMoveCell(int col, int row) { moveSnapshot_.MarkCell(col, row); }
    // A token in a cell may hold match lists (filled by a check, or brought along into a cell): the
    // watcher's next scan runs in full, since it reads them.
    void MatchListsFilled() { matchListsHeld_ = true; }
    const MoveSnapshot& CurrentMoveSnapshot();
    // Where the kept snapshot, brought up to date, differs from one read afresh; empty when it is right.
    std::vector<std::string> MoveSnapshotDifferences();
    // Where the tokens' match lists differ from those the watcher's scan would leave now, or a token
    // in the scan's range holds a match the scan would make; empty when a skipped scan is right to be
    // skipped. Debug builds ask at each skipped scan.
    std::vector<std::string> MatchScanDifferences() const;
    // `OriginalPosition` is where the whirlwind appears, relative to the middle of the board's view.
    void FazShuffle(float PorcentagemTokensToRemove, Vec3 OriginalPosition);
    void SomeHintArrows();
    bool IsShuffling() const { return FazendoShuffle; }
    // The last resort for a board no shuffle fixes: re-colours free plain tokens until a move exists.
    bool RecolourForAMove();

    // --- the end of a level (BoardLevelEnd.cpp) ---
    // The level-completed form, opened when the level ends; set by the level scene.
    Dialog* formLevelCompleted = nullptr;
    // Stores the moves and seconds of the finish.
    void JustCompletedEvents();
    // Fires the on-board power-ups still on the board, 0.05 s apart, column by column.
    Routine ExplodePowerUpsFinais();
    // Fades the board out, opens the completion form, books the level and logs it.
    void LevelCompleted();
    // Completes the level at once (the developers' N key).
    void Skip();
    // Turns each move left into an on-board power-up on a random plain token, 0.15 s apart.
    Routine GenerateBonusPowerUpFromRemainingMovesLevelCompleted();
    // Where the bonus power-ups fly from: the level screen's moves panel, else above the top left of
    // the playable area.
    Vec3 MovesDisplayPosition() const;
    bool GeneratingBonusPowerUps() const { return generatingBonus_; }

    // --- input ---
    void CheckFingers();
    void CheckFingersNow();  // CheckFingers without waking the tokens the selection moved between
    void CheckTouch(int _Finger, mw::Token*& _TokenTouch);
    mw::Token* PickToken(Vec2 screenPoint, bool* hitSomething = nullptr) const;  // by cell rectangle
    BoardTab* PickTab(Vec2 screenPoint) const;
    Vec3 InterfaceToBoardPos(Vec3 position) const;
    Vec3 BoardToInterfacePos(Vec3 position) const;
    Vec2 CellScreenCentre(int col, int row) const;  // where a pointer must go to touch a cell
    void FezMovimentoValido();

  protected:
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update(float dt) override;

  private:
    Routine CheckQuedasCombinacoes();
    bool VerificaQuedasStraight();
    bool VerificaQuedasDiagonal();
    // Whether the gravity scans could do anything: a cell that takes a falling token, or a missing
    // cell in their range (which they report).
    bool QuedasPossiveis() const;
    std::vector<int> fallTargetRows_;  // the gravity passes' lowest cell per column that takes a token
    void NoMovesCheckFoundNone();
    void ShuffleCentreStep();
    void ShuffleEndStep();
    std::vector<std::pair<mw::Token*, ObjectId>> shuffleList_;  // the tokens of the running shuffle
    MoveSnapshot moveSnapshot_;
    // Whether the watcher's match scan could find a run, read from the snapshot's bits; the cells
    // whose tokens would gather one are set in `walkersWithRuns`. `everyToken` is set when the bits
    // cannot tell (a grid larger than the snapshot, a token naming another cell): scan them all.
    bool MatchScanCouldFind(CellBits& walkersWithRuns, bool& everyToken);
    // Cleared by a scan that made no match, when every token in its range was left without lists.
    bool matchListsHeld_ = true;

    void EnterCompletedWaitFinish();
    void AppendLevelLog();
    bool explodingFinais_ = false;  // a run of ExplodePowerUpsFinais is under way
    bool generatingBonus_ = false;  // GenerateBonusPowerUp… is under way

    bool AcabouSelectionarToken = false;
    bool FazendoShuffle = false;
    Vec3 LastMousePosition{};
};

}  // namespace mw
