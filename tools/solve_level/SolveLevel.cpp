// snipwalk_solve_level [options] LEVEL.json
// Searches a level's cuts for a win, writes it as a headless input file (a drag
// and a settle per cut) and prints the level's difficulty figures. Exits 1 when
// no win is found within the budget, 2 on a bad command line or level file.
#include "solve_level/LevelSolver.hpp"

#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// The defaults quoted here are typed by hand and repeat those in SolverSettings, so a change to
// either place needs the same change in the other.
constexpr const char* kUsage =
    "usage: snipwalk_solve_level [options] LEVEL.json\n"
    "  --assets DIR       design settings from DIR/Settings/Design.json (default: the game's defaults)\n"
    "  --output FILE      write the winning cuts as a headless input file (default: standard output)\n"
    "  --max-chain N      longest chain tried (default 7)\n"
    "  --budget N         model cuts the search may try (default 400000)\n"
    "  --playouts N       games of the careful player (default 400; 0: no figures)\n"
    "  --first-cuts N     first cuts checked for winnability (default 80)\n"
    "  --seed N           seed of the figures (default 1)\n"
    "  --figures FILE     also write the figures as JSON\n"
    "  --random-game FILE instead of solving, write one game of the careful player (seeded by\n"
    "                     --seed) with the outcome the model expects, to check the model against the game\n";

// Hands back exit code 2 so that main can report and leave in one return statement. The message
// goes to the error stream because standard output may be carrying the winning cuts.
int Fail(const std::string& _message) {
    std::cerr << "snipwalk_solve_level: " << _message << "\n";
    return 2;
}

} // namespace

