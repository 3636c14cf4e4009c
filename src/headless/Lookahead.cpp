// The lookahead bot: a swap played to the end of its cascade on a plain copy of the board.
#include "headless/Lookahead.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <utility>

#include "board/Board.h"
#include "board/BoardTab.h"
#include "board/ValidMoviment.h"
#include "tokens/MatchShape.h"
#include "tokens/Pictures.h"
#include "tokens/Token.h"

namespace mw {

namespace {

using SimPiece = SimBoard::Piece;
using Cell = SimBoard::Cell;

// A cascade that keeps going this long is cut: the refill is unknown, so only falls of known pieces
// can line up, and those end soon.
constexpr int kMaxRounds = 40;

// Predicts what a swap would do by playing it on a simplified copy of the board, and picks the
// swap with the best outcome. SimBoard::From takes the copy and SimGoals::From the open goals;
// Simulate runs a Cascade on its own copy and counts the results in a SimOutcome, which
// ScoreOutcome and GoalProgress turn into numbers. ChooseLookahead ties these together: it first
// looks for a power-up to fire without making a line, then scores the valid moves. Refilled cells
// become Unknown pieces that fall but never line up, so a prediction rests on known pieces alone.
bool IsPowerUp(SimPiece p) {
    return p == SimPiece::Burst || p == SimPiece::Cross || p == SimPiece::RocketColumn ||
           p == SimPiece::RocketRow;
}

// A trap pins a plain token to its cell. Empty also gives false, which is why Fall tests for it
// separately.
bool Falls(const Cell& x) {
    switch (x.piece) {
        case SimPiece::Plain:
            return x.trap == TabObstacle::None;
        case SimPiece::Burst:
        case SimPiece::Cross:
        case SimPiece::RocketColumn:
        case SimPiece::RocketRow:
        case SimPiece::Key:
        case SimPiece::Item:
        case SimPiece::Unknown:
            return true;
        default:
            return false;
    }
}

// The hits a rock ("rock_01", "rock_02"), metal ("metal_01" … "_03") or big-rock piece ("…_1", "…_2")
// still takes, read from its picture.
int LayersLeft(TipoToken kind, const std::string& picture) {
    // Each picture stands for one stage of damage: "metal_02" has taken one hit of three, so 2 are
    // left.
    if (kind == TipoToken::Rock) return picture == "rock_01" ? 2 : 1;
    if (kind == TipoToken::Metal) return picture == "metal_01" ? 3 : picture == "metal_02" ? 2 : 1;
    // The length test comes first because size() - 2 would wrap around on a shorter name.
    if (IsBigRockSection(kind))
        return picture.size() >= 2 && picture.compare(picture.size() - 2, 2, "_1") == 0 ? 2 : 1;
    return 1;
}

// Kinds with a single value are matched by the switch, and families of kinds by the helper tests
// in the default branch.
SimPiece PieceOf(TipoToken kind) {
    switch (kind) {
        case TipoToken::Token:
            return SimPiece::Plain;
        case TipoToken::PowerUp01:
            return SimPiece::Burst;
        case TipoToken::PowerUp02:
            return SimPiece::Cross;
        case TipoToken::PowerUp03A:
            return SimPiece::RocketColumn;
        case TipoToken::PowerUp03B:
            return SimPiece::RocketRow;
        case TipoToken::Rock:
            return SimPiece::Rock;
        case TipoToken::Gate:
            return SimPiece::Gate;
        case TipoToken::Imp:
            return SimPiece::Imp;
        case TipoToken::Metal:
            return SimPiece::Metal;
        case TipoToken::LevelItem:
            return SimPiece::Item;
        default:
            if (IsBigRockSection(kind)) return SimPiece::BigRock;
            if (IsKey(kind)) return SimPiece::Key;
            if (IsLock(kind)) return SimPiece::Lock;
            // Other pieces stay where they are: they neither fall, line up nor take hits.
            return SimPiece::Other;
    }
}

// Any name that is not one of the three tested counts as a row rocket.
SimPiece PowerUpPiece(const std::string& name) {
    if (name == "PowerUp01") return SimPiece::Burst;
    if (name == "PowerUp02") return SimPiece::Cross;
    if (name == "PowerUp03A") return SimPiece::RocketColumn;
    return SimPiece::RocketRow;
}

// One cascade on a board of its own.
class Cascade {
  public:
    // Works on the caller's board and outcome by reference, so both change in place and must
    // outlive the cascade.
    Cascade(SimBoard& b, SimOutcome& o) : b_(b), o_(o), hit_(b.cells.size()) {}

