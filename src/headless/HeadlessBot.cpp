// Headless measurement of levels: a bot plays each level many times and reports one JSON line per level;
// and the replay of a recorded play.
#include "headless/HeadlessBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Dialogs.h"
#include "app/Main.h"
#include "board/Board.h"
#include "board/BoardTab.h"
#include "headless/HeadlessLevel.h"
#include "headless/HeadlessLevelPlay.h"
#include "headless/InputTape.h"
#include "headless/SceneDump.h"
#include "level/LevelHelp.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "platform/Random.h"
#include "tokens/Token.h"

namespace mw {

namespace {

constexpr int kBotRandomKey = 0x626f74;  // the bot's own stream, derived from the play's seed
constexpr double kLastCascadeSeconds = 10;
constexpr double kWatcherWaitSeconds = 0.5;  // five ticks of the cascade watcher

// Nothing falling, swapping or shuffling, and the player may play.
bool Resting(const Board& b) {
    return b.Status == BoardStatus::bsPlaying && b.PlayingUndisturbed() && !b.IsShuffling() &&
           b.ParadoTickCount > 0.05f && b.EstaTudoRealmenteParado();
}

// A token that may combine stands in a run of three or more of its colour: the cascade watcher has not
// yet claimed it. Read as the watcher reads the board (every start cell but the last column and row,
// runs inside the ring, through shown cells only).
bool LineUnclaimed(const Board& b) {
    const int cols = b.Tabs.Colunas(), rows = b.Tabs.Linhas();
    auto run = [&](int c, int r, int dc, int dr, int id) {
        int n = 0;
        for (c += dc, r += dr; c > 0 && r > 0 && c < cols - 1 && r < rows - 1; c += dc, r += dr) {
            const BoardTab* t = b.Tabs(c, r);
            const Token* k = t && !t->IsInvisibleOrLocked() ? t->Token() : nullptr;
            if (!k || k->TokenID != id || !k->PodeCombinar()) break;
            ++n;
        }
        return n;
    };
    for (int c = 0; c <= b.Info.TotalColunas - 2; ++c) {
        for (int r = 0; r <= b.Info.TotalLinhas - 2; ++r) {
            const BoardTab* t = b.Tabs(c, r);
            const Token* k = t ? t->Token() : nullptr;
            if (!k || !k->PodeCombinar()) continue;
            if (run(c, r, -1, 0, k->TokenID) + run(c, r, 1, 0, k->TokenID) >= 2) return true;
            if (run(c, r, 0, -1, k->TokenID) + run(c, r, 0, 1, k->TokenID) >= 2) return true;
        }
    }
    return false;
}

// The one on-board power-up the hint marker would point at, when no swap makes a line.
Token* MarkedPowerUp(const Board& b) {
    for (int c = 0; c < b.Info.TotalColunas; ++c)
        for (int r = 0; r < b.Info.TotalLinhas; ++r)
            if (Token* t = b.BoardTokenInColunaLinha(c, r);
                t && t->PodeFocar(true) && t->Info.IsOnboardPowerUp())
                return t;
    return nullptr;
}

double Percentile95(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank: the smallest value with at least 95 % of the plays at or below it.
    const auto rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(v.size())));
    return v[std::max<size_t>(rank, 1) - 1];
}

}  // namespace

bool BotMayMove(const Board& b) {
    return Resting(b) && !LineUnclaimed(b);
}

