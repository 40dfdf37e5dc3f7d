/*
 * Feeds scripted touch, pointer and key events into the input system and checks what game code
 * sees in each frame. An event scheduled for a frame is taken in before that frame's Update, where
 * a watcher component writes down the touches and their phases. The first stepped frame is number
 * 1, so the first entry of an expected list belongs to events pushed for frame 1. Other tests
 * question the input system directly between steps.
 */
#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/ScriptedInputSource.hpp"

#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

const char* PhaseName(TouchPhase _phase) {
    switch (_phase) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

// Cuts fractions off, so the tests use whole coordinates.
std::string Show(const glm::vec2& _v) {
    return std::to_string(static_cast<int>(_v.x)) + "," + std::to_string(static_cast<int>(_v.y));
}

// Writes down, every Update, what the game would see of the touches: one
// entry per frame, the touches separated by " | ", "-" for none.
class TouchWatcher : public Component {
public:
    std::vector<std::string> frames;
    // Off by default, which keeps entries down to finger and phase; switch it on before stepping,
    // since entries already written stay as they are.
    bool isWithPositions = false;

protected:
    void Update() override {
        // Dereferenced without a check: the service must be in the scene before the first step.
        const InputSystem& input = *GetScene().GetService<InputSystem>();
        std::string seen;
        for (int index = 0; index < input.TouchCount(); ++index) {
            const Touch touch = input.GetTouch(index);
            seen += (index > 0 ? " | " : "") + std::to_string(touch.fingerId) + " " + PhaseName(touch.phase);
            if (isWithPositions) {
                seen += " at " + Show(touch.position) + " by " + Show(touch.deltaPosition);
            }
        }
        frames.push_back(seen.empty() ? "-" : seen);
    }
};

class InputTest : public ::testing::Test {
protected:
    Scene scene;
    HeadlessDriver driver{scene};
    InputSystem& input = scene.AddService<InputSystem>();
    // The input system takes ownership of the source; this reference only lets tests push events
    // into it. The members build on each other, so their order matters: scene, then input, then
    // script.
    ScriptedInputSource& script = input.SetSource(std::make_unique<ScriptedInputSource>());
    TouchWatcher& watcher = scene.CreateObject("Watcher").AddComponent<TouchWatcher>();
};

using Frames = std::vector<std::string>;

} // namespace

TEST_F(InputTest, AFingerBeganMovedRestedEndedAndWasGoneFrameByFrame) {
    watcher.isWithPositions = true;
    script.PushAt(1, InputEvent::FingerDown(0, {100.0f, 200.0f}));
    script.PushAt(2, InputEvent::FingerMove(0, {105.0f, 200.0f}));
    // Both moves of frame 2 become one Moved entry with the last position, and the delta counts
    // from the previous frame: 110,204 minus 100,200 is 10,4.
    script.PushAt(2, InputEvent::FingerMove(0, {110.0f, 204.0f}));
    script.PushAt(4, InputEvent::FingerMove(0, {110.0f, 204.0f})); // reported, but not moved
    // The lift brings its own position, so the Ended entry still carries a delta of 10,6.
    script.PushAt(5, InputEvent::FingerUp(0, {120.0f, 210.0f}));
    driver.StepFrames(6);
    EXPECT_EQ(watcher.frames, (Frames{"0 Began at 100,200 by 0,0", "0 Moved at 110,204 by 10,4",
                                      "0 Stationary at 110,204 by 0,0", "0 Stationary at 110,204 by 0,0",
                                      "0 Ended at 120,210 by 10,6", "-"}));
    EXPECT_EQ(input.PointerPosition(), glm::vec2(120.0f, 210.0f)); // kept after the lift
}

struct Scenario {
    // Also serves as the name of the generated test, so it must be unique and hold only characters
    // GoogleTest accepts there.
    const char* name;
    std::vector<std::pair<int, InputEvent>> events; // frame, event
    Frames expected;
};

class InputScenario : public InputTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(InputScenario, ShowsEachFingersPhaseInEveryFrame) {
    const Scenario& scenario = GetParam();
    for (const auto& [frame, event] : scenario.events) {
        script.PushAt(frame, event);
    }
    // Runs one frame per expected entry, so a scenario must list the quiet frames too; a closing
    // "-" shows that the touch is gone.
    driver.StepFrames(static_cast<int>(scenario.expected.size()));
    EXPECT_EQ(watcher.frames, scenario.expected) << scenario.name;
}

// The scenarios compare only fingers and phases, so the spot itself is arbitrary; a move just has
// to lead away from it.
const glm::vec2 kSpot{300.0f, 400.0f};

