/*
 * Runs the headless game inside the test process and checks the JSON report it writes about
 * tutorials, powerups and saved entries. A helper lays out the input, save and report paths in a
 * temporary directory, calls the run with a command line built from them and parses the result.
 * The tests then compare parts of that JSON, and one seeds the save directory before the run to
 * see its values come back.
 */
#include "support/GameHarness.hpp"

#include "app/HeadlessRun.hpp"
#include "engine/platform/PreferencesStore.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using testing_support::TemporaryDirectory;
using testing_support::TestAssets;

namespace {

// Runs `snipwalk --headless` in process on the test assets and reads its report.
nlohmann::json RunOnTestAssets(const TemporaryDirectory& _work, int _level, const std::string& _input) {
    const std::string input = (_work.Path() / "input.jsonl").string();
    // The temporary stream closes at the end of this statement, so the input is fully on disk
    // before the run opens it.
    std::ofstream(input, std::ios::binary) << _input;
    const std::string report = (_work.Path() / "report.json").string();
    std::vector<std::string> arguments{"snipwalk",      "--headless",
                                       "--save-dir",    (_work.Path() / "save").string(),
                                       "--assets",      TestAssets().string(),
                                       "--level",       std::to_string(_level),
                                       "--input",       input,
                                       "--seconds",     "0.5",
                                       "--fixed-clock", "--report",
                                       report};
    // These pointers borrow the strings' own buffers. The argument list must be complete before
    // this loop and must outlive the run, or the pointers would dangle.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    testing::internal::CaptureStderr();
    const int exitCode = game::RunHeadless(static_cast<int>(argv.size()), argv.data());
    testing::internal::GetCapturedStderr();
    // A fatal ASSERT needs a void function, so a bad exit code is recorded here and parsing still
    // goes ahead.
    EXPECT_EQ(exitCode, 0);
    std::ifstream in(report);
    return nlohmann::json::parse(in);
}

// Flattens each shown entry to template#step, so template TutorialGoalText with step 1 becomes
// "TutorialGoalText#1". Report order is kept, which lets one comparison check both content and
// sequence.
std::vector<std::string> StepsShown(const nlohmann::json& _report) {
    std::vector<std::string> shown;
    for (const nlohmann::json& entry : _report["tutorial"]["shown"]) {
        shown.push_back(entry["template"].get<std::string>() + "#" +
                        std::to_string(entry["step"].get<int>()));
    }
    return shown;
}

} // namespace

TEST(HeadlessReport, ListsEachTutorialStepShownAndTheOneLeftOpen) {
    TemporaryDirectory work;
    const nlohmann::json report = RunOnTestAssets(work, 1, "{\"drag\": [\"C0_R1\"]}\n");
    EXPECT_EQ(StepsShown(report), (std::vector<std::string>{"TutorialDragHand#0", "TutorialGoalText#1"}));
    const nlohmann::json& current = report["tutorial"]["current"];
    ASSERT_TRUE(current.is_object()) << current;
    EXPECT_EQ(current["template"], "TutorialGoalText");
    EXPECT_EQ(current["level"], 1);
    EXPECT_FALSE(report["saved"].contains("Tutorial_1")); // a level with a tutorial stores nothing
}

TEST(HeadlessReport, ShowsThePowerupCountAndTheSavedEntries) {
    TemporaryDirectory work;
    std::filesystem::create_directories(work.Path() / "save");
    {
        // The store lives in its own block and is saved and gone before the run reads the same
        // directory.
        engine::PreferencesStore store(work.Path() / "save" / "preferences.json");
        store.SetInt("Powerup_Type2", 7);
        store.Save();
    }
    const nlohmann::json report = RunOnTestAssets(work, 2, "");
    EXPECT_EQ(report["powerups"]["Type2"]["count"], 7);
    EXPECT_EQ(report["powerups"]["Type2"]["unlocked"], false);
    EXPECT_EQ(report["saved"]["Powerup_Type2"], 7);
    // Unlike level 1 above, level 2 shows no steps and does store its entry, as the string "True"
    // rather than a JSON boolean.
    EXPECT_EQ(report["saved"]["Tutorial_2"], "True");
    EXPECT_TRUE(report["tutorial"]["current"].is_null());
    EXPECT_TRUE(StepsShown(report).empty());
}
