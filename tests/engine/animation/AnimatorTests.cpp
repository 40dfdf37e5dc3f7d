/*
 * Checks the animation state machine frame by frame: which state an animator is in, how long it
 * has been there and which parameters a transition uses up. A fixture gives the tests one
 * character controller, an animator on it and a driver with a fixed quarter-second step. Tests set
 * parameters, step frames and compare the state, so expected times are multiples of 0.25 s. Two
 * tests stand apart from the fixture and cover a controller's refusal of bad entries and an
 * animator with no controller.
 */
#include "engine/animation/Animator.hpp"
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Suits bools and triggers. A controller refuses it on a float parameter, as the test of bad
// entries shows.
AnimatorCondition If(std::string _parameter) {
    return {std::move(_parameter), ConditionMode::If, 0.0f};
}
AnimatorCondition IfNot(std::string _parameter) {
    return {std::move(_parameter), ConditionMode::IfNot, 0.0f};
}
// Greater and Less suit float parameters only; the controller refuses Greater on a bool.
AnimatorCondition Greater(std::string _parameter, float _threshold) {
    return {std::move(_parameter), ConditionMode::Greater, _threshold};
}
AnimatorCondition Less(std::string _parameter, float _threshold) {
    return {std::move(_parameter), ConditionMode::Less, _threshold};
}

// A walking character's controller: three idle variants picked by "Idle", a
// run while "Run" holds, a jump and a fall into a hole, a forced jump out of
// it and a death from anywhere.
std::shared_ptr<AnimatorController> MakeCharacterController() {
    auto controller = std::make_shared<AnimatorController>("Character");
    controller->AddFloat("Idle")
        .AddBool("Run")
        .AddTrigger("Jump")
        .AddTrigger("Fall")
        .AddTrigger("Die")
        .AddTrigger("ForceJump");
    // Idle0 is added first, and that makes it the state an animator begins in.
    controller->AddState("Idle0").AddState("Idle1").AddState("Idle2").AddState("Run", 0.5f);
    controller->AddState("Jump", 0.4f).AddState("Fall", 1.0f).AddState("Die").AddState("ForceJump", 0.5f);
    // Transitions from any state need no source, so death and the forced jump can interrupt
    // whatever is playing.
    controller->AddAnyStateTransition("Die", {If("Die")});
    controller->AddAnyStateTransition("ForceJump", {If("ForceJump")});
    // Two conditions on one transition must both hold, which gives a window: 1.0 lies between 0.5
    // and 1.5 and picks Idle1, while 2.0 fails the Less test and is left to the Idle2 transition.
    controller->AddTransition("Idle0", "Idle1", {Greater("Idle", 0.5f), Less("Idle", 1.5f)});
    controller->AddTransition("Idle0", "Idle2", {Greater("Idle", 1.5f)});
    for (const char* idle : {"Idle0", "Idle1", "Idle2"}) {
        controller->AddTransition(idle, "Run", {If("Run")});
    }
    controller->AddTransition("Run", "Jump", {If("Jump")});
    controller->AddTransition("Run", "Idle0", {IfNot("Run")});
    controller->AddTransition("Jump", "Fall", {If("Fall")});
    // With no condition, the exit time alone ends the fall. 1.0 is a fraction of the clip, so the
    // state is left once its full 1 s has played.
    controller->AddTransition("Fall", "Idle0", {}, 1.0f);
    // Needs both the finished clip and a held "Run"; with "Run" off there is no way out of
    // ForceJump but another transition from any state.
    controller->AddTransition("ForceJump", "Run", {If("Run")}, 1.0f);
    return controller;
}

class AnimatorTest : public ::testing::Test {
protected:
    Scene scene;
    // A step of 0.25 s is exact in binary, so summed state times carry no rounding error and a
    // clip of 0.5 s ends after exactly two steps.
    HeadlessDriver driver{scene, 0.25f};
    std::shared_ptr<AnimatorController> controller = MakeCharacterController();
    // Members are built in the order they are declared. The scene and the controller must stand
    // above this line, since both are used to create the animator.
    Animator& animator = scene.CreateObject("Character").AddComponent<Animator>(controller);

    // Steps one frame before looking, so a call both advances time and checks. Calls in a row
    // therefore walk through consecutive frames.
    void ExpectStateAfterFrame(const std::string& _state) {
        driver.StepFrame();
        EXPECT_EQ(animator.CurrentState(), _state) << "frame " << scene.GetTime().frameCount;
    }
};

} // namespace

TEST_F(AnimatorTest, BeginsInTheFirstStateWithTheDefaultParameters) {
    EXPECT_EQ(animator.CurrentState(), "Idle0");
    EXPECT_FLOAT_EQ(animator.GetFloat("Idle"), 0.0f);
    EXPECT_FALSE(animator.GetBool("Run"));
    EXPECT_FALSE(animator.GetTrigger("Jump"));
    driver.StepFrames(3);
    EXPECT_EQ(animator.CurrentState(), "Idle0");
    // Three frames of 0.25 s without a transition.
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.75f);
}

