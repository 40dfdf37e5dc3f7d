/*
 * Feeds finger events into a running level and checks the chain of cells they select: how it
 * grows, shrinks, is cancelled or is cut. The fixture loads a new level for each test, queues
 * events on the harness and steps frames so that the game handles them. The tests then read the
 * chain, the highlights, the haptic playbacks and the board, where a null cell means that it was
 * cut.
 */
#include "support/GameHarness.hpp"

#include "engine/input/InputSystem.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardInput.hpp"
#include "game/board/Cell.hpp"
#include "game/levels/LevelEvents.hpp"

#include <gtest/gtest.h>

using namespace game;
using engine::InputEvent;
using testing_support::GameHarness;

namespace {

constexpr int kBorders = 5;

class SelectionTest : public ::testing::Test {
protected:
    // Declared first because members initialise in declaration order and the next two call into
    // it. Both of those are borrowed pointers, and `input` goes stale once the level removes the
    // component, so a test past that point must ask the harness again.
    std::unique_ptr<GameHarness> harness = GameHarness::ForLevel(kBorders);
    Board* board = harness->FindComponent<Board>();
    BoardInput* input = harness->FindComponent<BoardInput>();

    void Down(const std::string& _cell) { Send(InputEvent::FingerDown(0, harness->ScreenPointOf(_cell))); }
    void Move(const std::string& _cell) { Send(InputEvent::FingerMove(0, harness->ScreenPointOf(_cell))); }
    void MoveTo(const glm::vec2& _point) { Send(InputEvent::FingerMove(0, _point)); }
    void Up(const glm::vec2& _point) { Send(InputEvent::FingerUp(0, _point)); }
    // Two frames run after each event, so the checks that follow see its effects.
    void Send(const InputEvent& _event) {
        harness->input->Push(_event);
        harness->Step(2);
    }

    // An entry whose cell is gone is kept as "(cut)", so a comparison still checks the chain's
    // length.
    std::vector<std::string> Chain() const {
        std::vector<std::string> names;
        for (const engine::Ref<Cell>& cell : input->selectedCells) {
            names.push_back(cell ? cell->GetGameObject().GetName() : "(cut)");
        }
        return names;
    }
    bool Highlighted(const std::string& _cell) {
        return harness->Find(_cell)->GetComponent<Cell>()->highlightVisual->IsActiveSelf();
    }
    std::size_t Ticks() const { return harness->haptics->playbacks.size(); }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(SelectionTest, GrowsOneNeighbourAtATimeWithATickEachAndShrinksBackSilently) {
    Down("C0_R0");
    Move("C1_R0");
    Move("C2_R0");
    Move("C2_R1");
    EXPECT_EQ(Chain(), (Names{"C0_R0", "C1_R0", "C2_R0", "C2_R1"}));
    const std::size_t ticks = Ticks();
    // A lower bound, one tick for each of the four cells; the exact count is kept to show that
    // shrinking adds none.
    EXPECT_GE(ticks, 4u);

    Move("C2_R0"); // back onto the second-to-last: the last leaves
    EXPECT_EQ(Chain(), (Names{"C0_R0", "C1_R0", "C2_R0"}));
    EXPECT_FALSE(Highlighted("C2_R1"));
    Move("C0_R0"); // back onto the first: all others leave
    EXPECT_EQ(Chain(), (Names{"C0_R0"}));
    EXPECT_EQ(Ticks(), ticks);
    EXPECT_TRUE(Highlighted("C0_R0"));
}

TEST_F(SelectionTest, DiagonalAndFarMovesAddNothing) {
    Down("C0_R0");
    Move("C1_R1"); // diagonal
    Move("C2_R0"); // two steps away
    EXPECT_EQ(Chain(), (Names{"C0_R0"}));
}

TEST_F(SelectionTest, ReleaseFarFromTheChainCancelsAndReleaseNearItCuts) {
    Down("C0_R0");
    Move("C1_R0");
    const glm::vec2 far = harness->ScreenPointOf("C2_R1") + glm::vec2(600.0f, 0.0f);
    MoveTo(far);
    Up(far);
    EXPECT_TRUE(Chain().empty());
    EXPECT_FALSE(Highlighted("C0_R0"));
    // The cell is still on the board, so the release cancelled the chain and cut nothing.
    EXPECT_NE(board->GetCell(0, 0), nullptr);

    Down("C0_R0");
    Move("C1_R0");
    // Offsets of 150 here and 600 above lie on either side of the cancel distance without fixing
    // its value.
    Up(harness->ScreenPointOf("C1_R0") + glm::vec2(0.0f, 150.0f)); // a little off the chain
    EXPECT_EQ(board->GetCell(0, 0), nullptr);
    EXPECT_EQ(board->GetCell(1, 0), nullptr);
    EXPECT_EQ(Chain(), (Names{"(cut)", "(cut)"})); // kept until the next tap
}

TEST_F(SelectionTest, TapFarFromEveryCellSelectsNothingEvenWhenDragged) {
    const glm::vec2 corner(20.0f, 20.0f);
    Send(InputEvent::FingerDown(0, corner));
    // Crossing a cell later starts no chain: the finger-down has to land near one.
    Move("C0_R0");
    EXPECT_TRUE(Chain().empty());
}

TEST_F(SelectionTest, TouchesOverTheInterfaceReachNothing) {
    // Answers true for every point, so the whole screen counts as interface.
    harness->Session().GetInput().SetPointerOverInterfaceHook([](glm::vec2) { return true; });
    Down("C0_R0");
    Move("C1_R0");
    Up(harness->ScreenPointOf("C1_R0"));
    EXPECT_TRUE(Chain().empty());
    EXPECT_NE(board->GetCell(0, 0), nullptr);
}

TEST_F(SelectionTest, AWinOrLossEndsSelectionForTheLevel) {
    Down("C0_R0");
    LevelEvents::Instance().SendOnLevelDie();
    harness->Step();
    EXPECT_EQ(harness->FindComponent<BoardInput>(), nullptr);
    Move("C1_R0");
    Up(harness->ScreenPointOf("C1_R0"));
    EXPECT_NE(board->GetCell(0, 0), nullptr);
}
