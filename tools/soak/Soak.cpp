// snipwalk_soak [--levels N] [--seed N] [--assets DIR] [--level-seconds S]
// A bot that drags random chains of neighbouring cells plays N levels
// headless through the real game loop (the shipped levels in turn, a fresh
// save each) and reports wins, losses, levels that got stuck (no cell left or
// out of time with pieces still there) and findings: an exception out of the
// game, a level that ended twice, or one that ended without its event. Meant
// for the sanitizer build, where a memory or undefined-behaviour fault stops
// the run with the sanitizer's report after the last "level" line printed.
#include "app/HeadlessRecorder.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/ScriptedInputSource.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/RecordingAnalyticsSink.hpp"
#include "engine/platform/RecordingHapticsBackend.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiQuery.hpp"
#include "game/blocks/Piece.hpp"
#include "game/board/Board.hpp"
#include "game/board/Cell.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/GameplayCamera.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Every step advances the game by this fixed amount, so game time does not depend on how fast the
// machine runs.
constexpr float kDeltaTime = 1.0f / 60.0f;

// The defaults hold for options that are not given. levelSeconds is game time, not real time, and
// the assets folder is set when the program is built.
struct Options {
    int levels = 500;
    unsigned seed = 1;
    float levelSeconds = 600.0f;
    std::filesystem::path assets = SNIPWALK_SOAK_ASSETS_DIR;
};

// How many levels the level list names; the bot plays them in turn.
int ShippedLevelCount(const std::filesystem::path& _assets) {
    std::ifstream file(_assets / "Settings" / "Levels" / "Default.json");
    const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
    // A missing or broken file parses to a discarded value, which is not an object, so it ends up
    // as 0 like an empty list. main refuses to run with 0.
    if (!list.is_object() || !list.contains("levelPrefabs") || !list["levelPrefabs"].is_array() ||
        list["levelPrefabs"].empty()) {
        return 0;
    }
    return static_cast<int>(list["levelPrefabs"].size());
}

// Each level adds to exactly one of wins, losses, stuck and findings, so these four sum to levels.
struct Totals {
    int levels = 0;
    int wins = 0;
    int losses = 0;
    int stuck = 0;
    int findings = 0;
    long long cuts = 0;
};

enum class Outcome { Won, Lost, Stuck, Finding };

// Plays one level in a session of its own. The constructor prepares the save and builds the game,
// Play runs it to an outcome, and Cuts and GameSeconds are read afterwards. An object is meant for
// a single Play, since the recorder's counts and the scene's time are not reset.
class LevelRun {
public:
    LevelRun(const Options& _options, int _savedLevel, unsigned _seed, const std::filesystem::path& _save)
        : random(_seed) {
        {
            // The level to play is chosen through the save file, so it must be written before the
            // session is built on the same folder. The inner scope also ends this store before
            // then.
            engine::PreferencesStore store(_save / "preferences.json");
            store.Load();
            store.SetInt("CurrentLevel", _savedLevel);
            store.Save();
        }
        game::GameSessionOptions options;
        options.assetsDirectory = _options.assets;
        options.saveDirectory = _save;
        options.loadMode = engine::AssetLoadMode::NextFrame;
        // A clock with a fixed start keeps the run independent of the day and hour it is started.
        options.clock = std::make_unique<engine::ManualClock>(engine::MakeLocalTime(2026, 3, 14, 12, 0, 0));
        options.analytics = recorder.MakeAnalyticsSink(std::make_unique<engine::RecordingAnalyticsSink>());
        options.haptics = std::make_unique<engine::RecordingHapticsBackend>();
        auto scripted = std::make_unique<engine::ScriptedInputSource>();
        // The session takes ownership of the source just below, so the raw pointer for pushing
        // events has to be taken first.
        input = scripted.get();
        options.input = std::move(scripted);
        // The bot's random choices and the game get the same seed, so one number stands for both.
        options.seed = _seed;
        session = std::make_unique<game::GameSession>(std::move(options));
        recorder.SetScene(&session->GetScene());
    }

