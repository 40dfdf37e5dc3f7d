/*
 * Checks the headless front end at three depths: the argument parser alone, the gesture script
 * parser alone, and whole runs made in process. A whole run writes its script to a temporary
 * directory, calls the program with captured error output, and then compares the exit code, the
 * messages and the JSON report. Exit code 0 stands for a completed run and 2 for a bad argument or
 * gesture. Most expectations are tied to the test assets' small levels and test screen, so
 * changing those assets can change the events and counts expected here.
 */
#include "support/GameHarness.hpp"

#include "app/GestureScript.hpp"
#include "app/HeadlessOptions.hpp"
#include "app/HeadlessRun.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace game;
using testing_support::TemporaryDirectory;

namespace {

// What a caller of the program would see of one run: its exit code and the text it wrote to
// standard error.
struct RunResult {
    int exitCode = 0;
    std::string errors;
};

// Runs the headless front end in process, as `snipwalk --headless ARGS...`.
RunResult RunCommand(std::vector<std::string> _arguments) {
    // The leading arguments go in before any pointer is taken, because inserting moves the strings
    // and would leave earlier pointers dangling.
    _arguments.insert(_arguments.begin(), {"snipwalk", "--headless"});
    std::vector<char*> argv;
    for (std::string& argument : _arguments) {
        argv.push_back(argument.data());
    }
    // Capturing starts just before the run and ends just after it, so errors holds this run's
    // output alone.
    testing::internal::CaptureStderr();
    RunResult result;
    result.exitCode = RunHeadless(static_cast<int>(argv.size()), argv.data());
    result.errors = testing::internal::GetCapturedStderr();
    return result;
}

// Creates a file with exactly this text and returns its path in the form an argument needs. Binary
// mode keeps the line ends as written, and the stream closes before the return, so the file is
// ready for use.
std::string Write(const TemporaryDirectory& _directory, const std::string& _name, const std::string& _text) {
    const std::filesystem::path path = _directory.Path() / _name;
    std::ofstream(path, std::ios::binary) << _text;
    return path.string();
}

// A missing or malformed report makes the parser throw, which fails the calling test instead of
// handing it an empty value.
nlohmann::json ReadJson(const std::filesystem::path& _path) {
    std::ifstream in(_path);
    return nlohmann::json::parse(in);
}

// Returns the parser's message, or an empty string when the arguments are accepted. Only
// UsageError is caught, so an exception of another type still fails the test.
std::string UsageErrorOf(const std::vector<std::string>& _arguments) {
    try {
        HeadlessArguments::Parse(_arguments);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "";
}

// Parses the text straight from memory. The file name is passed only so that it can appear in the
// message, which is why the expected messages begin with moves.jsonl.
std::string GestureErrorOf(const std::string& _text) {
    try {
        GestureScript::Parse(_text, "moves.jsonl");
    } catch (const GestureError& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(HeadlessArguments, EachBadArgumentIsNamed) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Apart from the first case, which leaves out the required directory, each case gives a valid
    // --save-dir, so the message must come from the argument that follows it. The expected texts
    // may be just the beginning of the full message.
    const std::vector<Case> cases = {
        {{"--level", "2"}, "--save-dir: required"},
        {{"--save-dir", "s", "--level", "0"}, "--level: expected a whole number from 1"},
        {{"--save-dir", "s", "--level", "two"}, "--level: expected a whole number"},
        {{"--save-dir", "s", "--seed", "-1"}, "--seed: expected a whole number"},
        {{"--save-dir", "s", "--screen", "1080"}, "--screen: expected WIDTHxHEIGHT"},
        {{"--save-dir", "s", "--screen", "0x1920"}, "--screen width: expected a whole number from 1"},
        {{"--save-dir", "s", "--dt", "0"}, "--dt: expected a positive number"},
        {{"--save-dir", "s", "--seconds", "-2"}, "--seconds: expected a non-negative number"},
        {{"--save-dir", "s", "--input"}, "--input: missing its value"},
        {{"--save-dir", "s", "--fast"}, "--fast: unknown argument"},
    };
    for (const Case& entry : cases) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Arguments that are wrongly accepted give an empty string, for which rfind returns
        // npos and the check fails.
        EXPECT_EQ(UsageErrorOf(entry.arguments).rfind(entry.message, 0), 0u)
            << entry.message << " <- " << UsageErrorOf(entry.arguments);
    }
}

TEST(HeadlessArguments, DefaultsMatchThePhoneScreenAndSixtyFramesASecond) {
    // Only the required directory is given, along with the --headless switch, which the parser has
    // to accept as well.
    const HeadlessOptions options = HeadlessArguments::Parse({"--headless", "--save-dir", "s"});
    EXPECT_EQ(options.screenWidth, 1080);
    EXPECT_EQ(options.screenHeight, 1920);
    EXPECT_FLOAT_EQ(options.deltaTime, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(options.seconds, 5.0f);
    EXPECT_EQ(options.seed, 1u);
    // Without --level the option stays empty, so a run can tell that no level was asked for.
    EXPECT_FALSE(options.level.has_value());
}

TEST(GestureScript, ReadsEveryGestureAndSkipsBlankAndCommentLines) {
    const std::vector<Gesture> gestures = GestureScript::Parse(
        "# opening\n\n{\"drag\": [\"C0_R1\", \"C0_R0\"]}\n{\"wait\": 1.5}\n{\"settle\": 4}\n"
        "{\"tap_ui\": \"Continue\"}\n{\"touch\": \"began\", \"x\": 100, \"y\": 700}\n",
        "moves.jsonl");
    // Seven lines go in and five gestures come out, as the comment and the blank line yield none.
    // The later checks index up to 4, so a wrong size must stop the test here.
    ASSERT_EQ(gestures.size(), 5u);
    EXPECT_EQ(gestures[0].type, GestureType::Drag);
    EXPECT_EQ(gestures[0].cells, (std::vector<std::string>{"C0_R1", "C0_R0"}));
    EXPECT_EQ(gestures[0].line, 3);
    EXPECT_EQ(gestures[1].type, GestureType::Wait);
    EXPECT_FLOAT_EQ(gestures[1].seconds, 1.5f);
    EXPECT_EQ(gestures[2].type, GestureType::Settle);
    EXPECT_EQ(gestures[3].element, "Continue");
    EXPECT_EQ(gestures[4].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(gestures[4].y, 700.0f);
}

TEST(GestureScript, ABadLineNamesTheFileTheLineAndTheField) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Lines are counted from 1 and list entries from 0, so the number in the second place of a
    // drag is reported as drag[1]. Fields that a gesture does not know are refused as well, as
    // with speed beside a valid wait.
    const std::vector<Case> cases = {
        {"{\"wait\": 1}\n{\"drag\": \"C0_R0\"}\n", "moves.jsonl:2: drag: expected a non-empty list"},
        {"{\"drag\": [\"C0_R0\", 3]}\n", "moves.jsonl:1: drag[1]: expected a cell name"},
        {"\n{\"wait\": \"soon\"}\n", "moves.jsonl:2: wait: expected a number"},
        {"{\"touch\": \"pressed\", \"x\": 1, \"y\": 2}\n", "moves.jsonl:1: touch: expected \"began\""},
        {"{\"touch\": \"began\", \"x\": 1}\n", "moves.jsonl:1: y: missing"},
        {"{\"jump\": 1}\n", "moves.jsonl:1: jump: unknown gesture"},
        {"{\"wait\": 1, \"speed\": 2}\n", "moves.jsonl:1: speed: unexpected field"},
        {"# fine\n{\"wait\": 1\n", "moves.jsonl:2: json: not valid JSON"},
        {"[1, 2]\n", "moves.jsonl:1: gesture: expected an object"},
        {"{\"tap_ui\": \"\"}\n", "moves.jsonl:1: tap_ui: expected the name of a screen element"},
        {"{\"type_ui\": {\"field\": \"Level\"}}\n", "moves.jsonl:1: type_ui: expected {\"field\""},
        {"{\"type_ui\": {\"field\": \"Level\", \"text\": 12}}\n", "moves.jsonl:1: type_ui: expected"},
    };
    for (const Case& entry : cases) {
        // A prefix test again, so the file, line and field must open the message while its ending
        // is free. A script that parses gives an empty string and fails.
        EXPECT_EQ(GestureErrorOf(entry.text).rfind(entry.message, 0), 0u)
            << entry.message << " <- " << GestureErrorOf(entry.text);
    }
}

TEST(HeadlessRun, ABadArgumentOrInputLineExitsWithTwoAndNamesIt) {
    TemporaryDirectory directory;
    // All three runs share this save path, so the last check covers them together.
    const std::string save = (directory.Path() / "save").string();
    RunResult result = RunCommand({"--save-dir", save, "--screen", "wide"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("--screen: expected WIDTHxHEIGHT"), std::string::npos) << result.errors;

    // The file is never created, so here the path itself is at fault, not what the file contains.
    result = RunCommand({"--save-dir", save, "--input", (directory.Path() / "none.jsonl").string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("--input: no such file"), std::string::npos) << result.errors;

    const std::string input = Write(directory, "bad.jsonl", "{\"wait\": 0.5}\n# note\n{\"drag\": []}\n");
    result = RunCommand(
        {"--save-dir", save, "--assets", testing_support::TestAssets().string(), "--input", input});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("bad.jsonl:3: drag: expected a non-empty list"), std::string::npos)
        << result.errors;
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / "save" / "preferences.json")); // nothing ran
}

TEST(HeadlessRun, ATinyLevelWonThroughTheRealRunGivesTheWholeReport) {
    TemporaryDirectory directory;
    const std::string input =
        Write(directory, "win.jsonl", "# cut the only column\n{\"drag\": [\"C0_R1\", \"C0_R0\"]}\n");
    // Nothing here creates the out folder, so the run has to make it before the report can be read
    // back.
    const std::filesystem::path report = directory.Path() / "out" / "report.json";
    const RunResult result = RunCommand({"--save-dir", (directory.Path() / "save").string(), "--assets",
                                         testing_support::TestAssets().string(), "--level", "1", "--input",
                                         input, "--report", report.string(), "--fixed-clock"});
    // Stops here on failure, since the report may then be absent and the checks below would only
    // hide the real error.
    ASSERT_EQ(result.exitCode, 0) << result.errors;

    const nlohmann::json json = ReadJson(report);
    EXPECT_EQ(json["wins"], 1);
    EXPECT_EQ(json["losses"], 0);
    EXPECT_EQ(json["endReason"], "level_over");
    EXPECT_EQ(json["gesturesPlayed"], 1);
    std::vector<std::string> events;
    double previous = 0.0;
    for (const nlohmann::json& event : json["events"]) {
        // Screen changes are left out of the list so that it holds the level's own events, but
        // their times are still checked below.
        if (event["event"] != "screen") {
            events.push_back(event["event"]);
        }
        // Equal times are allowed because several events can fall in the same frame; only going
        // backwards is an error.
        EXPECT_GE(event["time"].get<double>(), previous);
        previous = event["time"];
    }
    // Order matters in this comparison: the unload comes even before the first load, and the win
    // is the last of the level's events.
    EXPECT_EQ(events, (std::vector<std::string>{"unload", "load", "start", "created", "win"}));
    ASSERT_EQ(json["analytics"].size(), 2u);
    EXPECT_EQ(json["analytics"][0]["event"], "game_started");
    EXPECT_EQ(json["analytics"][0]["level"], 1);
    EXPECT_EQ(json["analytics"][1]["event"], "game_finished");
    EXPECT_EQ(json["analytics"][1]["won"], true);

    // Both freed characters collected; the second came out of the dock.
    ASSERT_EQ(json["characters"].size(), 2u);
    for (const nlohmann::json& character : json["characters"]) {
        EXPECT_EQ(character["colour"], "Type1");
        EXPECT_EQ(character["outcome"], "collected");
        EXPECT_EQ(character["piece"].size(), 2u);
        // An empty path must stop the test, because calling back() on an empty array is undefined.
        ASSERT_FALSE(character["path"].empty());
        EXPECT_EQ(character["path"].back().size(), 2u);
    }
    // Compared as parsed JSON, so spacing does not matter. The first character's path is the
    // single point [1, 3].
    EXPECT_EQ(json["characters"][0]["path"], nlohmann::json::parse("[[1, 3]]"));
    EXPECT_EQ(json["characters"][1]["hole"], 0);

    EXPECT_TRUE(json["final"]["cells"].empty());
    EXPECT_TRUE(json["final"]["pieces"].empty());
    EXPECT_TRUE(json["final"]["characters"].empty());
    ASSERT_EQ(json["final"]["dock"].size(), 2u);
    // The dock's count is reported as text, so it is compared with a string and not with the
    // number 3.
    EXPECT_EQ(json["final"]["dock"][0]["count"], "3");
    // The saved level counts from 0 while --level counts from 1: level 1 is stored as 0, and
    // winning it moves the value on to 1.
    EXPECT_EQ(json["saved"]["CurrentLevel"], 1);
    EXPECT_EQ(json["saved"]["Hearts"], 5);
    EXPECT_TRUE(json["saved"].contains("LastCheckTime"));
    EXPECT_TRUE(json["warnings"].empty());
}

TEST(HeadlessRun, ADragOnACellAlreadyCutIsAnErrorNamingTheLineAndTheCell) {
    TemporaryDirectory directory;
    const std::string input = Write(directory, "twice.jsonl",
                                    "{\"drag\": [\"C1_R1\"]}\n{\"wait\": 0.5}\n{\"drag\": [\"C1_R1\"]}\n");
    const std::filesystem::path report = directory.Path() / "report.json";
    const RunResult result = RunCommand({"--save-dir", (directory.Path() / "save").string(), "--assets",
                                         testing_support::TestAssets().string(), "--level", "4", "--input",
                                         input, "--report", report.string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.errors.find("twice.jsonl:3: drag[0]: no cell \"C1_R1\" on the board"), std::string::npos)
        << result.errors;
    // The report is written even though the run failed, and it describes the state at the point
    // where it stopped.
    const nlohmann::json json = ReadJson(report);
    EXPECT_EQ(json["endReason"], "input_error");
    // The first drag and the wait count as played; the drag that failed does not.
    EXPECT_EQ(json["gesturesPlayed"], 2);
    // The boxed-in centre character is still looking for a way out.
    ASSERT_EQ(json["final"]["characters"].size(), 1u);
    EXPECT_EQ(json["final"]["characters"][0]["state"], "waiting");
}

TEST(HeadlessRun, PastTheDirectStartLevelsTheMainPageOpensAndNoLevelStarts) {
    TemporaryDirectory directory;
    const std::filesystem::path report = directory.Path() / "report.json";
    // No script and no --seconds are given: the run is expected to end by itself once the main
    // page is open.
    const RunResult result =
        RunCommand({"--save-dir", (directory.Path() / "save").string(), "--assets",
                    testing_support::TestAssets().string(), "--level", "101", "--report", report.string()});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const nlohmann::json json = ReadJson(report);
    EXPECT_EQ(json["endReason"], "main_page");
    EXPECT_EQ(json["events"].back()["event"], "main_page_opened");
    EXPECT_TRUE(json["analytics"].empty());
    // Displayed level 101 is stored as 100, and as nothing was played the value has not moved.
    EXPECT_EQ(json["saved"]["CurrentLevel"], 100);
}

namespace {

// Keeps the report beside the exit code and messages, so a test can look at both after a run that
// failed.
struct ScreenRun {
    RunResult result;
    nlohmann::json report;
};

// A run on the two-column test level with the test screen over it.
ScreenRun RunOnTestScreen(const std::string& _gestures) {
    TemporaryDirectory directory;
    const std::string input = Write(directory, "screen.jsonl", _gestures);
    const std::filesystem::path report = directory.Path() / "report.json";
    ScreenRun run;
    // The short --seconds keeps these runs brief, and the overlay is placed over level 5 so that
    // taps meet a real gameplay page underneath.
    run.result =
        RunCommand({"--save-dir", (directory.Path() / "save").string(), "--assets",
                    testing_support::TestAssets().string(), "--level", "5", "--overlay-screen", "TestScreen",
                    "--input", input, "--seconds", "0.5", "--report", report.string()});
    // Read while the temporary directory is still in scope, so callers get a value that needs no
    // file. It is read whatever the exit code, because failing scripts are expected to leave a
    // report too.
    run.report = ReadJson(report);
    return run;
}

} // namespace

TEST(HeadlessRun, TapUiPressesAndReleasesTheNamedElementAndTheReportShowsTheScreens) {
    // The toggle is named once by its bare name and once by a longer path, and both must reach the
    // same element. The text field is found by a partial path, Panel/Number.
    const ScreenRun run =
        RunOnTestScreen("{\"tap_ui\": \"Toggle\"}\n{\"type_ui\": {\"field\": \"Panel/Number\", "
                        "\"text\": \"12\"}}\n{\"tap_ui\": \"TestScreen/Panel/Toggle\"}\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.errors;
    const nlohmann::json& labels = run.report["labels"];
    EXPECT_EQ(labels["OverlayCanvas/TestScreen/Panel/State/On"], "ON"); // switched off, then on again
    // The labels cover only what is showing, so the hidden state's label has to be absent and not
    // merely empty.
    EXPECT_FALSE(labels.contains("OverlayCanvas/TestScreen/Panel/State/Off"));
    EXPECT_EQ(labels["OverlayCanvas/TestScreen/Panel/Number/Text"], "12");
    // Without this flag the test would pass when no event matched, since the check inside the loop
    // would never run.
    bool sawScreen = false;
    for (const nlohmann::json& event : run.report["events"]) {
        if (event["event"] == "screen" && event["page"] == "GameplayPage") {
            sawScreen = true;
            // The overlay is listed as open next to the page, and the array comparison also fixes
            // their order.
            EXPECT_EQ(event["open"],
                      nlohmann::json::array({"InterfaceRoot/GameplayPage", "OverlayCanvas/TestScreen"}));
        }
    }
    EXPECT_TRUE(sawScreen);
}

TEST(HeadlessRun, TapUiOnAnElementThatIsAbsentInactiveOrCoveredStopsWithTheLine) {
    struct Case {
        std::string gestures;
        std::string message;
    };
    // One case for each way a target can fail: absent, inactive, covered by another element, or of
    // the wrong kind. Scripts use short names, while the message gives the full path once the
    // element is found, so a reader can tell which one was meant.
    const Case cases[] = {
        {"{\"wait\": 0.1}\n{\"tap_ui\": \"Continue\"}\n",
         "screen.jsonl:2: tap_ui: no element \"Continue\" on the screen"},
        {"{\"tap_ui\": \"State/Off\"}\n",
         "screen.jsonl:1: tap_ui: \"OverlayCanvas/TestScreen/Panel/State/Off\" is inactive"},
        {"{\"tap_ui\": \"ToggleShadow\"}\n",
         "screen.jsonl:1: tap_ui: \"OverlayCanvas/TestScreen/Panel/ToggleShadow\" is covered by "
         "\"OverlayCanvas/TestScreen/Panel/Toggle\""},
        {"{\"type_ui\": {\"field\": \"Toggle\", \"text\": \"1\"}}\n",
         "screen.jsonl:1: type_ui.field: \"OverlayCanvas/TestScreen/Panel/Toggle\" is not an input field"},
    };
    for (const Case& item : cases) {
        const ScreenRun run = RunOnTestScreen(item.gestures);
        EXPECT_EQ(run.result.exitCode, 2) << item.message;
        // The message is searched for anywhere in the output, since other text may surround it.
        EXPECT_NE(run.result.errors.find(item.message), std::string::npos) << run.result.errors;
        // Tells a stop caused by the script from a level that ended or a run that used up its
        // time.
        EXPECT_EQ(run.report["endReason"], "input_error");
    }
}

TEST(HeadlessRun, AfterALossByTheDockTheSettleAndTheEarlyEndDoNotWaitForTheFallenCharacter) {
    TemporaryDirectory directory;
    // Both the settle of up to 10 and the 30 seconds asked for below are far longer than the level
    // needs, so a run that waited them out would show in the game time.
    const std::string input =
        Write(directory, "full.jsonl", "{\"drag\": [\"C0_R0\", \"C1_R0\"]}\n{\"settle\": 10}\n");
    const std::filesystem::path report = directory.Path() / "report.json";
    const RunResult result = RunCommand({"--save-dir", (directory.Path() / "save").string(), "--assets",
                                         testing_support::TestAssets().string(), "--level", "2", "--input", input,
                                         "--seconds", "30", "--report", report.string(), "--fixed-clock"});
    // Losing the level is a normal ending for the program, so the exit code is still 0.
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const nlohmann::json json = ReadJson(report);
    EXPECT_EQ(json["losses"], 1);
    EXPECT_EQ(json["endReason"], "level_over");
    EXPECT_TRUE(json["warnings"].empty()) << json["warnings"].dump();
    // The limit of 3 seconds lies well below both waits, so it holds only if neither was run to
    // its end.
    EXPECT_LT(json["gameTime"].get<double>(), 3.0);
    EXPECT_EQ(json["characters"][1]["outcome"], "lost");
}

TEST(HeadlessRun, TheWholeFlowPlaysThroughTapUiWithThePageAndPopupInTheReport) {
    TemporaryDirectory directory;
    // The drag wins the level, the settle and the wait give the win popup time to come up, and the
    // tap on Continue then leads on to the next level.
    const std::string input = Write(directory, "flow.jsonl",
                                    "{\"drag\": [\"C0_R1\", \"C0_R0\"]}\n{\"settle\": 10}\n{\"wait\": 1.5}\n"
                                    "{\"tap_ui\": \"Panel/Continue\"}\n{\"wait\": 0.2}\n");
    const std::filesystem::path report = directory.Path() / "report.json";
    const RunResult result =
        RunCommand({"--save-dir", (directory.Path() / "save").string(), "--assets",
                    testing_support::TestAssets().string(), "--level", "1", "--input", input, "--seconds",
                    "0.5", "--report", report.string(), "--fixed-clock"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const nlohmann::json json = ReadJson(report);
    EXPECT_EQ(json["gesturesPlayed"], 5);
    std::vector<std::string> screens;
    for (const nlohmann::json& event : json["events"]) {
        if (event["event"] == "screen") {
            // Dumping keeps the quotes round names and turns a missing popup into the word null,
            // where reading it as a string would throw. A page without a popup thus becomes
            // "GameplayPage"+null.
            screens.push_back(event["page"].dump() + "+" + event["popup"].dump());
        }
    }
    // The three entries are level 1 in play, the win popup over it, and the page again after
    // Continue.
    EXPECT_EQ(screens,
              (std::vector<std::string>{"\"GameplayPage\"+null", "\"GameplayPage\"+\"LevelWinPopup\"",
                                        "\"GameplayPage\"+null"}));
    // Displayed levels are one above the saved value: the label says 2 while CurrentLevel below is
    // 1.
    EXPECT_EQ(json["labels"]["InterfaceRoot/GameplayPage/TopBar/Level"], "Lv 2");
    EXPECT_EQ(json["saved"]["CurrentLevel"], 1);
}

TEST(HeadlessRun, FromTheMainPageTapUiOnPlayStartsTheLevel) {
    TemporaryDirectory directory;
    // The level is past those that start directly, so the tap on Play is what brings it into play.
    const std::string input = Write(directory, "play.jsonl", "{\"tap_ui\": \"Play\"}\n{\"wait\": 0.2}\n");
    const std::filesystem::path report = directory.Path() / "report.json";
    const RunResult result = RunCommand({"--save-dir", (directory.Path() / "save").string(), "--assets",
                                         testing_support::TestAssets().string(), "--level", "101", "--input",
                                         input, "--seconds", "0.2", "--report", report.string()});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const nlohmann::json json = ReadJson(report);
    std::vector<std::string> events;
    for (const nlohmann::json& event : json["events"]) {
        // The page name is added to screen events only, as the other kinds are listed by name
        // alone.
        events.push_back(event["event"].get<std::string>() +
                         (event["event"] == "screen" ? ":" + event["page"].get<std::string>() : ""));
    }
    // The level is already loaded when the main page opens, and Play only starts it: no second
    // unload or load comes between the page and the start.
    EXPECT_EQ(events, (std::vector<std::string>{"unload", "load", "screen:MainPage", "main_page_opened",
                                                "start", "created", "screen:GameplayPage"}));
    EXPECT_EQ(json["labels"]["InterfaceRoot/GameplayPage/TopBar/Level"], "Lv 101");
}
