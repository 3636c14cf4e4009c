// Cost of one board frame and of one cascade-watcher tick on a full 12 x 9 board in mid-cascade, and
// of one search for moves on that board at rest.
#include <benchmark/benchmark.h>

#include <string>

#include "board/Board.h"
#include "board/BoardSaveLoad.h"
#include "board/BoardTab.h"
#include "board/LevelScene.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "tokens/Token.h"

namespace {

std::string FullLevel() {
    std::string tabs;
    for (int c = 1; c <= 12; ++c)
        for (int r = 1; r <= 9; ++r)
            tabs += std::string(tabs.empty() ? "" : ",") + "{\"Coluna\":" + std::to_string(c) +
                    ",\"Linha\":" + std::to_string(r) + "}";
    return "{\"BoardTabs\":[" + tabs +
           "],\"Info\":{\"AvailableTokens\":[\"token1\",\"token2\",\"token3\",\"token4\",\"token5\"]},"
           "\"Objetives\":{\"Token1\":{\"Qtde\":100000,\"spriteId\":\"token1\"}}}";
}

// A board in mid-cascade: a third of the tokens gone from the middle rows, the rest falling into them.
struct MidCascade {
    mw::Platform platform;
    mw::Board* board = nullptr;

    MidCascade() : platform(Settings()) {
        mw::LevelSource source;
        source.text = FullLevel();
        source.file = "bench";
        board = mw::BuildLevelScene(platform.GetEngine(), source);
        for (int i = 0; i < 60; ++i)
            platform.Step(1.0 / 60.0);
    }
    ~MidCascade() { mw::BoardSaveLoad::ClearCurrentBoard(); }

    static mw::PlatformSettings Settings() {
        mw::PlatformSettings s;
        s.headless = true;
        s.seed = 1;
        return s;
    }
    void Knock() {
        for (int c = 1; c <= 12; ++c)
            for (int r = 4; r <= 6; ++r)
                if (mw::Token* t = board->Tabs(c, r)->Token()) t->Despawn();
    }
};

void BM_BoardFrame(benchmark::State& state) {
    MidCascade m;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 30 == 0) {
            state.PauseTiming();
            m.Knock();
            state.ResumeTiming();
        }
        m.platform.Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_BoardFrame);

void BM_CascadeWatcherTick(benchmark::State& state) {
    MidCascade m;
    for (auto _ : state) {
        state.PauseTiming();
        m.Knock();
        state.ResumeTiming();
        m.board->CascadeTick();
        benchmark::DoNotOptimize(m.board->TokenList.size());
    }
}
BENCHMARK(BM_CascadeWatcherTick);

// The search for moves alone, as the no-moves check and the bot ask for it on a resting board.
void BM_ShowHintResting(benchmark::State& state) {
    MidCascade m;
    for (int i = 0; i < 600 && !(m.board->EstaTudoRealmenteParado() && m.board->ParadoTickCount > 1); ++i)
        m.platform.Step(1.0 / 60.0);
    if (!m.board->ShowHint(true)) {
        state.SkipWithError("the resting board has no move");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.board->ShowHint(true));
        benchmark::DoNotOptimize(m.board->ValidMovimentList.data());
    }
    state.counters["calls_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["moves_found"] = static_cast<double>(m.board->ValidMovimentList.size());
}
BENCHMARK(BM_ShowHintResting);

}  // namespace

BENCHMARK_MAIN();