    // Waits for a board with cells, cuts chains until the level ends, runs dry or exceeds the
    // limit, then judges the result. _detail is filled for findings and stuck levels and left
    // alone for a plain win or loss.
    Outcome Play(float _limitSeconds, std::string& _detail) {
        // Gives the level up to 600 frames, 10 seconds of game time, to show its first cell. The
        // frames spent inside the tap below come on top.
        for (int frame = 0; frame < 600 && LiveCells().empty(); ++frame) {
            Step();
            // Past the chained first levels the landing opens the main page.
            if (frame == 30 && LiveCells().empty()) {
                TapUi("MainPage/Play");
            }
        }
        if (LiveCells().empty()) {
            _detail = "no level started";
            return Outcome::Finding;
        }
        // The limit is compared with the scene's time, which includes the wait for the board. It
        // is tested only between cuts, so a level can run somewhat past it.
        while (Now() < _limitSeconds && !recorder.LevelEnded()) {
            const std::vector<game::Cell*> live = LiveCells();
            if (live.empty()) {
                // Let everything settle; a level with no cell left must end by itself.
                StepSeconds(10.0f);
                break;
            }
            // A tutorial step that stays until its OK is pressed blocks the board.
            TapUi("TutorialPowerupStep/Panel/OK");
            Drag(RandomChain(live));
            // Counts drags, including those over a single cell, whether or not the game accepted
            // them.
            ++cuts;
            // Sometimes the next cut comes while things still move, sometimes after.
            StepSeconds(std::uniform_real_distribution<float>(0.05f, 1.5f)(random));
        }
        // Late events (a second end of the same level) show here.
        StepSeconds(5.0f);
        // Both kinds of end are added, so a win followed by a loss is caught as well as two wins.
        // This comes before the single results, which may then assume at most one end.
        const int ends = recorder.Wins() + recorder.Losses();
        if (ends > 1) {
            _detail = "the level ended " + std::to_string(ends) + " times (" +
                      std::to_string(recorder.Wins()) + " wins, " + std::to_string(recorder.Losses()) +
                      " losses)";
            return Outcome::Finding;
        }
        // Set only from here on: a run that returned earlier reports 0 seconds.
        gameSeconds = Now();
        if (recorder.Wins() == 1) {
            if (PiecesLeft() > 0) {
                _detail = "won with " + std::to_string(PiecesLeft()) + " pieces left";
                return Outcome::Finding;
            }
            return Outcome::Won;
        }
        if (recorder.Losses() == 1) {
            return Outcome::Lost;
        }
        // Neither a win nor a loss was recorded. With every piece gone a win was due, so that is a
        // finding; with pieces remaining the bot has merely failed to finish, which counts as
        // stuck.
        if (PiecesLeft() == 0) {
            _detail = "no piece left and no win";
            return Outcome::Finding;
        }
        _detail = std::to_string(LiveCells().size()) + " cells and " + std::to_string(PiecesLeft()) +
                  " pieces left after " + std::to_string(static_cast<int>(Now())) + " s";
        return Outcome::Stuck;
    }

    int Cuts() const { return cuts; }
    double GameSeconds() const { return gameSeconds; }

private:
    void Step() { session->Step(kDeltaTime); }
    void StepSeconds(float _seconds) {
        // Adding a half rounds to the nearest frame, as the division may land just under a whole
        // number. 1.5 seconds gives 90 frames, 0.05 gives 3, and anything under half a frame gives
        // none.
        for (int frame = static_cast<int>(_seconds / kDeltaTime + 0.5f); frame > 0; --frame) {
            Step();
        }
    }
    double Now() { return session->GetScene().GetTime().time; }
    // Looked up afresh on each call, and null while the scene has no board. LiveCells and
    // PiecesLeft then report nothing, which is what Play waits on at the start.
    game::Board* FindBoard() { return session->GetScene().FindComponent<game::Board>(); }

    std::vector<game::Cell*> LiveCells() {
        std::vector<game::Cell*> cells;
        if (game::Board* board = FindBoard()) {
            for (const engine::Ref<game::Cell>& cell : board->cellList) {
                // The board's list can still hold references to cells that are gone; those give
                // null and are left out.
                if (game::Cell* live = cell.Get()) {
                    cells.push_back(live);
                }
            }
        }
        return cells;
    }

    int PiecesLeft() {
        int count = 0;
        if (game::Board* board = FindBoard()) {
            for (const engine::Ref<game::Piece>& piece : board->pieceList) {
                count += piece.IsAlive() ? 1 : 0;
            }
        }
        return count;
    }

