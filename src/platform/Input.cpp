// Input: events fed in, one snapshot per frame out, and pointer routing to components.
#include "Input.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Engine.h"

namespace mw {

// Turns raw mouse, touch, key and text events into one snapshot per frame and delivers pointer
// events from it to components. The feeding methods only append to a queue; BeginFrame clears the
// last frame's edges and applies what this frame may take, and the getters read the result.
// RoutePointers works on that snapshot, so it belongs after BeginFrame: it asks the raycasters
// what lies under the mouse and the touches, climbs from the hit to an object that handles
// pointers, and calls it through Send. What a pointer pressed, hovers or drags stays in tracks_
// between frames, mouse buttons under negative ids and fingers under their own.
const char* KeyName(Key key) {
    static const char* const names[] = {
        "",          "A",      "B",      "C",         "D",           "E",       "F",    "G",
        "H",         "I",      "J",      "K",         "L",           "M",       "N",    "O",
        "P",         "Q",      "R",      "S",         "T",           "U",       "V",    "W",
        "X",         "Y",      "Z",      "0",         "1",           "2",       "3",    "4",
        "5",         "6",      "7",      "8",         "9",           "F1",      "F2",   "F3",
        "F4",        "F5",     "F6",     "F7",        "F8",          "F9",      "F10",  "F11",
        "F12",       "Escape", "Return", "Space",     "Left",        "Right",   "Up",   "Down",
        "Backspace", "Tab",    "Delete", "LeftShift", "LeftControl", "LeftAlt", "Plus", "Minus"};
    // Checks only the number of names, not their order: a key added in the middle of Key needs its
    // name at the same place in the table.
    static_assert(sizeof names / sizeof names[0] == static_cast<size_t>(Key::Count), "a name for every key");
    const auto i = static_cast<size_t>(key);
    return i < static_cast<size_t>(Key::Count) ? names[i] : "";
}

Key KeyFromName(const std::string& name) {
    if (name.empty()) return Key::None;
    // Starts at 1 because entry 0 has the empty name. The match is exact, case included.
    for (size_t i = 1; i < static_cast<size_t>(Key::Count); ++i)
        if (name == KeyName(static_cast<Key>(i))) return static_cast<Key>(i);
    return Key::None;
}

namespace {
// Selects the callback in Send. kDrag is OnPointerDrag, for the pressed object from the first
// movement on; kDragMove is OnDrag, for the object that took the drag once the threshold was
// passed.
enum Which { kDown, kUp, kEnter, kExit, kClick, kDrag, kBeginDrag, kDragMove, kEndDrag, kScroll };
}

Input::Input(Engine& engine) : engine_(engine) {}

// Nothing changes until BeginFrame applies the event. The position travels with the press, so the
// pointer is where the press happened even if no move came before it.
void Input::MouseDown(int button, Vec2 screen) {
    queue_.push_back({EventType::MouseDown, button, screen, {}});
}
void Input::MouseMove(Vec2 screen) {
    queue_.push_back({EventType::MouseMove, 0, screen, {}});
}
void Input::MouseUp(int button, Vec2 screen) {
    queue_.push_back({EventType::MouseUp, button, screen, {}});
}
void Input::MouseWheel(Vec2 delta) {
    // The wheel's delta travels in the position field; Apply adds it to scroll_ and leaves mouse_
    // alone.
    queue_.push_back({EventType::Wheel, 0, delta, {}});
}
void Input::TouchBegin(int finger, Vec2 screen) {
    queue_.push_back({EventType::TouchBegin, finger, screen, {}});
}
void Input::TouchMove(int finger, Vec2 screen) {
    queue_.push_back({EventType::TouchMove, finger, screen, {}});
}
void Input::TouchEnd(int finger, Vec2 screen) {
    queue_.push_back({EventType::TouchEnd, finger, screen, {}});
}
void Input::KeyDown(Key key) {
    queue_.push_back({EventType::KeyDown, static_cast<int>(key), {}, {}});
}
void Input::KeyUp(Key key) {
    queue_.push_back({EventType::KeyUp, static_cast<int>(key), {}, {}});
}

void Input::TextTyped(const std::string& utf8) {
    if (!utf8.empty()) queue_.push_back({EventType::Text, 0, {}, utf8});
}

// Drops held state and tracks silently: no component gets an up or exit, unlike with
// ResetPointers. The mouse position and the raycasters stay.
void Input::Reset() {
    queue_.clear();
    typed_.clear();
    touches_.clear();
    buttons_ = buttonsDown_ = buttonsUp_ = {};
    keys_ = keysDown_ = keysUp_ = {};
    tracks_.clear();
    scroll_ = mouseDelta_ = {};
}

// Lets go of all pointers and tells the components: an up for what was pressed, then an exit for
// what was hovered.
void Input::ResetPointers() {
    std::vector<PointerTrack> tracks;
    // Taken out before the calls, so a handler that comes back into Input finds no tracks and the
    // loop is not disturbed by new ones.
    tracks.swap(tracks_);
    const bool routing = routing_;
    // Send delivers nothing while routing_ is false, so it is turned on for these calls and put
    // back afterwards.
    routing_ = true;
    for (const PointerTrack& t : tracks) {
        PointerEvent e;
        e.pointerId = t.pointerId;
        e.isTouch = t.pointerId >= 0;
        // Undoes the id scheme of the mouse: -1 gives button 0, -3 gives button 2.
        e.button = t.pointerId < 0 ? -1 - t.pointerId : 0;
        // A track does not store a finger's latest position, so a touch reports where it was
        // pressed.
        e.position = t.pointerId < 0 ? mouse_ : t.pressPosition;
        e.pressPosition = t.pressPosition;
        if (t.pressed) Send(t.press, t.press, kUp, e);
        if (t.hover.Valid()) Send(t.hover, t.hover, kExit, e);
    }
    routing_ = routing;
}

namespace {
bool InButtons(int b) {
    return b >= 0 && b < Input::kMouseButtons;
}
// Excludes 0, the entry without a name, so it never counts as held. The getters and Apply both
// check here before indexing the key arrays.
bool InKeys(int k) {
    return k > 0 && k < static_cast<int>(Key::Count);
}
}  // namespace

bool Input::GetMouseButton(int b) const {
    return InButtons(b) && buttons_[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) const {
    return InButtons(b) && buttonsDown_[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) const {
    return InButtons(b) && buttonsUp_[static_cast<size_t>(b)];
}
bool Input::GetKey(Key k) const {
    return InKeys(static_cast<int>(k)) && keys_[static_cast<size_t>(k)];
}
bool Input::GetKeyDown(Key k) const {
    return InKeys(static_cast<int>(k)) && keysDown_[static_cast<size_t>(k)];
}
bool Input::GetKeyUp(Key k) const {
    return InKeys(static_cast<int>(k)) && keysUp_[static_cast<size_t>(k)];
}
bool Input::AnyKeyDown() const {
    return std::any_of(keysDown_.begin(), keysDown_.end(), [](bool b) { return b; }) ||
           std::any_of(buttonsDown_.begin(), buttonsDown_.end(), [](bool b) { return b; });
}

void Input::BeginFrame() {
    buttonsDown_ = buttonsUp_ = {};
    keysDown_ = keysUp_ = {};
    scroll_ = {};
    typed_.clear();
    const Vec2 lastMouse = mouse_;
    // An ended touch stays for the one frame that reports it and goes here, before new events, so
    // the same finger can begin again as a new touch.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    if (queue_.empty()) {
        // Most frames bring no event: the sorting below would only build and drop its sets.
        mouseDelta_ = mouse_ - lastMouse;
        return;
    }
    // One press or release per button, key or finger per frame; a second one, and everything after it on
    // that channel, waits for the next frame so no transition is lost.
    using Channel = std::pair<int, int>;
    // changed holds the channels that had their transition this frame, blocked those with an event
    // already put off. Down, up, down of one button in a single queue takes three frames: the
    // first down is applied and the rest wait, then the up, then the second down.
    std::set<Channel> changed, blocked;
    std::deque<Event> later;
    for (const Event& e : queue_) {
        Channel ch{-1, 0};
        bool transition = false;
        switch (e.type) {
            case EventType::MouseDown:
            case EventType::MouseUp:
                ch = {0, e.code};
                transition = true;
                break;
            case EventType::KeyDown:
            case EventType::KeyUp:
                ch = {1, e.code};
                transition = true;
                break;
            case EventType::TouchBegin:
            case EventType::TouchEnd:
                ch = {2, e.code};
                transition = true;
                break;
            case EventType::TouchMove:
                // A move is no transition, but it shares the finger's channel: once an event of
                // that finger waits, its later moves wait too and keep their order.
                ch = {2, e.code};
                break;
            case EventType::MouseMove:
            case EventType::Wheel:
            case EventType::Text:
                break;
        }
        // Moves of the mouse, wheel and text keep the channel -1 and are never put off.
        if (ch.first >= 0 && blocked.count(ch)) {
            later.push_back(e);
            continue;
        }
        if (transition && !changed.insert(ch).second) {
            blocked.insert(ch);
            later.push_back(e);
            continue;
        }
        Apply(e);
    }
    queue_.swap(later);
    // Taken from positions, so presses and releases count as movement too: from (10,10), a move to
    // (14,10) and a release at (15,12) give (5,2).
    mouseDelta_ = mouse_ - lastMouse;
}

void Input::Apply(const Event& e) {
    auto findTouch = [&](int finger) -> Touch* {
        for (Touch& t : touches_)
            if (t.fingerId == finger) return &t;
        return nullptr;
    };
    switch (e.type) {
        case EventType::MouseDown:
            mouseSeen_ = true;
            mouse_ = e.pos;
            // A repeated down while the button is held moves the mouse but makes no second edge;
            // the up below is ignored in the same way when the button is not held.
            if (InButtons(e.code) && !buttons_[static_cast<size_t>(e.code)]) {
                buttons_[static_cast<size_t>(e.code)] = true;
                buttonsDown_[static_cast<size_t>(e.code)] = true;
            }
            break;
        case EventType::MouseUp:
            mouseSeen_ = true;
            mouse_ = e.pos;
            if (InButtons(e.code) && buttons_[static_cast<size_t>(e.code)]) {
                buttons_[static_cast<size_t>(e.code)] = false;
                buttonsUp_[static_cast<size_t>(e.code)] = true;
            }
            break;
        case EventType::MouseMove:
            mouseSeen_ = true;
            mouse_ = e.pos;
            break;
        case EventType::Wheel:
            scroll_ += e.pos;
            break;
        case EventType::TouchBegin:
            // A begin for a finger already down counts as movement and leaves the phase alone, so
            // fingerId stays unique in touches_.
            if (Touch* t = findTouch(e.code)) {
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
            } else {
                touches_.push_back({e.code, e.pos, {}, TouchPhase::Began});
            }
            break;
        case EventType::TouchMove:
            if (Touch* t = findTouch(e.code)) {
                // Adds up over the frame: x going 10, 13, 17 gives 3 + 4 = 7.
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
                // Only a stationary touch becomes Moved; one that began this frame must stay
                // Began, or RoutePointers would miss its press.
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            }
            break;
        case EventType::TouchEnd:
            if (Touch* t = findTouch(e.code)) {
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
                t->phase = TouchPhase::Ended;
            }
            break;
        case EventType::KeyDown:
            // Key repeat while held makes no new edge, so GetKeyDown is true only in the frame of
            // the first press.
            if (InKeys(e.code) && !keys_[static_cast<size_t>(e.code)]) {
                keys_[static_cast<size_t>(e.code)] = true;
                keysDown_[static_cast<size_t>(e.code)] = true;
            }
            break;
        case EventType::KeyUp:
            if (InKeys(e.code) && keys_[static_cast<size_t>(e.code)]) {
                keys_[static_cast<size_t>(e.code)] = false;
                keysUp_[static_cast<size_t>(e.code)] = true;
            }
            break;
        case EventType::Text:
            typed_ += e.text;
            break;
    }
}

int Input::AddRaycaster(int priority, bool isInterface, Raycaster raycaster) {
    const int handle = nextRaycaster_++;
    raycasters_.push_back({handle, priority, isInterface, std::move(raycaster)});
    // Lower priority is asked first and equal ones in the order they were added, because the sort
    // is stable: priorities 10, 0, 10 are asked as 0, first 10, second 10.
    std::stable_sort(
        raycasters_.begin(), raycasters_.end(),
        [](const RaycasterEntry& a, const RaycasterEntry& b) { return a.priority < b.priority; });
    return handle;
}

void Input::RemoveRaycaster(int handle) {
    std::erase_if(raycasters_, [&](const RaycasterEntry& r) { return r.handle == handle; });
}

// The first raycaster with a hit wins and later ones are not asked. isInterface may be null; it is
// set to false on a miss.
GameObject* Input::Raycast(Vec2 screen, bool* isInterface) const {
    if (isInterface) *isInterface = false;
    for (const RaycasterEntry& r : raycasters_) {
        if (GameObject* hit = r.fn(screen)) {
            if (isInterface) *isInterface = r.isInterface;
            return hit;
        }
    }
    return nullptr;
}

// Finds the pointer's track or makes an empty one. The reference holds only until tracks_ changes,
// which a component called through Send can cause, so callers look the track up again after
// sending.
Input::PointerTrack& Input::Track(int pointerId) {
    for (PointerTrack& t : tracks_)
        if (t.pointerId == pointerId) return t;
    tracks_.push_back({});
    tracks_.back().pointerId = pointerId;
    return tracks_.back();
}

namespace {
// The nearest object, from the hit upwards, with a component that takes pointer events.
GameObject* Handler(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && c->HandlesPointer()) return o;
    // With no handler above, the hit stands for itself, so a hit never yields null and hover and
    // press still have an object to compare.
    return hit;
}

// The nearest object, from `from` upwards, with a component that answers `wants`; nullptr when none.
GameObject* Taker(GameObject* from, bool (Component::*wants)() const) {
    for (GameObject* o = from; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && (c.get()->*wants)()) return o;
    return nullptr;
}
}  // namespace

// target receives the event, while hit, the object under the pointer, is what e.target names; they
// differ when a parent handles the pointer for its child. An inactive target gets nothing, not
// even an up or exit.
void Input::Send(ObjectId target, ObjectId hit, int which, const PointerEvent& base) {
    GameObject* o = engine_.Resolve(target);
    if (!o || !o->ActiveInHierarchy() || !routing_) return;
    PointerEvent e = base;
    e.target = hit;
    // A handler may add components to this object, which would break a loop over the object's own
    // list.
    std::vector<Component*> comps;
    for (const auto& c : o->Components())
        comps.push_back(c.get());
    for (Component* c : comps) {
        // Asked just before each call, since an earlier handler may have disabled this component
        // or its object.
        if (!c->IsActiveAndEnabled()) continue;
        switch (which) {
            case kDown:
                c->OnPointerDown(e);
                break;
            case kUp:
                c->OnPointerUp(e);
                break;
            case kEnter:
                c->OnPointerEnter(e);
                break;
            case kExit:
                c->OnPointerExit(e);
                break;
            case kClick:
                c->OnPointerClick(e);
                break;
            case kDrag:
                c->OnPointerDrag(e);
                break;
            case kBeginDrag:
                c->OnBeginDrag(e);
                break;
            case kDragMove:
                c->OnDrag(e);
                break;
            case kEndDrag:
                c->OnEndDrag(e);
                break;
            case kScroll:
                c->OnScroll(e);
                break;
        }
    }
}

// Starts or continues a drag. Without a component that handles drags at or above the pressed
// object nothing begins, and the press can still end in a click.
void Input::Dragged(int pointerId, ObjectId hit, const PointerEvent& e) {
    PointerTrack& t = Track(pointerId);
    if (t.dragging) {
        Send(t.drag, hit, kDragMove, e);
        return;
    }
    if (Vec2::Distance(e.position, t.pressPosition) < kDragThreshold) return;
    // The search starts from what was hit at the press, not from what lies under the pointer now,
    // which may already be another object.
    GameObject* pressed = engine_.Resolve(t.pressHit);
    GameObject* taker = pressed ? Taker(pressed, &Component::HandlesDrag) : nullptr;
    if (!taker) return;
    t.dragging = true;
    t.drag = taker->Id();
    // When another object takes the drag, such as a list around a button, the pressed one gets its
    // up now and loses the press, so no click or second up reaches it at release.
    if (t.press.Valid() && !(t.press == t.drag)) {
        const ObjectId press = t.press;
        t.press = {};
        Send(press, hit, kUp, e);
    }
    Send(taker->Id(), hit, kBeginDrag, e);
    Send(Track(pointerId).drag, hit, kDragMove, e);
}

// Returns whether a drag was running; callers then leave out the click. The track is cleared
// before the call so that a handler no longer sees the drag.
bool Input::EndDrag(int pointerId, ObjectId hit, const PointerEvent& e) {
    PointerTrack& t = Track(pointerId);
    if (!t.dragging) return false;
    const ObjectId drag = t.drag;
    t.dragging = false;
    t.drag = {};
    Send(drag, hit, kEndDrag, e);
    return true;
}

void Input::RoutePointers() {
    overUI_ = false;
    // Before the first mouse event the position means nothing, so no object is hovered or hit by
    // the mouse.
    if (mouseSeen_) {
        bool ui = false;
        GameObject* hit = Raycast(mouse_, &ui);
        overUI_ = hit && ui;
        const ObjectId hitId = hit ? hit->Id() : ObjectId{};
        const ObjectId handler = hit ? Handler(hit)->Id() : ObjectId{};
        PointerEvent e;
        e.position = mouse_;
        e.delta = mouseDelta_;
        // Hover belongs to the mouse as a whole and is kept in the track of id -1, which also
        // holds the press of button 0.
        PointerTrack& hover = Track(-1);
        if (!(hover.hover == handler)) {
            e.pointerId = -1;
            Send(hover.hover, hitId, kExit, e);
            Send(handler, hitId, kEnter, e);
            Track(-1).hover = handler;
        }
        if (!(scroll_ == Vec2{}) && hit) {
            if (GameObject* taker = Taker(hit, &Component::HandlesScroll)) {
                PointerEvent wheel = e;
                wheel.scrollDelta = scroll_;
                Send(taker->Id(), hitId, kScroll, wheel);
            }
        }
        for (int b = 0; b < kMouseButtons; ++b) {
            const auto i = static_cast<size_t>(b);
            e.pointerId = -1 - b;
            e.button = b;
            if (buttonsDown_[i]) {
                PointerTrack& t = Track(-1 - b);
                t.press = handler;
                t.pressHit = hitId;
                t.dragging = false;
                t.pressed = true;
                t.pressPosition = mouse_;
                e.pressPosition = mouse_;
                Send(handler, hitId, kDown, e);
                // BeginFrame lets a button change only once per frame, so a press has no release
                // to handle here; dragging starts with a later frame.
                continue;
            }
            const PointerTrack& t = Track(-1 - b);
            // pressed is separate from press: the press target may be empty, over nothing or after
            // a drag took over, while the button is still followed.
            if (!t.pressed) continue;
            e.pressPosition = t.pressPosition;
            if (buttons_[i] && !(mouseDelta_ == Vec2{})) {
                Send(t.press, hitId, kDrag, e);
                Dragged(-1 - b, hitId, e);
            }
            if (buttonsUp_[i]) {
                PointerTrack& up = Track(-1 - b);
                // Copied before clearing, since the up and click still need it. The order is end
                // of drag, up, click.
                const ObjectId press = up.press;
                up.pressed = false;
                up.press = {};
                const bool dragged = EndDrag(-1 - b, hitId, e);
                Send(press, hitId, kUp, e);
                // A click needs the release over the same handler as the press: pressed on one and
                // released on another gives only the up.
                if (!dragged && press.Valid() && press == handler) Send(press, hitId, kClick, e);
            }
        }
    }
    for (const Touch& touch : touches_) {
        bool ui = false;
        GameObject* hit = Raycast(touch.position, &ui);
        if (hit && ui) overUI_ = true;
        const ObjectId hitId = hit ? hit->Id() : ObjectId{};
        const ObjectId handler = hit ? Handler(hit)->Id() : ObjectId{};
        PointerEvent e;
        e.pointerId = touch.fingerId;
        e.isTouch = true;
        e.position = touch.position;
        e.delta = touch.deltaPosition;
        if (touch.phase == TouchPhase::Began) {
            PointerTrack& t = Track(touch.fingerId);
            t.hover = t.press = handler;
            t.pressHit = hitId;
            t.dragging = false;
            t.pressed = true;
            t.pressPosition = touch.position;
            e.pressPosition = touch.position;
            // A finger has no hover before it lands, so enter comes together with the press, ahead
            // of the down.
            Send(handler, hitId, kEnter, e);
            Send(handler, hitId, kDown, e);
            continue;
        }
        PointerTrack& t = Track(touch.fingerId);
        e.pressPosition = t.pressPosition;
        // A resting finger sends nothing, so its hover changes only when it moves, even if objects
        // move beneath it.
        if (touch.phase == TouchPhase::Moved) {
            Send(t.press, hitId, kDrag, e);
            Dragged(touch.fingerId, hitId, e);
            if (!(Track(touch.fingerId).hover == handler)) {
                const ObjectId old = Track(touch.fingerId).hover;
                Track(touch.fingerId).hover = handler;
                Send(old, hitId, kExit, e);
                Send(handler, hitId, kEnter, e);
            }
        } else if (touch.phase == TouchPhase::Ended) {
            // Copied because the track is erased below, before the last events are sent.
            const ObjectId press = t.press, hover = t.hover;
            const int finger = touch.fingerId;
            const bool dragged = EndDrag(finger, hitId, e);
            // Erased after EndDrag, which needs it, and before the up, so a later touch with this
            // finger id starts with a fresh track.
            std::erase_if(tracks_, [&](const PointerTrack& p) { return p.pointerId == finger; });
            Send(press, hitId, kUp, e);
            if (!dragged && press.Valid() && press == handler) Send(press, hitId, kClick, e);
            // A lifted finger hovers nothing, so the exit comes last, after up and click.
            Send(hover, hitId, kExit, e);
        }
    }
}

}  // namespace mw
