// One board piece: kind, pictures, motion, swapping, matching and removal of a pooled "Token".
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "board/SnapshotField.h"
#include "board/TabObstacle.h"
#include "platform/Component.h"
#include "platform/FrameSum.h"
#include "platform/Math.h"
#include "platform/ObjectId.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/WakeField.h"
#include "tokens/TokenInfo.h"

namespace mw {

class Board;
class BoardTab;
class GameObject;
class Sprite;
class Label;
class TokenSelecionadoEffect;
struct BoardObjective;

class Token : public Component {
  public:
    // ---- fields (the board and the other token rules read and write them directly) ----
    TokenInfo Info;
    Sprite* tokenSprite = nullptr;         // main picture
    Sprite* tokenSpriteUpLayer = nullptr;  // PowerUp01 explosion overlay, hidden otherwise
    Sprite* ItemSprite = nullptr;          // level item picture
    GameObject* LevelItemParticle = nullptr;
    GameObject* FocoPoder = nullptr;
    GameObject* FocoPoderTop = nullptr;
    GameObject* NotValid = nullptr;
    Label* EditorLabel = nullptr;
    Label* LabelDebug = nullptr;
    Sprite* LockMask = nullptr;
    Sprite* Rock = nullptr;  // big-rock section, or the centre while trapped by BigRock
    Sprite* LockGlow = nullptr;
    Sprite* Key = nullptr;  // has one child sprite sharing its sorting order
    bool TokenFixo = false;
    Sprite* Obstacle = nullptr;  // ice or chain overlay
    TokenSelecionadoEffect* _TokenSelecionadoEffect = nullptr;
    // The move finder keeps a snapshot of the fields it reads: each write of one marks the cell (and
    // wakes the token, whose frame step reads most of them too; see Rest in Token::Update).
    SnapshotField<Token, bool> Aparecendo{this, true};
    SnapshotField<Token, bool> AnimandoTween{this, false};
    bool Caindo = false;
    SnapshotField<Token, bool> Morrendo{this, false};
    SnapshotField<Token, bool> Blocked{this, false};
    int BlockedID = 0;
    std::string BlockedReason;
    WakeField<float> Alpha{this, 1.0f};
    // 5 on attach, 2 on spawn, 1 while moving; counts down per frame
    SnapshotField<Token, int> EmMovimento{this, 0};
    float DesanexadoTickCount = 0.0f;
    std::vector<Token*> CombinandoComHintColuna;
    std::vector<Token*> CombinandoComHintLinha;
    std::vector<Token*> CombinandoCom;
    std::vector<Token*> CombinandoComColuna;  // run along the row: left (nearest first), then right
    std::vector<Token*> CombinandoComLinha;   // run along the column: above, then below
    float FadeOutMultiplier = 1.0f;
    WakeField<Token*> FazendoShuffleCom{this, nullptr};
    WakeField<Token*> FazendoSwapCom{this, nullptr};
    int NeedCheckPrecisaQuicar = 0;  // frames until the landing bounce
    Token* TokenForCheckHint = nullptr;
    SnapshotField<Token, int> TokenID{this, -1};  // colour number of a plain token, -1 for every other kind
    std::string tokenname;
    float MovimentoTime = 0.0f;
    std::string SpawnAoMorrer;   // created in the last cell when despawned
    FrameSum TempoParado{this};  // grows by each frame's dt, also while the token rests
    WakeField<bool> JaChecouLaterais{this, false};
    bool Combinando = false;
    WakeField<bool> Quicando{this, false};

    // ---- creation, kind and attachment ----
    // Sets a freshly spawned token up in `_startat`. `LevelItemSprite` is the item picture's
    // sprite name for a LevelItem ("" = none).
    void Init(BoardTab* _startat, bool FadeIn, TipoToken _tipo, const std::string& LevelItemSprite = "");
    // Sets the picture from a sprite name; "" draws one of the level's available colours.
    void TrocaTipo(std::string _tokenname = "");
    // Becomes another kind where it stands (the bonus power-ups at a level's end), its picture and the
    // board's count of free tokens following.
    void ConvertTo(TipoToken kind);
    static Token* RandomToken();

    BoardTab* Anexasdoem() const { return _anexasdoem; }
    BoardTab* LastAnexasdoem() const { return _lastanexasdoem; }
    bool Vivo() const { return _vivo; }                  // spawned and not yet returned to the pool
    bool ContadoLivre() const { return _contadoLivre; }  // counted in Board::TotalTokensLivres
    void SetAnexasdoem(BoardTab* c);
    void Desanexa();
    bool NaPosicaoAnexado() const;
    void SetBlocked(const std::string& Reason);
    void ConfigureKeySortingOrder();
    void ConfigureLevelItemSortingOrder();
    void ShowAndAnimateKey();

    // ---- removal ----
    void BeforeDespawn(bool criaPowerUp = true, bool quebraLaterais = true);
    void Despawn();
    void CheckObjectiveParticle();
    void SpawnParticleIfCan(BoardObjective& _objective);

    // ---- predicates ----
    bool PodeSerMorto() const;
    bool PodeCair() const;
    bool TemAlgumaTravaParaCair() const;
    bool PodeFocar(bool _ChecagemCompleta = true) const;
    bool PodeCombinar() const;
    static bool TemPreso(const std::vector<Token*>& tokensAMatar);
    bool PodePularLinhasEmBranco() const;

