// The in-level tutorial: which help each level shows and when, the bubble's pages and switch, the mask.
#include "level/LevelHelp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "app/Dialog.h"
#include "app/Dialogs.h"
#include "app/Main.h"
#include "app/UiBuild.h"
#include "board/Board.h"
#include "board/BoardCamera.h"
#include "board/HintArrow.h"
#include "level/BoosterBar.h"
#include "level/LevelInterface.h"
#include "level/LevelObjectives.h"
#include "level/LevelScreenLayout.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "tokens/ScoreEffect.h"
#include "tokens/Token.h"
#include "ui/AnimatedValue.h"
#include "ui/ArrowHelp.h"

namespace mw {

namespace {

// Picks the tutorial help due on the level in play, shows its text in a bubble and darkens the
// screen round its subject. CheckHelp walks a table; the first unseen row whose condition holds is
// recorded in the profile, opens the bubble and runs its shown step, while its closed step becomes
// the bubble's completion callback. While the mask is up, its window is worked out again before
// drawing, so it follows moving pieces. Lifted pieces change layer, are drawn by a camera of their
// own and have to be put back when the help ends.
constexpr float kMaskAlpha = 0.72f;
constexpr int kMaskOrder = 400;  // above the goal panel and the boosters on the interface layer
// How far the dark panes extend outward from the window, in canvas pixels; it has to exceed the
// canvas in both directions or a lit strip shows at the edges.
constexpr float kMaskReach = 4000.f;
// The window round a counter or the goal panel leaves this much of the dark off each side.
constexpr float kPanelMargin = 10.f;

// Null when there is no Main or it has no player data, so callers test the result before use.
PlayerSaveData* HelpProfile() {
    Main* m = Main::main();
    return m ? m->PlayerData() : nullptr;
}

// A tag counts as seen once it is in the profile's list, which CheckNeedShowHelp fills when the
// bubble opens, not when it is closed.
bool HelpSeen(const PlayerSaveData& p, const std::string& tag) {
    return std::find(p.Help.begin(), p.Help.end(), tag) != p.Help.end();
}

bool IsChained(const Token& t) {
    return t.PresoPattern() == TabObstacle::Chain;
}

}  // namespace

// ------------------------------------------------------------------------------------------ bubble

formHelp* formHelp::instance = nullptr;

void formHelp::OnCreate() {
    instance = this;
}

// The test keeps a form that is destroyed late from clearing the pointer of a newer one.
void formHelp::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Shows the first tag and keeps the rest for CloseHelp. With tags {A, B}, A is shown and {B} is
// left; the next CloseHelp calls this again with {B}, which shows B and leaves nothing, so the
// close after that ends the help. The tags come by value because CloseHelp passes the Tags field
// itself, which is overwritten here.
void formHelp::Show(std::vector<std::string> tags, float x, float y, std::function<void()> completed) {
    if (const PlayerSaveData* p = HelpProfile(); p && ShowHelp) ShowHelp->SetIsOn(p->ShowHelp, false);
    Tags = std::move(tags);
    onCompleted = std::move(completed);
    Position = {x, y};
    shown_.clear();
    if (!Tags.empty()) {
        shown_ = Tags.front();
        Tags.erase(Tags.begin());
    }
    if (labelHelp) labelHelp->SetTerm(shown_);
    Dialog* d = gameObject()->GetComponent<Dialog>();
    // A following page arrives while the form is already among the modals; then only the text
    // changes and the dialog is not opened a second time.
    if (d && std::find(Dialogs::Modals.begin(), Dialogs::Modals.end(), d) == Dialogs::Modals.end())
        Dialogs::ShowDialog(d, 0, ShowDialogEffect::Fade);
}

// Position is only the wished place and is never altered here, so a row may change it after Show
// and the bubble moves at the next update.
void formHelp::Update(float) {
    auto* r = Backgroud ? Backgroud->Parent()->GetComponent<UIRect>() : nullptr;
    if (!r) return;
    // Kept whole on the canvas, its buttons with it: the first help's taller background reaches
    // further down than the others.
    constexpr float kEdge = 8.f;
    const Vec2 half = engine().CanvasSize() / 2.f;
    const bool first = BackgroudFirst && BackgroudFirst->ActiveSelf();
    const float side = (first ? 270.f : 260.f) + kEdge;
    const float below = (first ? 190.f : 100.f) + kEdge, above = (first ? 110.f : 100.f) + kEdge;
    // On a 1280 by 720 canvas an ordinary bubble may have x from -372 to 372 and y from -252 to
    // 252; the first help gets x within 362 and y from -162 to 242. The min and max with 0 keep
    // the lower limit from passing the upper one on a canvas smaller than the bubble, which then
    // sits in the middle.
    r->anchoredPosition = {
        std::clamp(Position.x, std::min(0.f, side - half.x), std::max(0.f, half.x - side)),
        std::clamp(Position.y, std::min(0.f, below - half.y), std::max(0.f, half.y - above))};
}

// Switches between the two looks: the first help has the tutorial switch, the taller background
// and an OK button, the others close by a press on the bubble itself. The dialog's OK and Escape
// buttons are moved along, so the keys reach the button that is active.
void formHelp::SetFirstHelp(bool first) {
    if (ShowHelp) ShowHelp->gameObject()->SetActive(first);
    if (BackgroudFirst) BackgroudFirst->SetActive(first);
    if (CloseButton) CloseButton->SetActive(!first);
    if (OkButton) OkButton->SetActive(first);
    if (auto* d = gameObject()->GetComponent<Dialog>())
        d->OkButton = d->EscapeButton = (first ? OkButton : CloseButton)->GetComponent<Button>();
}

// Turns to the next page while tags remain; otherwise ends the help. The switch is saved only on
// that last close, only if it is visible and only if it differs from the profile, so ordinary
// helps cause no save here.
void formHelp::CloseHelp() {
    if (!Tags.empty()) {
        if (Platform* p = Platform::Get()) p->GetAudio().Play("sfx-click");
        Show(Tags, Position.x, Position.y, onCompleted);
        return;
    }
    if (PlayerSaveData* p = HelpProfile(); p && ShowHelp && ShowHelp->gameObject()->ActiveSelf()) {
        if (p->ShowHelp != ShowHelp->IsOn()) {
            p->ShowHelp = ShowHelp->IsOn();
            if (Main* m = Main::main()) m->RequestSave();
        }
    }
    shown_.clear();
    PutBackPieces();
    // The callback is taken out of the field before it runs, so if it opens another help the new
    // callback stored by Show is not wiped. The explicit reset is needed because a moved-from
    // std::function has no guaranteed state.
    std::function<void()> done = std::move(onCompleted);
    onCompleted = {};
    if (Dialog* d = gameObject()->GetComponent<Dialog>()) Dialogs::CloseDialog(d);
    if (done) done();
}

// The switch and the profile are both set to off before CloseHelp, which therefore finds no
// difference and does not save again.
void formHelp::DisableTutorial() {
    if (ShowHelp) ShowHelp->SetIsOn(false, false);
    if (PlayerSaveData* p = HelpProfile()) {
        p->ShowHelp = false;
        if (Main* m = Main::main()) m->RequestSave();
    }
    // Without this, CloseHelp would turn to the next page instead of closing.
    Tags.clear();
    CloseHelp();
}

// Returns the taught pieces and the hint arrow to the board's layer. It runs from CloseHelp and
// again from OnDisable, so it has to bear repetition: the second time the token list is empty and
// the arrow merely gets the same layer again.
void formHelp::PutBackPieces() {
    if (LevelHelp* h = LevelHelp::instance) {
        for (Token* t : HelpTokens)
            h->PutBack(t);
    }
    if (const Board* b = Board::board; b && b->HintArrow)
        SetLayerRecursive(b->HintArrow->gameObject(), "Board");
    HelpTokens.clear();
}

// Covers the ways the form can vanish without CloseHelp, which would otherwise leave pieces on the
// lift layer.
void formHelp::OnDisable() {
    PutBackPieces();
}

// ------------------------------------------------------------------------------------ the table

LevelHelp* LevelHelp::instance = nullptr;

namespace {

using Show = std::function<void(LevelHelp&, Board&)>;
// One help of one level. `shown` runs just after the bubble opens and sets up mask, arrow and
// lifted pieces; `closed` has to undo whatever `shown` did, as nothing else pairs the two.
struct HelpRow {
    int level;
    const char* tag;
    bool firstHelp;
    std::function<bool(const Board&)> due;  // empty: as soon as it may come
    Vec2 bubble;
    Show shown;
    Show closed;
};

// For rows that lift no pieces; a row that does needs HideAll, or its pieces stay in front of
// everything.
void HideMaskAndArrow(LevelHelp& h, Board&) {
    h.HideHelpMask();
    h.HideArrowHelp();
}
void HideAll(LevelHelp& h, Board&) {
    h.PutBackAll();
    h.HideHelpMask();
    h.HideArrowHelp();
}
// The object is tested before `which` is asked, so a predicate may use the token's gameObject
// without a test of its own.
std::vector<GameObject*> PiecesOf(Board& b, const std::function<bool(const Token&)>& which) {
    std::vector<GameObject*> v;
    for (Token* t : b.TokenList)
        if (t && t->gameObject() && which(*t)) v.push_back(t->gameObject());
    return v;
}
// The pieces lifted in front of the mask; with `window`, the mask's window round them, and with
// `arrow`, the arrow at them too. Where the level has none of them, the bubble speaks alone.
Show Lift(std::function<bool(const Token&)> which, bool window = true, bool arrow = false, bool lift = true) {
    // Captured by copy, because the returned function is kept in the static table long after this
    // call's arguments are gone.
    return [=](LevelHelp& h, Board& b) {
        const std::vector<GameObject*> pieces = PiecesOf(b, which);
        if (lift)
            for (Token* t : b.TokenList)
                if (t && t->gameObject() && which(*t)) h.Lift(t);
        // The order of the tests matters: the arrow is placed only if a window was asked for and
        // at least one piece could be measured.
        if (window && h.ShowHelpMaskOnPieces(pieces) && arrow) h.PointArrowAt(h.PiecesRect(pieces));
    };
}
std::function<bool(const Token&)> OfType(std::initializer_list<TipoToken> types) {
    std::vector<TipoToken> v(types);
    return [v](const Token& t) { return std::find(v.begin(), v.end(), t.Info.TipoToken) != v.end(); };
}
// The screen's panels the counter helps point at, where the layout puts them for this canvas.
Rect GoalPanel(Vec2 canvas) {
    const LevelObjectives* goals = LevelObjectives::instance;
    return LevelScreenLayout::For(canvas).GoalsUsed(goals ? static_cast<int>(goals->Objectives.size()) : 0);
}
Rect MovesCounter(Vec2 canvas) {
    return LevelScreenLayout::For(canvas).counters[LevelScreenLayout::kMoves];
}
// Takes the function that finds the panel rather than a rectangle, so the mask can ask again if
// the canvas changes size. The arrow is placed once, from the size at the moment of showing.
Show OnPanel(Rect (*panel)(Vec2)) {
    return [panel](LevelHelp& h, Board& b) {
        h.ShowHelpMaskOn(panel);
        h.PointArrowAt(panel(b.engine().CanvasSize()));
    };
}
// True from the n-th move onward, not just on it, so a help held back by an open form or an
// earlier help still comes later.
std::function<bool(const Board&)> Moves(int n) {
    return [n](const Board& b) { return b.Statistics.Movements >= n; };
}

// Built once, on the first call. Row order is priority within a level: with six moves made on
// level 1 and both the chest and the taskbar helps unseen, the chest comes first and the taskbar
// waits for a later CheckHelp.
const std::vector<HelpRow>& Table() {
    static const std::vector<HelpRow> rows{
        {1,
         "help_swapmode",
         true,
         {},
         {212, 51},
         [](LevelHelp& h, Board& b) {
             b.ShowingHelpSwapMode = true;
             b.ShowHint(false);
             // The taught swap's two pieces and the hint arrow in front of the mask, the bubble clear of
             // them.
             formHelp* f = h.bubble;
             // The two pieces go into the bubble's HelpTokens as well as the lifted list, so
             // closing the form puts them back even if the row's closed step does not run.
             for (int dr : {0, 1}) {
                 Token* t = b.BoardTokenInColunaLinha(Board::kHelpSwapColumn, Board::kHelpSwapRow + dr);
                 if (!t || !t->gameObject()) continue;
                 h.Lift(t);
                 if (f) f->HelpTokens.push_back(t);
                 // The lower-numbered row of the pair decides the side: at a height of 500 or more
                 // the bubble goes below the middle, otherwise above it. Update may still pull it
                 // in from the canvas edge.
                 if (dr == 0 && f)
                     f->Position = {27, t->gameObject()->localPosition.y >= 500 ? -220.f : 220.f};
             }
             if (b.HintArrow) SetLayerRecursive(b.HintArrow->gameObject(), kHelpLiftLayer);
             if (f) {
                 std::vector<GameObject*> pieces;
                 for (Token* t : f->HelpTokens)
                     pieces.push_back(t->gameObject());
                 h.ShowHelpMaskOnPieces(pieces);
             }
         },
         HideAll},
        {1, "help_gate_1", false, {}, {0, 200}, Lift(OfType({TipoToken::Gate}), false), HideAll},
        {1,
         "help_chest",
         false,
         Moves(2),
         {0, 200},
         [](LevelHelp& h, Board& b) {
             Token* last = nullptr;
             for (Token* t : b.TokenList)
                 if (t && t->gameObject() && t->Info.TipoToken == TipoToken::LevelItem) {
                     h.Lift(t);
                     last = t;
                 }
             // No level item on the board: the bubble alone.
             if (!last || !h.screen) return;
             // Set before ShowHelpMask, which places the mask at once. The followed piece then
             // overrides the position given there, while the 200 by 200 size stays. With several
             // level items, all are lifted but the window follows the last one in the list.
             h.screen->HelpMaskToFollow = last;
             h.ShowHelpMask({0, -150}, {200, 200});
         },
         [](LevelHelp& h, Board& b) {
             // Cleared so that a later mask with a fixed position is not drawn to this piece.
             if (h.screen) h.screen->HelpMaskToFollow = nullptr;
             HideAll(h, b);
         }},
        {1, "help_taskbar", false, Moves(6), {50, 0}, OnPanel(GoalPanel), HideMaskAndArrow},
        {2,
         "help_keylock",
         false,
         {},
         {-80, -80},
         Lift(OfType({TipoToken::Key1, TipoToken::Lock1}), true, true),
         HideAll},
        {2,
         "help_moves",
         false,
         [](const Board& b) {
             // This row and the next differ only in the game mode, so at most one of them can be
             // due; both point at the same counter.
             return b.Statistics.Movements >= 4 && b.BoardGameMode == BoardGameMode::MovesLimited;
         },
         {40, 0},
         OnPanel(MovesCounter),
         HideMaskAndArrow},
        {2,
         "help_time",
         false,
         [](const Board& b) {
             return b.Statistics.Movements >= 4 && b.BoardGameMode == BoardGameMode::Timed;
         },
         {40, 0},
         OnPanel(MovesCounter),
         HideMaskAndArrow},
        {4,
         "help_bigrock",
         false,
         {},
         {0, -212},
         Lift([](const Token& t) { return IsBigRockSection(t.Info.TipoToken); }, true, true, false),
         HideMaskAndArrow},
        {4,
         "help_item_powerup",
         false,
         [](const Board& b) { return b.Statistics.QuebrouBigRock; },
         {0, -212},
         Lift([](const Token& t) { return IsBigRockSection(t.Info.TipoToken); }, true, true, false),
         HideMaskAndArrow},
        {6, "help_chain_1", false, {}, {-30, -200}, Lift(IsChained), HideAll},
        {14, "help_stone_1", false, {}, {-75, -167}, Lift(OfType({TipoToken::Rock})), HideAll},
        {31,
         "help_ice_1",
         false,
         {},
         {0, -145},
         Lift(
             [](const Token& t) {
                 // Ice at height 0 or below is left unlifted. The false after this predicate means
                 // no window either, so this help darkens nothing.
                 return t.PresoPattern() == TabObstacle::Ice && t.gameObject()->Position().y > 0;
             },
             false),
         HideAll},
        {50, "help_metal_1", false, {}, {-36, 240}, Lift(OfType({TipoToken::Metal})), HideAll},
    };
    return rows;
}

}  // namespace

// Opens at most one help per call. It does nothing unless the board is playing, help is switched
// on in the profile and no modal form is open, which also stops a second help from covering the
// first.
void LevelHelp::CheckHelp() {
    Board* b = Board::board;
    PlayerSaveData* p = HelpProfile();
    if (!Enabled || !b || !b->isPlaying() || !p || !p->ShowHelp || !Dialogs::Modals.empty() || !screen)
        return;
    // Spacing between helps: the level must have passed its first playing tick, and
    // CheckNeedShowHelp sets the other count to 0, so the next help waits until it reaches 3.
    if (screen->PlayingTickCount <= 1 || screen->LastHelpTickCount <= 2) return;
    // The level on the board: a level file of no shipped number teaches nothing.
    for (const HelpRow& row : Table()) {
        if (row.level != b->Info.Level || HelpSeen(*p, row.tag)) continue;
        if (row.due && !row.due(*b)) continue;
        Show closed = row.closed;
        if (!CheckNeedShowHelp(
                {row.tag}, row.bubble.x, row.bubble.y,
                [this, closed] {
                    // The board is looked up again on closing, since the one the help was opened
                    // on may be gone by then.
                    if (Board* now = Board::board) closed(*this, *now);
                },
                row.firstHelp))
            continue;
        // Has to follow CheckNeedShowHelp: Show writes the row's bubble position, and the swap
        // help replaces it here with one that depends on its pieces.
        row.shown(*this, *b);
        return;
    }
}

// Shows the tags as pages of one bubble and returns true if it opened. Only the first tag is
// looked up and recorded; it stands for the whole set, so later pages do not count as seen on
// their own.
bool LevelHelp::CheckNeedShowHelp(const std::vector<std::string>& tags, float x, float y,
                                  std::function<void()> onComplete, bool firstHelp) {
    PlayerSaveData* p = HelpProfile();
    if (!p || tags.empty() || !bubble || HelpSeen(*p, tags.front())) return false;
    // Seen from the moment it shows: leaving the level with the bubble open does not show it again.
    p->Help.push_back(tags.front());
    if (Main* m = Main::main()) m->RequestSave();
    // Set before Show so the bubble opens with the right background and buttons.
    bubble->SetFirstHelp(firstHelp);
    bubble->Show(tags, x, y, std::move(onComplete));
    if (screen) screen->LastHelpTickCount = 0;
    // The help points at pieces of the whole board: the camera goes back to its rest view.
    if (BoardCamera::instance) BoardCamera::instance->AcabaZoom();
    return true;
}

// ----------------------------------------------------------------------------- mask, arrow, lift

bool LevelHelp::MaskShown() const {
    return mask && mask->ActiveSelf();
}

// A window at a fixed offset from the interface camera's middle. The old target is dropped first,
// since PlaceMask prefers a target over a position.
void LevelHelp::ShowHelpMask(Vec2 position, Vec2 size) {
    if (!mask) return;
    maskTarget_ = {};
    maskPos_ = position;
    maskSize_ = size;
    mask->SetActive(true);
    PlaceMask();
}

// A window that is measured afresh at every placing: `target` gets the canvas size and returns a
// canvas rectangle. It takes precedence over a followed piece and a fixed position.
void LevelHelp::ShowHelpMaskOn(std::function<Rect(Vec2)> target) {
    if (!mask || !target) return;
    maskTarget_ = std::move(target);
    mask->SetActive(true);
    PlaceMask();
}

void LevelHelp::HideHelpMask() {
    if (mask) mask->SetActive(false);
    maskTarget_ = {};
    // The covers are children of the canvas panels, not of the mask, so hiding the mask alone
    // would leave those panels dark.
    for (GameObject* s : shades)
        s->SetActive(false);
}

// Adds a dark cover as a direct child of the panel, which PlaceMask relies on when it reads the
// cover's parent. It is needed because the mask's panes lie on the interface layer and the panels
// on the canvas. A null panel is ignored, so callers may pass optional ones.
void LevelHelp::Shade(GameObject* panel) {
    if (!panel) return;
    Image* cover = ui::MakeImage(panel->GetEngine(), panel, "HelpShade", "help_mask", {}, {},
                                 Color{0, 0, 0, kMaskAlpha});
    cover->gameObject()->GetComponent<UIRect>()->Stretch();
    cover->gameObject()->SetActive(false);
    shades.push_back(cover->gameObject());
}

Vec3 LevelHelp::CanvasToWorld(Vec2 p) const {
    if (!screen || !screen->CameraInterface) return {p.x, p.y, 0};
    return screen->CameraInterface->ScreenToWorld({p.x, p.y, 0});
}

Vec2 LevelHelp::WorldToCanvas(Vec3 p) const {
    if (!screen || !screen->CameraInterface) return {p.x, p.y};
    const Vec3 s = screen->CameraInterface->WorldToScreen(p);
    return {s.x, s.y};
}

// The smallest canvas rectangle round the cells of the given pieces, or an empty one if none can
// be measured. With the view at one pixel per board unit, pieces at (100, 100) and (100, 175) span
// 62.5 to 137.5 across and 62.5 to 212.5 up: 75 by 150.
Rect LevelHelp::PiecesRect(const std::vector<GameObject*>& pieces) const {
    const Board* b = Board::board;
    if (!b) return {};
    // Each piece's cell, seen through the board camera, on the interface layer (canvas pixels).
    constexpr float kHalfCell = 37.5f;
    bool any = false;
    float l = 0, r = 0, bot = 0, top = 0;
    for (const GameObject* o : pieces) {
        // The mask keeps its list of pieces while it is shown, so ones destroyed or switched off
        // meanwhile are passed over and the window shrinks to the rest.
        if (!o || o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        const Vec3 at = o->Position();
        const Vec2 lo = WorldToCanvas(b->BoardToInterfacePos({at.x - kHalfCell, at.y - kHalfCell, at.z}));
        const Vec2 hi = WorldToCanvas(b->BoardToInterfacePos({at.x + kHalfCell, at.y + kHalfCell, at.z}));
        // The first piece sets the bounds; starting from the zeros would stretch the rectangle to
        // the canvas corner.
        if (!any) {
            l = lo.x, r = hi.x, bot = lo.y, top = hi.y;
            any = true;
        }
        l = std::min(l, lo.x), r = std::max(r, hi.x), bot = std::min(bot, lo.y), top = std::max(top, hi.y);
    }
    return any ? Rect{l, bot, r - l, top - bot} : Rect{};
}

// False leaves the mask as it was, which lets Lift skip the arrow when the level has no such
// pieces.
bool LevelHelp::ShowHelpMaskOnPieces(std::vector<GameObject*> pieces) {
    if (PiecesRect(pieces).w <= 0) return false;
    ShowHelpMaskOn([this, pieces](Vec2) { return PiecesRect(pieces); });
    return true;
}

ArrowAim AimAt(Rect target, Vec2 canvas) {
    // Beside the side of the rectangle that faces the canvas's middle: below a panel at the top, to the
    // right of one in the left column, and so on.
    constexpr float kGap = 56.f, kBob = 30.f;
    const Vec2 c = target.Center();
    const Vec2 towards = canvas / 2.f - c;
    ArrowAim a;
    // Compares the distances to the middle as shares of the canvas height and width, multiplied
    // out to avoid dividing; a tie goes to the vertical side. On a 1280 by 720 canvas, a 160 by 80
    // panel centred at (100, 360) is 540 off across and 0 off in height, so the arrow goes to its
    // right at x = 100 + 80 + 56 = 236, turned by -90.
    if (std::abs(towards.y) * canvas.x >= std::abs(towards.x) * canvas.y) {
        const float side = towards.y < 0 ? -1.f : 1.f;
        a.position = {c.x, c.y + side * (target.h / 2 + kGap)};
        a.offset = {0, -side * kBob};
        a.rotation = side < 0 ? 180.f : 0.f;
    } else {
        const float side = towards.x < 0 ? -1.f : 1.f;
        a.position = {c.x + side * (target.w / 2 + kGap), c.y};
        a.offset = {-side * kBob, 0};
        a.rotation = side < 0 ? 90.f : -90.f;
    }
    // From canvas pixels counted from the corner to an offset from the middle: the 236 above
    // becomes -404.
    a.position -= canvas / 2.f;
    return a;
}

void LevelHelp::PointArrowAt(Rect target) {
    if (!screen || !screen->ArrowHelp) return;
    const ArrowAim a = AimAt(target, engine().CanvasSize());
    if (auto* arrow = screen->ArrowHelp->GetComponent<ArrowHelp>())
        arrow->Show(a.position, a.offset, a.rotation);
}

// Finds the window's place in this order: the target function, the followed piece, the fixed
// position. It then fits the four panes round it and settles which panels are dark. BeforeDraw
// repeats it while the mask is shown.
void LevelHelp::PlaceMask() {
    if (!mask || !screen) return;
    // The interface camera shows canvas pixels around its own position: the window is placed from there.
    Vec3 centre{};
    if (screen->CameraInterface) centre = screen->CameraInterface->gameObject()->Position();
    if (maskTarget_) {
        // A rectangle of the canvas, seen on the interface layer (whose world units are canvas pixels).
        const Rect r = maskTarget_(engine().CanvasSize());
        const Vec3 w = CanvasToWorld(r.Center());
        maskPos_ = {w.x - centre.x, w.y - centre.y};
        maskSize_ = {r.w + 2 * kPanelMargin, r.h + 2 * kPanelMargin};
    } else if (screen->HelpMaskToFollow && screen->HelpMaskToFollow->gameObject()) {
        // A piece of the board, seen through the board camera: where it is on the interface layer.
        const Board* b = Board::board;
        // If a camera is missing, the last known position is kept.
        if (b && b->BoardCamera && screen->CameraInterface) {
            const Vec3 s = b->BoardCamera->WorldToScreen(screen->HelpMaskToFollow->gameObject()->Position());
            const Vec3 w = screen->CameraInterface->ScreenToWorld(s);
            maskPos_ = {w.x - centre.x, w.y - centre.y};
        }
    }
    const float x = centre.x + maskPos_.x, y = centre.y + maskPos_.y;
    // Edges on whole pixels: panes meeting between two pixels leave a light seam across the screen.
    const float l = std::round(x - maskSize_.x / 2), r = std::round(x + maskSize_.x / 2);
    const float bot = std::round(y - maskSize_.y / 2), top = std::round(y + maskSize_.y / 2);
    // The upper and lower panes span the full width and the side panes only the window's height,
    // so none overlap; where two translucent panes overlapped, the dark would be deeper.
    const std::array<std::pair<Vec2, Vec2>, 4> panes{{
        {{x, top + kMaskReach / 2}, {2 * kMaskReach, kMaskReach}},         // above
        {{x, bot - kMaskReach / 2}, {2 * kMaskReach, kMaskReach}},         // below
        {{l - kMaskReach / 2, (bot + top) / 2}, {kMaskReach, top - bot}},  // left
        {{r + kMaskReach / 2, (bot + top) / 2}, {kMaskReach, top - bot}},  // right
    }};
    // Panes are matched to children by index alone, so BuildLevelHelp has to create them as above,
    // below, left, right.
    const auto& children = mask->Children();
    for (size_t i = 0; i < panes.size() && i < children.size(); ++i) {
        children[i]->SetPosition({panes[i].first.x, panes[i].first.y, 0});
        if (auto* s = children[i]->GetComponent<Sprite>()) s->size = panes[i].second;
    }
    // The canvas's panels: dark unless the window holds their middle.
    const Rect window{l, bot, r - l, top - bot};
    for (GameObject* s : shades) {
        const auto* panel = s->Parent()->GetComponent<UIRect>();
        const Vec3 middle = panel ? CanvasToWorld(panel->CanvasRect().Center()) : Vec3{};
        // A panel is judged by its middle point only: it is wholly dark or wholly lit, even if the
        // window cuts through it.
        s->SetActive(panel && s->Parent()->ActiveSelf() && !window.Contains({middle.x, middle.y}));
    }
}

// Takes an angle half a turn away from the one PointArrowAt uses: 90 here reaches the arrow as
// 270.
void LevelHelp::ShowArrowHelp(Vec3 position, Vec2 offset, float rotation) {
    if (!screen || !screen->ArrowHelp) return;
    if (auto* a = screen->ArrowHelp->GetComponent<ArrowHelp>())
        a->Show({position.x, position.y}, offset, rotation + 180.f);
}

void LevelHelp::HideArrowHelp() {
    if (!screen || !screen->ArrowHelp) return;
    if (auto* a = screen->ArrowHelp->GetComponent<ArrowHelp>()) a->Hide();
}

// Moves the piece to the layer that the lift camera draws over the mask, and remembers its object
// so that PutBackAll can find it without the token.
void LevelHelp::Lift(Token* t) {
    if (!t || !t->gameObject()) return;
    SetLayerRecursive(t->gameObject(), kHelpLiftLayer);
    lifted.push_back(t->gameObject());
}

void LevelHelp::PutBack(Token* t) {
    if (!t || !t->gameObject()) return;
    GameObject* o = t->gameObject();
    SetLayerRecursive(o, "Board");
    // Erases every entry for the object, so a piece lifted twice leaves nothing behind.
    lifted.erase(std::remove(lifted.begin(), lifted.end(), o), lifted.end());
}

void LevelHelp::PutBackAll() {
    for (GameObject* o : lifted)
        if (o && !o->IsDestroyed()) SetLayerRecursive(o, "Board");
    lifted.clear();
}

// Pieces go back to the board's layer even when the level is left with a help open.
void LevelHelp::OnDisable() {
    PutBackAll();
    if (instance == this) instance = nullptr;
}

// Done just before drawing, so the window and the lift camera match where the pieces and the board
// camera are in this frame.
void LevelHelp::BeforeDraw() {
    if (MaskShown()) PlaceMask();
    // The lift camera sees what the board camera sees.
    const Board* b = Board::board;
    if (liftCamera && b && b->BoardCamera) {
        GameObject* from = b->BoardCamera->gameObject();
        // Position and zoom are both copied; if either lagged, lifted pieces would be drawn beside
        // or at another size than their places on the board.
        liftCamera->gameObject()->SetPosition(from->Position());
        liftCamera->orthographicSize = b->BoardCamera->orthographicSize;
    }
}

// The canvas counterpart of the interface layer's mask, made of images instead of sprites.
// PlaceCanvasMask depends on the order in which the panes are created here.
GameObject* MakeCanvasMask(Engine& e, GameObject* parent, const std::string& name) {
    GameObject* mask = ui::MakeStretched(e, parent, name);
    for (const char* pane : {"Above", "Below", "Left", "Right"})
        ui::MakeImage(e, mask, pane, "help_mask", {}, {}, Color{0, 0, 0, kMaskAlpha});
    return mask;
}

// `window` is in canvas pixels from the bottom left. For a window at (100, 200) sized 300 by 150,
// the upper pane starts at x = -3900 and y = 350, is 8300 by 4000, and so is centred at (250,
// 2350).
void PlaceCanvasMask(GameObject* mask, Rect window) {
    if (!mask) return;
    // Edges on whole pixels: panes meeting between two pixels leave a light seam across the screen.
    const float l = std::round(window.x), r = std::round(window.x + window.w);
    const float bot = std::round(window.y), top = std::round(window.y + window.h);
    const std::array<Rect, 4> panes{{
        {l - kMaskReach, top, r - l + 2 * kMaskReach, kMaskReach},               // above
        {l - kMaskReach, bot - kMaskReach, r - l + 2 * kMaskReach, kMaskReach},  // below
        {l - kMaskReach, bot, kMaskReach, top - bot},                            // left
        {r, bot, kMaskReach, top - bot},                                         // right
    }};
    const auto& children = mask->Children();
    for (size_t i = 0; i < panes.size() && i < children.size(); ++i) {
        auto* rect = children[i]->GetComponent<UIRect>();
        if (!rect) continue;
        // Canvas pixels from the bottom left, whatever the parent's size.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = panes[i].Center();
        rect->sizeDelta = {panes[i].w, panes[i].h};
    }
}

// ---------------------------------------------------------------------------------- building

LevelHelp* BuildLevelHelp(Engine& e, GameObject* canvas, LevelInterface& screen) {
    auto* help = canvas->AddComponent<LevelHelp>();
    help->screen = &screen;

    // The bubble: a modal form that leaves the darkening to the mask.
    GameObject* root = ui::MakeStretched(e, canvas, "formHelp");
    root->AddComponent<CanvasGroup>();
    auto* dialog = root->AddComponent<Dialog>();
    Image* black = ui::MakeImage(e, root, "Black", "backdrop", {}, {});
    black->gameObject()->GetComponent<UIRect>()->Stretch();
    // Invisible at an alpha of 0, yet it still takes the pointer over the whole canvas while the
    // bubble is open.
    black->raycastTarget = true;
    dialog->Black = black;
    dialog->BlackAlpha = 0.f;
    auto* form = root->AddComponent<formHelp>();
    GameObject* bubble = ui::MakeRect(e, root, "Bubble", {}, {520, 200});
    form->BackgroudFirst =
        ui::MakeImage(e, bubble, "BackgroudFirst", "help_bubble", {0, -40}, {540, 300})->gameObject();
    form->Backgroud = ui::MakeImage(e, bubble, "Backgroud", "help_bubble", {}, {520, 200})->gameObject();
    // A button without text as large as the ordinary bubble, its image made transparent below, so
    // a press anywhere on the text closes the help or turns the page.
    Button* close =
        ui::MakeButton(e, bubble, "CloseHelp", "", "", {}, {520, 200}, [form] { form->CloseHelp(); });
    if (auto* img = close->gameObject()->GetComponent<Image>()) img->color.a = 0;
    form->CloseButton = close->gameObject();
    form->labelHelp = ui::MakeLabel(e, bubble, "labelHelp", "", {0, 10}, {470, 170}, 24);
    form->labelHelp->wordWrap = true;
    // The label lies over the close button and would otherwise take the presses meant for it.
    form->labelHelp->raycastTarget = false;
    Button* ok = ui::MakeButton(e, bubble, "OK", "help_ok", "button_gold", {120, -150}, {200, 60},
                                [form] { form->CloseHelp(); });
    form->OkButton = ok->gameObject();
    // The tutorial switch, with the button below it that turns it off and closes at once.
    GameObject* toggle = ui::MakeRect(e, bubble, "ShowHelp", {-120, -100}, {40, 40});
    toggle->AddComponent<Image>("check_box")->raycastTarget = true;
    form->ShowHelp = toggle->AddComponent<Toggle>();
    form->ShowHelp->checkmark = ui::MakeImage(e, toggle, "Checkmark", "check_mark", {}, {40, 40});
    form->ShowHelp->SetIsOn(true, false);
    ui::MakeButton(e, toggle, "DisableTutorial", "help_disable", "button_violet", {0, -50}, {200, 60},
                   [form] { form->DisableTutorial(); });
    // Only possible once both buttons are stored in the form, as the one chosen is used without a
    // test. CheckNeedShowHelp sets the look again for each help.
    form->SetFirstHelp(false);
    root->SetActive(false);
    help->bubble = form;
    screen.formHelp = dialog;

    // The mask: four panes round the window, on the interface layer above its panels.
    GameObject* mask = e.CreateObject("HelpMask");
    mask->layer = "UIGlobal";
    for (const char* name : {"Above", "Below", "Left", "Right"}) {
        GameObject* pane = e.CreateObject(name, mask);
        pane->layer = "UIGlobal";
        auto* s = pane->AddComponent<Sprite>("help_mask", kMaskOrder);
        s->color.a = kMaskAlpha;
    }
    mask->SetActive(false);
    help->mask = mask;
    // The screen gets the same mask object; its state is still changed through LevelHelp, which
    // also keeps the covers in step.
    screen.HelpMask = mask;
    // The counters and buttons of the canvas, each under a cover of its own.
    for (Label* l : {screen.labelLevel, screen.labelScore ? screen.labelScore->label : nullptr})
        if (l) help->Shade(l->gameObject()->Parent());
    for (GameObject* o :
         {screen.MovesInterface, screen.TimeInterface, screen.CoinInterface, canvas->Find("btMenu")})
        help->Shade(o);
    // Only slots already in the bar get a cover, so the booster bar has to be built before this;
    // without a bar the step is skipped.
    if (const LevelPowerUpBar* bar = LevelPowerUpBar::instance)
        for (const LevelPowerUp* slot : bar->LevelPowerUpList)
            if (slot && slot->btQtde) help->Shade(slot->btQtde->gameObject());

    screen.ArrowHelp = MakeArrowHelp(e, canvas, "ArrowHelp")->gameObject();

    // Lifted pieces: drawn after the interface layer by a camera that follows the board camera.
    GameObject* camObj = e.CreateObject("HelpLiftCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->depth = 2;
    // Keeps what the earlier cameras drew; clearing would leave the lifted pieces on an empty
    // background.
    cam->clearBackground = false;
    cam->layers = {kHelpLiftLayer};
    help->liftCamera = cam;

    // The hook holds a plain pointer to the component, so the screen may call it only while the
    // component lives.
    screen.CheckHelp = [help] { help->CheckHelp(); };
    return help;
}

}  // namespace mw
