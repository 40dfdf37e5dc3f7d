#include "support/GameHarness.hpp"

#include "engine/input/InputSystem.hpp"
#include "game/core/InputEvents.hpp"

#include <gtest/gtest.h>

using namespace game;
using engine::InputEvent;
using testing_support::GameHarness;

namespace {

// The touch events of one frame, as letters: t(ap), h(old), r(elease).
struct TouchLog {
    std::string frame;
    void OnTap() { frame += 't'; }
    void OnHold() { frame += 'h'; }
    void OnRelease() { frame += 'r'; }
    TouchLog() {
        InputEvents::Instance().onTap.Subscribe(*this, &TouchLog::OnTap);
        InputEvents::Instance().onHold.Subscribe(*this, &TouchLog::OnHold);
        InputEvents::Instance().onRelease.Subscribe(*this, &TouchLog::OnRelease);
    }
    ~TouchLog() {
        InputEvents::Instance().onTap.Unsubscribe(*this, &TouchLog::OnTap);
        InputEvents::Instance().onHold.Unsubscribe(*this, &TouchLog::OnHold);
        InputEvents::Instance().onRelease.Unsubscribe(*this, &TouchLog::OnRelease);
    }
};

class InputCheckerTest : public ::testing::Test {
protected:
    GameHarness harness;
    TouchLog log;

    // Feeds one frame's events and returns what the checker raised in it.
    std::string Frame(std::initializer_list<InputEvent> _events) {
        for (const InputEvent& event : _events) {
            harness.input->Push(event);
        }
        log.frame.clear();
        harness.Step();
        return log.frame;
    }
};

const glm::vec2 kBoard(540.0f, 500.0f);
const glm::vec2 kButton(540.0f, 1800.0f);

} // namespace

TEST_F(InputCheckerTest, TurnsTheFirstTouchsPhaseIntoOneEventPerFrame) {
    harness.Step();
    EXPECT_EQ(Frame({}), "");
    EXPECT_EQ(Frame({InputEvent::FingerDown(0, kBoard)}), "t");
    EXPECT_EQ(Frame({}), "h"); // resting still holds
    EXPECT_EQ(Frame({InputEvent::FingerMove(0, kBoard + glm::vec2(5.0f))}), "h");
    EXPECT_EQ(Frame({InputEvent::FingerDown(1, kButton)}), "h"); // a second finger is ignored
    EXPECT_EQ(Frame({InputEvent::FingerCancel(0, kBoard)}), "r"); // taken by the system: a release
    EXPECT_EQ(Frame({}), "");
}

TEST_F(InputCheckerTest, TouchesOverTheInterfaceRaiseNothing) {
    harness.Session().GetInput().SetPointerOverInterfaceHook([](glm::vec2 _position) { return _position.y > 1500.0f; });
    harness.Step();
    // Down over a button, then slid onto the board: holds and a release, no tap.
    EXPECT_EQ(Frame({InputEvent::FingerDown(0, kButton)}), "");
    EXPECT_EQ(Frame({InputEvent::FingerMove(0, kBoard)}), "h");
    EXPECT_EQ(Frame({InputEvent::FingerUp(0, kBoard)}), "r");
    // Down on the board, lifted over the interface: no release.
    EXPECT_EQ(Frame({InputEvent::FingerDown(0, kBoard)}), "t");
    EXPECT_EQ(Frame({InputEvent::FingerMove(0, kButton)}), "");
    EXPECT_EQ(Frame({InputEvent::FingerUp(0, kButton)}), "");
}