std::optional<BotPlay> PlayLevelOnce(const std::string& levelText, const std::string& levelName,
                                     uint64_t seed, const BotOptions& o, InputTape* tape, std::string* why) {
    const int fps = o.framesPerSecond;
    // Nothing looks at a play's saves once it ends: its folder lives in memory, empty at the start,
    // and nothing it writes reaches the disk. The previous play's platform is gone, and its end
    // waited for its saves, so nothing still writes there.
    const std::string save =
        Files::Join(o.saveDir.empty() ? Files::DefaultSaveFolder() : o.saveDir, o.saveName);
    const Files::MemoryFolder throwaway(save);
    HeadlessLevel level(seed, fps, save, o.assetsDir, tape, tape != nullptr);
    if (!level.Build(levelText, levelName, why)) return std::nullopt;
    Random choice = level.GetEngine().Random().Derive(kBotRandomKey);
    const auto maxFrames = static_cast<int64_t>(std::llround(o.maxSeconds * fps));
    int64_t lastFrames = 0;
    BotPlay play;
    bool wasShuffling = false;
    // A line the watcher never claims must not stop the bot for good: after this long it plays anyway.
    const int64_t watcherFrames = std::max<int64_t>(1, std::llround(kWatcherWaitSeconds * fps));
    int64_t restingFrames = 0;
    while (level.Frame() < maxFrames) {
        Board* b = Board::board;
        if (!b || LevelWon(*b) || b->Status == BoardStatus::bsNotCompleted) break;
        if (b->IsShuffling() && !wasShuffling) ++play.shuffles;
        wasShuffling = b->IsShuffling();
        if (!b->HasMovementsAvailable() || !b->HasTimeLeft()) {
            // The last move's cascade may still reach the goals.
            if (++lastFrames > static_cast<int64_t>(kLastCascadeSeconds * fps) ||
                (b->EstaTudoRealmenteParado() && b->ParadoTickCount > 1))
                break;
            level.Step();
            continue;
        }
        if (const Dialog* notice = Dialogs::Top(); notice && notice->OkButton) {
            // A notice over the level (a help): read, then closed with Return once it has settled.
            const Main* m = Main::main();
            if (m && m->IsUiBlocked())
                level.Step();
            else
                level.PressKey(Key::Return);
            continue;
        }
        const bool resting = Resting(*b);
        restingFrames = resting ? restingFrames + 1 : 0;
        if (resting && (restingFrames > watcherFrames || !LineUnclaimed(*b)) && b->ShowHint(true)) {
            restingFrames = 0;
            for (const Token* t : b->TokenList)
                if (t && t->Info.IsOnboardPowerUp()) play.sawPowerUp = true;
            if (const ValidMoviment* m = ChooseMove(*b, o.policy, choice)) {
                const BoardTab* from = m->Origem;
                const BoardTab* to = m->Destino;
                level.Tap(from->Coluna, from->Linha);
                level.Tap(to->Coluna, to->Linha);
            } else if (const Token* p = MarkedPowerUp(*b)) {
                // Only a power-up is left: tapping it twice fires it.
                const BoardTab* at = p->Anexasdoem();
                level.Tap(at->Coluna, at->Linha);
                level.Tap(at->Coluna, at->Linha);
            }
            // A tap that found its token busy leaves a selection behind; a player would tap it away.
            if (Board::board && Board::board->TokenTouch1) {
                if (const BoardTab* sel = Board::board->TokenTouch1->Anexasdoem())
                    level.Tap(sel->Coluna, sel->Linha);
            }
            continue;
        }
        level.Step();
    }
    if (const Board* b = Board::board) {
        play.won = LevelWon(*b);
        play.moves = b->Statistics.Movements;
        play.score = b->Statistics.Score;
        if (tape) {
            tape->dumps = {level.Frame()};
            tape->finalDump = FullDump(level.GetEngine(), level.Sounds());
        }
    }
    play.virtualSeconds = level.Time();
    return play;
}

namespace {

// What one level's plays give: its line, its errors, its status, and the tape of its first play.
struct LevelOutcome {
    std::string line;
    std::string err;
    int status = 0;
    bool played = false;  // at least one play ran, so the tape holds the first
    std::string tape;

    // Fields as length:bytes, so the text passes through a child's pipe unchanged.
    std::string Encode() const {
        std::string t;
        for (const std::string* f : {&line, &err, &tape})
            t += std::to_string(f->size()) + ":" + *f;
        return t + std::to_string(status) + (played ? "p" : "");
    }
    static std::optional<LevelOutcome> Decode(const std::string& t) {
        LevelOutcome o;
        size_t at = 0;
        for (std::string* f : {&o.line, &o.err, &o.tape}) {
            const size_t colon = t.find(':', at);
            if (colon == std::string::npos) return std::nullopt;
            size_t n = 0;
            for (size_t i = at; i < colon; ++i) {
                if (t[i] < '0' || t[i] > '9') return std::nullopt;
                n = n * 10 + static_cast<size_t>(t[i] - '0');
            }
            if (colon + 1 + n > t.size()) return std::nullopt;
            *f = t.substr(colon + 1, n);
            at = colon + 1 + n;
        }
        std::string rest = t.substr(at);
        o.played = !rest.empty() && rest.back() == 'p';
        if (o.played) rest.pop_back();
        if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        o.status = std::stoi(rest);
        return o;
    }
};

// Plays one level o.plays times; `record`: its first play goes on a tape.
LevelOutcome RunLevel(const BotOptions& o, const std::string& file, bool record) {
    LevelOutcome result;
    std::ostringstream err;
    std::optional<std::string> text = ReadLevel(file, err);
    if (!text) {
        result.err = err.str();
        result.status = kBotBadLevel;
        return result;
    }
    Random seeds;
    seeds.Seed(o.seed);
    std::vector<int> moves;
    int wins = 0;
    double score = 0, seconds = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < o.plays; ++i) {
        const uint64_t seed = seeds.Next();
        InputTape tape;
        const bool recording = record && i == 0;
        std::string why;
        std::optional<BotPlay> play = PlayLevelOnce(*text, file, seed, o, recording ? &tape : nullptr, &why);
        if (!play) {
            err << "moonwick: level file " << file << " cannot be used: " << why << "\n";
            result.err = err.str();
            result.status = kBotBadLevel;
            return result;
        }
        if (recording) result.tape = tape.Write();
        result.played = true;
        wins += play->won ? 1 : 0;
        moves.push_back(play->moves);
        score += play->score;
        seconds += play->virtualSeconds;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    double totalMoves = 0;
    for (int m : moves)
        totalMoves += m;
    const double n = static_cast<double>(o.plays);
    auto r3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    nlohmann::ordered_json line;
    line["level"] = file;
    line["policy"] = BotPolicyName(o.policy);
    line["seed"] = o.seed;
    line["plays"] = o.plays;
    line["wins"] = wins;
    line["pass_rate"] = r3(wins / n);
    line["moves_mean"] = r3(totalMoves / n);
    line["moves_p95"] = Percentile95(moves);
    line["score_mean"] = r3(score / n);
    line["virtual_seconds_mean"] = r3(seconds / n);
    // The two wall-clock figures come last: they alone differ between runs of the same seed.
    line["wall_seconds"] = r3(wall);
    line["moves_per_second"] = std::round(wall > 0 ? totalMoves / wall : 0);
    // A file name need not be UTF-8; the library would throw on it rather than write it.
    result.line = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    result.err = err.str();
    return result;
}

}  // namespace

