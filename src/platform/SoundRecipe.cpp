// Reads the sound recipe table and synthesises recipes into PCM.
#include "platform/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Random.h"

namespace mw {
namespace {

// Any run of blanks separates columns, so tabs and spaces work alike and a column is never empty.
// Parse relies on that when it reads the first character of a column.
std::vector<std::string> SplitColumns(const std::string& line) {
    std::vector<std::string> columns;
    std::istringstream in(line);
    std::string column;
    while (in >> column)
        columns.push_back(column);
    return columns;
}

// Empty items are dropped, so "a,,b," gives a and b, and "," gives an empty list.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

// strtof rather than from_chars: the browser's standard library has no floating-point from_chars.
bool ParseFloat(const std::string& text, float& out) {
    // An unfinished number such as "0.5x" fails because strtof stops before the end of the text,
    // and an overflow such as "1e99" fails as infinite. `out` may have been written even when the
    // result is false.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Names match exactly, in lower case; `out` keeps its value when the name is unknown.
bool ParseWave(const std::string& text, Wave& out) {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                      {"square", Wave::Square},
                                                      {"triangle", Wave::Triangle},
                                                      {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise}};
    auto it = waves.find(text);
    if (it == waves.end()) return false;
    out = it->second;
    return true;
}

// Returns the cause of a malformed sound row, or "" when the row is good.
std::string ParseSoundRow(const std::vector<std::string>& c, SoundRecipe& r) {
    if (c.size() < 8 || c.size() > 9) {
        return "expected 8 or 9 columns (name wave start_hz end_hz seconds attack release volume [steps]), "
               "got " +
               std::to_string(c.size());
    }
    r.name = c[0];
    if (!ParseWave(c[1], r.wave)) return "unknown wave '" + c[1] + "' (sine, square, triangle, saw, noise)";
    // The two arrays run in parallel and follow the column order from c[2] on, so a new numeric
    // column needs an entry in both, and the checks on c.size() and c[8] must move with it.
    float* numbers[] = {&r.startHz, &r.endHz, &r.seconds, &r.attack, &r.release, &r.volume};
    const char* names[] = {"start_hz", "end_hz", "seconds", "attack", "release", "volume"};
    for (int i = 0; i < 6; ++i) {
        if (!ParseFloat(c[2 + i], *numbers[i]))
            return std::string(names[i]) + " '" + c[2 + i] + "' is not a number";
    }
    // SynthesizeSound divides by startHz and raises endHz / startHz to a power, which needs both
    // above zero.
    if (r.startHz <= 0 || r.endHz <= 0) return "frequencies must be above 0";
    // The length is a divisor during synthesis, and its upper limit also bounds the sample buffer.
    if (r.seconds <= 0 || r.seconds > 30) return "seconds must be in (0, 30]";
    if (r.attack < 0 || r.release < 0) return "attack and release must not be negative";
    if (r.volume < 0 || r.volume > 1) return "volume must be in [0, 1]";
    r.steps.clear();
    // A "-" in the ninth column means no steps, the same as leaving the column out.
    if (c.size() == 9 && c[8] != "-") {
        for (const std::string& step : SplitList(c[8])) {
            char* end = nullptr;
            long v = std::strtol(step.c_str(), &end, 10);
            // Trailing characters fail the end test, and a number too big for long is clamped by
            // strtol and so fails the range test.
            if (end != step.c_str() + step.size() || v < -48 || v > 48) {
                return "step '" + step + "' is not a semitone offset in [-48, 48]";
            }
            r.steps.push_back(static_cast<int>(v));
        }
    }
    return "";
}

// FNV-1a: the same seed on every standard library, unlike std::hash.
uint64_t NameSeed(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    // The bytes are read as unsigned so that non-ASCII names hash alike whether char is signed or
    // not; the product wraps modulo 2^64.
    for (unsigned char c : name)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

// Each line is dispatched on its first column: playlist, music, or otherwise a sound, so neither
// keyword can name a sound. A broken row is reported and dropped without stopping the parse, and
// playlist clips are checked once all rows are in.
SoundRecipeTable SoundRecipeTable::Parse(const std::string& text, const std::string& fileName,
                                         std::vector<std::string>* errors) {
    SoundRecipeTable table;
    // Sounds and music share this one set of names, because a playlist clip may be either. The
    // first accepted row keeps the name; the line number serves the duplicate message.
    std::map<std::string, int> rowOfName;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    auto error = [&](const std::string& message) {
        Log::Error(message);
        if (errors) errors->push_back(message);
    };
    auto fail = [&](const std::string& cause) {
        error(fileName + ":" + std::to_string(lineNumber) + ": " + cause + "; row skipped");
    };
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so that reported numbers match the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> c = SplitColumns(line);
        if (c.empty() || c[0][0] == '#') continue;
        if (c[0] == "playlist") {
            if (c.size() != 3) {
                fail("a playlist row is: playlist NAME clip1,clip2,...");
                continue;
            }
            table.playlists.push_back({c[1], SplitList(c[2])});
            continue;
        }
        if (c[0] == "music") {
            if (c.size() != 3) {
                fail("a music row is: music NAME FILE");
                continue;
            }
            // The file stays inside the assets folder: no absolute path, no way up.
            if (c[2][0] == '/' || c[2].find('\\') != std::string::npos ||
                c[2].find("..") != std::string::npos) {
                fail("music file '" + c[2] + "' is not a path inside the assets folder");
                continue;
            }
            if (auto seen = rowOfName.find(c[1]); seen != rowOfName.end()) {
                fail("sound '" + c[1] + "' is already defined on line " + std::to_string(seen->second));
                continue;
            }
            rowOfName[c[1]] = lineNumber;
            table.music.push_back({c[1], c[2]});
            continue;
        }
        SoundRecipe recipe;
        if (std::string cause = ParseSoundRow(c, recipe); !cause.empty()) {
            fail(cause);
            continue;
        }
        if (auto seen = rowOfName.find(recipe.name); seen != rowOfName.end()) {
            fail("sound '" + recipe.name + "' is already defined on line " + std::to_string(seen->second));
            continue;
        }
        // The name is claimed only once the row is accepted, so a correct row may follow a broken
        // one of the same name.
        rowOfName[recipe.name] = lineNumber;
        table.sounds.push_back(std::move(recipe));
    }
    // Checking after the last row lets a playlist stand above the sounds it names. An unknown clip
    // is only reported: the playlist keeps it, so users of the table can still meet a name with no
    // sound.
    for (const PlaylistRecipe& playlist : table.playlists) {
        for (const std::string& clip : playlist.clips) {
            if (!rowOfName.count(clip)) {
                error(fileName + ": playlist '" + playlist.name + "' names unknown sound '" + clip + "'");
            }
        }
    }
    return table;
}

std::shared_ptr<const SoundRecipeTable> SoundRecipeTable::Shared(const std::string& text,
                                                                 const std::string& fileName) {
    // The last table parsed from each file, with its text and the errors its parse logged.
    struct Parsed {
        std::string text;
        std::shared_ptr<const SoundRecipeTable> table;
        std::vector<std::string> errors;
    };
    static std::mutex mutex;
    static std::map<std::string, Parsed> parsed;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // The whole text is compared, so an edited file is parsed again and replaces its entry.
        // Callers holding the earlier table keep it alive through their own pointer.
        if (const auto known = parsed.find(fileName); known != parsed.end() && known->second.text == text) {
            for (const std::string& e : known->second.errors)
                Log::Error(e);
            return known->second.table;
        }
    }
    std::vector<std::string> errors;
    // Parsing runs without the lock. Two threads missing at once may both parse the same text;
    // each gets a complete table and the later one stays in the cache.
    auto table = std::make_shared<const SoundRecipeTable>(Parse(text, fileName, &errors));
    const std::lock_guard<std::mutex> lock(mutex);
    parsed[fileName] = Parsed{text, table, std::move(errors)};
    return table;
}

// The fraction is cut off: 0.25 s at 11025 Hz is 2756.25, giving 2756 samples.
size_t SampleCount(const SoundRecipe& r, int sampleRate) {
    return static_cast<size_t>(r.seconds * static_cast<float>(sampleRate));
}

// Each sample takes the swept pitch, shifts it by the current step, advances the phase by it,
// reads the wave there and scales the result by the envelopes and volume.
std::vector<int16_t> SynthesizeSound(const SoundRecipe& r, int sampleRate) {
    const size_t count = SampleCount(r, sampleRate);
    std::vector<int16_t> pcm(count);
    Random noise;
    noise.Seed(NameSeed(r.name));
    const double rate = sampleRate;
    const double ratio = static_cast<double>(r.endHz) / r.startHz;
    double phase = 0;
    double held = noise.Value() * 2 - 1;
    const size_t stepCount = r.steps.size();
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = t / r.seconds;
        // Equal times give equal musical intervals: from 440 to 880 Hz, halfway is 440 * 2^0.5,
        // about 622 Hz, not 660.
        double hz = r.startHz * std::pow(ratio, u);
        double noteEnvelope = 1;
        if (stepCount > 0) {
            // The length is divided evenly: with three steps, u = 0.5 gives 1.5 and so step 1. The
            // min keeps the index valid should rounding bring u up to 1.
            const size_t k = std::min(stepCount - 1, static_cast<size_t>(u * static_cast<double>(stepCount)));
            hz *= std::pow(2.0, r.steps[k] / 12.0);
            // Short ramps at each note's edges keep the arpeggio from clicking.
            const double noteLength = r.seconds / static_cast<double>(stepCount);
            const double inNote = t - static_cast<double>(k) * noteLength;
            // With notes of 0.1 s, the factor is 0.5 at 2 ms into a note and 0.25 at 2 ms before
            // its end.
            noteEnvelope = std::clamp(std::min(inNote / 0.004, (noteLength - inNote) / 0.008), 0.0, 1.0);
        }
        // Phase is summed in cycles instead of computed from t, so the wave stays continuous while
        // the pitch changes.
        phase += hz / rate;
        // This must be read before the whole cycles are removed on the next line; the noise wave
        // depends on it.
        const bool wrapped = phase >= 1;
        phase -= std::floor(phase);
        double s = 0;
        switch (r.wave) {
            case Wave::Sine:
                s = std::sin(phase * 2 * static_cast<double>(kPi));
                break;
            case Wave::Square:
                s = phase < 0.5 ? 0.6 : -0.6;
                break;
            case Wave::Triangle:
                // Runs from -1 at phase 0 up to 1 at 0.5 and back.
                s = 1 - 4 * std::abs(phase - 0.5);
                break;
            case Wave::Saw:
                s = 0.7 * (2 * phase - 1);
                break;
            case Wave::Noise:
                // Sample-and-hold noise: the frequency sets how often it changes, so low is a rumble.
                if (wrapped) held = noise.Value() * 2 - 1;
                s = held * 0.7;
                break;
        }
        double envelope = 1;
        // A zero attack or release skips its ramp, which also avoids dividing by zero. When the
        // ramps overlap the lower one wins: 0.2 s with attack and release of 0.2 peaks at 0.5.
        if (r.attack > 0) envelope = std::min(envelope, t / r.attack);
        if (r.release > 0) envelope = std::min(envelope, (r.seconds - t) / r.release);
        envelope = std::clamp(envelope, 0.0, 1.0) * noteEnvelope;
        // A full-scale peak of 1 at volume 1 becomes 30000, within the int16_t limit of 32767.
        pcm[i] = static_cast<int16_t>(std::lround(s * envelope * r.volume * 30000.0));
    }
    return pcm;
}

}  // namespace mw