// A touch shows one phase per frame, so events that come too fast are spread over later frames. In
// the third scenario frame 2 brings up, down and up: the first lift shows as Ended in frame 2, the
// new touch as Began in frame 3 and its lift as Ended in frame 4. In the last one finger 4 stays
// first in the list through its Ended frame and then drops out, leaving finger 7 alone.
INSTANTIATE_TEST_SUITE_P(
    Touches, InputScenario,
    ::testing::Values(Scenario{"DownAndUpInOneFrameShowOneBeganFrameThenEnded",
                               {{1, InputEvent::FingerDown(0, kSpot)}, {1, InputEvent::FingerUp(0, kSpot)}},
                               {"0 Began", "0 Ended", "-"}},
                      Scenario{
                          "ACancelledTouchEndsAsCanceled",
                          {{1, InputEvent::FingerDown(0, kSpot)}, {3, InputEvent::FingerCancel(0, kSpot)}},
                          {"0 Began", "0 Stationary", "0 Canceled", "-"}},
                      Scenario{"LiftedAndPutDownAgainInOneFrameEndsThenBeginsAnew",
                               {{1, InputEvent::FingerDown(0, kSpot)},
                                {2, InputEvent::FingerUp(0, kSpot)},
                                {2, InputEvent::FingerDown(0, kSpot)},
                                {2, InputEvent::FingerUp(0, kSpot)}},
                               {"0 Began", "0 Ended", "0 Began", "0 Ended", "-"}},
                      Scenario{"MovesAndLiftsOfAFingerThatIsNotDownAreDropped",
                               {{1, InputEvent::FingerMove(3, kSpot)}, {2, InputEvent::FingerUp(3, kSpot)}},
                               {"-", "-", "-"}},
                      Scenario{"TwoFingersAreListedOldestFirst",
                               {{1, InputEvent::FingerDown(4, kSpot)},
                                {2, InputEvent::FingerDown(7, kSpot)},
                                {3, InputEvent::FingerMove(7, {1.0f, 1.0f})},
                                {4, InputEvent::FingerUp(4, kSpot)}},
                               {"4 Began", "4 Stationary | 7 Began", "4 Stationary | 7 Moved",
                                "4 Ended | 7 Stationary", "7 Stationary"}}),
    [](const ::testing::TestParamInfo<Scenario>& _info) { return _info.param.name; });

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    input.SetMultiTouchEnabled(false);
    script.PushAt(1, InputEvent::FingerDown(0, kSpot));
    script.PushAt(2, InputEvent::FingerDown(1, kSpot));
    // Lifting the first finger does not promote the second: finger 1 stays ignored in frames 4 and
    // 5 and counts only when it goes down anew in frame 6.
    script.PushAt(3, InputEvent::FingerUp(0, kSpot));
    script.PushAt(4, InputEvent::FingerMove(1, {1.0f, 2.0f})); // still the ignored finger
    script.PushAt(5, InputEvent::FingerUp(1, kSpot));
    script.PushAt(6, InputEvent::FingerDown(1, kSpot)); // a fresh touch of that finger counts
    driver.StepFrames(6);
    EXPECT_EQ(watcher.frames, (Frames{"0 Began", "0 Stationary", "0 Ended", "-", "-", "1 Began"}));
}

TEST_F(InputTest, SwitchingMultiTouchOffDropsEveryFingerButTheFirst) {
    script.PushAt(1, InputEvent::FingerDown(0, kSpot));
    script.PushAt(1, InputEvent::FingerDown(1, kSpot));
    driver.StepFrame();
    input.SetMultiTouchEnabled(false);
    // The second finger is gone at once, without a step and without an Ended entry; its later lift
    // then has nothing to end.
    EXPECT_EQ(input.TouchCount(), 1);
    script.Push(InputEvent::FingerUp(1, kSpot));
    driver.StepFrames(2);
    EXPECT_EQ(watcher.frames, (Frames{"0 Began | 1 Began", "0 Stationary", "0 Stationary"}));
}

TEST_F(InputTest, ThePointerOverInterfaceHookAnswersForTheFingersPosition) {
    script.PushAt(1, InputEvent::FingerDown(2, {100.0f, 1800.0f}));
    driver.StepFrame();
    EXPECT_FALSE(input.IsPointerOverInterface(2)); // no hook yet

    // A bar across the top of the screen.
    input.SetPointerOverInterfaceHook([](glm::vec2 _position) { return _position.y > 1700.0f; });
    EXPECT_TRUE(input.IsPointerOverInterface(2));
    // Without a finger id the question is about the pointer, which follows finger 2 here.
    EXPECT_TRUE(input.IsPointerOverInterface());
    EXPECT_FALSE(input.IsPointerOverInterface(0)); // no such finger

    script.Push(InputEvent::FingerMove(2, {100.0f, 900.0f}));
    driver.StepFrame();
    EXPECT_FALSE(input.IsPointerOverInterface(2));

    // The hook gets the position of the lift, 1750, which lies in the bar again after the move to
    // 900 had left it.
    script.Push(InputEvent::FingerUp(2, {100.0f, 1750.0f}));
    driver.StepFrame();
    EXPECT_TRUE(input.IsPointerOverInterface(2)); // still asked in its Ended frame
    driver.StepFrame();
    EXPECT_FALSE(input.IsPointerOverInterface(2));
}