    // A random live cell, then up to four more, each a random live neighbour not yet in the chain.
    std::vector<game::Cell*> RandomChain(const std::vector<game::Cell*>& _live) {
        // _live must not be empty, or size() - 1 would wrap around. Play leaves its loop before
        // calling this with no cells.
        std::vector<game::Cell*> chain{
            _live[std::uniform_int_distribution<std::size_t>(0, _live.size() - 1)(random)]};
        // The length is drawn first and is only an upper bound: if 4 is drawn but the second cell
        // has no unused neighbour, the chain stays at 2.
        const int length = std::uniform_int_distribution<int>(1, 5)(random);
        std::set<game::Cell*> used{chain.front()};
        while (static_cast<int>(chain.size()) < length) {
            std::vector<game::Cell*> next;
            // Only the last cell's neighbours are considered, so the chain is a path that a finger
            // could follow. A side without a neighbour gives null.
            for (game::Cell* neighbour : {chain.back()->UpCell(), chain.back()->RightCell(),
                                          chain.back()->DownCell(), chain.back()->LeftCell()}) {
                if (neighbour != nullptr && used.count(neighbour) == 0) {
                    next.push_back(neighbour);
                }
            }
            if (next.empty()) {
                break;
            }
            chain.push_back(next[std::uniform_int_distribution<std::size_t>(0, next.size() - 1)(random)]);
            used.insert(chain.back());
        }
        return chain;
    }

    glm::vec2 ScreenPoint(game::Cell& _cell) {
        game::GameplayCamera* camera = session->GetScene().FindComponent<game::GameplayCamera>();
        // The camera's screen x and y are used as the touch position, and the depth is dropped.
        const glm::vec3 screen = camera->WorldToScreenPoint(_cell.GetTransform().GetPosition());
        return {screen.x, screen.y};
    }

    // Taps a screen element when it is there to be tapped.
    void TapUi(const char* _path) {
        engine::EventSystem& events = engine::EventSystem::Of(session->GetScene());
        const engine::GameObject* element = engine::UiQuery::Find(events, _path);
        glm::vec2 point(0.0f);
        // Not finding the element is an ordinary case: Play tries the tutorial's button before
        // every cut, whether or not that step is showing. TapProblem also supplies the point to
        // touch.
        if (element == nullptr || !engine::UiQuery::TapProblem(events, element, _path, point).empty()) {
            return;
        }
        // Press and release are pushed with frames between them, so the game handles them in
        // separate steps.
        input->Push(engine::InputEvent::FingerDown(0, point));
        StepSeconds(3 * kDeltaTime);
        input->Push(engine::InputEvent::FingerUp(0, point));
        StepSeconds(2 * kDeltaTime);
    }

    void Drag(const std::vector<game::Cell*>& _chain) {
        std::vector<glm::vec2> points;
        for (game::Cell* cell : _chain) {
            points.push_back(ScreenPoint(*cell)); // taken before the cut removes any cell
        }
        // The finger rests 3 frames on each cell and 2 after lifting, so a chain of 4 takes 3 + 9
        // + 2 = 14 frames. A chain of one cell has no move and amounts to a tap.
        input->Push(engine::InputEvent::FingerDown(0, points.front()));
        StepSeconds(3 * kDeltaTime);
        for (std::size_t index = 1; index < points.size(); ++index) {
            input->Push(engine::InputEvent::FingerMove(0, points[index]));
            StepSeconds(3 * kDeltaTime);
        }
        input->Push(engine::InputEvent::FingerUp(0, points.back()));
        StepSeconds(2 * kDeltaTime);
    }

    std::mt19937 random;
    // Declared before the session so that it is destroyed after it, since the session is given an
    // analytics sink made by this recorder.
    game::HeadlessRecorder recorder;
    std::unique_ptr<game::GameSession> session;
    // Owned by the session and valid only as long as that lives.
    engine::ScriptedInputSource* input = nullptr;
    int cuts = 0;
    double gameSeconds = 0.0;
};