int main(int _argc, char** _argv) {
    solver::SolverSettings settings;
    std::filesystem::path assets;
    std::filesystem::path output;
    std::filesystem::path figuresFile;
    std::filesystem::path levelFile;
    std::filesystem::path randomGame;
    for (int index = 1; index < _argc; ++index) {
        const std::string argument = _argv[index];
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Each option that reaches this point takes a value, which is consumed before the option's
        // name is checked. An unknown option at the very end is therefore reported as missing its
        // value. An argument with a single dash, other than -h, falls through and is taken as the
        // level file.
        if (argument.rfind("--", 0) == 0) {
            if (index + 1 >= _argc) {
                return Fail(argument + ": missing its value");
            }
            const std::string value = _argv[++index];
            try {
                if (argument == "--assets") {
                    assets = value;
                } else if (argument == "--output") {
                    output = value;
                } else if (argument == "--random-game") {
                    randomGame = value;
                } else if (argument == "--figures") {
                    figuresFile = value;
                } else if (argument == "--max-chain") {
                    settings.maxChain = std::stoi(value);
                } else if (argument == "--budget") {
                    settings.budget = std::stoll(value);
                } else if (argument == "--playouts") {
                    settings.playouts = std::stoi(value);
                } else if (argument == "--first-cuts") {
                    settings.firstCutSample = std::stoi(value);
                } else if (argument == "--seed") {
                    settings.seed = static_cast<unsigned>(std::stoul(value));
                } else {
                    return Fail(argument + ": unknown argument (see --help)");
                }
            } catch (const std::logic_error&) {
                // Both exceptions of the std::sto* calls derive from logic_error: invalid_argument
                // for text without a number and out_of_range for one too big for the type. So
                // "--max-chain 99999999999" also ends here where int has 32 bits.
                return Fail(argument + ": not a number: " + value);
            }
            continue;
        }
        if (!levelFile.empty()) {
            return Fail("one level file at a time");
        }
        levelFile = argument;
    }
    if (levelFile.empty()) {
        return Fail("give a level file (see --help)");
    }
    // Zero playouts is allowed because it turns the figures off, while a budget or chain length of
    // zero is refused.
    if (settings.maxChain < 1 || settings.maxChain > 64 || settings.budget < 1 || settings.playouts < 0) {
        return Fail("--max-chain, --budget or --playouts out of range");
    }

    // Declared outside the try block because the solver keeps a reference to it and the write
    // lambda captures it, so it must outlive both.
    solver::LevelModel level;
    try {
        const std::filesystem::path design =
            assets.empty() ? std::filesystem::path() : assets / "Settings" / "Design.json";
        level = solver::LevelModel::Load(levelFile, design);
    } catch (const std::exception& failure) {
        return Fail(failure.what());
    }

    // Turns cuts into input lines and returns false if the file can't be written. The header must
    // end with its own newline, since the first drag line is appended straight after it.
    auto write = [&](const std::filesystem::path& _file, const std::string& _header,
                     const std::vector<solver::Chain>& _cuts) {
        std::string lines = _header;
        for (const solver::Chain& chain : _cuts) {
            // The solver works with cell indices but the input file wants names. A path {4, 5}
            // whose cells are named "a" and "b" becomes {"drag":["a","b"]}, kept on one line by
            // dump() without an indent.
            nlohmann::json names = nlohmann::json::array();
            for (int cell : chain.path) {
                names.push_back(level.cells[static_cast<std::size_t>(cell)].name);
            }
            lines += nlohmann::json{{"drag", names}}.dump() + "\n";
            lines += "{\"settle\": 10}\n";
        }
        if (_file.empty()) {
            std::cout << lines;
            return true;
        }
        // A failure to create the directory needs no report of its own: the file then fails to
        // open and the result below is false.
        std::error_code ignored;
        if (_file.has_parent_path()) {
            std::filesystem::create_directories(_file.parent_path(), ignored);
        }
        std::ofstream out(_file, std::ios::binary | std::ios::trunc);
        out << lines;
        return static_cast<bool>(out);
    };

    solver::LevelSolver solver(level, settings);
    if (!randomGame.empty()) {
        // The game draws from its own generator seeded with --seed, so the same build, level and
        // settings repeat the same game.
        std::mt19937 random(settings.seed);
        std::vector<solver::Chain> cuts;
        const solver::Outcome outcome = solver.Playout(random, &cuts);
        const char* expected = outcome == solver::Outcome::Won    ? "won"
                               : outcome == solver::Outcome::Lost ? "lost"
                                                                  : "playing";
        // A lost or undecided game is still a success here and exits with 0, because the outcome
        // is only recorded for comparison.
        if (!write(randomGame,
                   "# A careful player's game of " + level.name + "; the model expects: " + expected + "\n",
                   cuts)) {
            return Fail("--random-game: cannot write " + randomGame.string());
        }
        std::cout << "expected " << expected << " after " << cuts.size() << " cuts\n";
        return 0;
    }
    const solver::PlayState start = solver.GetRules().Start();
    auto solution = solver.Solve(start, settings.budget);
    // Leaves before anything is written, so an existing output file keeps its old content when the
    // search fails.
    if (!solution) {
        std::cerr << "snipwalk_solve_level: " << levelFile.string() << ": no win found within "
                  << settings.budget << " model cuts\n";
        return 1;
    }

    // Done before writing and measuring so that both use the shortened win. The old sequence is
    // moved into the call, and the result, at worst that same win, is put back in its place.
    solution = solver.Shorten(start, std::move(*solution), settings.shortenBudget);
    if (!write(output, "# Winning cuts of " + level.name + " (found by snipwalk_solve_level)\n", *solution)) {
        return Fail("--output: cannot write " + output.string());
    }

    // With --playouts 0 the first cuts aren't checked either, and a file given with --figures is
    // not written.
    if (settings.playouts > 0) {
        const solver::Figures figures = solver.Measure(*solution);
        // The 100.0 makes the division a floating-point one before rounding: 137 wins in 400 games
        // is 34.25, giving 34.
        const int winRate = static_cast<int>(std::lround(100.0 * figures.playoutWins / figures.playouts));
        // With no first cuts checked, 100 avoids a division by zero and adds nothing to the
        // difficulty. For 20 winnable of 80 this is 25, and with a win rate of 34 the difficulty
        // is (66 + 75) / 2 = 70, as the integer division drops the half.
        const int keepRate =
            figures.firstCuts == 0
                ? 100
                : static_cast<int>(std::lround(100.0 * figures.winnableFirstCuts / figures.firstCuts));
        // One figure for the ramp: how often the careful player loses, and how few
        // first cuts leave a win, weighted alike.
        const int difficulty = ((100 - winRate) + (100 - keepRate)) / 2;
        // When the cuts went to standard output, the report moves to the error stream so that
        // piped output remains a valid input file.
        std::ostream& report = output.empty() ? std::cerr : std::cout;
        report << level.name << ": " << figures.solutionCuts << " cuts; careful player wins " << winRate
               << "% of " << figures.playouts << "; " << figures.winnableFirstCuts << " of "
               << figures.firstCuts << " first cuts stay winnable (" << keepRate << "%); difficulty "
               << difficulty << "\n";
        if (!figuresFile.empty()) {
            std::ofstream out(figuresFile, std::ios::binary | std::ios::trunc);
            out << nlohmann::json{{"level", level.name},
                                  {"cuts", figures.solutionCuts},
                                  {"playerWinPercent", winRate},
                                  {"firstCuts", figures.firstCuts},
                                  {"winnableFirstCuts", figures.winnableFirstCuts},
                                  {"difficulty", difficulty}}
                       .dump()
                << "\n";
        }
    }
    return 0;
}
