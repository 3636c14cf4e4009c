// Headless measurement of levels: a bot plays each level many times and reports one JSON line per level;
// and the replay of a recorded play.
#include "headless/HeadlessBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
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
                (b->ParadoTickCount > 1 && b->EstaTudoRealmenteParado()))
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

// Plays first … first + count − 1 of one level (the i-th play's seed is the i-th draw from the run's
// seed), as one piece of work; a level's pieces may run in different processes.
struct Chunk {
    size_t level = 0;
    int first = 0;
    int count = 0;
};

// What a chunk gives: its plays in order (up to one that could not be built), its errors and status,
// the tape of its first play when it is the level's first and records, and its wall time.
struct ChunkOutcome {
    std::vector<BotPlay> plays;
    std::string err;
    int status = 0;
    std::string tape;
    double wall = 0;

    // Fields as length:bytes and numbers as exact bits, so that everything passes through a child's
    // pipe unchanged and the parent sums the same floats in the same order as one process would.
    std::string Encode() const {
        std::string t;
        for (const std::string* f : {&err, &tape})
            t += std::to_string(f->size()) + ":" + *f;
        t += std::to_string(status) + " " + std::to_string(Bits(wall)) + " " + std::to_string(plays.size());
        for (const BotPlay& p : plays)
            t += " " + std::to_string(p.won) + " " + std::to_string(p.moves) + " " + std::to_string(p.score) +
                 " " + std::to_string(Bits(p.virtualSeconds)) + " " + std::to_string(p.shuffles) + " " +
                 std::to_string(p.sawPowerUp);
        return t;
    }
    static std::optional<ChunkOutcome> Decode(const std::string& t) {
        ChunkOutcome o;
        size_t at = 0;
        for (std::string* f : {&o.err, &o.tape}) {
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
        std::istringstream in(t.substr(at));
        uint64_t wall = 0;
        size_t n = 0;
        if (!(in >> o.status >> wall >> n)) return std::nullopt;
        o.wall = FromBits(wall);
        for (size_t i = 0; i < n; ++i) {
            BotPlay p;
            uint64_t seconds = 0;
            if (!(in >> p.won >> p.moves >> p.score >> seconds >> p.shuffles >> p.sawPowerUp))
                return std::nullopt;
            p.virtualSeconds = FromBits(seconds);
            o.plays.push_back(p);
        }
        in >> std::ws;
        if (!in.eof()) return std::nullopt;
        return o;
    }

    static uint64_t Bits(double v) {
        uint64_t b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    static double FromBits(uint64_t b) {
        double v = 0;
        std::memcpy(&v, &b, sizeof v);
        return v;
    }
};

// `record`: the chunk's first play goes on a tape (only the level's first play is ever recorded).
ChunkOutcome RunChunk(const BotOptions& o, const std::string& file, int first, int count, bool record) {
    ChunkOutcome result;
    std::ostringstream err;
    std::optional<std::string> text = ReadLevel(file, err);
    if (!text) {
        result.err = err.str();
        result.status = kBotBadLevel;
        return result;
    }
    Random seeds;
    seeds.Seed(o.seed);
    for (int i = 0; i < first; ++i)
        seeds.Next();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const uint64_t seed = seeds.Next();
        InputTape tape;
        const bool recording = record && i == 0;
        std::string why;
        std::optional<BotPlay> play = PlayLevelOnce(*text, file, seed, o, recording ? &tape : nullptr, &why);
        if (!play) {
            err << "moonwick: level file " << file << " cannot be used: " << why << "\n";
            result.status = kBotBadLevel;
            break;
        }
        if (recording) result.tape = tape.Write();
        result.plays.push_back(*play);
    }
    result.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.err = err.str();
    return result;
}

// A level's chunks put together in play order: what one process playing them all would have given.
struct LevelOutcome {
    std::vector<BotPlay> plays;
    std::string err;
    int status = 0;
    bool ended = false;  // a chunk failed: the plays after it do not count
    std::string tape;
    double wall = 0;  // the chunks' own wall times added up