// Fills _options from the command line and returns false when the run should not start, which main
// turns into exit code 2. Asking for help ends the program right here with 0.
bool ParseOptions(int _argc, char** _argv, Options& _options) {
    for (int index = 1; index < _argc; ++index) {
        const std::string name = _argv[index];
        if (name == "--help" || name == "-h") {
            std::cout << "usage: snipwalk_soak [--levels N] [--seed N] [--assets DIR] [--level-seconds S]\n";
            std::exit(0);
        }
        // Every option other than help takes a value, so this is tested before the name is known.
        // An unknown name in last place is therefore reported as missing its value.
        if (index + 1 >= _argc) {
            std::cerr << "snipwalk_soak: " << name << ": missing its value\n";
            return false;
        }
        const std::string value = _argv[++index];
        char* end = nullptr;
        if (name == "--levels") {
            _options.levels = static_cast<int>(std::strtol(value.c_str(), &end, 10));
        } else if (name == "--seed") {
            _options.seed = static_cast<unsigned>(std::strtoul(value.c_str(), &end, 10));
        } else if (name == "--level-seconds") {
            _options.levelSeconds = std::strtof(value.c_str(), &end);
        } else if (name == "--assets") {
            _options.assets = value;
            // Skips the number test below, which would refuse a folder because end is still null.
            continue;
        } else {
            std::cerr << "snipwalk_soak: " << name << ": unknown argument (see --help)\n";
            return false;
        }
        // The parsers leave end at the first character they could not use: "12x" stops at the x
        // and is refused. An empty value stops at its terminator and looks complete, hence the
        // separate test.
        if (end == nullptr || *end != '\0' || value.empty()) {
            std::cerr << "snipwalk_soak: " << name << ": not a number: '" << value << "'\n";
            return false;
        }
    }
    return _options.levels >= 1 && _options.levelSeconds > 0.0f;
}

} // namespace

int main(int _argc, char** _argv) {
    Options options;
    if (!ParseOptions(_argc, _argv, options)) {
        return 2;
    }
    engine::Log::SetSink([](std::string_view) {}); // the game's own lines; findings are printed here
    // The process id in the name gives runs going on at the same time separate save folders.
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("snipwalk-soak-" + std::to_string(::getpid()));
    Totals totals;
    double gameSeconds = 0.0;
    const auto started = std::chrono::steady_clock::now();
    const int shippedLevels = ShippedLevelCount(options.assets);
    // Has to be ruled out before the loop, which takes the level number modulo this count.
    if (shippedLevels == 0) {
        std::cerr << "snipwalk_soak: " << (options.assets / "Settings/Levels/Default.json").string()
                  << ": levelPrefabs: no level listed\n";
        return 2;
    }
    for (int level = 0; level < options.levels; ++level) {
        // Starts over after the last listed level: with 30 listed, level 30 of the run plays index
        // 0 again.
        const int savedLevel = level % shippedLevels;
        // Gives each level its own seed: --seed 1 and level 2 make 100005. Neighbouring --seed
        // values share none as long as a run has no more than 100003 levels. Unsigned arithmetic
        // wraps on overflow.
        const unsigned seed = options.seed * 100003u + static_cast<unsigned>(level);
        const std::filesystem::path save = saves / std::to_string(level);
        std::filesystem::create_directories(save);
        // Starts as a finding, so an exception that leaves the try block early is counted as one
        // without further code.
        Outcome outcome = Outcome::Finding;
        std::string detail;
        int cuts = 0;
        try {
            // Built inside the try so that an exception while the session starts is also recorded.
            // The object is gone by the end of the block, before its save folder is removed.
            LevelRun run(options, savedLevel, seed, save);
            outcome = run.Play(options.levelSeconds, detail);
            cuts = run.Cuts();
            gameSeconds += run.GameSeconds();
        } catch (const std::exception& error) {
            detail = std::string("exception: ") + error.what();
        }
        std::filesystem::remove_all(save);
        ++totals.levels;
        totals.cuts += cuts;
        const char* name = "finding";
        switch (outcome) {
        case Outcome::Won:
            ++totals.wins;
            name = "won";
            break;
        case Outcome::Lost:
            ++totals.losses;
            name = "lost";
            break;
        case Outcome::Stuck:
            ++totals.stuck;
            name = "stuck";
            break;
        case Outcome::Finding:
            ++totals.findings;
            break;
        }
        // Wins and losses are printed only when the environment variable is set, even to an empty
        // value. The level is shown counting from 1, and the seed is the one derived for this
        // level, not the --seed value.
        if (outcome == Outcome::Stuck || outcome == Outcome::Finding ||
            std::getenv("SNIPWALK_SOAK_VERBOSE") != nullptr) {
            std::cout << "level " << level << " (level " << savedLevel + 1 << ", seed " << seed
                      << "): " << name << ": " << detail << "\n";
        }
    }
    std::filesystem::remove_all(saves);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "soak: " << totals.levels << " levels, " << totals.wins << " won, " << totals.losses
              << " lost, " << totals.stuck << " stuck, " << totals.findings << " findings; " << totals.cuts
              << " cuts, " << static_cast<int>(gameSeconds) << " s of game time in "
              << static_cast<int>(seconds) << " s\n";
    // Lost and stuck levels are expected from a bot that plays at random, so only findings make
    // the run fail.
    return totals.findings == 0 ? 0 : 1;
}