TEST_F(AnimatorTest, AFloatPicksTheIdleVariant) {
    animator.SetFloat("Idle", 2.0f);
    ExpectStateAfterFrame("Idle2");
    // The frame that enters a state leaves its time at zero; counting begins with the next frame.
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.0f);

    auto& other = scene.CreateObject("Other").AddComponent<Animator>(controller);
    other.SetFloat("Idle", 1.0f);
    driver.StepFrame();
    EXPECT_EQ(other.CurrentState(), "Idle1");
    EXPECT_EQ(animator.CurrentState(), "Idle2"); // each animator has its own parameters
}

// Shows that transitions are evaluated between Update and LateUpdate. "Run" is true in frames 1
// and 2 and false in 3 and 4, and LateUpdate sees the matching state within the same frame.
TEST_F(AnimatorTest, ABoolStartsAndStopsTheRunInTheFrameItIsSet) {
    struct Runner : Component {
        Animator* animator = nullptr;
        std::vector<std::string> seenInLateUpdate;
        void Update() override { animator->SetBool("Run", GetTime().frameCount <= 2); }
        void LateUpdate() override { seenInLateUpdate.push_back(animator->CurrentState()); }
    };
    auto& runner = scene.CreateObject("Runner").AddComponent<Runner>();
    // Has to be set before the first frame, as Update uses the pointer without a check.
    runner.animator = &animator;
    driver.StepFrames(4);
    EXPECT_EQ(runner.seenInLateUpdate, (std::vector<std::string>{"Run", "Run", "Idle0", "Idle0"}));
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionConsumesIt) {
    animator.SetTrigger("Jump"); // no jump from idle: it stays set
    driver.StepFrames(3);
    EXPECT_EQ(animator.CurrentState(), "Idle0");
    EXPECT_TRUE(animator.GetTrigger("Jump"));

    // Both "Run" and the waiting "Jump" now hold, yet it takes two frames to get from Idle0
    // through Run to Jump. The trigger survives the first of them because the transition into Run
    // does not test it.
    animator.SetBool("Run", true);
    ExpectStateAfterFrame("Run"); // one transition per frame
    EXPECT_TRUE(animator.GetTrigger("Jump"));
    ExpectStateAfterFrame("Jump");
    EXPECT_FALSE(animator.GetTrigger("Jump"));

    animator.SetTrigger("Fall");
    // Setting and resetting before a frame leaves no trace, so the last check finds "Jump" clear
    // although no transition used it.
    animator.SetTrigger("Jump");
    animator.ResetTrigger("Jump");
    ExpectStateAfterFrame("Fall");
    EXPECT_FALSE(animator.GetTrigger("Jump"));
}

TEST_F(AnimatorTest, AnExitTimeWaitsForTheStatesClipToPlayOut) {
    animator.SetBool("Run", true);
    animator.SetTrigger("Jump");
    animator.SetTrigger("Fall");
    // One transition per frame: Run, then Jump, then Fall. The third frame enters Fall, so its
    // time is still zero here.
    driver.StepFrames(3);
    ASSERT_EQ(animator.CurrentState(), "Fall");
    animator.SetBool("Run", false);

    driver.StepFrames(3); // 0.75 s of the 1 s fall
    EXPECT_EQ(animator.CurrentState(), "Fall");
    EXPECT_FLOAT_EQ(animator.NormalizedStateTime(), 0.75f);
    scene.GetTime().timeScale = 0.0f; // game time stands still, and so does the fall
    driver.StepFrames(5);
    EXPECT_EQ(animator.CurrentState(), "Fall");
    scene.GetTime().timeScale = 1.0f;
    // One more quarter second brings the fall from 0.75 s to its full 1 s, which shows that the
    // five frames at time scale zero added nothing.
    ExpectStateAfterFrame("Idle0");
}

TEST_F(AnimatorTest, AnExitTimeAndAConditionMustBothHold) {
    animator.SetTrigger("ForceJump");
    ExpectStateAfterFrame("ForceJump");
    animator.SetBool("Run", true);
    // "Run" already holds, but the normalized time is only 0.5, short of the exit time of 1.0. The
    // next frame completes the clip and lets the transition through.
    ExpectStateAfterFrame("ForceJump"); // 0.25 s of 0.5 s
    ExpectStateAfterFrame("Run");

    animator.SetBool("Run", false);
    animator.SetTrigger("ForceJump");
    driver.StepFrames(4); // the clip has played out, yet no run
    EXPECT_EQ(animator.CurrentState(), "ForceJump");
}

