#include "support/GameHarness.hpp"
#include "support/UiFinger.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/InputEvents.hpp"
#include "game/powerups/Powerup.hpp"
#include "game/powerups/PowerupManager.hpp"
#include "game/tutorial/Tutorial.hpp"
#include "game/ui/core/UIManager.hpp"
#include "game/ui/tutorial/UITutorial.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::PatchedAssets;
using testing_support::UiFinger;

namespace {

// The shipped interface step: a shade over everything but the powerup button, with an OK button.
constexpr const char* kStep = "TutorialPowerupStep";
constexpr const char* kOk = "TutorialPowerupStep/Panel/OK";
constexpr const char* kButton = "GameplayPage/BottomBar/PowerupSlot/Powerup";

nlohmann::json Step(const std::string& _template, bool _isUI, bool _dontRemoveOnTap) {
    return {{"isUI", _isUI}, {"dontRemoveOnTap", _dontRemoveOnTap}, {"tutorialPrefab", _template}};
}

// Displayed level 6 (the powerup unlocked, 2 charges) with these tutorial steps.
struct LevelSix {
    PatchedAssets assets;
    std::unique_ptr<GameHarness> harness;
    explicit LevelSix(const nlohmann::json& _steps)
        : assets("Settings/Design", [&_steps](nlohmann::json& _design) {
              _design["tutorialInfoList"] =
                  nlohmann::json::array({{{"level", 6}, {"tutorialPrefabs", _steps}}});
          }) {
        HarnessSettings settings;
        settings.assets = assets.Path();
        harness = GameHarness::ForLevel(5, settings);
    }
};

bool Shows(GameHarness& _harness, const std::string& _step) {
    const engine::GameObject* step = _harness.Find(_step);
    return step != nullptr && !step->IsDestroyPending();
}

// Counts the taps and releases that reach the board.
struct BoardTouches {
    int taps = 0;
    int releases = 0;
    BoardTouches() {
        InputEvents::Instance().onTap.Subscribe(*this, &BoardTouches::OnTap);
        InputEvents::Instance().onRelease.Subscribe(*this, &BoardTouches::OnRelease);
    }
    ~BoardTouches() {
        InputEvents::Instance().onTap.Unsubscribe(*this, &BoardTouches::OnTap);
        InputEvents::Instance().onRelease.Unsubscribe(*this, &BoardTouches::OnRelease);
    }
    BoardTouches(const BoardTouches&) = delete;
    BoardTouches& operator=(const BoardTouches&) = delete;
    void OnTap() { ++taps; }
    void OnRelease() { ++releases; }
};

int Charges() {
    return GameManager::Instance()->GetPowerupManager().GetPowerup(PowerupType::Type2)->Count();
}

} // namespace

TEST(UITutorial, TheInterfaceStepIsDrawnOverThePageAndItsShadeKeepsTouchesFromTheBoard) {
    LevelSix level(nlohmann::json::array({Step(kStep, true, true)}));
    GameHarness& harness = *level.harness;
    UiFinger finger(harness);
    ASSERT_TRUE(Shows(harness, kStep));
    const engine::GameObject* step = harness.Find(kStep);
    const engine::GameObject* root =
        UIManager::Instance() ? &UIManager::Instance()->GetGameObject() : nullptr;
    EXPECT_EQ(step->GetParent(), root);
    EXPECT_GT(step->GetSiblingIndex(), harness.Find("GameplayPage")->GetSiblingIndex());
    EXPECT_NE(step->GetComponent<UITutorial>(), nullptr);

    // A drag over the board lands on the shade: the board hears nothing, and the step stays.
    BoardTouches touches;
    harness.Drag({"C0_R0"});
    harness.Step(3);
    EXPECT_EQ(touches.taps, 0);
    EXPECT_EQ(touches.releases, 0);
    EXPECT_NE(harness.Find("C0_R0"), nullptr);
    EXPECT_TRUE(Shows(harness, kStep));
    // The hole lets a tap through to the powerup button; OK is above the shade.
    EXPECT_EQ(finger.TapProblem(kButton), "");
    EXPECT_EQ(finger.TapProblem(kOk), "");
}

TEST(UITutorial, AStepThatStaysOnTapClosesThroughOkOrThePowerupButtonAndShowsTheNext) {
    struct Case {
        const char* control;
        int chargesAfter;
    };
    for (const Case& entry : {Case{kOk, 2}, Case{kButton, 1}}) {
        LevelSix level(
            nlohmann::json::array({Step(kStep, true, true), Step("TutorialGoalText", false, false)}));
        GameHarness& harness = *level.harness;
        UiFinger finger(harness);
        finger.Tap("TutorialPowerupStep/Panel");
        finger.Tap("TutorialPowerupStep/ShadeAbove");
        EXPECT_TRUE(Shows(harness, kStep)) << entry.control;

        finger.Tap(entry.control);
        EXPECT_FALSE(Shows(harness, kStep)) << entry.control;
        EXPECT_TRUE(Shows(harness, "TutorialGoalText")) << entry.control;
        EXPECT_EQ(Charges(), entry.chargesAfter) << entry.control;
        EXPECT_FALSE(harness.Session().GetPreferences().HasKey("Tutorial_6"));
    }
}

TEST(UITutorial, TheLastStepClosedByOkEndsTheTutorial) {
    LevelSix level(nlohmann::json::array({Step("TutorialGoalText", false, false), Step(kStep, true, true)}));
    GameHarness& harness = *level.harness;
    UiFinger finger(harness);
    harness.Drag({"C0_R0"}); // a tap on the board closes the world step, the release shows the next
    ASSERT_TRUE(Shows(harness, kStep));
    finger.Tap(kOk);
    harness.Step();
    EXPECT_EQ(harness.Find(kStep), nullptr);
    EXPECT_EQ(harness.FindComponent<Tutorial>(), nullptr);
    // Pressing the powerup button afterwards only uses the powerup.
    finger.Tap(kButton);
    EXPECT_EQ(Charges(), 1);
}

TEST(UITutorial, AReleaseOverAnInterfaceElementShowsNoNextStep) {
    // The test design's level 1: two removable world steps.
    auto harness = GameHarness::ForLevel(0);
    UiFinger finger(*harness);
    ASSERT_TRUE(Shows(*harness, "TutorialDragHand"));
    finger.Down(harness->ScreenPointOf("C0_R0")); // closes the first step
    ASSERT_FALSE(Shows(*harness, "TutorialDragHand"));
    ASSERT_EQ(finger.TapProblem(kButton), "");
    const glm::vec2 button = finger.CentreOf(kButton);
    finger.MoveTo(button);
    finger.Up(button);
    harness->Step(2);
    EXPECT_FALSE(Shows(*harness, "TutorialGoalText"));
    EXPECT_NE(harness->FindComponent<Tutorial>(), nullptr);

    harness->Drag({"C0_R0"});
    EXPECT_TRUE(Shows(*harness, "TutorialGoalText")); // the next release on the board
}