int RunBot(const BotOptions& o, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    if (const int status = LevelFiles(o.levelFile, o.levelDir, files, err)) return status;
    if (o.plays < 1) {
        err << "moonwick: --plays needs at least 1\n";
        return kBotBadOptions;
    }
    if (o.jobs < 1) {
        err << "moonwick: --jobs needs at least 1\n";
        return kBotBadOptions;
    }
    const std::string saveBase = o.saveDir.empty() ? Files::DefaultSaveFolder() : o.saveDir;
    const bool parallel = o.jobs > 1 && files.size() > 1;
    int status = 0;
    bool recorded = false;
    auto finish = [&](size_t, const LevelOutcome& r) {
        out << r.line;
        out.flush();
        err << r.err;
        if (r.status) status = r.status;
        // The first play of the first level that played at all is the one recorded.
        if (!o.recordFile.empty() && !recorded && r.played) {
            recorded = true;
            std::string failed;
            if (!Files::WriteAtomic(o.recordFile, r.tape, &failed)) {
                err << "moonwick: record file " << o.recordFile << " cannot be written: " << failed << "\n";
                status = kBotRecordError;
            }
        }
    };
    if (!parallel) {
        for (const std::string& file : files)
            finish(0, RunLevel(o, file, !o.recordFile.empty() && !recorded));
        RemoveTree(Files::Join(saveBase, o.saveName));
        return status;
    }
    // Each level in a process of its own with a save folder of its own. Which level records is known
    // only once the levels before it have played, so each records its first play and the first that
    // played is kept.
    RunInChildren(
        files.size(), o.jobs,
        [&](size_t i) {
            BotOptions mine = o;
            mine.saveName = o.saveName + "-" + std::to_string(i);
            LevelOutcome r = RunLevel(mine, files[i], !o.recordFile.empty());
            RemoveTree(Files::Join(saveBase, mine.saveName));
            return r.Encode();
        },
        [&](size_t i, const ChildResult& child) {
            std::optional<LevelOutcome> r = child.ok ? LevelOutcome::Decode(child.text) : std::nullopt;
            if (!r) {
                err << "moonwick: the run of level file " << files[i] << " stopped before its end\n";
                status = kBotBadLevel;
                return;
            }
            finish(i, *r);
        });
    return status;
}

int RunReplay(const ReplayOptions& o, std::ostream& out, std::ostream& err) {
    std::string why;
    std::optional<std::string> tapeText = Files::Read(o.tapeFile, &why, InputTape::kMaxFileBytes);
    if (!tapeText) {
        err << "moonwick: replay file " << o.tapeFile << " cannot be read: " << why << "\n";
        return kBotBadOptions;
    }
    std::optional<InputTape> tape = InputTape::Read(*tapeText, &why);
    if (!tape) {
        err << "moonwick: replay file " << o.tapeFile << ", " << why << "\n";
        return kBotBadOptions;
    }
    std::optional<std::string> text = ReadLevel(o.levelFile, err);
    if (!text) return kBotBadLevel;
    // A bot's tape was recorded without the helps (bot runs never show them), and replays without them.
    if (!tape->helps) LevelHelp::Enabled = false;
    // A recorded play started from an empty save; so does its replay.
    HeadlessLevel level(tape->seed, tape->framesPerSecond, FreshSaveFolder(o.saveDir, "replay-play"),
                        o.assetsDir, nullptr, true);
    if (!level.Build(*text, o.levelFile, &why)) {
        err << "moonwick: level file " << o.levelFile << " cannot be used: " << why << "\n";
        return kBotBadLevel;
    }
    const int64_t end = tape->dumps.back();
    size_t next = 0, dump = 0;
    std::string last;
    for (int64_t f = 0; f <= end; ++f) {
        while (next < tape->events.size() && tape->events[next].frame == f)
            level.Feed(tape->events[next++]);
        // Earlier dumps only mark where the recorded run emptied its list of sounds.
        while (dump < tape->dumps.size() && tape->dumps[dump] == f) {
            last = FullDump(level.GetEngine(), level.Sounds());
            level.Sounds().clear();
            ++dump;
        }
        if (f < end) level.Step();
    }
    out << last << "\n";
    out.flush();
    if (!tape->finalDump.empty() && tape->finalDump != last) {
        err << "moonwick: replay of " << o.tapeFile << " ends on a different board than the recorded run\n";
        return kReplayMismatch;
    }
    return kLevelPlayOk;
}

}  // namespace mw