    // ---- motion and swapping ----
    void Derruba(int Col, int Row);
    void OnTokenTouch(Token*& lastTokenTouched);
    void OnTokenTouchEnter(Token*& lastTokenTouched);
    bool EstaDoLadinho(const Token* tokenSelecionado) const;
    void TrocaPosicoes(Token* trocaCom, bool Voltando = false);
    void AcabouSwap();
    void FazShuffleCom(Token* token2);
    void EndShuffle();
    void TrocaPosicaoCom(Token* _token);
    void Treme(float _speed = 1.0f);
    // Back into the fixed step after resting there (see FixedUpdate): called by whatever gives a
    // plain token in its cell work again.
    void Wake() { SetFixedUpdating(true); }
    // Marks the token's cell for the move finder's next search (see SnapshotField); also called where
    // its kind (Info, which is no SnapshotField) changes.
    void SnapshotFieldChanged();

    // ---- matching and clearing ----
    void CheckCombinandoCom();
    // The runs CheckCombinandoCom finds, without keeping them: along the row (`coluna`) and along the
    // column (`linha`), each empty when shorter than two.
    void ReadCombinandoCom(std::vector<Token*>& coluna, std::vector<Token*>& linha) const;
    int CheckCombinandoComSeEstiverNessaPosicao(BoardTab* _boardTab);
    bool CombinaCom(std::initializer_list<const Token*> boardTokens) const;  // the move finder's inner loop
    void FazCombinacao();
    void KillMatch();
    bool Mata(float _fadeOutMultiplier = 1.0f, bool PlaySound = true, bool IgnoreIfMoving = true);
    void Extermina(bool GeraScore = false);
    void QuebraAnexadoLaterais();
    int CombinandoComTotal() const { return static_cast<int>(CombinandoCom.size()); }

    // ---- traps, imps, metal, gates, big rocks, keys and level items ----
    TabObstacle PresoPattern() const { return _presoPattern; }
    void SetPresoPattern(TabObstacle v);
    // The trap takes a hit; true when there was one (the token then stays in its cell).
    bool CheckPreso();
    bool CheckGrowImp();
    bool GrowImp();
    // A hit on an imp: it dies, scores and counts once; an imp already blocked or dying ignores it.
    void KillImp();
    // A hit on a metal piece: one of its three layers goes. KillMetalTile is the broken piece's reward.
    void KillMetal();
    void KillMetalTile();
    void ScaleAndBreakeGate();
    // The end of an imp, gate or big-rock piece begins; false when it already has.
    bool ComecaQuebraFinal() { return !std::exchange(_quebraFinal, true); }
    void RemoveBigRock();
    // Keys and level items: reached the bottom of their column (a lock below counts as the bottom).
    bool ChegouNoFinalDaTela() const;
    void VerificaCoisasChegaramNoFinalDaTela();

    // Fires an on-board power-up (nothing when it is already dying); see tokens/TokenPowerUps.cpp.
    void ExplodePowerUp();
    // A carrier's strike on this target: after `_Delay` the cell is hit, else the token dies.
    Routine KillToken(float _Delay, float Speed = 1);
    // The bomb's strike on a plain token: it starts dying without score; the fade then exterminates
    // it (gold tile, colour goals, neighbours).
    void Burn();

    // The "Token" template's children: builds the pictures on a pooled object.
    static void BuildTemplate(GameObject& o);

  protected:
    void OnSpawned() override;
    void OnDespawned() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;
    void FixedUpdate(float dt) override;
    void BeforeDraw() override;
    void OnWakeUp() override;
    void CheckResting() const override;

  private:
    BoardTab* _anexasdoem = nullptr;
    BoardTab* _lastanexasdoem = nullptr;
    SnapshotField<Token, TabObstacle> _presoPattern{this, TabObstacle::None};
    bool _inTokenList = false;     // guards the board's list against double add/remove
    bool _vivo = false;            // spawned and not yet returned to the pool
    bool _contadoLivre = false;    // counted once in Board::TotalTokensLivres while free
    bool _chainQuebrando = false;  // the chain's break is under way
    bool _quebraFinal = false;     // an imp's, gate's or big-rock piece's end is under way
    bool _subindo = false;         // rising towards the overshoot above the cell
    float shakeSeconds_ = 0;       // left of a shake, which keeps the token in the fixed step
    ObjectId _keyObject;           // the Key picture's object, checked before use at teardown
    TweenHandle swapGlide_;        // this token's glide of the running swap

    void AtualizaLivre();  // keeps TotalTokensLivres in step with this token's freedom
    void CheckHover(float dt);
    void Glide(float dt);
    // What the frame step would change now, or nullptr when it would change nothing (and the token
    // may rest out of the frame pass).
    const char* FrameWork() const;
};

// The board's scans ask these of every token many times a step, so they are inline.
inline bool Token::PodeCair() const {
    return !Aparecendo && !AnimandoTween && !Morrendo && !Blocked && Info.PodeCair &&
           _presoPattern == TabObstacle::None && !FazendoShuffleCom && !FazendoSwapCom;
}

inline bool Token::PodeFocar(bool _ChecagemCompleta) const {
    if (EmMovimento != 0 || Morrendo || !_anexasdoem || Blocked || Aparecendo || AnimandoTween) return false;
    if (_ChecagemCompleta) return _presoPattern == TabObstacle::None && Info.PodeCair;
    return true;
}

inline bool Token::PodeCombinar() const {
    return PodeFocar(false) && Info.TipoToken == TipoToken::Token;
}

}  // namespace mw
