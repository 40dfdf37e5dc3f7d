/*
 * Steps coroutines through a scene frame by frame and checks the frame in which each kind of wait
 * lets go. The routines on the host component stamp journal entries with the frame count, so the
 * order and timing of resumptions can be compared as strings. StartRoutine runs a routine up to
 * its first wait before any frame is stepped, hence stamps of 0; the driver's steps then advance
 * time and resume whatever is due.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {
    std::vector<std::string> journal;

    Routine WaitSeconds(float _seconds) {
        journal.push_back("begin@" + std::to_string(GetTime().frameCount));
        co_await WaitForSeconds{_seconds};
        journal.push_back("end@" + std::to_string(GetTime().frameCount));
    }

    // The lambda refers to the caller's own bool, so that variable must outlive the wait; changing
    // it later is how a test releases the routine.
    Routine WaitFlag(const bool& _flag) {
        co_await WaitUntil{[&_flag] { return _flag; }};
        journal.push_back("flag@" + std::to_string(GetTime().frameCount));
    }

    Routine Child() {
        journal.push_back("child-begin");
        co_await WaitForNextFrame{};
        journal.push_back("child-end@" + std::to_string(GetTime().frameCount));
    }

    Routine Parent() {
        co_await Child();
        journal.push_back("parent-after-child@" + std::to_string(GetTime().frameCount));
    }

    Routine StopsItself() {
        journal.push_back("before");
        // Stopping from inside does not cut the running step short: the body goes on to the
        // co_await below and is never resumed from there.
        StopAllRoutines();
        co_await WaitForNextFrame{};
        journal.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // The driver is built on the scene and the host lives in it, so the scene must be declared
    // first.
    Scene scene;
    HeadlessDriver driver{scene, 0.1f};
    Host& host = scene.CreateObject("Host").AddComponent<Host>();
};

} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
    host.StartRoutine(host.WaitSeconds(0.3f));
    EXPECT_EQ(host.journal, (std::vector<std::string>{"begin@0"}));
    // At 0.1 s a frame the 0.3 s wait is still open after two frames and ends in the third.
    driver.StepFrames(2);
    EXPECT_EQ(host.journal.size(), 1u);
    driver.StepFrame();
    EXPECT_EQ(host.journal.back(), "end@3");
}

TEST_F(RoutineTest, SixtiethsAddUpToTheWaitWithoutAnExtraFrame) {
    driver.SetDeltaTime(1.0f / 60.0f);
    host.StartRoutine(host.WaitSeconds(0.1f));
    // Six float steps of 1/60 may sum to slightly under 0.1; the wait must still end in frame 6,
    // not 7.
    driver.StepFrames(6);
    EXPECT_EQ(host.journal.back(), "end@6");
}

TEST_F(RoutineTest, StoppedWhileWaitingNeverResumes) {
    RoutineHandle handle = host.StartRoutine(host.WaitSeconds(0.2f));
    EXPECT_TRUE(scene.GetRoutines().IsRunning(handle));
    host.StopRoutine(handle);
    EXPECT_FALSE(scene.GetRoutines().IsRunning(handle));
    // The wait would have ended in frame 2, so five frames would expose a late resumption.
    driver.StepFrames(5);
    EXPECT_EQ(host.journal, (std::vector<std::string>{"begin@0"}));
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    host.StartRoutine(host.StopsItself());
    driver.StepFrames(3);
    EXPECT_EQ(host.journal, (std::vector<std::string>{"before"}));
    EXPECT_EQ(scene.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponent) {
    host.StartRoutine(host.WaitSeconds(0.2f));
    scene.Destroy(host.GetGameObject());
    driver.StepFrames(5);
    EXPECT_EQ(scene.GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesTimedWaitsButConditionsKeepTesting) {
    bool flag = false;
    host.StartRoutine(host.WaitSeconds(0.1f));
    host.StartRoutine(host.WaitFlag(flag));
    scene.GetTime().timeScale = 0.0f;
    // Frames are still counted while time stands still: the flag is seen in frame 11, and the
    // untouched 0.1 s wait needs just one normal frame, 12.
    driver.StepFrames(10);
    EXPECT_EQ(host.journal.size(), 1u);
    flag = true;
    driver.StepFrame();
    EXPECT_EQ(host.journal.back(), "flag@11");
    scene.GetTime().timeScale = 1.0f;
    driver.StepFrame();
    EXPECT_EQ(host.journal.back(), "end@12");
}

TEST_F(RoutineTest, ConditionIsFirstTestedInTheNextFrame) {
    bool flag = true;
    host.StartRoutine(host.WaitFlag(flag));
    EXPECT_TRUE(host.journal.empty());
    driver.StepFrame();
    EXPECT_EQ(host.journal, (std::vector<std::string>{"flag@1"}));
}

TEST_F(RoutineTest, AwaitedChildRunsItsFirstStepAtOnceAndResumesTheParent) {
    host.StartRoutine(host.Parent());
    EXPECT_EQ(host.journal, (std::vector<std::string>{"child-begin"}));
    driver.StepFrames(3);
    ASSERT_GE(host.journal.size(), 3u);
    EXPECT_EQ(host.journal[1], "child-end@1");
    // The child finishes in frame 1, but its parent goes on one frame later.
    EXPECT_EQ(host.journal[2], "parent-after-child@2");
}

TEST_F(RoutineTest, EndOfFrameWaitResumesInTheSameFrameAfterUpdates) {
    struct Probe : Component {
        std::vector<std::string> journal;
        void Update() override { journal.push_back("update"); }
        void LateUpdate() override { journal.push_back("late"); }
        Routine AtEnd() {
            co_await WaitForEndOfFrame{};
            journal.push_back("end-of-frame@" + std::to_string(GetTime().frameCount));
            co_await WaitForEndOfFrame{};
            journal.push_back("end-of-frame@" + std::to_string(GetTime().frameCount));
        }
    };
    auto& probe = scene.CreateObject("Probe").AddComponent<Probe>();
    driver.StepFrame();
    // Drops what the probe wrote in frame 1, so the list starts with frame 2. The second wait
    // begins at the end of frame 2 and must last until the end of frame 3.
    probe.journal.clear();
    probe.StartRoutine(probe.AtEnd());
    driver.StepFrames(2);
    EXPECT_EQ(probe.journal, (std::vector<std::string>{"update", "late", "end-of-frame@2", "update", "late",
                                                       "end-of-frame@3"}));
}
