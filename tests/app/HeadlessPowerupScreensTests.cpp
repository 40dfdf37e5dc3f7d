/*
 * Plays the powerup's tutorial, use and purchase through scripted taps in the headless program,
 * then checks the JSON report it writes. RunLevelSix prepares the input file and arguments, runs
 * the program and returns the parsed report. The tests differ only in the gestures they add after
 * the Play tap.
 */
#include "support/GameHarness.hpp"

#include "app/HeadlessRun.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing_support::TemporaryDirectory;

namespace {

// Runs `snipwalk --headless` in process on the shipped assets at displayed
// level 6, where the powerup unlocks and its tutorial step is shown: from the
// main page, through its Play button, first.
nlohmann::json RunLevelSix(const TemporaryDirectory& _work, const std::string& _input) {
    const std::string input = (_work.Path() / "input.jsonl").string();
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the run reads it.
    std::ofstream(input, std::ios::binary) << "{\"tap_ui\": \"Play\"}\n" << _input;
    const std::string report = (_work.Path() / "report.json").string();
    const std::string assets = (std::filesystem::path(SNIPWALK_SOURCE_DIR) / "assets").string();
    std::vector<std::string> arguments{
        "snipwalk",      "--headless", "--save-dir", (_work.Path() / "save").string(),
        "--assets",      assets,       "--level",    "6",
        "--input",       input,        "--seconds",  "0.2",
        "--fixed-clock", "--report",   report};
    // These pointers refer into the strings of arguments, which must therefore stay unchanged
    // until the run has returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    testing::internal::CaptureStderr();
    const int exitCode = game::RunHeadless(static_cast<int>(argv.size()), argv.data());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 0) << errors;
    std::ifstream in(report);
    return nlohmann::json::parse(in);
}

// Lists the popups in the order they appear, skipping screen events without one. Repeats in a row
// count once, even with a popup-free event between them: A, null, A gives just A.
std::vector<std::string> PopupsOpened(const nlohmann::json& _report) {
    std::vector<std::string> popups;
    for (const nlohmann::json& event : _report["events"]) {
        if (event["event"] == "screen" && event["popup"].is_string() &&
            (popups.empty() || popups.back() != event["popup"])) {
            popups.push_back(event["popup"]);
        }
    }
    return popups;
}

constexpr const char* kBadge =
    "InterfaceRoot/GameplayPage/BottomBar/PowerupSlot/Powerup/Unlocked/Badge/Available/Count";

} // namespace

TEST(HeadlessPowerupScreens, ThePowerupButtonThroughTheTutorialStepAndTheBuyPopupAreReachedByTapUi) {
    TemporaryDirectory work;
    const nlohmann::json report = RunLevelSix(work, "{\"tap_ui\": \"Powerup\"}\n" // through the step's hole
                                                    "{\"tap_ui\": \"Powerup\"}\n" // the last charge
                                                    "{\"tap_ui\": \"Powerup\"}\n" // none left: the buy popup
                                                    "{\"tap_ui\": \"BuyPowerupPopup/Panel/Free\"}\n");
    // Five gestures are the Play tap that RunLevelSix puts first plus the four given here.
    EXPECT_EQ(report["gesturesPlayed"], 5) << report["error"];
    ASSERT_EQ(report["tutorial"]["shown"].size(), 1u);
    EXPECT_EQ(report["tutorial"]["shown"][0]["template"], "TutorialPowerupStep");
    EXPECT_TRUE(report["tutorial"]["current"].is_null());
    // The step starts with 2 charges: the first tap leaves 1, the second 0, the third only opens
    // the popup, and the free button brings the count back to 1.
    EXPECT_EQ(report["powerups"]["Type2"]["count"], 1);
    EXPECT_EQ(report["saved"]["Powerup_Type2"], 1);
    EXPECT_FALSE(report["saved"].contains("Tutorial_6")); // a level with a tutorial stores nothing
    EXPECT_EQ(PopupsOpened(report), std::vector<std::string>{"BuyPowerupPopup"});
    EXPECT_EQ(report["labels"][kBadge], "1");
}

TEST(HeadlessPowerupScreens, TheTutorialStepsOkButtonIsReachedByTapUiAndClosesTheStep) {
    TemporaryDirectory work;
    // The short wait touches nothing, so the report catches the step still open.
    nlohmann::json report = RunLevelSix(work, "{\"wait\": 0.1}\n");
    EXPECT_EQ(report["tutorial"]["current"]["template"], "TutorialPowerupStep");
    EXPECT_EQ(report["labels"]["InterfaceRoot/TutorialPowerupStep/Panel/OK/Text"], "OK");

    // A separate directory gives the second run its own save, so it meets the tutorial afresh.
    TemporaryDirectory again;
    report = RunLevelSix(again, "{\"tap_ui\": \"TutorialPowerupStep/Panel/OK\"}\n");
    EXPECT_TRUE(report["tutorial"]["current"].is_null());
    // Closing by OK uses no charge, so both are left, unlike a tap on the powerup through the
    // step.
    EXPECT_EQ(report["powerups"]["Type2"]["count"], 2);
    EXPECT_FALSE(report["labels"].contains("InterfaceRoot/TutorialPowerupStep/Panel/OK/Text"));
}