    void Swap(int c1, int r1, int c2, int r2) {
        // The whole cell moves, trap and layers included; the gold flag is then swapped back
        // below.
        std::swap(b_.At(c1, r1), b_.At(c2, r2));
        // Gold tiles stay with their cells.
        std::swap(b_.At(c1, r1).gold, b_.At(c2, r2).gold);
        // Remembered so that ClearGroup can put a new power-up where the player's token landed.
        swapped_[0] = {c1, r1};
        swapped_[1] = {c2, r2};
        // A power-up swapped fires where it now stands.
        for (const auto& [c, r] : swapped_)
            if (IsPowerUp(b_.At(c, r).piece)) fire_.push_back({c, r});
    }

    // Each round finds the lines on a settled board, clears them, fires the power-ups, places the
    // new ones and lets everything fall. It ends when a round finds neither a line nor a power-up
    // waiting.
    void Run() {
        for (int round = 0; round < kMaxRounds; ++round) {
            // An obstacle takes one hit a round, so the marks are wiped at the start of each.
            std::fill(hit_.begin(), hit_.end(), 0);
            std::vector<std::vector<int>> groups = Groups();
            // Tells whether the swap itself made a line, apart from lines that later falls bring;
            // ChooseLookahead relies on the difference.
            if (round == 0) o_.lined = !groups.empty();
            if (groups.empty() && fire_.empty()) return;
            std::vector<std::pair<int, SimPiece>> made;
            for (const std::vector<int>& g : groups)
                if (const auto p = ClearGroup(g, round == 0); p.first >= 0) made.push_back(p);
            // Blasts can add power-ups to the queue while it is being emptied, so a chain reaction
            // finishes within the round.
            while (!fire_.empty()) {
                const auto [c, r] = fire_.front();
                fire_.erase(fire_.begin());
                Fire(c, r);
            }
            // New power-ups are set down after the blasts, so this round's blasts cannot set them
            // off, and before the fall, so their cells do not count as gaps.
            for (const auto& [i, piece] : made) {
                Cell& x = b_.cells[static_cast<size_t>(i)];
                x.piece = piece;
                x.colour = -1;
                x.trap = TabObstacle::None;
            }
            Settle();
        }
    }

  private:
    // Cells are numbered down each column in turn. With 10 rows, column 2 row 3 is 23, and 23 / 10
    // and 23 % 10 give the pair back.
    int Index(int c, int r) const { return c * b_.rows + r; }

    bool Lines(int c, int r, int colour) const {
        if (!b_.Inside(c, r)) return false;
        const Cell& x = b_.At(c, r);
        return x.piece == SimPiece::Plain && x.colour == colour;  // a trapped token lines up too
    }

