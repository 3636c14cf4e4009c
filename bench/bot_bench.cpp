// Player moves per wall second of the greedy bot on a full 12 x 9 board with five colours and refill.
#include <benchmark/benchmark.h>

#include <string>

#include "headless/HeadlessBot.h"
#include "platform/Log.h"

namespace {

std::string FullLevel(int moves) {
    std::string tabs;
    for (int c = 1; c <= 12; ++c)
        for (int r = 1; r <= 9; ++r)
            tabs += std::string(tabs.empty() ? "" : ",") + "{\"Coluna\":" + std::to_string(c) +
                    ",\"Linha\":" + std::to_string(r) + "}";
    // The goal is out of reach, so every play uses all its moves.
    return "{\"BoardTabs\":[" + tabs +
           "],\"Info\":{\"AvailableTokens\":[\"token1\",\"token2\",\"token3\",\"token4\",\"token5\"],"
           "\"MovementsLimit\":" +
           std::to_string(moves) + "},\"Objetives\":{\"Token1\":{\"Qtde\":100000,\"spriteId\":\"token1\"}}}";
}

// One iteration is one whole play of 50 moves, from building the level to its last cascade.
void BM_GreedyBotPlay(benchmark::State& state) {
    mw::LogCapture quiet;
    const std::string level = FullLevel(50);
    mw::BotOptions o;
    o.policy = mw::BotPolicy::Greedy;
    o.framesPerSecond = static_cast<int>(state.range(0));
    o.saveDir = "/tmp/moonwick-bot-bench";
    uint64_t seed = 1;
    double moves = 0;
    for (auto _ : state) {
        std::string why;
        auto play = mw::PlayLevelOnce(level, "bench", seed++, o, nullptr, &why);
        if (!play) {
            state.SkipWithError(why.c_str());
            break;
        }
        moves += play->moves;
    }
    state.counters["moves_per_second"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GreedyBotPlay)->Arg(60)->Arg(30)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
