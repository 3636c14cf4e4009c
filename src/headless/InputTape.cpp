// A recorded play: its seed, frame length and every input event with the frame it was fed before.
#include "headless/InputTape.h"

#include <algorithm>
#include <cctype>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/Input.h"

namespace mw {

namespace {

// Stores a play as lines of text, reads it back with strict checks, and passes live input on to
// the engine while noting it. TapeInput stamps each event with the current frame and appends it to
// the tape before the engine's Input sees it; Write prints the tape, Read rebuilds it, and Feed
// hands a stored event straight to an Input without noting it again. Write and Read must agree on
// every word and field order. Read also enforces frame order and the limits in InputTape, so a
// tape it returns can be replayed without checking those again.
constexpr const char* kMagic = "moonwick-tape 1";

// Positions are written with enough digits to come back as the same float.
std::string Num(float v) {
    // The longest result, such as -1.23456789e+38, fits easily. Nine significant digits identify a
    // float: 0.1f is written as 0.100000001 and reads back to the same bits.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

// The header lines come first, then the events, the dumps and the final dump. Scene and helps are
// written only when they differ from the defaults that Read starts from.
std::string InputTape::Write() const {
    std::ostringstream o;
    o << kMagic << "\n";
    o << "seed " << seed << "\n";
    o << "fps " << framesPerSecond << "\n";
    if (!scene.empty()) o << "scene " << scene << "\n";
    if (!helps) o << "helps off\n";
    // Indexed by Event::Kind, so the order here must follow the enum; a kind added in the middle
    // of one and not the other would mislabel events.
    static const char* names[] = {"down", "up",     "move",  "keydown", "keyup",
                                  "text", "tbegin", "tmove", "tend"};
    for (const Event& e : events) {
        o << "e " << e.frame << " " << names[e.kind] << " ";
        if (e.kind == Event::KeyDown || e.kind == Event::KeyUp) {
            o << KeyName(e.key) << "\n";
            continue;
        }
        if (e.kind == Event::Text) {
            static const char* digits = "0123456789abcdef";
            // The bytes are taken as unsigned so that the shift gives an index from 0 to 15 for
            // UTF-8 bytes above 0x7f too: 0xc3 becomes "c3". Hexadecimal also keeps spaces and
            // line breaks in the text from splitting the entry.
            for (unsigned char c : e.text)
                o << digits[c >> 4] << digits[c & 15];
            o << "\n";
            continue;
        }
        // Mouse and touch events share this layout; for a touch the button field holds the finger.
        o << e.button << " " << Num(e.position.x) << " " << Num(e.position.y) << "\n";
    }
    for (int64_t d : dumps)
        o << "dump " << d << "\n";
    if (!finalDump.empty()) o << "final " << finalDump << "\n";
    return o.str();
}

// Reads line by line, choosing by the first word, and gives up at the first bad entry. Entries may
// come in any order after the magic line, apart from the frame order within events and within
// dumps.
std::optional<InputTape> InputTape::Read(const std::string& text, std::string* why) {
    InputTape t;
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    // Holds n by reference, so the message names the line being read at the time of the failure.
    auto fail = [&](const std::string& cause) -> std::optional<InputTape> {
        if (why) *why = "line " + std::to_string(n) + ": " + cause;
        return std::nullopt;
    };
    if (!std::getline(lines, line) || line != kMagic) {
        n = 1;
        return fail("not a moonwick tape (the first line must read \"" + std::string(kMagic) + "\")");
    }
    n = 1;
    // Starting at 0 also makes take refuse an event with a negative frame.
    int64_t lastFrame = 0;
    int64_t lastDump = 0;
    // The frame bound depends on fps, which may come late: the latest frame is checked at the end.
    int64_t latest = 0;
    int latestLine = 0;
    // Keeps the highest frame of events and dumps together, with the first line that reached it,
    // for the length check after the loop.
    auto noteFrame = [&](int64_t f) {
        if (f > latest) {
            latest = f;
            latestLine = n;
        }
    };
    // Every event, whatever its kind: in frame order and within the cap. Empty when it is taken.
    auto take = [&](const Event& e) -> std::optional<std::string> {
        if (e.frame < lastFrame) return std::string("events must come in frame order");
        // The cap itself is allowed; the event after the millionth is refused before it is stored.
        if (t.events.size() == kMaxEvents) return "more than " + std::to_string(kMaxEvents) + " events";
        lastFrame = e.frame;
        noteFrame(e.frame);
        t.events.push_back(e);
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++n;
        if (line.empty()) continue;
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "seed") {
            if (!(in >> t.seed)) return fail("seed needs a whole number");
        } else if (word == "fps") {
            if (!(in >> t.framesPerSecond) || t.framesPerSecond < 1 || t.framesPerSecond > 1000)
                return fail("fps needs a whole number from 1 to 1000");
        } else if (word == "scene") {
            if (!(in >> t.scene) || t.scene.size() > 64) return fail("scene needs a scene name");
        } else if (word == "helps") {
            std::string value;
            if (!(in >> value) || (value != "on" && value != "off")) return fail("helps needs on or off");
            t.helps = value == "on";
        } else if (word == "e") {
            Event e;
            std::string kind;
            if (!(in >> e.frame >> kind)) return fail("an event needs a frame and a kind");
            if (kind == "keydown" || kind == "keyup") {
                std::string name;
                // Key::None is what marks an unknown name here, so it can never be the key of a
                // tape event.
                if (!(in >> name) || (e.key = KeyFromName(name)) == Key::None)
                    return fail("a key event needs a key name (Escape, Return, F11, A …)");
                e.kind = kind == "keydown" ? Event::KeyDown : Event::KeyUp;
                if (const auto refused = take(e)) return fail(*refused);
                continue;
            }
            if (kind == "text") {
                std::string hex;
                // The digits must come in pairs, at most 4096 of them or 2048 bytes. Checking that
                // each is hexadecimal first is what keeps std::stoi below from throwing.
                if (!(in >> hex) || hex.size() % 2 != 0 || hex.size() > 4096 ||
                    !std::all_of(hex.begin(), hex.end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
                    return fail("a text event needs its bytes in hexadecimal");
                for (size_t i = 0; i < hex.size(); i += 2)
                    e.text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
                e.kind = Event::Text;
                if (const auto refused = take(e)) return fail(*refused);
                continue;
            }
            // The remaining kinds all carry a button and a position, so these are read before the
            // kind is told apart.
            if (!(in >> e.button >> e.position.x >> e.position.y))
                return fail("an event needs a frame, a kind, a button and a position");
            if (kind == "down")
                e.kind = Event::Down;
            else if (kind == "up")
                e.kind = Event::Up;
            else if (kind == "move")
                e.kind = Event::Move;
            else if (kind == "tbegin")
                e.kind = Event::TouchBegin;
            else if (kind == "tmove")
                e.kind = Event::TouchMove;
            else if (kind == "tend")
                e.kind = Event::TouchEnd;
            else
                return fail("unknown event kind \"" + kind + "\"");
            // The same number is a finger for touches and a mouse button otherwise, and the two
            // have different upper bounds.
            const bool touch =
                e.kind == Event::TouchBegin || e.kind == Event::TouchMove || e.kind == Event::TouchEnd;
            if (touch && (e.button < 0 || e.button >= kMaxFingers))
                return fail("finger " + std::to_string(e.button) + " is not 0-" +
                            std::to_string(kMaxFingers - 1));
            if (!touch && (e.button < 0 || e.button >= Input::kMouseButtons))
                return fail("button " + std::to_string(e.button) + " is not 0-" +
                            std::to_string(Input::kMouseButtons - 1));
            // Written as a negated "within" test so that a NaN, which fails every comparison, is
            // refused too.
            if (!(std::fabs(e.position.x) <= kMaxPosition && std::fabs(e.position.y) <= kMaxPosition))
                return fail("a position must lie within 1000000 pixels of the corner");
            if (const auto refused = take(e)) return fail(*refused);
        } else if (word == "dump") {
            int64_t f = 0;
            if (!(in >> f) || f < 0) return fail("dump needs a frame");
            // Equal frames pass, so two dumps may follow the same frame.
            if (f < lastDump) return fail("dumps must come in frame order");
            if (t.dumps.size() == kMaxDumps) return fail("more than " + std::to_string(kMaxDumps) + " dumps");
            lastDump = f;
            noteFrame(f);
            t.dumps.push_back(f);
        } else if (word == "final") {
            // Takes the rest of the raw line after the first space, because a dump may contain
            // spaces that word-wise reading would cut at.
            const size_t at = line.find(' ');
            t.finalDump = at == std::string::npos ? std::string() : line.substr(at + 1);
        } else {
            return fail("unknown entry \"" + word + "\"");
        }
    }
    if (t.dumps.empty()) return fail("the tape has no dump, so it has no end");
    // At 60 frames a second the last frame allowed is 86400 * 60 = 5184000. The line number is set
    // back to the one that held the frame, as the loop has ended on the last line.
    if (latest > kMaxSeconds * t.framesPerSecond) {
        n = latestLine;
        return fail("frame " + std::to_string(latest) + " is past the longest play a tape may hold (" +
                    std::to_string(kMaxSeconds) + " seconds at " + std::to_string(t.framesPerSecond) +
                    " frames a second)");
    }
    return t;
}

// Shared by mouse and touch events. Without a tape it does nothing, and the caller still passes
// the event on to the engine.
void TapeInput::Note(InputTape::Event::Kind kind, int button, Vec2 p) {
    if (!tape_) return;
    InputTape::Event e;
    e.kind = kind;
    // frame_ refers to the owner's counter, so the stamp follows it without being told; that
    // counter must outlive this object.
    e.frame = frame_;
    e.button = button;
    e.position = p;
    tape_->events.push_back(e);
}

void TapeInput::MouseMove(Vec2 p) {
    Note(InputTape::Event::Move, 0, p);
    input_.MouseMove(p);
}

void TapeInput::MouseDown(int button, Vec2 p) {
    Note(InputTape::Event::Down, button, p);
    input_.MouseDown(button, p);
}

void TapeInput::MouseUp(int button, Vec2 p) {
    Note(InputTape::Event::Up, button, p);
    input_.MouseUp(button, p);
}

void TapeInput::TouchBegin(int finger, Vec2 p) {
    Note(InputTape::Event::TouchBegin, finger, p);
    input_.TouchBegin(finger, p);
}

void TapeInput::TouchMove(int finger, Vec2 p) {
    Note(InputTape::Event::TouchMove, finger, p);
    input_.TouchMove(finger, p);
}

void TapeInput::TouchEnd(int finger, Vec2 p) {
    Note(InputTape::Event::TouchEnd, finger, p);
    input_.TouchEnd(finger, p);
}

void TapeInput::KeyDown(Key key) {
    // The braces fill kind, frame, button, position, key and text in the order Event declares
    // them; reordering its members would break this line and the one in KeyUp.
    if (tape_) tape_->events.push_back({InputTape::Event::KeyDown, frame_, 0, {}, key, {}});
    input_.KeyDown(key);
}

void TapeInput::KeyUp(Key key) {
    if (tape_) tape_->events.push_back({InputTape::Event::KeyUp, frame_, 0, {}, key, {}});
    input_.KeyUp(key);
}

void TapeInput::TextTyped(const std::string& utf8) {
    if (tape_) {
        InputTape::Event e;
        e.kind = InputTape::Event::Text;
        e.frame = frame_;
        e.text = utf8;
        tape_->events.push_back(e);
    }
    input_.TextTyped(utf8);
}

// The counterpart of the recording methods: each kind goes to the Input call that was made when it
// was noted. The caller has to feed the event before the step of its frame.
void TapeInput::Feed(Input& input, const InputTape::Event& e) {
    switch (e.kind) {
        case InputTape::Event::Text:
            input.TextTyped(e.text);
            break;
        case InputTape::Event::KeyDown:
            input.KeyDown(e.key);
            break;
        case InputTape::Event::KeyUp:
            input.KeyUp(e.key);
            break;
        case InputTape::Event::Down:
            input.MouseDown(e.button, e.position);
            break;
        case InputTape::Event::Up:
            input.MouseUp(e.button, e.position);
            break;
        case InputTape::Event::Move:
            input.MouseMove(e.position);
            break;
        case InputTape::Event::TouchBegin:
            input.TouchBegin(e.button, e.position);
            break;
        case InputTape::Event::TouchMove:
            input.TouchMove(e.button, e.position);
            break;
        case InputTape::Event::TouchEnd:
            input.TouchEnd(e.button, e.position);
            break;
    }
}

}  // namespace mw