    // Every line of three or more, crossing lines of one colour joined into one group.
    std::vector<std::vector<int>> Groups() const {
        const int n = static_cast<int>(b_.cells.size());
        std::vector<int> parent(static_cast<size_t>(n));
        // Each cell starts as the root of its own set; run then merges the cells of a line.
        std::iota(parent.begin(), parent.end(), 0);
        std::vector<char> inLine(static_cast<size_t>(n), 0);
        auto find = [&parent](int i) {
            // Shortens the chain of parents on the way up, which keeps later lookups quick.
            while (parent[static_cast<size_t>(i)] != i)
                i = parent[static_cast<size_t>(i)] =
                    parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
            return i;
        };
        auto run = [&](int c, int r, int dc, int dr) {
            const Cell& x = b_.At(c, r);
            if (x.piece != SimPiece::Plain) return;
            if (Lines(c - dc, r - dr, x.colour)) return;  // not the start of the run
            int len = 1;
            while (Lines(c + dc * len, r + dr * len, x.colour))
                ++len;
            if (len < 3) return;
            const int first = Index(c, r);
            // Joining every cell to the first merges whole groups where lines cross: a row through
            // columns 2 to 4 and a column downwards from its middle cell, three cells each, end up
            // as one group of five.
            for (int k = 0; k < len; ++k) {
                const int i = Index(c + dc * k, r + dr * k);
                inLine[static_cast<size_t>(i)] = 1;
                parent[static_cast<size_t>(find(i))] = find(first);
            }
        };
        for (int c = 0; c < b_.cols; ++c)
            for (int r = 0; r < b_.rows; ++r) {
                run(c, r, 1, 0);
                run(c, r, 0, 1);
            }
        std::vector<std::vector<int>> groups;
        // Maps the root of a set to its group number, with -1 until the first cell of that set
        // turns up.
        std::vector<int> slot(static_cast<size_t>(n), -1);
        // Going up by index leaves each group sorted by column and then by row, an order
        // ClearGroup's shape depends on.
        for (int i = 0; i < n; ++i) {
            if (!inLine[static_cast<size_t>(i)]) continue;
            int& s = slot[static_cast<size_t>(find(i))];
            if (s < 0) {
                s = static_cast<int>(groups.size());
                groups.emplace_back();
            }
            groups[static_cast<size_t>(s)].push_back(i);
        }
        return groups;
    }

    // Clears one group; a long free line leaves a power-up: its cell and kind, or {-1, …}.
    std::pair<int, SimPiece> ClearGroup(const std::vector<int>& g, bool firstRound) {
        // Trapped tokens count towards the line, but a single one in it prevents a power-up.
        bool trapped = false;
        std::vector<MatchCell> shape;
        for (const int i : g) {
            trapped = trapped || b_.cells[static_cast<size_t>(i)].trap != TabObstacle::None;
            shape.push_back({i / b_.rows, i % b_.rows});
        }
        const bool powerUp = g.size() >= 4 && !trapped;
        for (const int i : g) {
            Cell& x = b_.cells[static_cast<size_t>(i)];
            if (x.trap != TabObstacle::None) {
                TrapHit(x);  // the trap takes the blow; the token stays and hits nothing around
                continue;
            }
            ClearToken(x);
            // Passing the whole group keeps its members from hitting each other.
            HitAround(i / b_.rows, i % b_.rows, g);
        }
        if (!powerUp) return {-1, SimPiece::Empty};
        // The power-up stands where the swapped token landed, else at the line's lowest cell.
        int at = g.front();
        // Rows grow downwards, so the largest row is the lowest cell.
        for (const int i : g)
            if (i % b_.rows > at % b_.rows) at = i;
        // Later rounds come from falls, where no swapped cell has a meaning. If both swapped cells
        // lie in the group, the second one wins.
        if (firstRound)
            for (const auto& [c, r] : swapped_)
                if (std::find(g.begin(), g.end(), Index(c, r)) != g.end()) at = Index(c, r);
        if (shape.size() >= 2 && shape[0].Coluna != shape[1].Coluna && shape[0].Linha != shape[1].Linha)
            std::swap(shape[1], shape.back());  // a straight line names its direction by its first two
        const SimPiece piece = PowerUpPiece(PowerUpForMatch(shape));
        (piece == SimPiece::Burst ? o_.bursts : piece == SimPiece::Cross ? o_.crosses : o_.rockets) += 1;
        return {at, piece};
    }

