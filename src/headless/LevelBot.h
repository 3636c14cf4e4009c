// The bot's choice of move: greedy, random, the move that best advances the level's goals, or the one
// whose whole cascade does (headless/Lookahead.h).
#pragma once

#include <optional>
#include <string>

#include "board/ValidMoviment.h"

namespace mw {

class Board;
class Random;

enum class BotPolicy { Greedy, Random, Goals, Lookahead };

std::optional<BotPolicy> ParseBotPolicy(const std::string& name);  // "greedy", "random", "goals", "lookahead"
const char* BotPolicyName(BotPolicy policy);

// How much a move helps the goals still open: its line, weighted up for a colour that is wanted and
// for the obstacles and gold tiles it would hit.
int GoalWeight(const Board& board, const ValidMoviment& move);

// The move to play from `board.ValidMovimentList` (filled by ShowHint), or for the lookahead a swap of an
// on-board power-up that fires it; nullptr when the list is empty.
const ValidMoviment* ChooseMove(const Board& board, BotPolicy policy, Random& random);

}  // namespace mw
