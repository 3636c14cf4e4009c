// The in-level tutorial: the help bubble with its pages, the dark mask with its clear window, the pieces
// lifted in front of it, and the table of which level teaches which piece.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mw {

class Board;
class Camera;
class Engine;
class GameObject;
class Image;
class Label;
class LevelInterface;
class Sprite;
class Toggle;
class Token;

// Lifted pieces are drawn by a camera of their own after the interface layer, so the mask lies under them.
inline constexpr const char* kHelpLiftLayer = "HelpLift";

// Where a help arrow stands to point at a rectangle of the canvas: beside it, on the side that faces the
// canvas's middle, bobbing towards it. `position` is from the canvas's centre, as the arrow is anchored.
struct ArrowAim {
    Vec2 position;
    Vec2 offset;
    float rotation = 0;  // degrees; the arrow's picture points down at 0
};
ArrowAim AimAt(Rect target, Vec2 canvas);

// The bubble. A form (`Dialog`) on the level canvas.
class formHelp : public Component {
  public:
    static formHelp* instance;

    Label* labelHelp = nullptr;
    std::function<void()> onCompleted;
    Toggle* ShowHelp = nullptr;      // the tutorial switch, only on the first help
    std::vector<Token*> HelpTokens;  // the hinted move's pieces, lifted by the first help
    std::vector<std::string> Tags;   // pages still to show
    GameObject* Backgroud = nullptr;
    GameObject* BackgroudFirst = nullptr;  // the first help's taller background, with the switch
    GameObject* CloseButton = nullptr;     // a press on the bubble; off on the first help
    GameObject* OkButton = nullptr;        // the first help closes only through it
    Vec2 Position;

    // The tag on screen; empty when the bubble is closed.
    const std::string& ShownTag() const { return shown_; }
    void Show(std::vector<std::string> tags, float x, float y, std::function<void()> completed);
    void CloseHelp();
    void DisableTutorial();
    // Lays the bubble out for the first help (switch, its background, only OK closes) or any other.
    void SetFirstHelp(bool first);
    // The swap's pieces and the hint arrow back on "Board".
    void PutBackPieces();

  protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update(float dt) override;

  private:
    std::string shown_;
};

// The help check and the mask and arrow operations of one level screen.
class LevelHelp : public Component {
  public:
    static LevelHelp* instance;
    // Off: no help is looked for (headless runs unless asked for).
    static inline bool Enabled = true;

    LevelInterface* screen = nullptr;
    formHelp* bubble = nullptr;
    GameObject* mask = nullptr;  // four dark panes round a clear window, on the interface layer
    std::vector<GameObject*> lifted;
    Camera* liftCamera = nullptr;
    // Dark covers of the screen's counters and buttons: the canvas is drawn after the world's mask, so
    // each panel outside the window is darkened by its own cover.
    std::vector<GameObject*> shades;

    // Each fixed step while the board plays: shows the first help of this level that is due.
    void CheckHelp();
    // Records tags[0] and shows the bubble; false when the player saw it before.
    bool CheckNeedShowHelp(const std::vector<std::string>& tags, float x, float y,
                           std::function<void()> onComplete, bool firstHelp);

    // `position` and `size` in canvas pixels from the canvas's centre.
    void ShowHelpMask(Vec2 position, Vec2 size);
    // The window round a rectangle of the canvas (origin bottom left) the screen's layout gives; asked
    // again every frame, so the window stays on it when the canvas changes shape.
    void ShowHelpMaskOn(std::function<Rect(Vec2 canvas)> target);
    // The window round pieces of the board (and their rectangle on the canvas), wherever the board
    // camera shows them; false, and no mask, when none of them is left.
    bool ShowHelpMaskOnPieces(std::vector<GameObject*> pieces);
    Rect PiecesRect(const std::vector<GameObject*>& pieces) const;
    // The arrow beside that rectangle, pointing at it.
    void PointArrowAt(Rect target);
    void HideHelpMask();
    // The arrow turns a further 180 degrees: its picture points down at rotation 0.
    void ShowArrowHelp(Vec3 position, Vec2 offset, float rotation);
    void HideArrowHelp();
    // A piece and every object below it to the lift layer, and back to "Board".
    void Lift(Token* t);
    void PutBack(Token* t);
    void PutBackAll();
    // Gives a panel of the canvas its cover.
    void Shade(GameObject* panel);
    // The window's centre and size while the mask is up.
    bool MaskShown() const;
    Vec2 MaskPosition() const { return maskPos_; }
    Vec2 MaskSize() const { return maskSize_; }

  protected:
    void OnCreate() override { instance = this; }
    void OnEnable() override { instance = this; }
    void OnDisable() override;
    void BeforeDraw() override;

  private:
    void PlaceMask();
    // Between a point of the canvas (origin bottom left) and the interface layer's world.
    Vec3 CanvasToWorld(Vec2 p) const;
    Vec2 WorldToCanvas(Vec3 p) const;
    Vec2 maskPos_, maskSize_;
    std::function<Rect(Vec2)> maskTarget_;
};

// Four dark panes of a canvas round a clear window, under `parent`; drawn over all the world's layers.
GameObject* MakeCanvasMask(Engine& e, GameObject* parent, const std::string& name);
// The window, a rectangle of the canvas (origin bottom left).
void PlaceCanvasMask(GameObject* mask, Rect window);

// Builds the bubble, the mask, the arrow and the lift camera and connects `screen.CheckHelp`.
LevelHelp* BuildLevelHelp(Engine& e, GameObject* canvas, LevelInterface& screen);

}  // namespace mw