    // Tallies before it wipes the colour. A colour outside the counted range still adds to
    // tokensCleared, and gold is counted once because its flag is dropped with the token.
    void ClearToken(Cell& x) {
        if (x.colour >= 0 && x.colour < SimBoard::kColours)
            o_.colourCleared[static_cast<size_t>(x.colour)] += 1;
        o_.tokensCleared += 1;
        if (x.gold) {
            o_.gold += 1;
            x.gold = false;
        }
        x.piece = SimPiece::Empty;
        x.colour = -1;
    }

    // A chain opens at one blow. Ice with two layers records a layer hit first and gives way at
    // the second blow, leaving the token free to fall.
    void TrapHit(Cell& x) {
        if (x.trap == TabObstacle::Chain) {
            x.trap = TabObstacle::None;
            o_.chains += 1;
        } else if (x.trap == TabObstacle::Ice) {
            if (--x.trapLayers > 0) {
                o_.layerHits += 1;
            } else {
                x.trap = TabObstacle::None;
                o_.ice += 1;
            }
        }
    }

    // A cleared token's four neighbours take a hit, each once a round; tokens of its own line none.
    void HitAround(int c, int r, const std::vector<int>& line) {
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nc = c + dc, nr = r + dr;
            if (!b_.Inside(nc, nr)) continue;
            const int i = Index(nc, nr);
            // The search matters for lines, where cells not yet cleared still stand beside this
            // one; a blast passes an empty line.
            if (std::find(line.begin(), line.end(), i) != line.end()) continue;
            HitObstacle(nc, nr);
        }
    }

    // With 2 layers the first hit only adds to layerHits; the second raises the given counter and
    // empties the cell.
    void Break(Cell& x, int& count) {
        if (--x.layers > 0) {
            o_.layerHits += 1;
            return;
        }
        count += 1;
        // The gold flag is carried over, since the tile belongs to the cell and is still to be
        // collected by a token cleared there.
        x = Cell{SimPiece::Empty, -1, TabObstacle::None, 0, 0, x.gold};
    }

    // What a neighbour's clearing does to an obstacle; true when the cell held one.
    bool HitObstacle(int c, int r) {
        char& once = hit_[static_cast<size_t>(Index(c, r))];
        Cell& x = b_.At(c, r);
        switch (x.piece) {
            case SimPiece::Imp:
            case SimPiece::Rock:
            case SimPiece::Gate:
            case SimPiece::Metal:
            case SimPiece::BigRock:
                break;
            default:
                return false;
        }
        // Reports true although nothing happens, so that Strike knows the cell is an obstacle and
        // stops there.
        if (once) return true;  // still shaking off this round's blow
        once = 1;
        switch (x.piece) {
            case SimPiece::Imp:
                // These kinds go at a single blow, whatever layer count the cell was given.
                x.layers = 1;
                Break(x, o_.imps);
                break;
            case SimPiece::Gate:
                x.layers = 1;
                Break(x, o_.gates);
                break;
            case SimPiece::Rock:
                Break(x, o_.rocks);
                break;
            case SimPiece::Metal:
                Break(x, o_.metal);
                break;
            default:
                Break(x, o_.bigRocks);
                break;
        }
        return true;
    }

    // A power-up's blast on one cell.
    void Strike(int c, int r) {
        if (!b_.Inside(c, r)) return;
        Cell& x = b_.At(c, r);
        if (IsPowerUp(x.piece)) {
            // Queued rather than fired at once, which keeps the blasts in order and avoids deep
            // recursion.
            fire_.push_back({c, r});
            return;
        }
        // Obstacles have been dealt with by the call; ingredients, keys, unknown pieces and empty
        // cells are untouched by a blast.
        if (HitObstacle(c, r) || x.piece != SimPiece::Plain) return;
        if (x.trap != TabObstacle::None) {
            TrapHit(x);
            return;
        }
        ClearToken(x);
        // A token cleared by a blast hits its neighbours just as one cleared in a line does.
        HitAround(c, r, {});
    }

