// Playing a script: taps and drags on the board, presses of buttons, keys, clicks, dumps, screenshots.
#include "headless/ScriptPlayer.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/Dialog.h"
#include "board/Board.h"
#include "editor/BoardEditor.h"
#include "headless/HeadlessLevelPlay.h"
#include "headless/SceneDump.h"
#include "level/BoosterBar.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/sdl/HeadlessScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"

namespace mw {

namespace {

// A button scrolled out of its list's view is brought into it first, as a player would scroll to it.
void RevealInScrollViews(const GameObject& button) {
    // Presses aim at the centre of this rectangle, so an object without one has nothing to bring
    // into view.
    const UIRect* rect = button.GetComponent<UIRect>();
    if (!rect) return;
    // Goes up through the parents, so that a list inside another list is handled from the inside
    // out. The button's rectangle is asked for again at each level, because scrolling an inner
    // list can move it. A view that already contains the centre is left where it is.
    for (const GameObject* o = button.Parent(); o; o = o->Parent()) {
        ScrollView* view = o->GetComponent<ScrollView>();
        const UIRect* viewRect = view && view->Enabled() ? o->GetComponent<UIRect>() : nullptr;
        if (viewRect && !viewRect->Contains(rect->CanvasRect().Center()))
            view->CenterOn(rect->CanvasRect().Center());
    }
}

// The active object named `name` under `o` (itself included), or nullptr.
GameObject* FindActive(GameObject* o, const std::string& name) {
    // An inactive object ends the search of its whole branch, so a control on a hidden page is not
    // found. Otherwise the search goes depth first, parent before children, and the first match
    // wins.
    if (!o->ActiveInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (GameObject* child : o->Children())
        if (GameObject* found = FindActive(child, name)) return found;
    return nullptr;
}

}  // namespace

// The tape may be null when nothing is recorded. The script's name is used only in messages.
ScriptPlayer::ScriptPlayer(Platform& platform, InputTape* tape, const std::string& scriptName,
                           std::ostream& out, std::ostream& err, int width, int height)
    : platform_(platform),
      tape_(tape),
      scriptName_(scriptName),
      out_(out),
      err_(err),
      width_(width),
      height_(height),
      input_(platform.GetEngine().GetInput(), tape, frame_) {
    // Sounds played before the player existed are taken over, so that the first dump lists them
    // too.
    for (std::string& s : platform_.GetAudio().TakePlayedNames())
        sounds_.push_back(std::move(s));
    // Nobody is there to watch an ad or confirm a purchase: the script decides, watched and
    // confirmed unless it says otherwise.
    platform_.GetAds().SetAutomatic(true);
    platform_.GetPurchases().SetAutomatic(true);
}

// Defined here, where HeadlessScreen is a complete type, as destroying what screen_ holds may
// need.
ScriptPlayer::~ScriptPlayer() = default;

// The clock moves only here: one fixed step of kFrame at a time, with frame_ counting the steps
// done. Input events are handed over before a call and are there for the frame it plays. A request
// to quit ends it early, so fewer frames than asked for may have run when it returns.
void ScriptPlayer::Step(int frames) {
    for (int i = 0; i < frames && !platform_.QuitRequested(); ++i) {
        platform_.Step(kFrame);
        ++frame_;
        // Collected after each frame and kept until the next dump, so a sound played in the middle
        // of a long wait is still reported.
        for (std::string& s : platform_.GetAudio().TakePlayedNames())
            sounds_.push_back(std::move(s));
    }
}

// Emptying the list makes each dump report the sounds since the previous one. Of two dumps with no
// frame between them, the second lists none, so a caller that needs the text twice must keep it.
std::string ScriptPlayer::Dump() {
    const std::string d = FullDump(platform_.GetEngine(), sounds_);
    sounds_.clear();
    return d;
}

// The renderer is made at the first screenshot and kept for later ones, so a script without
// screenshots never needs it. If it could not start, the object stays and later calls fail with
// the same message. The clock does not move. `error` may be null for the missing renderer, and is
// otherwise handed on to SavePng.
bool ScriptPlayer::Screenshot(const std::string& path, std::string* error) {
    if (!screen_)
        screen_ = std::make_unique<HeadlessScreen>(platform_.GetFiles().AssetsFolder(), width_, height_,
                                                   HeadlessAtlasCache(platform_));
    if (!screen_->Ok()) {
        if (error) *error = path + ": there is no software renderer";
        return false;
    }
    screen_->Render(platform_.GetEngine());
    return screen_->SavePng(path, error);
}

// Prints the reason and returns the error code, so that callers can report and leave in one
// statement.
int ScriptPlayer::Fail(const ScriptLine& line, const std::string& why) {
    err_ << "moonwick: script " << scriptName_ << ", line " << line.number << ": " << why << "\n";
    return kLevelPlayScriptError;
}

// Returns 0 when the line was played and -1 after a failure that Fail has already printed. Run
// turns the -1 into its own error code.
int ScriptPlayer::PlayBooster(const ScriptLine& line) {
    Engine& engine = platform_.GetEngine();
    Board* board = Board::board;
    LevelPowerUpBar* bar = LevelPowerUpBar::instance;
    LevelPowerUps kind{};
    // ParseLine lets only wand, whirlwind, hammer and lightning through, so the name is one of
    // these four.
    BoosterFromName(line.text, kind);
    // Without a bar the slot is null as well, so the test below covers a missing bar, a missing
    // slot and a missing board with one message.
    LevelPowerUp* slot = bar ? bar->GetPowerUp(kind) : nullptr;
    if (!board || !slot) {
        Fail(line, "there is no booster bar on the scene \"" + SceneName(engine) + "\"");
        return -1;
    }
    if (!slot->Unlocked()) {
        Fail(line, "the " + line.text + " is locked for this profile");
        return -1;
    }
    // 2 for the whirlwind and 10 for the others. The steps below add up to this number whichever
    // way the line goes.
    const int frames = static_cast<int>(FramesOf(line));
    // The pointer moves first, so that it is in place when the button goes down. Down and up each
    // get a frame of their own.
    auto pressAt = [&](Vec2 p) {
        input_.MouseMove(p);
        input_.MouseDown(0, p);
        Step(1);
        input_.MouseUp(0, p);
        Step(1);
    };
    // Out of stock: the stock button, as a player's tap on the "+" would.
    if (slot->Stock() <= 0) {
        // The booster itself is not used in this case and its cell is ignored, but the line still
        // succeeds and the script goes on.
        pressAt(slot->btQtde->gameObject()->GetComponent<UIRect>()->CanvasRect().Center());
        // Fills up the time of the drag that did not happen: 8 frames, or none for the whirlwind.
        // Later lines thus start at the same frame with or without stock.
        Step(frames - 2);
        return 0;
    }
    // The sprite has a world position, while input needs screen coordinates, so it goes through
    // the interface camera. Without that camera the world's x and y are used directly.
    const Vec3 world = slot->ItemSprite->Position();
    const Vec2 from = board->InterfaceCamera ? board->InterfaceCamera->WorldToScreen(world).XY() : world.XY();
    if (kind == LevelPowerUps::Whirlwind) {
        pressAt(from);
        return 0;
    }
    const Vec2 to = board->CellScreenCentre(line.c1, line.r1);
    // The frames of the press and of the release are taken off, which leaves 8 moves.
    const int moves = frames - 2;
    input_.MouseMove(from);
    input_.MouseDown(0, from);
    Step(1);
    // Starts at 1 because the press has already spent a frame at the slot. The pointer advances by
    // an eighth of the way each frame and is exactly on the cell at i = 8, before the release.
    for (int i = 1; i <= moves; ++i) {
        input_.MouseMove(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moves)));
        Step(1);
    }
    // Released on the target in a later frame than the last move, so that the game sees the
    // booster over the cell before it is dropped.
    input_.MouseUp(0, to);
    Step(1);
    return 0;
}

