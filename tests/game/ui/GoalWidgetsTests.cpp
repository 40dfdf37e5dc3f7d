/*
 * Checks a goal entry, put together by hand from its components, and the goal popup, opened
 * through the UI manager. Both change over time, so the tests advance the session by frames or
 * seconds and read the state in between.
 */
#include "ScreenDriver.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/gameplay/UIGoal.hpp"
#include "game/ui/goal/GoalPopup.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;
using testing_support::ScreenDriver;

TEST(GoalWidgets, AGoalEntryShowsItsCountOrItsCheckMarkAndPunches) {
    auto harness = GameHarness::ForLevel(0);
    engine::Scene& scene = harness->Scene();
    engine::GameObject& entry = scene.CreateObject("Goal", &UIManager::Instance()->GetGameObject());
    entry.AddComponent<engine::RectTransform>();
    UIGoal& goal = entry.AddComponent<UIGoal>();
    engine::GameObject& count = scene.CreateObject("Count", &entry);
    count.AddComponent<engine::RectTransform>();
    // The entry is not made from a template, so its label, check mark and image must be linked
    // here before UpdateGoalUI uses them.
    goal.remainingCount = engine::Ref<engine::Label>(count.AddComponent<engine::Label>());
    engine::GameObject& check = scene.CreateObject("Check", &entry);
    goal.checkIcon = engine::Ref<engine::GameObject>(check);
    goal.goalImage = engine::Ref<engine::Image>(entry.AddComponent<engine::Image>());

    struct Case {
        int remaining;
        bool countShown;
        bool checkShown;
    };
    // A count of -2 is treated like 0: the check mark replaces the number, though the hidden label
    // still receives "-2".
    for (const Case item : {Case{3, true, false}, Case{0, false, true}, Case{-2, false, true}}) {
        goal.UpdateGoalUI("Textures/Goal", item.remaining);
        EXPECT_EQ(goal.remainingCount->text, std::to_string(item.remaining));
        EXPECT_EQ(count.IsActiveSelf(), item.countShown) << item.remaining;
        EXPECT_EQ(check.IsActiveSelf(), item.checkShown) << item.remaining;
        EXPECT_EQ(goal.goalImage->texture, "Textures/Goal");
        harness->Step(3);
        EXPECT_NE(entry.GetTransform().GetLocalScale().x, 1.0f); // punching
        // The punch must end at a scale of exactly 1, which also lets the next case start from
        // rest.
        harness->StepSeconds(0.3f);
        EXPECT_EQ(entry.GetTransform().GetLocalScale(), glm::vec3(1.0f));
    }
}

TEST(GoalWidgets, TheGoalPopupSlidesInAndClosesItselfAboutTwoSecondsLater) {
    auto harness = GameHarness::ForLevel(0);
    ScreenDriver screens(*harness);
    UIManager::Instance()->GoalPopup().Open();
    harness->StepSeconds(1.0f);
    EXPECT_EQ(screens.Popup(), "GoalPopup");
    engine::RectTransform& panel = *engine::UiQuery::Find(screens.Events(), "GoalPopup/Background")
                                        ->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(panel.GetAnchoredPosition().y, 0.0f, 0.01f);
    // Together with the first second this makes 2.1 seconds since opening, just past the popup's
    // own closing.
    harness->StepSeconds(1.1f);
    EXPECT_EQ(screens.Popup(), "");
}
