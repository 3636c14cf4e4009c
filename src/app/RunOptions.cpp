// Parses the program's command line into RunOptions.
#include "app/RunOptions.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

namespace mw {
namespace {

// Accepts the text only when all of it is one number that fits T. "12x" stops from_chars before
// the end and fails, an overflowing number sets ec, and "-1" fails for the unsigned seed. A
// leading space or plus sign is refused too. When from_chars reports an error, out keeps its old
// value.
template <typename T>
bool ParseOptionNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "1280x720": both sides from 64 to 8192 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    // The split is at the first x, so "1x2x3" leaves "2x3" as the height, which is not a number
    // and fails.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // Both sides go into locals first, so a bad height cannot leave a new width beside the old
    // height.
    int w = 0, h = 0;
    if (!ParseOptionNumber(text.substr(0, x), w) || !ParseOptionNumber(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

// Looks each argument up in two tables, switches and options with a value, and stops at the first
// error. The actions write straight into result.options, some before their range check: "--frames
// -5" fails but leaves -5 behind. Callers must therefore check Ok() before using the options. When
// an option is repeated, the last value wins.
RunOptionsResult ParseRunOptions(const std::vector<std::string>& args) {
    RunOptionsResult result;
    RunOptions& o = result.options;

    // Options that take a value, each with the action that stores it; an action returns false when
    // the value is malformed.
    const std::map<std::string, std::function<bool(const std::string&)>> valued = {
        {"--seed",
         [&](const std::string& v) {
             // The optional in RunOptions needs a plain number to parse into. Assigning it
             // afterwards makes "--seed 0" a set seed of 0, distinct from no seed at all.
             uint64_t seed = 0;
             if (!ParseOptionNumber(v, seed)) return false;
             o.seed = seed;
             return true;
         }},
        {"--frames", [&](const std::string& v) { return ParseOptionNumber(v, o.frames) && o.frames >= 0; }},
        {"--save-dir", [&](const std::string& v) { return o.saveDir = v, !v.empty(); }},
        {"--assets", [&](const std::string& v) { return o.assetsDir = v, !v.empty(); }},
        {"--screenshot", [&](const std::string& v) { return o.screenshot = v, !v.empty(); }},
        {"--scene", [&](const std::string& v) { return o.scene = v, !v.empty(); }},
        {"--window-size", [&](const std::string& v) { return ParseSize(v, o.windowWidth, o.windowHeight); }},
        {"--level-file", [&](const std::string& v) { return o.levelFile = v, !v.empty(); }},
        {"--script", [&](const std::string& v) { return o.script = v, !v.empty(); }},
        {"--bot", [&](const std::string& v) { return o.bot = v, !v.empty(); }},
        {"--plays", [&](const std::string& v) { return ParseOptionNumber(v, o.plays) && o.plays >= 1; }},
        {"--jobs",
         [&](const std::string& v) { return ParseOptionNumber(v, o.jobs) && o.jobs >= 1 && o.jobs <= 256; }},
        {"--max-seconds",
         [&](const std::string& v) {
             // strtod, not from_chars: the browser's library has no floating-point from_chars.
             char* end = nullptr;
             // For an empty value strtod is not called and end stays null, so the comparison below
             // fails. "12s" fails as well, because end stops at the s. The range test also turns
             // away "inf" and "nan", which strtod itself accepts, while "1e3" passes as 1000.
             o.maxSeconds = v.empty() ? 0 : std::strtod(v.c_str(), &end);
             return end == v.c_str() + v.size() && o.maxSeconds > 0 && o.maxSeconds <= 86400;
         }},
        {"--level-dir", [&](const std::string& v) { return o.levelDir = v, !v.empty(); }},
        {"--record", [&](const std::string& v) { return o.record = v, !v.empty(); }},
        {"--replay", [&](const std::string& v) { return o.replay = v, !v.empty(); }},
        {"--crosspromo-url",
         [&](const std::string& v) { return o.crossPromoUrl = v, v.rfind("https://", 0) == 0; }},
        {"--crosspromo-ca", [&](const std::string& v) { return o.crossPromoCa = v, !v.empty(); }},
        {"--watchdog",
         [&](const std::string& v) {
             // Checked in the same way as --max-seconds. A value of 0 is refused rather than taken
             // as no limit.
             char* end = nullptr;
             o.watchdogSeconds = v.empty() ? 0 : std::strtod(v.c_str(), &end);
             return end == v.c_str() + v.size() && o.watchdogSeconds > 0 && o.watchdogSeconds <= 86400;
         }},
    };
    // Each switch maps to the bool it sets; --help and -h share one. A new switch needs an entry
    // here and no change to the loop.
    const std::map<std::string, bool*> flags = {{"--headless", &o.headless},
                                                {"--soak", &o.soak},
                                                {"--verbose", &o.verbose},
                                                {"--editor", &o.editor},
                                                {"--no-tutorial", &o.noTutorial},
                                                {"--startup-time", &o.startupTime},
                                                {"--help", &o.help},
                                                {"-h", &o.help}};

    // The index also moves inside the body when an option takes the following argument as its
    // value.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only the first equals sign splits, so "--scene=a=b" gives the value "a=b". Single-dash
        // arguments are not split, which leaves "-h=1" to be reported as unknown.
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // A switch takes no value: "--soak=1" skips this branch, is not found among the valued
        // options either, and ends as unknown. In "--soak 1" the switch is set and the "1" then
        // fails as an argument of its own.
        if (auto f = flags.find(name); f != flags.end() && !value) {
            *f->second = true;
            continue;
        }
        auto v = valued.find(name);
        if (v == valued.end()) {
            // The message quotes the whole argument as typed, since name may have lost the part
            // after the equals sign.
            result.error = "unknown option '" + args[i] + "'";
            return result;
        }
        // An empty value after an equals sign, as in "--scene=", still counts as given, so it goes
        // to the action and is reported as a bad value instead of a missing one.
        if (!value) {
            if (i + 1 >= args.size()) {
                result.error = "option " + name + " needs a value";
                return result;
            }
            // The next argument is taken whatever it looks like: "--save-dir --soak" stores
            // "--soak" as the folder and does not turn soak on.
            value = args[++i];
        }
        // This one call both stores and checks the value.
        if (!v->second(*value)) {
            result.error = "bad value '" + *value + "' for option " + name;
            return result;
        }
    }
    // An empty argument list also ends here, with every default in place and no error.
    return result;
}

RunOptionsResult ParseRunOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name; an argc of 0 or 1 gives an empty list.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return ParseRunOptions(args);
}

// Nothing ties this text to the tables in ParseRunOptions() or the defaults in RunOptions, such as
// 1024x768 or the 30-second watchdog, so a change there must be repeated here by hand.
std::string RunOptionsUsage() {
    return "usage: moonwick [options]\n"
           "  --headless          no window and no sound device\n"
           "  --frames N          quit after N frames (headless default: 600)\n"
           "  --screenshot PATH   write the last frame to a PNG (headless: of --window-size)\n"
           "  --seed N            fix the random source\n"
           "  --save-dir DIR      save folder (default: the per-user one; headless: a temporary one)\n"
           "  --assets DIR        assets folder (default: the source tree's, then ./assets)\n"
           "  --scene NAME        first scene (default: the logo, then the launch scene, then the menu):\n"
           "                      splash, publishersplash, preloading, loading, mainmenu, crosspromotion,\n"
           "                      school, level, editor, credits, demo\n"
           "  --window-size WxH   the window's size, or a headless screenshot's (default 1024x768)\n"
           "  --editor            the level editor is on (the \"editor\" scene, levels/ of the save folder)\n"
           "  --level-file PATH   play this level file (headless: run --script and print dumps)\n"
           "  --script PATH       headless: tap C R, drag C1 R1 C2 R2, press NAME, key NAME, click X Y,\n"
           "                      wait S, dump, screenshot FILE (docs/headless-play.md)\n"
           "  --bot POLICY        headless: a bot plays the level (greedy, random, goals, lookahead), one "
           "JSON line\n"
           "  --soak              headless: random player swaps, the board checked after every frame\n"
           "  --no-tutorial       the in-level tutorial's helps stay away (bot and soak runs never show "
           "them)\n"
           "  --watchdog S        soak: wall seconds a frame may take before the run is hung (default 30)\n"
           "  --plays N           bot or soak: plays of each level (default 1)\n"
           "  --max-seconds T     bot or soak: virtual seconds a play may last (default 600)\n"
           "  --level-dir DIR     bot or soak: every level file of a folder, one line each\n"
           "  --jobs N            bot: plays run in N processes at once, lines still in order\n"
           "  --record FILE       script or bot run: write the seed and the input events\n"
           "  --replay FILE       headless: play a recorded file back and print the final dump\n"
           "  --verbose           log info lines to stderr\n"
           "  --startup-time      print the ms from the start to the first frame that takes input (stderr)\n"
           "  --crosspromo-url U  the other games' catalogue folder (https://) instead of the build's\n"
           "  --crosspromo-ca F   the PEM bundle the catalogue's server must chain to\n";
}

}  // namespace mw
