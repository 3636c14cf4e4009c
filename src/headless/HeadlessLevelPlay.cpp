// Headless play of one level file driven by a script, printing JSON dumps of the board.
#include "headless/HeadlessLevelPlay.h"

#include <cmath>
#include <ostream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/BoardSaveLoad.h"
#include "board/BoardTab.h"
#include "headless/InputTape.h"
#include "board/LevelScene.h"
#include "level/LevelObjective.h"
#include "level/LevelObjectives.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "tokens/Pictures.h"
#include "tokens/Token.h"

namespace mw {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A drag moves the pointer from one cell to the next over this many frames.
constexpr int kDragFrames = 4;
// A script plays at most what a tape may hold, so that every script ends in reasonable time and
// its recording replays.
constexpr int64_t kMaxScriptFrames = InputTape::kMaxSeconds * 60;
// Some hundred thousand lines; a longer script cannot be played within the frames above anyway.
constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;

struct ScriptLine {
    enum Kind { Tap, Drag, Wait, Dump } kind = Dump;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    double seconds = 0;
};

bool ParseInt(std::istringstream& in, int& v) {
    std::string word;
    if (!(in >> word)) return false;
    size_t used = 0;
    try {
        v = std::stoi(word, &used);
    } catch (...) {
        return false;
    }
    return used == word.size();
}

// Reads one line; false with `why` for a line that is not a command.
bool ParseLine(const std::string& text, ScriptLine& line, std::string& why) {
    std::istringstream in(text);
    std::string word;
    in >> word;
    std::string rest;
    if (word == "tap") {
        line.kind = ScriptLine::Tap;
        if (!ParseInt(in, line.c1) || !ParseInt(in, line.r1) || (in >> rest)) {
            why = "tap needs a column and a row";
            return false;
        }
    } else if (word == "drag") {
        line.kind = ScriptLine::Drag;
        if (!ParseInt(in, line.c1) || !ParseInt(in, line.r1) || !ParseInt(in, line.c2) ||
            !ParseInt(in, line.r2) || (in >> rest)) {
            why = "drag needs two columns and rows";
            return false;
        }
    } else if (word == "wait") {
        line.kind = ScriptLine::Wait;
        std::string s;
        size_t used = 0;
        if (!(in >> s)) {
            why = "wait needs seconds";
            return false;
        }
        try {
            line.seconds = std::stod(s, &used);
        } catch (...) {
            used = 0;
        }
        if (used != s.size() || !std::isfinite(line.seconds) || line.seconds < 0 || line.seconds > 86400 ||
            (in >> rest)) {
            why = "wait needs seconds between 0 and 86400";
            return false;
        }
    } else if (word == "dump") {
        line.kind = ScriptLine::Dump;
        if (in >> rest) {
            why = "dump takes nothing after it";
            return false;
        }
    } else {
        why = "unknown command \"" + word + "\"";
        return false;
    }
    if ((line.kind == ScriptLine::Tap || line.kind == ScriptLine::Drag) &&
        (line.c1 < 0 || line.c1 > 13 || line.r1 < 0 || line.r1 > 10 || line.c2 < 0 || line.c2 > 13 ||
         line.r2 < 0 || line.r2 > 10)) {
        why = "cell outside the 14 x 11 grid";
        return false;
    }
    return true;
}

// Frames a line advances the clock by, as the player below steps them.
int64_t FramesOf(const ScriptLine& line) {
    switch (line.kind) {
        case ScriptLine::Tap:
            return 2;
        case ScriptLine::Drag:
            return kDragFrames + 2;
        case ScriptLine::Wait:
            return std::llround(line.seconds * 60.0);
        case ScriptLine::Dump:
            return 0;
    }
    return 0;
}

bool Blank(const std::string& s) {
    for (char ch : s)
        if (ch != ' ' && ch != '\t' && ch != '\r') return ch == '#';
    return true;
}

}  // namespace