TEST_F(InputTest, ThePointerFollowsTheFirstTouchOrElseTheHoveringPointer) {
    script.PushAt(1, InputEvent::PointerMove({5.0f, 6.0f}));
    script.PushAt(2, InputEvent::FingerDown(0, {50.0f, 60.0f}));
    script.PushAt(2, InputEvent::FingerDown(1, {70.0f, 80.0f}));
    driver.StepFrame();
    EXPECT_EQ(input.PointerPosition(), glm::vec2(5.0f, 6.0f));
    driver.StepFrame();
    // The first finger wins over the second one and over the earlier hover position.
    EXPECT_EQ(input.PointerPosition(), glm::vec2(50.0f, 60.0f));
}

TEST_F(InputTest, AKeyIsDownForOneFrameAndHeldUntilItGoesUp) {
    struct KeyWatcher : Component {
        std::vector<std::string> frames;
        void Update() override {
            const InputSystem& input = *GetScene().GetService<InputSystem>();
            // Puts the key states of one frame into a single string. Only "down " and "held " end
            // in a space, which is why the expected entries include "down held Z" and "upZ".
            frames.push_back(std::string(input.GetKeyDown(Key::Space) ? "down " : "") +
                             (input.GetKey(Key::Space) ? "held " : "") +
                             (input.GetKeyUp(Key::Space) ? "up" : "") + (input.GetKey(Key::Z) ? "Z" : ""));
        }
    };
    auto& keys = scene.CreateObject("Keys").AddComponent<KeyWatcher>();
    script.PushAt(1, InputEvent::KeyDown(Key::Space));
    script.PushAt(2, InputEvent::KeyDown(Key::Space)); // the system's auto-repeat
    script.PushAt(3, InputEvent::KeyUp(Key::Space));
    script.PushAt(5, InputEvent::KeyDown(Key::Space)); // a quick press within one frame
    // Press and release share frame 5, so the release is held back: frame 5 shows down and held,
    // frame 6 shows up. Z goes down in frame 5 as well and is never released, so it stays until
    // the end.
    script.PushAt(5, InputEvent::KeyUp(Key::Space));
    script.PushAt(5, InputEvent::KeyDown(Key::Z));
    driver.StepFrames(7);
    EXPECT_EQ(keys.frames,
              (std::vector<std::string>{"down held ", "held ", "up", "", "down held Z", "upZ", "Z"}));
}

TEST_F(InputTest, PushedEventsReachTheNextInputPhaseAndLateOnesAreNotLost) {
    driver.StepFrames(3);
    script.Push(InputEvent::FingerDown(0, kSpot));
    script.PushAt(2, InputEvent::FingerUp(0, kSpot)); // frame 2 is over: delivered next
    script.PushAt(9, InputEvent::FingerDown(5, kSpot));
    EXPECT_EQ(script.PendingCount(), 3u);
    // The next input phase is that of frame 4. It is handed both the press and the overdue lift,
    // which show as Began in frame 4 and Ended in frame 5, while the event for frame 9 stays
    // pending.
    driver.StepFrames(2);
    EXPECT_EQ(script.PendingCount(), 1u);
    EXPECT_EQ(watcher.frames, (Frames{"-", "-", "-", "0 Began", "0 Ended"}));
}

TEST_F(InputTest, AskingForATouchThatIsNotThereLogsAndGivesADefaultTouch) {
    // Must exist before the call below so that it catches the line.
    LogCapture log;
    const Touch touch = input.GetTouch(0);
    // The default touch has the same id as a real finger 0, so callers cannot tell them apart by
    // id and should go by TouchCount.
    EXPECT_EQ(touch.fingerId, 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "InputSystem.GetTouch: index 0 is out of range (touch count 0)");
}

TEST_F(InputTest, TheCursorImageIsKeptForTheBackend) {
    EXPECT_FALSE(input.GetCursor().has_value());
    input.SetCursor(CursorImage{"Cursors/Hand", {12.0f, 3.0f}, CursorMode::ForceSoftware});
    // Stops the test if nothing was stored, since the lines below dereference the optional.
    ASSERT_TRUE(input.GetCursor().has_value());
    EXPECT_EQ(input.GetCursor()->texture, "Cursors/Hand");
    EXPECT_EQ(input.GetCursor()->mode, CursorMode::ForceSoftware);
}
