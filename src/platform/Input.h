// Input: events fed in, one snapshot per frame out, and pointer routing to components.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Math.h"
#include "ObjectId.h"

namespace mw {

class Engine;
class GameObject;

enum class Key : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Escape,
    Return,
    Space,
    Left,
    Right,
    Up,
    Down,
    Backspace,
    Tab,
    Delete,
    LeftShift,
    LeftControl,
    LeftAlt,
    Plus,   // "+" and "=" on the main keys, "+" on the keypad
    Minus,  // "-" on the main keys and the keypad
    Count
};

// "A" … "Z", "0" … "9", "F1" … "F12", "Escape", "Return", "Space", "Left", "LeftControl" …; "" for None.
const char* KeyName(Key key);
// The key of a name above (exact case); Key::None for a name that is no key.
Key KeyFromName(const std::string& name);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen (reference canvas)
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// What a pointer hook receives. Mouse pointers have pointerId -1 - button; touches the finger id (>= 0).
struct PointerEvent {
    int pointerId = -1;
    bool isTouch = false;
    int button = 0;  // mouse button (0 left, 1 right, 2 middle); 0 for touches
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    Vec2 scrollDelta;  // wheel notches this frame, y up (OnScroll)
    ObjectId target;   // the object under the pointer when the event was made (before bubbling)
};

// Events are fed by the window backend, a test, the bot or a replay; Engine::Advance turns the queue into
// this frame's snapshot. At most one press or release per button, key or finger takes effect in a frame;
// the rest wait for following frames, so a press and release fed together give Down in one frame and Up in
// the next.
class Input {
  public:
    static constexpr int kMouseButtons = 3;
    // Reference canvas pixels a press must move before it becomes a drag, so a tap that wobbles still
    // clicks.
    static constexpr float kDragThreshold = 10.f;

    explicit Input(Engine& engine);

    // Feeding (any time; applied at the next frame).
    void MouseDown(int button, Vec2 screen);
    void MouseMove(Vec2 screen);
    void MouseUp(int button, Vec2 screen);
    void MouseWheel(Vec2 delta);
    void TouchBegin(int finger, Vec2 screen);
    void TouchMove(int finger, Vec2 screen);
    void TouchEnd(int finger, Vec2 screen);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Text the keyboard or an input method produced (UTF-8), as the window's text input events bring it.
    void TextTyped(const std::string& utf8);
    // Drops every queued event and held state (focus lost).
    void Reset();
    // Ends every press and hover the routing remembers: their objects hear Up and Exit (never Click),
    // even while routing is off, so nothing stays pressed; the next frame routes afresh. The snapshot
    // (buttons held, touches) is untouched.
    void ResetPointers();

    // This frame's snapshot.
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    Vec2 MousePosition() const { return mouse_; }
    Vec2 MouseDelta() const { return mouseDelta_; }  // the horizontal mouse axis is MouseDelta().x
    Vec2 MouseScroll() const { return scroll_; }
    bool MousePresent() const { return mouseSeen_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool AnyKeyDown() const;
    // The text typed this frame, in order (UTF-8).
    const std::string& TypedText() const { return typed_; }
    // Whether the mouse or a touch is over an element found by an interface raycaster this frame.
    bool PointerOverUI() const { return overUI_; }

    // Pointer routing. Raycasters are asked in ascending priority for the topmost object at a screen point;
    // the first answer wins. The interface raycaster comes first (priority < 0 by habit); the engine's camera
    // raycaster (box colliders through the cameras) has priority 1000.
    using Raycaster = std::function<GameObject*(Vec2 screen)>;
    int AddRaycaster(int priority, bool isInterface, Raycaster raycaster);
    void RemoveRaycaster(int handle);
    // While off, no pointer hooks are called (the snapshot is still made).
    void SetRoutingEnabled(bool enabled) { routing_ = enabled; }
    bool RoutingEnabled() const { return routing_; }
    // The topmost object at a screen point by the raycasters; isInterface tells which kind answered.
    GameObject* Raycast(Vec2 screen, bool* isInterface = nullptr) const;

    // Called by the engine at the start of each frame step.
    void BeginFrame();
    void RoutePointers();

  private:
    enum class EventType {
        MouseDown,
        MouseUp,
        MouseMove,
        Wheel,
        TouchBegin,
        TouchMove,
        TouchEnd,
        KeyDown,
        KeyUp,
        Text
    };
    struct Event {
        EventType type;
        int code;  // button, finger or key
        Vec2 pos;
        std::string text;  // Text
    };
    struct RaycasterEntry {
        int handle;
        int priority;
        bool isInterface;
        Raycaster fn;
    };
    // Per pointer routing memory: what it hovers and what took its press.
    struct PointerTrack {
        int pointerId;
        ObjectId hover;
        ObjectId press;
        ObjectId pressHit;  // the object under the pointer at the press, where a drag is looked for
        ObjectId drag;      // what took the drag, while dragging
        bool dragging = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool pressed = false;
        bool seen = false;
    };
    void Apply(const Event& e);
    PointerTrack& Track(int pointerId);
    void RouteOne(PointerTrack& t, Vec2 pos, bool isTouch, int button, bool down, bool up, bool ending);
    void Send(ObjectId target, ObjectId hit, int which, const PointerEvent& e);
    // A move of a pressed pointer: starts or continues its drag.
    void Dragged(int pointerId, ObjectId hit, const PointerEvent& e);
    // The release of a pressed pointer: ends its drag; false when it was not dragging.
    bool EndDrag(int pointerId, ObjectId hit, const PointerEvent& e);

    Engine& engine_;
    std::deque<Event> queue_;
    std::vector<Touch> touches_;
    Vec2 mouse_;
    Vec2 mouseDelta_;
    Vec2 scroll_;
    std::string typed_;
    bool mouseSeen_ = false;
    std::array<bool, kMouseButtons> buttons_{};
    std::array<bool, kMouseButtons> buttonsDown_{};
    std::array<bool, kMouseButtons> buttonsUp_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysDown_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysUp_{};
    std::vector<RaycasterEntry> raycasters_;
    int nextRaycaster_ = 1;
    std::vector<PointerTrack> tracks_;
    bool overUI_ = false;
    bool routing_ = true;
};

}  // namespace mw
