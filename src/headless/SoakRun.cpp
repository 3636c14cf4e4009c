// The soak run: random player swaps on every level, invariants after every frame, a frame watchdog.
#include "headless/SoakRun.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/BoardInvariants.h"
#include "board/BoardTab.h"
#include "headless/HeadlessBot.h"
#include "headless/HeadlessLevel.h"
#include "headless/InputTape.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "tokens/Token.h"

namespace mw {

namespace {

constexpr int kSoakRandomKey = 0x736f616b;  // the player's own stream, derived from the play's seed
constexpr int kSoakDragFrames = 4;          // as a script's drag

// What the watchdog names when a frame does not end.
struct Where {
    std::string level;
    uint64_t seed = 0;
    int64_t frame = 0;
};

#ifndef __EMSCRIPTEN__
// Watches a frame counter from its own thread; when it stands still for too long the main thread
// is sent SIGABRT, so a sanitizer build prints where it was stuck.
class Watchdog {
  public:
    explicit Watchdog(double seconds) : seconds_(seconds), main_(pthread_self()) {
        thread_ = std::thread([this] { Watch(); });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Each beat is seen at the latest one limit later, so a hang is told within two limits.
    void Beat(const Where& where) {
        std::lock_guard<std::mutex> lock(mutex_);
        where_ = where;
        if (++beats_ == 1) wake_.notify_all();
    }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return done_ || beats_ != 0; });  // the clock starts with the first play
        uint64_t seen = beats_;
        const auto limit = std::chrono::duration<double>(seconds_);
        while (!done_) {
            if (wake_.wait_for(lock, limit, [&] { return done_ || beats_ != seen; })) {
                seen = beats_;
                continue;
            }
            std::fprintf(stderr, "moonwick: soak: hang: level %s, seed %llu, frame %lld took over %g s\n",
                         where_.level.c_str(), static_cast<unsigned long long>(where_.seed),
                         static_cast<long long>(where_.frame + 1), seconds_);
            std::fflush(stderr);
            pthread_kill(main_, SIGABRT);
            return;
        }
    }
    double seconds_;
    pthread_t main_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    uint64_t beats_ = 0;
    Where where_;
    std::thread thread_;
};
#else
class Watchdog {  // no threads in the browser build; the soak is a desktop tool
  public:
    explicit Watchdog(double) {}
    void Beat(const Where&) {}
};
#endif

struct PlayResult {
    int64_t frames = 0;
    int moves = 0;
    bool won = false;
    std::vector<std::string> faults;  // the first broken frame's findings
};

// A visible cell of the playable area holding a token, picked at random; nullptr when none is.
const BoardTab* RandomTokenCell(const Board& b, Random& rng) {
    std::vector<const BoardTab*> cells;
    for (const BoardTab* t : b.Tabs.All())
        if (t && t->Visible() && t->Token() && t->Coluna > 0 && t->Linha > 0 &&
            t->Coluna < b.Tabs.Colunas() - 1 && t->Linha < b.Tabs.Linhas() - 1)
            cells.push_back(t);
    if (cells.empty()) return nullptr;
    return cells[static_cast<size_t>(rng.Range(0, static_cast<int>(cells.size())))];
}

class SoakPlay {
  public:
    SoakPlay(const std::string& levelName, uint64_t seed, const SoakOptions& o, Watchdog& dog)
        : level_(seed, 60, FreshSaveFolder(o.saveDir, "soak-play"), o.assetsDir, &tape_, false),
          dog_(dog),
          where_{levelName, seed, 0} {}

    InputTape& Tape() { return tape_; }

    bool Build(const std::string& text, std::string* why) {
        dog_.Beat(where_);  // building the scene is watched too
        if (!level_.Build(text, where_.level, why)) return false;
        rng_ = level_.GetEngine().Random().Derive(kSoakRandomKey);
        Check();
        return true;
    }

    PlayResult Play(double maxSeconds) {
        const auto maxFrames = static_cast<int64_t>(maxSeconds * 60);
        int64_t lastFrames = 0;
        while (result_.faults.empty() && level_.Frame() < maxFrames) {
            Board* b = Board::board;
            if (!b || LevelWon(*b) || b->Status == BoardStatus::bsNotCompleted) break;
            if (!b->HasMovementsAvailable() || !b->HasTimeLeft()) {
                if (++lastFrames > 600 || (b->ParadoTickCount > 1 && b->EstaTudoRealmenteParado())) break;
                Step(1);
                continue;
            }
            Act(*b);
        }
        if (const Board* b = Board::board) {
            result_.moves = b->Statistics.Movements;
            result_.won = LevelWon(*b);
        }
        result_.frames = level_.Frame();
        return result_;
    }

