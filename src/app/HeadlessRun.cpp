/*
 * Plays the game from the command line with fixed time steps and scripted touches, then writes a
 * JSON report. RunHeadless checks the arguments and reads the gestures; Runner prepares the saved
 * level, builds the session, waits for a board or the main page, plays the gestures in order and
 * waits for the level to end. Game time moves only through Step, which keeps the session, the
 * optional manual clock and the recorder in line. Once a session exists, every way out of Run
 * passes through Finish. The exit code is 0 for a completed run, 2 for bad arguments or input and
 * 1 for a failed game or report.
 */
#include "app/HeadlessRun.hpp"

#include "app/GestureScript.hpp"
#include "app/HeadlessOptions.hpp"
#include "app/HeadlessRecorder.hpp"
#include "engine/input/ScriptedInputSource.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/HapticsBackend.hpp"
#include "engine/platform/JsonLinesAnalyticsSink.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/SaveLocation.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/UiQuery.hpp"
#include "game/board/Board.hpp"
#include "game/board/Cell.hpp"
#include "game/board/TopBoard.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/GameplayCamera.hpp"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>

namespace game {
namespace {

constexpr const char* kProgram = "snipwalk --headless";
// A drag over four cells takes 4 x 3 frames, plus the two after release: 14 in all.
constexpr int kFramesPerDragCell = 3;  // frames between the touch events of a drag
constexpr int kFramesAfterRelease = 2;
constexpr int kFramesPerTap = 3;           // frames a tap on a screen element holds the finger down
constexpr float kBoardWaitSeconds = 10.0f; // longest wait for the first level's board
// At 60 frames a second this is 12 frames in a row.
constexpr float kQuietHoldSeconds = 0.2f;  // how long nothing may move before the run counts as at rest
constexpr float kCutDelayPerCell = 0.05f;  // the board frees one cut cell's character after the other

// Prefers the folder set at build time if it exists on this machine, else "assets" beside the
// program. A null program, or a name without a folder, gives "assets" relative to the working
// directory.
std::filesystem::path DefaultAssets(const char* _program) {
#ifdef SNIPWALK_DEFAULT_ASSETS_DIR
    const std::filesystem::path source = SNIPWALK_DEFAULT_ASSETS_DIR;
    if (std::filesystem::is_directory(source)) {
        return source;
    }
#endif
    return std::filesystem::path(_program ? _program : "").parent_path() / "assets";
}

// One headless run, from the options to the report.
class Runner {
public:
    Runner(HeadlessOptions _options, std::vector<Gesture> _gestures)
        : options(std::move(_options)), gestures(std::move(_gestures)) {}

    int Run();

private:
    void Step();
    void StepFrames(int _frames);
    void StepSeconds(float _seconds) { StepFrames(FramesFor(_seconds)); }
    // Rounds to the nearest whole frame: 10 s at 0.02 s a frame is 500 frames, and a time under
    // half a frame is 0. The frame time is the divisor, so it must not be zero.
    int FramesFor(float _seconds) const {
        return static_cast<int>(std::lround(_seconds / options.deltaTime));
    }
    double Now() { return session->GetScene().GetTime().time; }
    Board* FindBoard() { return session->GetScene().FindComponent<Board>(); }
    bool IsQuiet();
    // An ended level must also come to rest, so that characters still moving at the win or loss
    // get their final outcome into the records.
    bool IsOver() { return recorder.CurrentLevelEnded() && IsQuiet(); }
    bool StepUntilQuiet(float _limit, bool _onlyWhenOver);
    void Play(const Gesture& _gesture);
    glm::vec2 CellPoint(const Gesture& _gesture, std::size_t _index);
    glm::vec2 UiPoint(const Gesture& _gesture, const char* _field);
    void PlayFromMainPage(const Gesture& _gesture);
    int Finish(const std::string& _endReason, int _exitCode);