// Plays the lines in order and stops at the first one that fails, returning its code. Each line
// runs to its end, frames included, before the next one looks at the scene.
int ScriptPlayer::Run(const std::vector<ScriptLine>& script) {
    Engine& engine = platform_.GetEngine();
    auto press = [&](Vec2 p) {
        input_.MouseMove(p);
        input_.MouseDown(0, p);
        Step(1);
        input_.MouseUp(0, p);
        Step(1);
    };
    // Presses the button of that name on the topmost form (or the screen); the error code after a failure.
    auto pressNamed = [&](const ScriptLine& line, const std::string& name) {
        // Asked for anew at each press, because an earlier line may have opened a form or changed
        // the scene.
        const std::vector<Pressable> buttons = PressableButtons(engine);
        const Button* target = nullptr;
        std::string names;
        for (const Pressable& p : buttons) {
            // The loop goes on after a match so that the list of names is complete for the
            // message. If two entries had the same name, the later one would be pressed.
            if (p.name == name) target = p.button;
            names += (names.empty() ? "" : ", ") + p.name;
        }
        if (!target) {
            return Fail(line, "no button \"" + name + "\" can be pressed on \"" + SceneName(engine) +
                                  "\" now (" + (names.empty() ? "none can" : "buttons: " + names) + ")");
        }
        // Must come before the rectangle is read: scrolling moves the button, and the press has to
        // land where it is afterwards.
        RevealInScrollViews(*target->gameObject());
        press(target->gameObject()->GetComponent<UIRect>()->CanvasRect().Center());
        return 0;
    };
    for (const ScriptLine& line : script) {
        // A quit asked for by an earlier line ends the script without an error, and the remaining
        // lines are dropped.
        if (platform_.QuitRequested()) break;
        switch (line.kind) {
            case ScriptLine::Tap:
            case ScriptLine::Drag: {
                // Read again for each line, since a line before it may have led to a scene with
                // another board or none.
                Board* board = Board::board;
                if (!board) return Fail(line, "there is no board on the scene \"" + SceneName(engine) + "\"");
                const Vec2 a = board->CellScreenCentre(line.c1, line.r1);
                if (line.kind == ScriptLine::Tap) {
                    press(a);
                    break;
                }
                const Vec2 b = board->CellScreenCentre(line.c2, line.r2);
                // 6 frames less the press and the release leave 4 moves, which put the pointer at
                // 1/4, 1/2, 3/4 and the whole of the way.
                const int moves = static_cast<int>(FramesOf(line)) - 2;
                input_.MouseMove(a);
                input_.MouseDown(0, a);
                Step(1);
                for (int i = 1; i <= moves; ++i) {
                    input_.MouseMove(Vec2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(moves)));
                    Step(1);
                }
                input_.MouseUp(0, b);
                Step(1);
                break;
            }
            case ScriptLine::Wait:
                Step(static_cast<int>(FramesOf(line)));
                break;
            case ScriptLine::Dump: {
                // Made once and used twice below, since a second call would have lost the sounds.
                const std::string dump = Dump();
                if (tape_) {
                    // Overwritten by each dump, so the tape ends up with the text of the last one,
                    // while `dumps` gathers the frame of each.
                    tape_->finalDump = dump;
                    tape_->dumps.push_back(frame_);
                }
                out_ << dump << "\n";
                break;
            }
            case ScriptLine::Press:
                // The 0 of a success reads as false here, so the error codes must stay non-zero
                // for a failure to stop the script.
                if (int rc = pressNamed(line, line.text)) return rc;
                break;
            case ScriptLine::Tool:
            case ScriptLine::EditorButton:
            case ScriptLine::SaveAs: {
                if (!BoardEditor::instance)
                    return Fail(line, "there is no level editor on the scene \"" + SceneName(engine) + "\"");
                EditorOperation op;
                // For `button` this is already the name to press. A tool's name is replaced by
                // that of its button, and save-as builds its second name below.
                std::string name = line.text;
                // A tool is chosen with its button, whose operation is the object name without "bt".
                if (line.kind == ScriptLine::Tool && EditorOperationFromName(line.text, op))
                    name = EditorToolButton(op).substr(2);
                if (line.kind == ScriptLine::SaveAs) {
                    // The first press opens the save dialog. The wait of 48 frames, 0.8 seconds,
                    // outlasts the time in which the opening form takes the input.
                    if (int rc = pressNamed(line, "SaveAs")) return rc;
                    Step(kSaveAsWaitFrames);
                    // Level 3 gives "SaveLevel3". It is looked up on the topmost form, which is
                    // why the dialog must be open by now.
                    name = "SaveLevel" + std::to_string(line.c1);
                }
                if (int rc = pressNamed(line, name)) return rc;
                // Lets the dialog close before the next line, whose press would otherwise still be
                // blocked.
                if (line.kind == ScriptLine::SaveAs) Step(kSaveAsWaitFrames);
                break;
            }
            case ScriptLine::Paint: {
                Board* board = Board::board;
                if (!board || !BoardEditor::instance)
                    return Fail(line, "there is no level editor on the scene \"" + SceneName(engine) + "\"");
                const int cells = PaintCells(line);
                const int button = line.right ? 1 : 0;
                for (int i = 0; i < cells; ++i) {
                    // Runs from 0 at the first cell to 1 at the last. A single cell is treated
                    // apart, because it would divide 0 by 0.
                    const double t = cells > 1 ? static_cast<double>(i) / (cells - 1) : 0.0;
                    // Rounding to the nearest cell gives a line without gaps. From (2,3) to (5,4)
                    // the steps are 0, 1/3, 2/3 and 1: the columns are 2, 3, 4, 5, the rows 3,
                    // 3.33, 3.67, 4 become 3, 3, 4, 4, and the cells are (2,3), (3,3), (4,4) and
                    // (5,4).
                    const int c =
                        static_cast<int>(std::lround(line.c1 + static_cast<double>(line.c2 - line.c1) * t));
                    const int r =
                        static_cast<int>(std::lround(line.r1 + static_cast<double>(line.r2 - line.r1) * t));
                    const Vec2 p = board->CellScreenCentre(c, r);
                    input_.MouseMove(p);
                    // The button goes down on the first cell only and stays down, so the whole
                    // line is one stroke.
                    if (i == 0) input_.MouseDown(button, p);
                    // One frame for each cell, so that the game sees the pointer on every cell of
                    // the line and none is jumped over.
                    Step(1);
                }
                // The release takes one more frame, still on the last cell.
                input_.MouseUp(button, board->CellScreenCentre(line.c2, line.r2));
                Step(1);
                break;
            }
            case ScriptLine::KeyPress: {
                // Down in one frame, up in the next, as a tap: the input takes one change of a key a
                // frame, so a release queued with its press would hold back the next line's press.
                const Key key = KeyFromName(line.text);
                input_.KeyDown(key);
                Step(1);
                input_.KeyUp(key);
                Step(1);
                break;
            }
            case ScriptLine::Click:
                // The point is used as it stands, without asking whether a button or a form is
                // there, so a click on nothing is not an error.
                press({line.x, line.y});
                break;
            case ScriptLine::Type:
                // Typing needs a field that an earlier line has focused, for example with a click.
                // Without this check the text would have no field to go to.
                if (!TextInput::Focused())
                    return Fail(line, "no text field has the focus on \"" + SceneName(engine) + "\"");
                // The whole text is handed over at once and takes a single frame, however long it
                // is.
                input_.TextTyped(line.text);
                Step(1);
                break;
            case ScriptLine::Ad:
                // Only sets the outcome in advance, so the line must stand before the one that
                // opens the ad. ParseLine has refused other words, so what is left at the end is
                // "fail".
                platform_.GetAds().SetNextResult(line.text == "watch"  ? AdResult::Finished
                                                 : line.text == "skip" ? AdResult::Skipped
                                                                       : AdResult::Failed);
                break;
            case ScriptLine::Buy:
                // Works like the ad line: it goes before the press that starts the purchase, and
                // the last case is "fail".
                platform_.GetPurchases().SetNextOutcome(line.text == "ok"       ? PurchaseOutcome::Completed
                                                        : line.text == "cancel" ? PurchaseOutcome::Cancelled
                                                                                : PurchaseOutcome::Failed);
                break;
            case ScriptLine::Abort:
                // As a kill would: no save, no clean-up, no writer waited for. What was printed
                // so far is the outside check's, so it goes out first.
                out_.flush();
                err_.flush();
                // Ends the process on the spot, without destructors or exit handlers. Lines after
                // it are not played, and the exit status is that of a success.
                std::_Exit(kLevelPlayOk);
            case ScriptLine::Set: {
                // Pressed where a player would press: the point of the track for a slider, the box of
                // a switch when it must change; so the tape replays it like any other press.
                const std::vector<Dialog*> forms = FormsOnScreen(engine);
                if (forms.empty()) return Fail(line, "set " + line.text + ": no form is open");
                // The list runs from the bottom up, so back() is the form on top. Controls on the
                // forms beneath it are not looked at.
                GameObject* o = FindActive(forms.back()->gameObject(), line.text);
                Slider* slider = o ? o->GetComponent<Slider>() : nullptr;
                Toggle* toggle = o ? o->GetComponent<Toggle>() : nullptr;
                const UIRect* rect = o ? o->GetComponent<UIRect>() : nullptr;
                // Also catches a name that was not found, because an object that is null leaves
                // all three pointers null.
                if (!rect || (!slider && !toggle))
                    return Fail(line, "no slider or switch \"" + line.text + "\" on the form \"" +
                                          forms.back()->Name() + "\"");
                if (slider && line.setSwitch >= 0)
                    return Fail(line, line.text + " is a slider: it takes 0 to 1, not on or off");
                if (toggle && line.setSwitch < 0)
                    return Fail(line, line.text + " is a switch: it takes on or off, not a number");
                const Rect r = rect->CanvasRect();
                if (slider) {
                    // The value is a share of the width: 0.25 on a track 200 wide that starts at x
                    // = 400 presses at 450, halfway up its height.
                    press({r.x + line.x * r.w, r.Center().y});
                    // Reads the value back, as a slider that ignores the press would otherwise go
                    // unnoticed. The small tolerance leaves room for rounding in the position.
                    if (std::fabs(slider->NormalizedValue() - line.x) > 0.01f)
                        return Fail(line, line.text + " cannot be moved now");
                } else if (toggle->IsOn() != (line.setSwitch == 1)) {
                    // A press flips the switch, so it is made only when the state differs from the
                    // one asked for. The state is read again to see that the press took effect.
                    press(r.Center());
                    if (toggle->IsOn() != (line.setSwitch == 1))
                        return Fail(line, line.text + " cannot be switched now");
                } else {
                    Step(2);  // already so: the line takes its time all the same
                }
                break;
            }
            case ScriptLine::Pinch:
            case ScriptLine::Swipe: {
                // Two fingers about the middle of the board's view, down in one frame, moving over the next
                // frames, lifted in the last.
                Board* board = Board::board;
                if (!board) return Fail(line, "there is no board on the scene \"" + SceneName(engine) + "\"");
                if (!board->BoardCamera) return Fail(line, "the board has no camera");
                // The camera's own position, projected through that camera, gives the middle of
                // its view on the screen, wherever the board has been scrolled to.
                const Vec2 middle =
                    board->BoardCamera->WorldToScreen(board->BoardCamera->gameObject()->Position()).XY();
                const bool pinch = line.kind == ScriptLine::Pinch;
                // Half the starting distance: the fingers begin 300 pixels apart for a pinch and
                // 100 for a swipe.
                const float half = pinch ? 150.f : 50.f;
                // Where finger i is at progress t, from 0 to 1. In a pinch each finger takes half
                // the change, outwards if positive: for 100 the half distance grows from 150 to
                // 200 and the fingers end 400 apart. In a swipe both get the same offset, so their
                // distance stays the same.
                auto finger = [&](int i, float t) {
                    const float side = i == 0 ? -1.f : 1.f;
                    if (pinch) return middle + Vec2{side * (half + line.x / 2 * t), 0.f};
                    return middle + Vec2{side * half, 0.f} + Vec2{line.x, line.y} * t;
                };
                for (int i = 0; i < 2; ++i)
                    input_.TouchBegin(i, finger(i, 0.f));
                Step(1);
                // Both fingers move within the same frame, so the game never sees one ahead of the
                // other. At f = 6 the progress is exactly 1, the place where they are then lifted.
                for (int f = 1; f <= kGestureMoveFrames; ++f) {
                    const float t = static_cast<float>(f) / kGestureMoveFrames;
                    for (int i = 0; i < 2; ++i)
                        input_.TouchMove(i, finger(i, t));
                    Step(1);
                }
                for (int i = 0; i < 2; ++i)
                    input_.TouchEnd(i, finger(i, 1.f));
                Step(1);
                break;
            }
            case ScriptLine::Booster: {
                const int used = PlayBooster(line);
                // The reason has already been printed by PlayBooster, so only the code is passed
                // on.
                if (used < 0) return kLevelPlayScriptError;
                break;
            }
            case ScriptLine::Screenshot: {
                std::string why;
                if (!Screenshot(line.text, &why)) {
                    // Written out here in the form that Fail uses, because a screenshot that fails
                    // returns a different code from an error in the script.
                    err_ << "moonwick: script " << scriptName_ << ", line " << line.number << ": " << why
                         << "\n";
                    return kLevelPlayRecordError;
                }
                break;
            }
        }
    }
    // Reached after the last line and after a quit, so the dumps are handed on before the caller
    // gets the result.
    out_.flush();
    return kLevelPlayOk;
}

}  // namespace mw