  private:
    // One thing a player does: waits a moment (sometimes while the board still moves), then drags a
    // token onto a neighbour, taps two tokens or taps one twice (which fires a power-up).
    void Act(Board& b) {
        Step(rng_.Range(2, 80));
        if (!result_.faults.empty() || !Board::board) return;
        // Half the time, when the board rests, a swap that makes a line: play goes on to cascades,
        // power-ups and the end of the level instead of swapping back.
        if (b.PlayingUndisturbed() && b.EstaTudoRealmenteParado() && rng_.Chance(0.5f) && b.ShowHint(true) &&
            !b.ValidMovimentList.empty()) {
            const ValidMoviment& m = b.ValidMovimentList[static_cast<size_t>(
                rng_.Range(0, static_cast<int>(b.ValidMovimentList.size())))];
            Drag(m.Origem->Coluna, m.Origem->Linha, m.Destino->Coluna, m.Destino->Linha);
            return;
        }
        const BoardTab* from = RandomTokenCell(b, rng_);
        if (!from) return;
        static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int* d = kSteps[rng_.Range(0, 4)];
        const int c2 = from->Coluna + d[0];
        const int r2 = from->Linha + d[1];
        const int kind = rng_.Range(0, 10);
        if (kind < 7) {
            Drag(from->Coluna, from->Linha, c2, r2);
        } else if (kind < 9) {
            Tap(from->Coluna, from->Linha);
            Tap(c2, r2);
        } else {
            Tap(from->Coluna, from->Linha);
            Tap(from->Coluna, from->Linha);
        }
    }
    void Tap(int c, int r) {
        if (!result_.faults.empty() || !Board::board) return;
        const Vec2 p = Board::board->CellScreenCentre(c, r);
        level_.Input().MouseMove(p);
        level_.Input().MouseDown(0, p);
        Step(1);
        level_.Input().MouseUp(0, p);
        Step(1);
    }
    void Drag(int c1, int r1, int c2, int r2) {
        if (!result_.faults.empty() || !Board::board) return;
        const Vec2 a = Board::board->CellScreenCentre(c1, r1);
        const Vec2 z = Board::board->CellScreenCentre(c2, r2);
        level_.Input().MouseMove(a);
        level_.Input().MouseDown(0, a);
        Step(1);
        for (int i = 1; i <= kSoakDragFrames; ++i) {
            level_.Input().MouseMove(Vec2::Lerp(a, z, static_cast<float>(i) / kSoakDragFrames));
            Step(1);
        }
        level_.Input().MouseUp(0, z);
        Step(1);
    }
    void Step(int frames) {
        for (int i = 0; i < frames && result_.faults.empty(); ++i) {
            where_.frame = level_.Frame();
            dog_.Beat(where_);
            level_.Step();
            Check();
        }
    }
    bool Check() {
        if (const Board* b = Board::board) {
            for (std::string& f : CheckBoardInvariants(*b))
                result_.faults.push_back("frame " + std::to_string(level_.Frame()) + ": " + f);
        }
        return result_.faults.empty();
    }

    InputTape tape_;
    HeadlessLevel level_;
    Watchdog& dog_;
    Where where_;
    Random rng_;
    PlayResult result_;
};

}  // namespace

int RunSoak(const SoakOptions& o, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    if (const int status = LevelFiles(o.levelFile, o.levelDir, files, err)) return status;
    if (o.plays < 1) {
        err << "moonwick: --plays needs at least 1\n";
        return kBotBadOptions;
    }
    Watchdog dog(o.watchdogSeconds);
    int status = 0;
    for (const std::string& file : files) {
        std::optional<std::string> text = ReadLevel(file, err);
        if (!text) {
            status = kBotBadLevel;
            continue;
        }
        std::string why;
        Random seeds(o.seed);
        int64_t frames = 0;
        int moves = 0, wins = 0, broken = 0;
        bool unusable = false;
        for (int i = 0; i < o.plays && !unusable; ++i) {
            const uint64_t seed = seeds.Next();
            SoakPlay play(file, seed, o, dog);
            if (!play.Build(*text, &why)) {
                err << "moonwick: level file " << file << " cannot be used: " << why << "\n";
                status = kBotBadLevel;
                unusable = true;
                break;
            }
            const PlayResult r = play.Play(o.maxSeconds);
            frames += r.frames;
            moves += r.moves;
            wins += r.won ? 1 : 0;
            if (r.faults.empty()) continue;
            ++broken;
            status = kSoakFaults;
            const std::string tape = Files::Join(o.saveDir.empty() ? Files::DefaultSaveFolder() : o.saveDir,
                                                 "soak-" + std::to_string(seed) + ".tape");
            play.Tape().dumps = {r.frames};
            std::string failed;
            const bool kept = Files::WriteAtomic(tape, play.Tape().Write(), &failed);
            err << "moonwick: soak: level " << file << ", seed " << seed << ": the board broke ("
                << (kept ? "tape " + tape : "no tape: " + failed) << ")\n";
            for (const std::string& f : r.faults)
                err << "  " << f << "\n";
        }
        if (unusable) continue;
        nlohmann::ordered_json line;
        line["level"] = file;
        line["seed"] = o.seed;
        line["plays"] = o.plays;
        line["frames"] = frames;
        line["moves"] = moves;
        line["wins"] = wins;
        line["broken"] = broken;
        // A file name need not be UTF-8; the line shows it with replacement characters.
        out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        out.flush();
    }
    RemoveTree(Files::Join(o.saveDir.empty() ? Files::DefaultSaveFolder() : o.saveDir, "soak-play"));
    return status;
}

}  // namespace mw
