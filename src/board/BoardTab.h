// One cell of the board's grid: its tile, borders, gold tile, spawn role and the token it holds.
#pragma once

#include <string>

#include "board/SnapshotField.h"
#include "board/TabObstacle.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "tokens/TipoToken.h"

namespace mw {

class Board;
class GameObject;
class Token;
class Sprite;
struct BoardTabSave;

class BoardTab : public Component {
  public:
    // One picture drawn with the cell. The names and flags are the rules' state; `sprite` is the
    // drawn component on the cell's template, kept in step by SyncPictures (absent in bare tests).
    struct Picture {
        std::string name;
        bool shown = false;
        Color color{1, 1, 1, 1};
        Sprite* sprite = nullptr;
    };

    Picture SpriteTokenGold;
    Picture SpriteTokenGoldCover;
    Picture TabSprite;  // "tile1", "tab_grid" in the editor, or the Border1 piece
    Picture border1Sprite;
    Picture border2Sprite;
    Picture border3Sprite;
    Picture border4Sprite;
    Picture spriteFocused;
    float border2Rotation = 0;  // degrees about z of the border2Sprite slot
    bool TileObjectShown = true;

    float FallBlockedTickCount = 0;  // while positive nothing may fall into the cell
    // Whole fixed steps before this spawn cell may spawn a level item; re-armed with a random 0-0.3 s
    // wait once it goes below zero. Steps, not seconds, so the count cannot drift with float sums.
    int SpawnLevelitemTickCount = 0;
    float NaoPodeChecarQuebraAgora = 0;  // while positive the cell ignores hits; Wake() when set
    mw::Board* Board = nullptr;
    // The fields the move finder's snapshot reads: each write of one marks the cell (SnapshotField).
    SnapshotField<BoardTab, mw::Token*> _token{this, nullptr};  // set only by the token's attach operation
    std::string _border1;
    std::string _border2;
    bool _quina1 = false, _quina2 = false, _quina3 = false, _quina4 = false;
    SnapshotField<BoardTab, bool> _visible{this, false};
    bool NoSpawn = false;
    Color OldColor{0, 0, 0, 1};
    bool Spawn = false;
    bool Emptyatstart = false;
    int GoldTile = 0;
    int Coluna = 0;
    int Linha = 0;
    // Lock group 1..4, hidden while the board's KeyNLocked is true; Wake() when set.
    SnapshotField<BoardTab, int> Locked{this, 0};

    mw::Token* Token() const { return _token; }

    const std::string& Border1() const { return _border1; }
    void SetBorder1(const std::string& name);
    const std::string& Border2() const { return _border2; }
    void SetBorder2(const std::string& name);
    bool Quina1() const { return _quina1; }
    bool Quina2() const { return _quina2; }
    bool Quina3() const { return _quina3; }
    bool Quina4() const { return _quina4; }
    void SetQuina1(bool v);
    void SetQuina2(bool v);
    void SetQuina3(bool v);
    void SetQuina4(bool v);
    bool Visible() const { return _visible; }
    void SetVisible(bool value);  // stores value AND CanBeEdited()

    BoardTab* Left() const;
    BoardTab* TopLeft() const;
    BoardTab* Right() const;
    BoardTab* TopRight() const;
    BoardTab* Top() const;
    BoardTab* Down() const;
    BoardTab* DownLeft() const;
    BoardTab* DownRight() const;

    bool TemAlgo() const { return _token != nullptr; }
    bool TemToken() const;
    bool TemTokenNaoPodeCair() const;
    bool TemObjectoPodePular() const;
    bool IsBlocked() const { return !_visible; }
    bool CanBeEdited() const;
    // Inline for the board's scans: a shown cell outside any lock group answers without its token.
    bool IsInvisibleOrLocked() const {
        return (_visible && (Locked < 1 || Locked > 4)) ? false : HiddenUnlessLock();
    }
    bool PodeCairAqui() const;
    bool PodeReceberEscorrendoLaterais() const;

    // The interface-world point over this cell (places interface effects over it).
    Vec3 PositionCameraInterface() const;

    static BoardTab* TabFocused();
    static void SetTabFocused(BoardTab* tab);

    void Init(mw::Board* board, int coluna, int linha);
    void Init(mw::Board* board, const BoardTabSave& save);
    void Configure();
    // Replaces the cell's token by a new one from the pool; `levelItemSprite` names a level item's
    // picture ("" = none).
    mw::Token* SpawnToken(bool FadeIn, TipoToken tipo, const std::string& levelItemSprite = "");
    bool SpawnTokenLevelItem();
    void AddBorder(const std::string& border);
    void UpdateColors();
    void FadeIn(float delay, float time);
    void FadeOut(float delay);

    // A cleared neighbour or an explosion hits this cell; true when something in it broke or began to.
    bool QuebraSeTiverAlgo(int BlockedID);
    // The last blow to the gate or big-rock piece held here, also when a strike kills it outright: it
    // scores, sounds and leaves once however often it is struck. False when nothing began to break.
    bool QuebraFinal();
    // The token on a gold tile was cleared: the tile is collected.
    void KillSpecialTokenIfPossible(mw::Token* token);
    void KillGoldTile();
    // On a lock's cell when its key has arrived: the lock's hidden group is revealed.
    void UnlockLock();
    // After `time` seconds the cell's token is removed (and, with SpawnAnother, a plain one spawned).
    void KillTokenIn(float time, bool SpawnAnother);

    // The move finder's test: the token in `cell` (or the one standing in for it during a tested
    // swap) can combine and has `token`'s colour.
    static bool CheckTokenHint(const BoardTab* cell, const mw::Token* token);
    // How many tokens of `token`'s kind would line up with it if it stood here, this cell's token
    // standing in its place.
    int CheckCombinadosComSeEstiverComOutroToken(mw::Token* token);

    bool HiddenUnlessLock() const;  // IsInvisibleOrLocked for a hidden or locked cell
    // The fixed step of the cell (refill included), callable directly by the board's tests.
    void StepFixed(float dt);
    // A cell with nothing to count down, feed or hide rests out of the fixed step (most of a board,
    // most of the time); whatever can give it work again calls this.
    void Wake() { SetFixedUpdating(true); }
    // Marks the cell for the move finder's next search on the current board.
    void SnapshotFieldChanged();
    // Copies the rules' picture state into the drawn sprites; the engine does it before each drawn frame.
    void SyncPictures();
    // The "Tab" template of the pool "BoardItems": the tile and its overlay sprites.
    static void BuildTemplate(GameObject& o);

  protected:
    void OnSpawned() override;
    void OnDespawned() override;
    void FixedUpdate(float dt) override;
    void Update(float dt) override;
    void BeforeDraw() override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

  private:
    // What SyncPictures last wrote into one drawn sprite; only those sprites' changes are written.
    struct Applied {
        const Sprite* sprite = nullptr;  // the sprite it describes; another one is written in full
        std::string name;
        Color color;
        bool shown = false;
    };
    Applied applied_[8];
    const Sprite* rotatedSlot_ = nullptr;  // the border2Sprite whose object got appliedRotation_
    float appliedRotation_ = 0;

    void ShowFocus(bool shown);
    void ShowTile();
    void SpawnStep();     // a spawn cell left empty takes a new token or level item
    int SpawnWait();      // the next random wait of SpawnLevelitemTickCount, in fixed steps
    int spawnWaits_ = 0;  // waits drawn so far by this cell: keys the next one's generator
};

}  // namespace mw