TEST_F(AnimatorTest, DeathIsReachedFromAnyStateAndNeverReentered) {
    animator.SetBool("Run", true);
    driver.StepFrame();
    animator.SetTrigger("Die");
    ExpectStateAfterFrame("Die");
    EXPECT_FALSE(animator.GetTrigger("Die"));

    driver.StepFrame();
    animator.SetTrigger("Die");
    driver.StepFrame();
    EXPECT_EQ(animator.CurrentState(), "Die");
    // Two frames of 0.25 s have passed since Die was entered. Had the second trigger re-entered
    // the state, the time would be back at zero.
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.5f); // not restarted
    EXPECT_TRUE(animator.GetTrigger("Die"));     // and not consumed
}

TEST_F(AnimatorTest, AnInactiveAnimatorHoldsItsState) {
    animator.GetGameObject().SetActive(false);
    // A parameter can be set while the object is inactive. The value is kept and acts in the first
    // frame after activation.
    animator.SetFloat("Idle", 1.0f);
    driver.StepFrames(2);
    EXPECT_EQ(animator.CurrentState(), "Idle0");
    EXPECT_FLOAT_EQ(animator.StateTime(), 0.0f);
    animator.GetGameObject().SetActive(true);
    ExpectStateAfterFrame("Idle1");
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreReportedAndChangeNothing) {
    // Starts as true so that the later check proves GetBool returned false for a parameter of the
    // wrong type.
    bool run = true;
    std::vector<std::string> lines;
    {
        LogCapture log;
        animator.SetTrigger("Jumpp");
        animator.SetFloat("Run", 3.0f);
        run = animator.GetBool("Idle");
        // Copied out so that the lines can be checked after the capture has ended.
        lines = log.lines;
    }

    EXPECT_FALSE(run);
    EXPECT_FALSE(animator.GetBool("Run"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Animator.SetTrigger on 'Character': the controller has no parameter \"Jumpp\"");
    EXPECT_EQ(lines[1], "Animator.SetFloat on 'Character': the controller has no float parameter \"Run\"");
    EXPECT_EQ(lines[2], "Animator.GetBool on 'Character': the controller has no bool parameter \"Idle\"");
}

// Each bad call is dropped with one message and the chain goes on. The nine bad calls must give
// nine lines in call order, while the counts show that only the valid entries were kept.
TEST(AnimatorController, RefusesBadEntriesNamingTheControllerAndTheEntry) {
    LogCapture log;
    AnimatorController controller("Piece");
    controller.AddFloat("Speed").AddBool("Open").AddState("Closed").AddState("Opened");
    controller.AddBool("Open");
    controller.AddState("Opened");
    controller.AddState("Broken", 0.0f);
    controller.AddTransition("Closed", "Ajar", {If("Open")});
    controller.AddTransition("Shut", "Opened", {If("Open")});
    controller.AddTransition("Closed", "Opened", {If("Missing")});
    // The parameter exists but has the wrong type: If cannot test a float, and on the next line
    // Greater cannot test a bool.
    controller.AddTransition("Closed", "Opened", {If("Speed")});
    controller.AddTransition("Closed", "Opened", {Greater("Open", 0.0f)});
    controller.AddTransition("Closed", "Opened", {});
    controller.AddTransition("Closed", "Opened", {If("Open")}); // fine

    EXPECT_EQ(controller.GetParameters().size(), 2u);
    EXPECT_EQ(controller.GetStates().size(), 2u);
    EXPECT_EQ(controller.GetTransitions().size(), 1u);
    const std::vector<std::string> expected{
        "Animator controller 'Piece': parameter \"Open\" is empty or defined twice",
        "Animator controller 'Piece': state \"Opened\" is empty, defined twice or has a length that is not "
        "positive",
        "Animator controller 'Piece': state \"Broken\" is empty, defined twice or has a length that is not "
        "positive",
        "Animator controller 'Piece': transition Closed -> Ajar: unknown target state",
        "Animator controller 'Piece': transition from unknown state \"Shut\"",
        "Animator controller 'Piece': transition Closed -> Opened: unknown parameter \"Missing\"",
        "Animator controller 'Piece': transition Closed -> Opened: condition does not suit the type of "
        "parameter "
        "\"Speed\"",
        "Animator controller 'Piece': transition Closed -> Opened: condition does not suit the type of "
        "parameter "
        "\"Open\"",
        "Animator controller 'Piece': transition Closed -> Opened: needs a condition or an exit time",
    };
    EXPECT_EQ(log.lines, expected);
}

TEST(Animator, WithoutAControllerHasNoStateAndReportsEveryParameter) {
    Scene scene;
    HeadlessDriver driver(scene);
    auto& animator = scene.CreateObject("Bare").AddComponent<Animator>();
    LogCapture log;
    animator.SetBool("Run", true);
    driver.StepFrame();
    EXPECT_EQ(animator.CurrentState(), "");
    // Only SetBool reports. Stepping a frame without a controller adds no message of its own.
    EXPECT_EQ(log.lines.size(), 1u);
}