    void Add(const ChunkOutcome& c) {
        if (ended) return;
        if (plays.empty() && !c.plays.empty()) tape = c.tape;
        plays.insert(plays.end(), c.plays.begin(), c.plays.end());
        err += c.err;
        wall += c.wall;
        if (c.status) {
            status = c.status;
            ended = true;
        }
    }
    void Stopped(const std::string& file) {
        if (ended) return;
        err += "moonwick: the run of level file " + file + " stopped before its end\n";
        status = kBotBadLevel;
        ended = true;
    }
    bool played() const { return !plays.empty(); }

    // The level's line; empty when a play failed.
    std::string Line(const BotOptions& o, const std::string& file) const {
        if (status) return {};
        std::vector<int> moves;
        int wins = 0;
        double score = 0, seconds = 0;
        for (const BotPlay& p : plays) {
            wins += p.won ? 1 : 0;
            moves.push_back(p.moves);
            score += p.score;
            seconds += p.virtualSeconds;
        }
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
        return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    }
};

// Each child plays at most this many plays of a level, so that a long level is spread over several
// and the run's end waits on no more than one short chunk; a child's own start costs about as much as
// a play of a short level.
constexpr int kMaxChunkPlays = 10;

std::vector<Chunk> Chunks(size_t levels, const BotOptions& o) {
    int size = o.plays;
    if (o.chunkPlays > 0) {
        size = o.chunkPlays;
    } else if (o.jobs > 1) {
        // About four chunks a job, so the jobs stay busy to the end.
        const double total = static_cast<double>(levels) * o.plays;
        size = std::clamp(static_cast<int>(std::ceil(total / (4.0 * o.jobs))), 1, kMaxChunkPlays);
    }
    std::vector<Chunk> chunks;
    for (size_t l = 0; l < levels; ++l)
        for (int first = 0; first < o.plays; first += size)
            chunks.push_back({l, first, std::min(size, o.plays - first)});
    return chunks;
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
    const std::vector<Chunk> chunks = Chunks(files.size(), o);
    int status = 0;
    bool recorded = false;
    LevelOutcome level;
    auto finish = [&](const std::string& file) {
        out << level.Line(o, file);
        out.flush();
        err << level.err;
        if (level.status) status = level.status;
        // The first play of the first level that played at all is the one recorded.
        if (!o.recordFile.empty() && !recorded && level.played()) {
            recorded = true;
            std::string failed;
            if (!Files::WriteAtomic(o.recordFile, level.tape, &failed)) {
                err << "moonwick: record file " << o.recordFile << " cannot be written: " << failed << "\n";
                status = kBotRecordError;
            }
        }
        level = LevelOutcome();
    };
    // Chunks come back in order, a level's last one closing its line.
    auto take = [&](size_t i, const ChunkOutcome* c) {
        const std::string& file = files[chunks[i].level];
        if (c)
            level.Add(*c);
        else
            level.Stopped(file);
        if (i + 1 == chunks.size() || chunks[i + 1].level != chunks[i].level) finish(file);
    };
    if (o.jobs == 1) {
        for (size_t i = 0; i < chunks.size(); ++i) {
            const Chunk& k = chunks[i];
            // Which level records is known here: the first whose first play is not yet recorded.
            const bool record = !o.recordFile.empty() && !recorded && k.first == 0;
            const ChunkOutcome c =
                level.ended ? ChunkOutcome() : RunChunk(o, files[k.level], k.first, k.count, record);
            take(i, &c);
        }
        RemoveTree(Files::Join(saveBase, o.saveName));
        return status;
    }
    // Each chunk in a process of its own with a save folder of its own. Which level records is known
    // only once the levels before it have played, so each level's first chunk records its first play
    // and the first level that played is kept.
    RunInChildren(
        chunks.size(), o.jobs,
        [&](size_t i) {
            const Chunk& k = chunks[i];
            BotOptions mine = o;
            mine.saveName = o.saveName + "-" + std::to_string(i);
            const ChunkOutcome c =
                RunChunk(mine, files[k.level], k.first, k.count, !o.recordFile.empty() && k.first == 0);
            RemoveTree(Files::Join(saveBase, mine.saveName));
            return c.Encode();
        },
        [&](size_t i, const ChildResult& child) {
            const std::optional<ChunkOutcome> c = child.ok ? ChunkOutcome::Decode(child.text) : std::nullopt;
            take(i, c ? &*c : nullptr);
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
