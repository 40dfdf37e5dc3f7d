#pragma once

// Searches a level's cuts for a winning sequence and measures how hard the
// level is: how many distinct first cuts keep it winnable, and how often a
// player who cuts random one-colour chains wins.

#include "solve_level/LevelModel.hpp"

#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace solver {

struct Chain {
    CellMask cells = 0;
    std::vector<int> path; // cell indices in drawing order
};

struct SolverSettings {
    int maxChain = 7;          // longest chain tried
    long long budget = 400000; // model cuts the search may try
    int playouts = 400;
    unsigned seed = 1;
    int firstCutSample = 80; // first cuts checked for the winnable-after figure
    long long firstCutBudget = 20000;
    long long shortenBudget = 200000; // model cuts spent looking for a win with fewer cuts
};

struct Figures {
    int solutionCuts = 0;
    int firstCuts = 0;         // distinct first cuts checked
    int winnableFirstCuts = 0; // of those, the ones after which the search still wins
    int playouts = 0;
    int playoutWins = 0;
};

class LevelSolver {
public:
    LevelSolver(const LevelModel& _level, SolverSettings _settings);

    // A winning sequence of chains, or nothing within the budget.
    std::optional<std::vector<Chain>> Solve(const PlayState& _start, long long _budget);
    // A win with fewer cuts than _win, as few as the budget finds, or _win itself.
    std::vector<Chain> Shorten(const PlayState& _start, std::vector<Chain> _win, long long _budget);
    Figures Measure(const std::vector<Chain>& _solution);
    // One game of the careful random player: its cuts and the outcome the model expects.
    Outcome Playout(std::mt19937& _random, std::vector<Chain>* _cuts) const;
    const Rules& GetRules() const { return rules; }

private:
    std::vector<Chain> Chains(const PlayState& _state) const;
    std::optional<std::vector<Chain>> Widening(const PlayState& _start, int _maxCuts);
    bool Search(const PlayState& _state, int _width, int _maxCuts, std::vector<Chain>& _line);

    const LevelModel& level;
    Rules rules;
    SolverSettings settings;
    std::unordered_map<std::uint64_t, int> visited; // position hash to the fewest cuts it was reached in
    long long spent = 0;
    long long limit = 0;
};

} // namespace solver