    HeadlessOptions options;
    std::vector<Gesture> gestures;
    // Declared before session on purpose: members are destroyed in reverse order, and the session
    // is given an analytics sink that refers to the recorder.
    HeadlessRecorder recorder;
    std::unique_ptr<GameSession> session;
    // Not owned: this and fixedClock point into objects handed to the session. fixedClock stays
    // null unless the fixed clock was asked for.
    engine::ScriptedInputSource* input = nullptr;
    engine::ManualClock* fixedClock = nullptr;
    std::int64_t frames = 0;
    // Counts gestures played to the end; one that throws is not included.
    std::size_t played = 0;
    // Game time of the last release; negative while there has been none, which switches off the
    // cut delay in IsQuiet.
    double lastRelease = -1.0;
    int lastDragCells = 0;
    std::string error;
};

void Runner::Step() {
    // The order matters: the session runs the frame first, and the recorder looks at it
    // afterwards, so its copies show that frame's result.
    session->Step(options.deltaTime);
    if (fixedClock != nullptr) {
        // The clock moves in whole microseconds, so a frame of 1/60 s advances it by 16667.
        fixedClock->Advance(std::chrono::microseconds(std::lround(options.deltaTime * 1e6)));
    }
    recorder.Refresh();
    ++frames;
}

void Runner::StepFrames(int _frames) {
    for (int frame = 0; frame < _frames; ++frame) {
        Step();
    }
}

// At rest means that the last cut has had time to free its characters, that those characters have
// stopped, and that the top board is stable. The checks go from the time to the board, and the
// first that fails decides.
bool Runner::IsQuiet() {
    // A release at 2.0 s after a drag over 5 cells holds this until 2.0 + 0.05 x 5 + 0.1 = 2.35 s.
    // Without it the run could count as quiet before the later characters are even recorded.
    if (lastRelease >= 0.0 && Now() < lastRelease + kCutDelayPerCell * lastDragCells + 0.1) {
        return false; // the cut may still be freeing its characters
    }
    if (!recorder.CharactersAtRest()) {
        return false;
    }
    const Board* board = FindBoard();
    const TopBoard* top = board ? board->topBoard.Get() : nullptr;
    // With no board there is nothing to wait for. After a loss the top board no longer has to be
    // stable.
    return top == nullptr || top->IsStable() || recorder.Losses() > 0;
}

// Steps until nothing has moved for a short hold, or _limit seconds passed;
// true when it came to rest.
bool Runner::StepUntilQuiet(float _limit, bool _onlyWhenOver) {
    const int limit = FramesFor(_limit);
    // At least one frame: with steps of 0.5 s the hold would round to 0, and the test below would
    // then succeed at once, even while things move.
    const int hold = std::max(1, FramesFor(kQuietHoldSeconds));
    int quietFrames = 0;
    for (int frame = 0; frame < limit; ++frame) {
        const bool quiet = _onlyWhenOver ? IsOver() : IsQuiet();
        // One moving frame starts the count again, so short pauses do not add up to a rest.
        quietFrames = quiet ? quietFrames + 1 : 0;
        // Tested before stepping, so a hold of 12 needs 12 quiet checks with 11 frames between
        // them. A limit shorter than the hold always ends in false.
        if (quietFrames >= hold) {
            return true;
        }
        Step();
    }
    return false;
}

// A first gesture on the board while the landing showed the main page (a
// level past the chained ones): the player's way in, the play button, then
// the board's first frames.
void Runner::PlayFromMainPage(const Gesture& _gesture) {
    // A copy of the gesture keeps its line number, so an error on the play button points to the
    // script line that needed the board.
    Gesture play = _gesture;
    play.type = GestureType::TapUi;
    play.element = "MainPage/Play";
    recorder.AddEntry("main_page_play");
    // Played directly and not counted in played, since the script does not contain this tap.
    Play(play);
    const int boardWait = FramesFor(kBoardWaitSeconds);
    // If no board turns up in time the loop simply ends; a drag that follows then fails in
    // CellPoint with its own message.
    for (int frame = 0; frame < boardWait; ++frame) {
        const Board* board = FindBoard();
        Step();
        if (board != nullptr && !board->cellList.empty()) {
            break;
        }
    }
}

// The centre of a screen element a tap would reach; a clear error when it
// is absent, inactive or covered.
glm::vec2 Runner::UiPoint(const Gesture& _gesture, const char* _field) {
    engine::EventSystem& events = engine::EventSystem::Of(session->GetScene());
    const engine::GameObject* element = engine::UiQuery::Find(events, _gesture.element);
    glm::vec2 point(0.0f);
    // TapProblem fills in point and returns an empty text when the element can be tapped; a
    // missing element is passed on as null for it to describe.
    const std::string problem = engine::UiQuery::TapProblem(events, element, _gesture.element, point);
    if (!problem.empty()) {
        throw GestureError(options.inputFile.string(), _gesture.line, _field, problem);
    }
    return point;
}

// Looks up the cell and the camera at each call, so every touch of a drag uses where they are in
// that frame and not where they were when the drag began.
glm::vec2 Runner::CellPoint(const Gesture& _gesture, std::size_t _index) {
    const std::string& name = _gesture.cells[_index];
    engine::GameObject* object = session->GetScene().FindObject(name);
    const Cell* cell = object ? object->GetComponent<Cell>() : nullptr;
    const GameplayCamera* camera = session->GetScene().FindComponent<GameplayCamera>();
    if (cell == nullptr || camera == nullptr) {
        throw GestureError(options.inputFile.string(), _gesture.line, "drag[" + std::to_string(_index) + "]",
                           "no cell \"" + name + "\" on the board (not in the level, or already cut)");
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(object->GetTransform().GetPosition());
    return {screen.x, screen.y};
}

void Runner::Play(const Gesture& _gesture) {
    switch (_gesture.type) {
    case GestureType::Drag: {
        // The gesture needs at least one cell, as the first is read without a check. The finger
        // stays number 0 throughout, which ties the moves and the release to this press.
        input->Push(engine::InputEvent::FingerDown(0, CellPoint(_gesture, 0)));
        StepFrames(kFramesPerDragCell);
        for (std::size_t index = 1; index < _gesture.cells.size(); ++index) {
            input->Push(engine::InputEvent::FingerMove(0, CellPoint(_gesture, index)));
            StepFrames(kFramesPerDragCell);
        }
        // Released where the finger was, even if that cell went meanwhile.
        input->Push(engine::InputEvent::FingerUp(0, CellPoint(_gesture, _gesture.cells.size() - 1)));
        StepFrames(kFramesAfterRelease);
        // Taken after the release frames; the delay in IsQuiet runs from here.
        lastRelease = Now();
        lastDragCells = static_cast<int>(_gesture.cells.size());
        break;
    }
    case GestureType::Wait:
        StepSeconds(_gesture.seconds);
        break;
    case GestureType::Settle:
        // Passing false waits for rest alone and not for the end of the level. Running out of time
        // is only a warning, and the script goes on.
        if (!StepUntilQuiet(_gesture.seconds, false)) {
            recorder.AddWarning(options.inputFile.string() + ":" + std::to_string(_gesture.line) +
                                ": settle: still moving after " + std::to_string(_gesture.seconds) + " s");
        }
        break;
    case GestureType::TapUi: {
        // Worked out once, so that press and release hit the same spot even if the element moves
        // in between.
        const glm::vec2 point = UiPoint(_gesture, "tap_ui");
        input->Push(engine::InputEvent::FingerDown(0, point));
        StepFrames(kFramesPerTap);
        input->Push(engine::InputEvent::FingerUp(0, point));
        StepFrames(kFramesAfterRelease);
        break;
    }
    case GestureType::TypeUi: {
        // Called only for its check: a hidden or covered field is refused just as a tap on it
        // would be, and the point is not needed.
        UiPoint(_gesture, "type_ui");
        engine::EventSystem& events = engine::EventSystem::Of(session->GetScene());
        engine::GameObject* element = engine::UiQuery::Find(events, _gesture.element);
        engine::InputField* field = element ? element->GetComponent<engine::InputField>() : nullptr;
        if (field == nullptr) {
            throw GestureError(options.inputFile.string(), _gesture.line, "type_ui.field",
                               "\"" + engine::UiQuery::PathOf(*element) + "\" is not an input field");
        }
        // The field is selected before the text is set and let go one frame later, so the game
        // runs a frame with the new text while the field is still active.
        field->Select();
        field->SetText(_gesture.text);
        Step();
        field->Deselect();
        StepFrames(kFramesAfterRelease);
        break;
    }
    case GestureType::Touch: {
        const glm::vec2 point(_gesture.x, _gesture.y);
        // Indexed by the gesture's phase, so this order has to match the order of the TouchPhase
        // values.
        const engine::InputEventType types[] = {
            engine::InputEventType::FingerDown, engine::InputEventType::FingerMove,
            engine::InputEventType::FingerUp, engine::InputEventType::FingerCancel};
        input->Push(
            engine::InputEvent{types[static_cast<int>(_gesture.phase)], 0, point, engine::Key::Space});
        Step();
        if (_gesture.phase == TouchPhase::Ended) {
            // With the 20 cells assumed below, IsQuiet holds back for 0.05 x 20 + 0.1 = 1.1 s.
            lastRelease = Now();
            lastDragCells = 20; // unknown chain length: allow for a long one
        }
        break;
    }
    }
}

int Runner::Run() {
    if (!options.reportFile.empty()) {
        std::error_code ignored;
        if (options.reportFile.has_parent_path()) {
            // A failure is ignored here because Finish reports it when the file cannot be written.
            std::filesystem::create_directories(options.reportFile.parent_path(), ignored);
        }
    }
    if (options.level) {
        // The saved level is stored before the game reads it; other entries are kept.
        engine::PreferencesStore store(options.saveDirectory / engine::SaveLocation::kPreferencesFileName);
        const engine::PreferencesLoadResult loaded = store.Load();
        // Preferences that cannot be read do not stop the run; a failed save does, because the
        // game would then start at another level than the one asked for.
        if (!loaded.IsOk()) {
            std::cerr << kProgram << ": warning: " << loaded.error << "\n";
        }
        // The saved number counts from zero, so level 1 on the command line is stored as 0.
        store.SetInt("CurrentLevel", *options.level - 1);
        if (!store.Save()) {
            std::cerr << kProgram << ": --save-dir: cannot write " << store.GetFilePath().string() << "\n";
            return 2;
        }
    }

    GameSessionOptions sessionOptions;
    sessionOptions.assetsDirectory = options.assetsDirectory;
    sessionOptions.saveDirectory = options.saveDirectory;
    sessionOptions.loadMode = engine::AssetLoadMode::NextFrame;
    if (options.fixedClock) {
        auto clock = std::make_unique<engine::ManualClock>(engine::MakeLocalTime(2026, 3, 14, 12, 0, 0));
        // The plain pointer has to be taken before the move, which leaves clock empty; the same
        // goes for input below.
        fixedClock = clock.get();
        sessionOptions.clock = std::move(clock);
    }
    // Analytics events go both into the report and to a file in the save folder.
    sessionOptions.analytics = recorder.MakeAnalyticsSink(std::make_unique<engine::JsonLinesAnalyticsSink>(
        options.saveDirectory / engine::SaveLocation::kAnalyticsFileName));
    auto scripted = std::make_unique<engine::ScriptedInputSource>();
    input = scripted.get();
    sessionOptions.input = std::move(scripted);
    sessionOptions.seed = options.seed;
    sessionOptions.screenWidth = options.screenWidth;
    sessionOptions.screenHeight = options.screenHeight;

    try {
        // If this throws, session stays null, which the last handler below checks.
        session = std::make_unique<GameSession>(std::move(sessionOptions));
        recorder.SetScene(&session->GetScene());
        if (!options.overlayScreen.empty()) {
            session->OpenOverlayScreen(options.overlayScreen);
        }
        // The first screen: the first level's board, built and its cells
        // started, or the main page.
        const int boardWait = FramesFor(kBoardWaitSeconds);
        // Waits up to 10 s of game time. When a board with cells is found, one more frame runs so
        // that its cells have started before the first touch.
        for (int frame = 0; frame < boardWait && !recorder.IsMainPageOpen(); ++frame) {
            const Board* board = FindBoard();
            if (board != nullptr && !board->cellList.empty()) {
                Step();
                break;
            }
            Step();
        }
        const Board* board = FindBoard();
        const bool onMainPage = recorder.IsMainPageOpen();
        // Being on the main page with gestures to play is not an end: the script may go on from
        // there. The main page without gestures ends at once; with neither board nor main page,
        // the run still steps through its full time before it reports "no_level".
        if ((board == nullptr || board->cellList.empty()) && (!onMainPage || gestures.empty())) {
            if (!gestures.empty()) {
                recorder.AddWarning("no level started; the " + std::to_string(gestures.size()) +
                                    " gestures of the input were not played");
            }
            if (!onMainPage) {
                StepSeconds(options.seconds);
            }
            return Finish(onMainPage ? "main_page" : "no_level", 0);
        }

        for (const Gesture& gesture : gestures) {
            // Screens go on after a level ends; the board does not.
            const bool touchesBoard = gesture.type == GestureType::Drag || gesture.type == GestureType::Touch;
            // Only for the first gesture; a script that starts with a screen tap finds its own way
            // from the main page.
            if (touchesBoard && played == 0 && FindBoard() == nullptr && recorder.IsMainPageOpen()) {
                PlayFromMainPage(gesture);
            }
            // Checked for board gestures only, so a script can still tap the screens that follow a
            // level. With 5 gestures and 2 played, the warning counts 3, this one included.
            if (touchesBoard && IsOver()) {
                recorder.AddWarning("the level was over before " + options.inputFile.string() + ":" +
                                    std::to_string(gesture.line) + "; " +
                                    std::to_string(gestures.size() - played) + " gestures were not played");
                return Finish("level_over", 0);
            }
            Play(gesture);
            ++played;
        }
        // If the level is neither won nor lost, this uses up the whole time and the run ends with
        // "time".
        if (StepUntilQuiet(options.seconds, true)) {
            return Finish("level_over", 0);
        }
        return Finish("time", 0);
    } catch (const GestureError& gestureError) {
        error = gestureError.what();
        std::cerr << kProgram << ": " << error << "\n";
        // The report is still written, with the error text and what was recorded up to the bad
        // gesture.
        return Finish("input_error", 2);
    } catch (const std::exception& failure) {
        error = failure.what();
        std::cerr << kProgram << ": the game failed: " << error << "\n";
        // The report needs the session's time and preferences, so without a session only the exit
        // code is left.
        return session ? Finish("game_error", 1) : 1;
    }
}

int Runner::Finish(const std::string& _endReason, int _exitCode) {
    nlohmann::json run = {
        {"level", options.level ? nlohmann::json(*options.level) : nlohmann::json(nullptr)},
        {"seed", options.seed},
        {"screen", {options.screenWidth, options.screenHeight}},
        {"dt", std::round(static_cast<double>(options.deltaTime) * 1e6) / 1e6},
        {"frames", frames},
        {"gameTime", std::round(Now() * 10000.0) / 10000.0},
        {"input",
         options.inputFile.empty() ? nlohmann::json(nullptr) : nlohmann::json(options.inputFile.string())},
        {"gesturesPlayed", played},
        {"gestures", gestures.size()},
        {"endReason", _endReason},
    };
    if (!error.empty()) {
        run["error"] = error;
    }
    const nlohmann::json report = recorder.Report(session->GetPreferences(), std::move(run));
    if (options.reportFile.empty()) {
        std::cout << report.dump(2) << "\n";
    } else {
        // Binary mode keeps the line ends the same on each platform, and an older report is
        // replaced.
        std::ofstream out(options.reportFile, std::ios::binary | std::ios::trunc);
        out << report.dump(2) << "\n";
        // Also catches a file that could not be opened, since writing to such a stream fails.
        if (!out) {
            std::cerr << kProgram << ": --report: cannot write " << options.reportFile.string() << "\n";
            // A run that had already failed keeps its own code; only a success turns into 1.
            return _exitCode == 0 ? 1 : _exitCode;
        }
    }
    return _exitCode;
}

} // namespace

int RunHeadless(int _argc, char** _argv) {
    std::vector<std::string> arguments;
    for (int index = 1; index < _argc; ++index) {
        arguments.emplace_back(_argv[index]);
    }
    HeadlessOptions options;
    std::vector<Gesture> gestures;
    try {
        options = HeadlessArguments::Parse(arguments);
        // Handled before the folder checks, so the help also works without assets.
        if (options.help) {
            std::cout << HeadlessArguments::Usage();
            return 0;
        }
        if (options.assetsDirectory.empty()) {
            options.assetsDirectory = DefaultAssets(_argc > 0 ? _argv[0] : nullptr);
        }
        if (!std::filesystem::is_directory(options.assetsDirectory)) {
            throw UsageError("--assets: no such folder: " + options.assetsDirectory.string());
        }
        std::error_code failed;
        std::filesystem::create_directories(options.saveDirectory, failed);
        // Both tests are needed: creating a folder that already exists is no error, and the second
        // confirms that the path really is a folder.
        if (failed || !std::filesystem::is_directory(options.saveDirectory)) {
            throw UsageError("--save-dir: cannot create the folder " + options.saveDirectory.string());
        }
        if (!options.inputFile.empty()) {
            if (!std::filesystem::is_regular_file(options.inputFile)) {
                throw UsageError("--input: no such file: " + options.inputFile.string());
            }
            // Read before the game starts, so a script that cannot be read ends with code 2 and no
            // session. Without an input file the list stays empty.
            gestures = GestureScript::Read(options.inputFile);
        }
    } catch (const UsageError& usage) {
        std::cerr << kProgram << ": " << usage.what() << "\n";
        return 2;
    } catch (const GestureError& gesture) {
        std::cerr << kProgram << ": " << gesture.what() << "\n";
        return 2;
    }
    Runner runner(std::move(options), std::move(gestures));
    return runner.Run();
}

} // namespace game
