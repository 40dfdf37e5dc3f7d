/*
 * Searches for winning sequences of cuts and estimates how hard a level is, using the rules model
 * to judge each cut. Chains lists the candidate cuts of a position; Search tries them best first
 * and backtracks, and Widening repeats it with more branches per position. Solve and Shorten set
 * the budget in spent and limit before they call Widening, and Search uses those together with
 * visited, so one solver object cannot run two searches at once. Measure combines random games
 * from Playout with searches that start after sampled first cuts.
 */
#include "solve_level/LevelSolver.hpp"

#include <algorithm>
#include <unordered_set>

namespace solver {
namespace {

const int kSideColumn[4] = {0, 1, 0, -1};
const int kSideRow[4] = {1, 0, -1, 0};
constexpr int kCarefulAttempts = 8; // draws a careful player makes before a losing cut

// Keeps the result next to its chain so that the chosen option can be followed without simulating
// the cut again.
struct Scored {
    Chain chain;
    CutResult result;
    int score = 0;
};

} // namespace

LevelSolver::LevelSolver(const LevelModel& _level, SolverSettings _settings)
    : level(_level), rules(_level), settings(_settings) {}

// Chains worth trying: every cell set that a drag can draw, starting next to open
// ground, with few characters that the front row cannot take (they go to the dock).
std::vector<Chain> LevelSolver::Chains(const PlayState& _state) const {
    const std::vector<int> fronts = rules.ServableFronts(_state);
    auto isFrontColour = [&](int _cell) {
        return std::find(fronts.begin(), fronts.end(), level.cells[static_cast<std::size_t>(_cell)].colour) !=
               fronts.end();
    };
    // An empty hole counts with its full capacity: with a capacity of 3, one hole holding 2 and
    // one empty give 1 + 3 = 4. Colours are ignored here, so this is only a bound for pruning and
    // the real verdict comes from rules.Cut.
    int freeSlots = 0;
    for (const PlayState::Hole& hole : _state.dock) {
        freeSlots += level.holeCapacity - hole.count;
    }
    const int offLimit = std::min(3, freeSlots);

    std::vector<Chain> chains;
    std::unordered_set<CellMask> seen;
    std::vector<int> path;
    auto live = [&](int _cell) { return _cell >= 0 && (_state.cut >> _cell & 1ULL) == 0; };
    auto extend = [&](auto&& _self, CellMask _mask, int _off) -> void {
        // A set of cells is stored once, whatever order it was drawn in, but the walk goes on even
        // from a known set: another path ends on another cell and can grow into sets the first
        // could not reach.
        if (seen.insert(_mask).second) {
            chains.push_back({_mask, path});
        }
        if (static_cast<int>(path.size()) >= settings.maxChain) {
            return;
        }
        const LevelModel::Cell& last = level.cells[static_cast<std::size_t>(path.back())];
        for (int side = 0; side < 4; ++side) {
            const int next = level.CellAt(last.column + kSideColumn[side], last.row + kSideRow[side]);
            if (!live(next) || (_mask >> next & 1ULL) != 0) {
                continue;
            }
            const int off = _off + (isFrontColour(next) ? 0 : 1);
            if (off > offLimit) {
                continue;
            }
            // The path is shared by the whole recursion, so each push needs its pop. The reference
            // last points into level.cells, not into path, and stays valid when path grows.
            path.push_back(next);
            _self(_self, _mask | 1ULL << next, off);
            path.pop_back();
        }
    };
    for (int cell = 0; cell < static_cast<int>(level.cells.size()); ++cell) {
        // Only the first cell needs a way out already; the later ones may get theirs through the
        // cells cut with them.
        if (!live(cell) || rules.ExitDistance(cell, _state.cut) < 0) {
            continue;
        }
        const int off = isFrontColour(cell) ? 0 : 1;
        if (off > offLimit) {
            continue;
        }
        path.assign(1, cell);
        extend(extend, 1ULL << cell, off);
    }
    return chains;
}

bool LevelSolver::Search(const PlayState& _state, int _width, int _maxCuts, std::vector<Chain>& _line) {
    // The line holds the cuts made so far, so its length is also the depth of the search.
    const int cuts = static_cast<int>(_line.size()) + 1; // counting the cut made here
    if (cuts > _maxCuts) {
        return false;
    }
    std::vector<Scored> options;
    for (Chain& chain : Chains(_state)) {
        // One unit of budget is one simulated cut. Running out returns false just like a failed
        // search, so callers look at spent to tell the two apart.
        if (spent >= limit) {
            return false;
        }
        ++spent;
        CutResult result = rules.Cut(_state, chain.cells);
        // Stricter than the rules: a cut that leaves a character stuck is dropped even though play
        // could go on.
        if (result.outcome == Outcome::Lost || result.stuck > 0) {
            continue;
        }
        if (result.outcome == Outcome::Won) {
            _line.push_back(chain);
            return true;
        }
        int occupancy = 0;
        for (const PlayState::Hole& hole : result.state.dock) {
            occupancy += hole.count;
        }
        // Read before the result is moved away below. An advance gives all columns the same front
        // row, so the first one speaks for them all.
        const int front = result.state.columnFront.empty() ? 9 : result.state.columnFront.front();
        const int gained = result.collected + result.fromDock;
        Scored scored{std::move(chain), std::move(result), 0};
        // Large gains are favoured through the square. Gaining 4 with 2 in the dock and a chain of
        // 5 scores 48 - 6 - 5 + 16 = 53; if the cut also brings the front nearer it drops to 45,
        // or to 23 when the front is then on row 1.
        scored.score = 12 * gained - 3 * occupancy - (scored.result.advanced ? (front <= 1 ? 30 : 8) : 0) -
                       static_cast<int>(scored.chain.path.size()) + gained * gained;
        options.push_back(std::move(scored));
    }
    std::stable_sort(options.begin(), options.end(),
                     [](const Scored& _a, const Scored& _b) { return _a.score > _b.score; });
    // Tested only after the loop above, because the last permitted cut may itself be the winning
    // one.
    if (cuts >= _maxCuts) {
        return false; // no cut left after this one
    }
    int tried = 0;
    for (Scored& option : options) {
        if (tried >= _width || spent >= limit) {
            break;
        }
        // Positions already seen are known by their hash; a rare collision only skips a line.
        const std::uint64_t hash = option.result.state.Hash();
        const auto seen = visited.find(hash);
        // A position is searched again only if it is now reached in fewer cuts, as more are then
        // left. Seen first at cut 5, it is skipped at 5 or 6 but retried at 3. Skipped positions
        // do not use up the width.
        if (seen != visited.end() && seen->second <= cuts) {
            continue;
        }
        visited[hash] = cuts;
        ++tried;
        _line.push_back(option.chain);
        if (Search(option.result.state, _width, _maxCuts, _line)) {
            return true;
        }
        _line.pop_back();
    }
    return false;
}

std::optional<std::vector<Chain>> LevelSolver::Widening(const PlayState& _start, int _maxCuts) {
    for (int width : {2, 4, 8, 16, 64}) {
        // Positions given up at a smaller width may still win at a larger one, so the memory must
        // not carry over. The budget does carry over: spent is not reset between widths.
        visited.clear();
        std::vector<Chain> line;
        if (Search(_start, width, _maxCuts, line)) {
            return line;
        }
        if (spent >= limit) {
            break;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<Chain>> LevelSolver::Solve(const PlayState& _start, long long _budget) {
    spent = 0;
    limit = _budget;
    // Each cut takes at least one live cell, so no game can need more cuts than there are cells.
    return Widening(_start, static_cast<int>(level.cells.size()));
}

std::vector<Chain> LevelSolver::Shorten(const PlayState& _start, std::vector<Chain> _win, long long _budget) {
    spent = 0;
    limit = _budget;
    while (_win.size() > 1 && spent < limit) {
        // Each round demands at least one cut fewer than the best win so far, all on one shared
        // budget: a win in 9 asks for 8 or fewer, and if that finds 6 the next asks for 5. A
        // failed round keeps the last win, which need not be the shortest possible.
        std::optional<std::vector<Chain>> shorter = Widening(_start, static_cast<int>(_win.size()) - 1);
        if (!shorter) {
            break;
        }
        _win = std::move(*shorter);
    }
    return _win;
}

// A careful random player: draws one of the chains the search would try, at random,
// and draws again (up to a few times) when that cut would lose at once.
Outcome LevelSolver::Playout(std::mt19937& _random, std::vector<Chain>* _cuts) const {
    PlayState state = rules.Start();
    for (int turn = 0; turn < 200; ++turn) {
        const std::vector<Chain> chains = Chains(state);
        // No chain to draw ends the game undecided, and so does reaching the turn limit; neither
        // counts as a win in Measure.
        if (chains.empty()) {
            return Outcome::Playing;
        }
        std::uniform_int_distribution<std::size_t> pick(0, chains.size() - 1);
        CutResult result;
        const Chain* chosen = nullptr;
        // Draws are independent, so the same chain can come up twice. If each attempt loses, the
        // last one stands and the game is lost.
        for (int attempt = 0; attempt < kCarefulAttempts; ++attempt) {
            chosen = &chains[pick(_random)];
            result = rules.Cut(state, chosen->cells);
            if (result.outcome != Outcome::Lost) {
                break;
            }
        }
        if (_cuts != nullptr) {
            _cuts->push_back(*chosen);
        }
        if (result.outcome != Outcome::Playing) {
            return result.outcome;
        }
        state = result.state;
    }
    return Outcome::Playing;
}

Figures LevelSolver::Measure(const std::vector<Chain>& _solution) {
    Figures figures;
    figures.solutionCuts = static_cast<int>(_solution.size());
    // One seeded generator serves both the playouts and the shuffle below, so changing the number
    // of playouts can also change which first cuts are sampled.
    std::mt19937 random(settings.seed);
    for (int index = 0; index < settings.playouts; ++index) {
        ++figures.playouts;
        figures.playoutWins += Playout(random, nullptr) == Outcome::Won ? 1 : 0;
    }

    // First cuts that do not lose at once: how many still leave a win for the search.
    const PlayState start = rules.Start();
    std::vector<CellMask> firsts;
    for (const Chain& chain : Chains(start)) {
        const CutResult result = rules.Cut(start, chain.cells);
        if (result.stuck == 0) {
            firsts.push_back(chain.cells);
        }
    }
    std::shuffle(firsts.begin(), firsts.end(), random);
    if (static_cast<int>(firsts.size()) > settings.firstCutSample) {
        firsts.resize(static_cast<std::size_t>(settings.firstCutSample));
    }
    for (CellMask first : firsts) {
        ++figures.firstCuts;
        const CutResult result = rules.Cut(start, first);
        // Solve resets the budget, so each first cut gets the full amount. A search that runs out
        // counts as not winnable, which makes the figure a lower bound.
        if (result.outcome == Outcome::Won ||
            (result.outcome == Outcome::Playing && Solve(result.state, settings.firstCutBudget))) {
            ++figures.winnableFirstCuts;
        }
    }
    return figures;
}

} // namespace solver