std::string BoardDump(const Board& b, double time, const std::vector<std::string>& sounds) {
    nlohmann::ordered_json d;
    d["time"] = std::round(time * 1000.0) / 1000.0;
    d["status"] = BoardStatusName(b.Status);
    d["score"] = b.Statistics.Score;
    d["movements"] = b.Statistics.Movements;
    d["matchs"] = b.Statistics.Matchs;
    d["bomb"] = b.Statistics.Bomb;
    d["multiplier"] = b.Statistics.BonusMultiplier;
    d["coins"] = b.Statistics.Coins;
    d["timePlaying"] = std::round(b.Statistics.TimePlaying * 1000.0) / 1000.0;
    d["sounds"] = sounds;
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (int c = 0; c < b.Tabs.Colunas(); ++c) {
        for (int r = 0; r < b.Tabs.Linhas(); ++r) {
            const BoardTab* t = b.Tabs(c, r);
            if (!t || !t->Visible()) continue;
            nlohmann::ordered_json cell = {{"c", c}, {"r", r}};
            if (const Token* k = t->Token()) {
                cell["kind"] = TipoTokenName(k->Info.TipoToken);
                cell["sprite"] =
                    k->Info.TipoToken == TipoToken::LevelItem ? PictureName(k->ItemSprite) : k->tokenname;
                cell["trap"] = TabObstacleName(k->PresoPattern());
            }
            if (t->Spawn) cell["spawn"] = true;
            cell["gold"] = t->GoldTile;
            cell["locked"] = t->Locked;
            cells.push_back(cell);
        }
    }
    d["cells"] = cells;
    nlohmann::ordered_json goals = nlohmann::ordered_json::array();
    if (const LevelObjectives* panel = LevelObjectives::instance) {
        for (const LevelObjective* e : panel->Objectives) {
            if (!e) continue;
            int qtde = 0, done = 0;
            if (e->Objective) {
                qtde = e->Objective->Qtde;
                done = e->Objective->QtdeCompleted;
            } else if (e->ObjectiveItem) {
                qtde = e->ObjectiveItem->Qtde;
                done = e->ObjectiveItem->QtdeCompleted;
            }
            goals.push_back({{"name", e->ObjectiveItem ? e->ObjectiveItem->Item : e->Name},
                             {"qtde", qtde},
                             {"done", done}});
        }
    }
    d["objectives"] = goals;
    d["completed"] = b.Objectives.Completed() && b.LevelItems.Completed();
    return d.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int RunLevelPlay(const LevelPlayOptions& o, std::ostream& out, std::ostream& err) {
    // The script is read whole first so a broken line is reported before anything is played.
    std::vector<std::pair<int, ScriptLine>> script;
    if (!o.scriptFile.empty()) {
        std::string why;
        std::optional<std::string> text = Files::Read(o.scriptFile, &why, kMaxScriptBytes);
        if (!text) {
            err << "moonwick: script " << o.scriptFile << " cannot be read: " << why << "\n";
            return kLevelPlayScriptError;
        }
        std::istringstream lines(*text);
        std::string line;
        int64_t frames = 0;
        for (int n = 1; std::getline(lines, line); ++n) {
            if (Blank(line)) continue;
            ScriptLine parsed;
            if (!ParseLine(line, parsed, why)) {
                err << "moonwick: script " << o.scriptFile << ", line " << n << ": " << why << "\n";
                return kLevelPlayScriptError;
            }
            frames += FramesOf(parsed);
            if (frames > kMaxScriptFrames) {
                err << "moonwick: script " << o.scriptFile << ", line " << n << ": the script plays past "
                    << InputTape::kMaxSeconds << " seconds in all\n";
                return kLevelPlayScriptError;
            }
            script.emplace_back(n, parsed);
        }
    }

    PlatformSettings settings;
    settings.headless = true;
    settings.seed = o.seed ? o.seed : std::optional<uint64_t>(0);
    settings.saveDir = o.saveDir;
    settings.assetsDir = o.assetsDir;
    Platform platform(settings);
    Engine& engine = platform.GetEngine();
    InputTape tape;
    tape.seed = *settings.seed;
    int64_t frame = 0;

    std::string why;
    std::optional<std::string> text = Files::Read(o.levelFile, &why, BoardSaveLoad::kMaxFileBytes);
    if (!text) {
        err << "moonwick: level file " << o.levelFile << " cannot be used: " << why << "\n";
        return kLevelPlayBadLevel;
    }
    LevelSource source;
    source.text = text->empty() ? std::string(" ") : *text;  // an empty file is refused by the reader
    source.file = o.levelFile;
    Board* board = BuildLevelScene(engine, source, &why);
    if (!board) {
        err << "moonwick: level file " << o.levelFile << " cannot be used: " << why << "\n";
        return kLevelPlayBadLevel;
    }

    std::vector<std::string> sounds;
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            platform.Step(kFrame);
            ++frame;
            for (std::string& s : platform.GetAudio().TakePlayedNames())
                sounds.push_back(std::move(s));
        }
    };
    for (std::string& s : platform.GetAudio().TakePlayedNames())
        sounds.push_back(std::move(s));
    TapeInput in(engine.GetInput(), o.recordFile.empty() ? nullptr : &tape, frame);
    for (const auto& [n, line] : script) {
        switch (line.kind) {
            case ScriptLine::Tap: {
                const Vec2 p = board->CellScreenCentre(line.c1, line.r1);
                in.MouseMove(p);
                in.MouseDown(0, p);
                step(1);
                in.MouseUp(0, p);
                step(1);
                break;
            }
            case ScriptLine::Drag: {
                const Vec2 a = board->CellScreenCentre(line.c1, line.r1);
                const Vec2 b = board->CellScreenCentre(line.c2, line.r2);
                in.MouseMove(a);
                in.MouseDown(0, a);
                step(1);
                for (int i = 1; i <= kDragFrames; ++i) {
                    in.MouseMove(Vec2::Lerp(a, b, static_cast<float>(i) / kDragFrames));
                    step(1);
                }
                in.MouseUp(0, b);
                step(1);
                break;
            }
            case ScriptLine::Wait:
                step(static_cast<int>(FramesOf(line)));
                break;
            case ScriptLine::Dump:
                // The board may have been replaced by a scene change; the live one is dumped.
                if (Board::board) {
                    tape.finalDump = BoardDump(*Board::board, engine.GetClock().time, sounds);
                    tape.dumps.push_back(frame);
                    out << tape.finalDump << "\n";
                }
                sounds.clear();
                break;
        }
        (void)n;
    }
    out.flush();
    // Cells and tokens go back to the pool before the engine is torn down.
    BoardSaveLoad::ClearCurrentBoard();
    if (!o.recordFile.empty()) {
        if (tape.dumps.empty()) tape.dumps.push_back(frame);  // a script without a dump ends here
        std::string failed;
        if (!Files::WriteAtomic(o.recordFile, tape.Write(), &failed)) {
            err << "moonwick: record file " << o.recordFile << " cannot be written: " << failed << "\n";
            return kLevelPlayRecordError;
        }
    }
    return kLevelPlayOk;
}

}  // namespace mw