    void Fire(int c, int r) {
        Cell& x = b_.At(c, r);
        const SimPiece kind = x.piece;
        // The same power-up can be queued twice when two blasts reach it before its turn; the
        // second time its cell no longer holds one.
        if (!IsPowerUp(kind)) return;  // already fired by an earlier blast
        // Emptied before the blast, because a rocket's sweep passes over its own cell and would
        // queue itself again.
        x.piece = SimPiece::Empty;
        o_.powerUpsFired += 1;
        switch (kind) {
            case SimPiece::Burst:
                // Reaches two steps along each diagonal, eight cells in all.
                for (const int d : {1, 2})
                    for (const auto& [sc, sr] :
                         {std::pair{-1, -1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{1, 1}})
                        Strike(c + sc * d, r + sr * d);
                break;
            case SimPiece::Cross:
                // Reaches three steps in each straight direction, twelve cells in all; obstacles
                // on the way do not stop it.
                for (int d = 1; d <= 3; ++d)
                    for (const auto& [sc, sr] :
                         {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                        Strike(c + sc * d, r + sr * d);
                break;
            case SimPiece::RocketColumn:
                for (int rr = 0; rr < b_.rows; ++rr)
                    Strike(c, rr);
                break;
            default:
                for (int cc = 0; cc < b_.cols; ++cc)
                    Strike(cc, r);
                break;
        }
    }

    // Everything that can fall does, down to a wall or a piece that stays; the gaps above are refilled
    // with what cannot be known. Ingredients and keys with nothing but walls and locks below land.
    void Settle() {
        // A landed piece leaves a gap, so the columns fall again until nothing lands. This ends
        // because each landing uses up an ingredient or key and the refill brings only unknown
        // pieces.
        for (;;) {
            for (int c = 0; c < b_.cols; ++c)
                Fall(c);
            bool landed = false;
            for (int c = 0; c < b_.cols; ++c)
                for (int r = 0; r < b_.rows; ++r) {
                    Cell& x = b_.At(c, r);
                    if ((x.piece != SimPiece::Item && x.piece != SimPiece::Key) || !AtBottom(c, r)) continue;
                    (x.piece == SimPiece::Item ? o_.itemsLanded : o_.keysLanded) += 1;
                    x.piece = SimPiece::Empty;
                    landed = true;
                }
            if (!landed) return;
        }
    }

    // Holds at once for the last row, where nothing lies below. A gap or any other piece
    // underneath means the piece has not landed yet.
    bool AtBottom(int c, int r) const {
        for (int rr = r + 1; rr < b_.rows; ++rr) {
            const SimPiece p = b_.At(c, rr).piece;
            if (p != SimPiece::Wall && p != SimPiece::Lock) return false;
        }
        return true;
    }

    // Works upwards from the last row and packs each stretch between fixed pieces on its own, so
    // nothing falls past a wall, an obstacle or a trapped token.
    void Fall(int c) {
        int r = b_.rows - 1;
        while (r >= 0) {
            // One stretch of the column between pieces that stay.
            if (!Falls(b_.At(c, r)) && b_.At(c, r).piece != SimPiece::Empty) {
                --r;
                continue;
            }
            const int bottom = r;
            while (r >= 0 && (Falls(b_.At(c, r)) || b_.At(c, r).piece == SimPiece::Empty))
                --r;
            int write = bottom;
            // Moves pieces down in their old order. With rows 5 and 4 empty and an ingredient in
            // row 3, it lands in row 5 and itemRows grows by 2.
            for (int k = bottom; k > r; --k) {
                Cell& from = b_.At(c, k);
                if (from.piece == SimPiece::Empty) continue;
                if (write != k) {
                    Cell& to = b_.At(c, write);
                    const int rows = write - k;
                    if (from.piece == SimPiece::Item) o_.itemRows += rows;
                    if (from.piece == SimPiece::Key) o_.keyRows += rows;
                    // Only piece and colour travel; the gold flag stays with the cell.
                    to.piece = from.piece;
                    to.colour = from.colour;
                    from.piece = SimPiece::Empty;
                    from.colour = -1;
                }
                --write;
            }
            for (; write > r; --write)
                b_.At(c, write).piece = SimPiece::Unknown;
        }
    }

    SimBoard& b_;
    SimOutcome& o_;
    // One flag for each cell, set once an obstacle there has been hit in the current round.
    std::vector<char> hit_;
    // Power-ups waiting to fire, first in first out; empty again at the end of every round.
    std::vector<std::pair<int, int>> fire_;
    // The starting values give a negative index, which matches no cell of any group.
    std::pair<int, int> swapped_[2] = {{-1, -1}, {-1, -1}};
};

// Anything beyond what the goal still needs earns nothing: 5 cleared with 3 wanted counts as 3.
int Capped(int got, int wanted) {
    return std::min(got, wanted);
}

// Imps grow only out of imps: killing the last ones while the goal wants more makes it unreachable.
bool KillsTheLastImps(const SimGoals& g, const SimOutcome& o) {
    // With 5 still wanted and 3 on the board, killing all 3 is refused, while killing 2 leaves one
    // to grow from.
    return g.imps > o.imps && o.imps > 0 && o.imps >= g.impsOnBoard;
}

bool MeetsEverything(const SimGoals& g, const SimOutcome& o) {
    // Without this test a board with no open goals would count every move as a win, as all the
    // comparisons below hold for zeros.
    if (!g.Any()) return false;
    for (size_t k = 0; k < g.colour.size(); ++k)
        if (o.colourCleared[k] < g.colour[k]) return false;
    return o.gold >= g.gold && o.chains >= g.chains && o.ice >= g.ice && o.rocks >= g.rocks &&
           o.gates >= g.gates && o.imps >= g.imps && o.metal >= g.metal && o.itemsLanded >= g.items;
}

}  // namespace

SimBoard SimBoard::From(const Board& board) {
    const int cols = board.Tabs.Colunas(), rows = board.Tabs.Linhas();
    SimBoard s(cols, rows);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            Cell& x = s.At(c, r);
            const BoardTab* tab = board.Tabs(c, r);
            // The ring never takes part in a line.
            if (!tab || c == 0 || r == 0 || c == cols - 1 || r == rows - 1 || tab->IsInvisibleOrLocked())
                continue;
            // Read before the token is looked at, so an empty cell keeps its gold for whatever
            // falls there.
            x.gold = tab->GoldTile > 0;
            const Token* t = tab->Token();
            if (!t) {
                x.piece = SimPiece::Empty;
                continue;
            }
            // Tokens that are dying, blocked or still appearing are not settled, so the prediction
            // treats them like a refill.
            if (t->Morrendo || t->Blocked || t->Aparecendo) {
                x.piece = SimPiece::Unknown;
                continue;
            }
            const TipoToken kind = t->Info.TipoToken;
            x.piece = PieceOf(kind);
            x.trap = t->PresoPattern();
            if (x.trap == TabObstacle::Ice) x.trapLayers = PictureName(t->Obstacle) == "ice_01" ? 2 : 1;
            if (x.trap == TabObstacle::Chain) x.trapLayers = 1;
            // Big rock sections carry their stage in the token name, the other kinds in the
            // picture being shown.
            const std::string picture = IsBigRockSection(kind) ? t->tokenname : PictureName(t->tokenSprite);
            x.layers = LayersLeft(kind, picture);
            if (x.piece == SimPiece::Plain) {
                // The token's number serves as its colour; the sprite noted under it lets
                // SimGoals::From match goals, which name sprites and not numbers.
                x.colour = t->TokenID;
                if (t->TokenID >= 0 && t->TokenID < kColours)
                    s.names[static_cast<size_t>(t->TokenID)] = t->Info.TokenSprite;
            }
        }
    return s;
}

// The board comes by value, so one snapshot can serve many trials. A swap reaching outside the
// board gives an empty outcome and an unchanged board in `after`.
SimOutcome Simulate(SimBoard board, int c1, int r1, int c2, int r2, SimBoard* after) {
    SimOutcome o;
    if (board.Inside(c1, r1) && board.Inside(c2, r2)) {
        Cascade cascade(board, o);
        cascade.Swap(c1, r1, c2, r2);
        cascade.Run();
    }
    if (after) *after = std::move(board);
    return o;
}

// Holds what is still missing, not the full targets: a goal of 20 with 15 done enters as 5, and a
// finished or absent one as 0.
SimGoals SimGoals::From(const Board& board, const SimBoard& sim) {
    SimGoals g;
    const BoardObjectives& o = board.Objectives;
    auto left = [](const BoardObjective& x) {
        return x.ExistsAndNotCompleted() ? x.Qtde - x.QtdeCompleted : 0;
    };
    for (const BoardObjective* t : {&o.Token1, &o.Token2, &o.Token3, &o.Token4, &o.Token5}) {
        if (!left(*t)) continue;
        for (size_t k = 0; k < sim.names.size(); ++k)
            if (!sim.names[k].empty() && sim.names[k] == t->spriteId) g.colour[k] += left(*t);
    }
    g.gold = left(o.GoldTile);
    g.chains = left(o.Chain);
    g.ice = left(o.Ice);
    g.rocks = left(o.Rock);
    g.gates = left(o.Gate);
    g.imps = left(o.Imp);
    g.metal = left(o.Metal);
    for (const BoardLevelItem& item : board.LevelItems.Items)
        if (item.LevelObjective && item.Qtde > item.QtdeCompleted) g.items += item.Qtde - item.QtdeCompleted;
    // Needed by KillsTheLastImps to tell whether a move would wipe them out.
    for (const SimBoard::Cell& x : sim.cells)
        g.impsOnBoard += x.piece == SimPiece::Imp ? 1 : 0;
    // In the other game modes movesLeft keeps its default value.
    if (board.BoardGameMode == BoardGameMode::MovesLimited) g.movesLeft = board.MovementsLeft();
    return g;
}

// Looks at goals alone; impsOnBoard and movesLeft describe the board and do not count.
bool SimGoals::Any() const {
    for (const int c : colour)
        if (c > 0) return true;
    return gold + chains + ice + rocks + gates + imps + metal + items > 0;
}

// Three tokens of a wanted colour and one wanted gold tile give 10 * 3 + 30 = 60.
int GoalProgress(const SimGoals& g, const SimOutcome& o) {
    constexpr int kColour = 10, kPiece = 30, kLayer = 8, kItemRow = 5, kItemLanded = 60;
    constexpr int kKeyRow = 4, kKeyLanded = 40;
    int p = 0;
    for (size_t k = 0; k < g.colour.size(); ++k)
        p += kColour * Capped(o.colourCleared[k], g.colour[k]);
    p += kPiece * (Capped(o.gold, g.gold) + Capped(o.chains, g.chains) + Capped(o.ice, g.ice) +
                   Capped(o.rocks, g.rocks) + Capped(o.gates, g.gates) + Capped(o.imps, g.imps) +
                   Capped(o.metal, g.metal));
    // Damage that does not break a piece counts only while a goal asks for a kind that has layers.
    if (g.ice + g.rocks + g.metal > 0) p += kLayer * o.layerHits;
    if (g.items > 0) p += kItemRow * o.itemRows + kItemLanded * Capped(o.itemsLanded, g.items);
    // A key opens a locked part of the board, where goals usually wait.
    p += kKeyRow * o.keyRows + kKeyLanded * o.keysLanded;
    return p;
}

int ScoreOutcome(const SimGoals& g, const SimOutcome& o) {
    constexpr int kWin = 1000000, kBurst = 18, kCross = 25, kRocket = 22, kObstacle = 4;
    // The win bonus is meant to outweigh ordinary points, and the cleared tokens decide between
    // two winning moves.
    if (MeetsEverything(g, o)) return kWin + o.tokensCleared;
    if (KillsTheLastImps(g, o)) return -kWin;
    // A progress of 60 becomes 240. With 3 moves left `later` is 2, so a cross made on the way
    // adds 50.
    int s = GoalProgress(g, o) * 4;
    // A power-up pays off on a later move: worth less as the moves run out, nothing on the last.
    const int later = std::clamp(g.movesLeft - 1, 0, 4);
    s += later * (kBurst * o.bursts + kCross * o.crosses + kRocket * o.rockets);
    // Obstacles no goal asks for still wall off cells and block the falls.
    s += kObstacle * (o.rocks + o.gates + o.metal + o.bigRocks + o.chains + o.ice + o.imps);
    return s + o.tokensCleared;
}

// Runs in two passes over one snapshot. The first tries power-ups against their four neighbours,
// and the second, reached only when that finds nothing, scores the valid moves.
const ValidMoviment* ChooseLookahead(const Board& board) {
    const std::vector<ValidMoviment>& list = board.ValidMovimentList;
    if (list.empty()) return nullptr;
    const SimBoard sim = SimBoard::From(board);
    const SimGoals goals = SimGoals::From(board, sim);

    // A power-up swapped with a neighbour that makes no line fires without spending a move: taken
    // whenever it advances a goal.
    thread_local ValidMoviment freeFire;
    // Starting at 0 with a strict comparison means a firing that brings no progress is not taken.
    int bestFree = 0;
    const ValidMoviment* chosen = nullptr;
    for (int c = 0; c < sim.cols; ++c)
        for (int r = 0; r < sim.rows; ++r) {
            const Token* p = board.BoardTokenInColunaLinha(c, r);
            // The snapshot must show a power-up and the real token must accept being picked up;
            // either alone is not enough.
            if (!IsPowerUp(sim.At(c, r).piece) || !p || !p->PodeFocar(true)) continue;
            for (const auto& [dc, dr] :
                 {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}}) {
                const Token* n = board.BoardTokenInColunaLinha(c + dc, r + dr);
                if (!n || !n->PodeFocar(true) || !sim.Inside(c + dc, r + dr) ||
                    sim.At(c + dc, r + dr).piece == SimPiece::Wall)
                    continue;
                const SimOutcome o = Simulate(sim, c, r, c + dc, r + dr);
                // A swap that makes a line is an ordinary move and is left to the second pass.
                if (o.lined) continue;
                if (KillsTheLastImps(goals, o)) continue;
                // A firing that finishes the level beats any progress value.
                const int progress = MeetsEverything(goals, o) ? INT_MAX : GoalProgress(goals, o);
                if (progress > bestFree) {
                    bestFree = progress;
                    freeFire.Origem = board.Tabs(c, r);
                    freeFire.Destino = board.Tabs(c + dc, r + dr);
                    freeFire.QtdeMatch = 0;
                    chosen = &freeFire;
                }
            }
        }
    if (chosen) return chosen;

    // Low enough that even a move scored as a loss is chosen when there is nothing better.
    int best = INT_MIN;
    for (const ValidMoviment& m : list) {
        if (!m.Origem || !m.Destino) continue;
        const int s = ScoreOutcome(
            goals, Simulate(sim, m.Origem->Coluna, m.Origem->Linha, m.Destino->Coluna, m.Destino->Linha));
        // On equal scores the earlier move in the list stays.
        if (s > best) {
            best = s;
            chosen = &m;
        }
    }
    // The first entry is the fallback when every move in the list lacks a cell.
    return chosen ? chosen : &list.front();
}

}  // namespace mw
