// The bot's choice of move: greedy, random, the move that best advances the level's goals, or the one
// whose whole cascade does.
#include "headless/LevelBot.h"

#include "board/Board.h"
#include "board/BoardTab.h"
#include "headless/Lookahead.h"
#include "platform/Random.h"
#include "tokens/Token.h"

namespace mw {

namespace {

// Picks the bot's next move from the board's list of valid moves according to a policy. ChooseMove
// takes the first, a random or the heaviest move, or leaves the choice to ChooseLookahead. The
// weight comes from GoalWeight, which looks only at the cells around the landing place and not at
// what falls afterwards. The two weights here are relative to the length of the line, which counts
// one point per token.
constexpr int kWantedColour = 10;
constexpr int kObstacleHit = 5;

// Compares sprite names, and skips goals with an empty sprite so that they cannot match a token
// without a name.
bool ColourWanted(const BoardObjectives& o, const std::string& sprite) {
    for (const BoardObjective* g : {&o.Token1, &o.Token2, &o.Token3, &o.Token4, &o.Token5})
        if (g->ExistsAndNotCompleted() && !g->spriteId.empty() && g->spriteId == sprite) return true;
    return false;
}

// An obstacle next to the cell the moved token lands in takes the hit of the match.
bool ObstacleWanted(const BoardObjectives& o, const Token* t) {
    if (!t) return false;
    // The trap on a token is tried before its kind; when no open goal wants the trap, the kind
    // still gets its chance below.
    switch (t->PresoPattern()) {
        case TabObstacle::Chain:
            if (o.Chain.ExistsAndNotCompleted()) return true;
            break;
        case TabObstacle::Ice:
            if (o.Ice.ExistsAndNotCompleted()) return true;
            break;
        case TabObstacle::BigRock:
            if (o.Rock.ExistsAndNotCompleted()) return true;
            break;
        case TabObstacle::None:
            break;
    }
    switch (t->Info.TipoToken) {
        case TipoToken::Gate:
            return o.Gate.ExistsAndNotCompleted();
        case TipoToken::Rock:
            return o.Rock.ExistsAndNotCompleted();
        case TipoToken::Imp:
            return o.Imp.ExistsAndNotCompleted();
        case TipoToken::Metal:
            return o.Metal.ExistsAndNotCompleted();
        default:
            return false;
    }
}

}  // namespace

// The match is exact and case-sensitive. The names must stay the same as in BotPolicyName, or a
// printed policy could not be parsed again.
std::optional<BotPolicy> ParseBotPolicy(const std::string& name) {
    if (name == "greedy") return BotPolicy::Greedy;
    if (name == "random") return BotPolicy::Random;
    if (name == "goals") return BotPolicy::Goals;
    if (name == "lookahead") return BotPolicy::Lookahead;
    return std::nullopt;
}

const char* BotPolicyName(BotPolicy policy) {
    switch (policy) {
        case BotPolicy::Greedy:
            return "greedy";
        case BotPolicy::Random:
            return "random";
        case BotPolicy::Goals:
            return "goals";
        case BotPolicy::Lookahead:
            return "lookahead";
    }
    return "";
}

// A match count of 3 in a wanted colour weighs 3 + 10 * 4 = 43, and one wanted obstacle beside the
// landing cell makes it 48.
int GoalWeight(const Board& b, const ValidMoviment& m) {
    int w = m.QtdeMatch;
    const Token* moving = m.Origem ? m.Origem->Token() : nullptr;
    if (!moving || !m.Destino) return w;
    const BoardObjectives& o = b.Objectives;
    if (ColourWanted(o, moving->tokenname)) w += kWantedColour * (m.QtdeMatch + 1);
    const int c = m.Destino->Coluna, r = m.Destino->Linha;
    for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        // The origin is left out because the moved token is leaving it.
        const BoardTab* n = b.Tabs(c + dc, r + dr);
        if (n && n != m.Origem && ObstacleWanted(o, n->Token())) w += kObstacleHit;
    }
    if (m.Destino->GoldTile > 0 && o.GoldTile.ExistsAndNotCompleted()) w += kObstacleHit;
    return w;
}

// The result points into the board's list, or for the lookahead possibly at storage of its own, so
// it should be used before the list is refilled or another choice is made.
const ValidMoviment* ChooseMove(const Board& b, BotPolicy policy, Random& random) {
    const auto& list = b.ValidMovimentList;
    if (list.empty()) return nullptr;
    switch (policy) {
        case BotPolicy::Greedy:
            return &list.front();
        case BotPolicy::Random:
            return &list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
        case BotPolicy::Goals: {
            const ValidMoviment* best = &list.front();
            int bestWeight = GoalWeight(b, *best);
            for (const ValidMoviment& m : list) {
                const int w = GoalWeight(b, m);
                // Strictly greater, so among equal weights the earliest move in the list wins and
                // the choice is repeatable.
                if (w > bestWeight) {
                    best = &m;
                    bestWeight = w;
                }
            }
            return best;
        }
        case BotPolicy::Lookahead:
            return ChooseLookahead(b);
    }
    return &list.front();
}

}  // namespace mw
