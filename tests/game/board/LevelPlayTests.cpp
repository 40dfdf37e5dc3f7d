/*
 * Plays small test levels from start to finish in a headless harness and checks the state they
 * settle into: pieces, dock holes, hearts, saved progress and the events raised. A test loads a
 * level with Play, cuts cells with Drag, lets simulated time pass with Settle and then reads the
 * board. Win and loss events are counted by a recorder that subscribes before the level exists, so
 * an event raised during loading would be counted as well.
 */
#include "support/GameHarness.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/blocks/Piece.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardObject.hpp"
#include "game/board/Cell.hpp"
#include "game/board/TopBoard.hpp"
#include "game/board/TopCell.hpp"
#include "game/board/dock/Dock.hpp"
#include "game/board/dock/DockCell.hpp"
#include "game/character/Character.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Hearts.hpp"
#include "game/core/SavedData.hpp"
#include "game/levels/LevelEvents.hpp"

#include "engine/render/WorldText.hpp"

#include <gtest/gtest.h>

using namespace game;
using engine::AnalyticsEventType;
using engine::GameOutcome;
using testing_support::GameHarness;

namespace {

// The values are level indices: Play hands them to the harness, and the saved current level is
// compared with the same numbering.
enum TestLevel { kStraight = 0, kDockFull = 1, kDeadline = 2, kBoxed = 3, kTwoRows = 4 };

// Counts the level's end events as they are raised.
struct Ends {
    int wins = 0;
    int losses = 0;
    void OnWin() { ++wins; }
    void OnDie() { ++losses; }
    Ends() {
        LevelEvents::Instance().onLevelWin.Subscribe(*this, &Ends::OnWin);
        LevelEvents::Instance().onLevelDie.Subscribe(*this, &Ends::OnDie);
    }
    // The events object outlives a test, so the recorder must unsubscribe itself; otherwise a
    // later level would call into a destroyed object.
    ~Ends() {
        LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &Ends::OnWin);
        LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &Ends::OnDie);
    }
};

class LevelPlay : public ::testing::Test {
protected:
    // Declared before the harness, and so destroyed after it: events raised while the game shuts
    // down still find a live recorder.
    Ends ends;
    std::unique_ptr<GameHarness> harness;

    void Play(TestLevel _level) { harness = GameHarness::ForLevel(_level); }
    Board& GetBoard() { return *harness->FindComponent<Board>(); }

    int PiecesLeft() {
        int alive = 0;
        // The board's list keeps entries for destroyed pieces, so its size says nothing; only live
        // references are counted.
        for (const engine::Ref<Piece>& piece : GetBoard().pieceList) {
            alive += piece.IsAlive() ? 1 : 0;
        }
        return alive;
    }
    // Rows of the live pieces' cells, in layout order.
    std::vector<int> PieceRows() {
        std::vector<int> rows;
        for (const engine::Ref<Piece>& piece : GetBoard().pieceList) {
            if (piece && piece->GetCurrentCell() != nullptr) {
                rows.push_back(piece->GetCurrentCell()->row);
            }
        }
        return rows;
    }
    std::vector<std::string> DockCounts() {
        std::vector<std::string> counts;
        for (const engine::Ref<DockCell>& hole : GetBoard().dock->slots) {
            counts.push_back(hole->count->text);
        }
        return counts;
    }
    int Hearts() { return GameManager::Instance()->GetHearts().currentHearts; }
    // Six simulated seconds are meant to outlast the walks, the dock and the advance, so the
    // checks see the final state.
    void Settle(float _seconds = 6.0f) { harness->StepSeconds(_seconds); }
    int Finished(GameOutcome _outcome) {
        int count = 0;
        for (const auto& event : harness->analytics->events) {
            count += event.type == AnalyticsEventType::GameFinished && event.outcome == _outcome ? 1 : 0;
        }
        return count;
    }
};

} // namespace

TEST_F(LevelPlay, ACutCollectsThenTheDockHandsOutAndTheLevelIsWonOnce) {
    Play(kStraight);
    harness->Drag({"C0_R1", "C0_R0"});
    Settle();
    EXPECT_EQ(PiecesLeft(), 0);
    EXPECT_EQ(ends.wins, 1);
    EXPECT_EQ(ends.losses, 0);
    EXPECT_EQ(Finished(GameOutcome::Won), 1);
    // Winning level 0 moves the saved progress to 1, both in memory and in the preferences.
    EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), 1);
    EXPECT_EQ(harness->Session().GetPreferences().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(Hearts(), 5);
    EXPECT_EQ(DockCounts(), (std::vector<std::string>{"3", "3"}));
}

// The loss must cost exactly one heart, from 5 to 4, and the preferences must already hold the new
// number. Progress stays at 1, which is this level's own index.
TEST_F(LevelPlay, AFullDockLosesTheLevelAndSpendsAHeart) {
    Play(kDockFull);
    harness->Drag({"C0_R0", "C1_R0"});
    Settle();
    EXPECT_EQ(ends.losses, 1);
    EXPECT_EQ(ends.wins, 0);
    EXPECT_EQ(Finished(GameOutcome::Lost), 1);
    EXPECT_EQ(Hearts(), 4);
    EXPECT_EQ(harness->Session().GetPreferences().GetInt("Hearts"), 4);
    EXPECT_EQ(DockCounts(), (std::vector<std::string>{"X"}));
    EXPECT_EQ(PiecesLeft(), 2);
    EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), 1); // not advanced
}

// Row 0 is the deadline row. After the loss the top board reports itself unstable and hands out no
// piece, even for a colour that is asked for by name.
TEST_F(LevelPlay, APieceSettlingOnTheDeadlineRowLosesTheLevelAndFreezesTheBoard) {
    Play(kDeadline);
    harness->Drag({"C0_R0"});
    Settle();
    EXPECT_EQ(ends.losses, 1);
    EXPECT_EQ(PiecesLeft(), 1);
    EXPECT_EQ(PieceRows(), (std::vector<int>{0}));
    TopBoard* top = GetBoard().topBoard.Get();
    EXPECT_TRUE(top->willDie);
    EXPECT_FALSE(top->IsStable());
    EXPECT_EQ(top->TryGetPieceOfType(MatchType::Type2), nullptr);
    EXPECT_FALSE((*top->topGrid)[1][0]->IsWarning()); // the loss stops the warnings
}

TEST_F(LevelPlay, ACutWhoseCharactersAllGoToTheDockMovesNothing) {
    Play(kDockFull);
    // Read before the drag, so the comparison does not depend on the rows written in the level
    // file.
    const std::vector<int> before = PieceRows();
    harness->Drag({"C0_R0"});
    Settle();
    EXPECT_EQ(DockCounts(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(PieceRows(), before);
    EXPECT_EQ(ends.wins + ends.losses, 0);
}

TEST_F(LevelPlay, TwoCutsSettlingOneAfterTheOtherAdvanceTwoRows) {
    Play(kTwoRows);
    harness->Drag({"C0_R1"});
    harness->Drag({"C1_R1"});
    Settle();
    EXPECT_EQ(PiecesLeft(), 6);
    // Both fronts went, yet each cut's update advanced once: the fronts now stand on row 1 and flash.
    EXPECT_EQ(PieceRows(), (std::vector<int>{1, 1, 2, 2, 3, 3}));
    TopBoard* top = GetBoard().topBoard.Get();
    EXPECT_TRUE((*top->topGrid)[0][0]->IsWarning());
    EXPECT_TRUE((*top->topGrid)[1][0]->IsWarning());
}

// The counterpart of the test above: the same two characters in one cut leave the pieces on rows 3
// to 5 instead of 1 to 3, because a single cut brings a single update.
TEST_F(LevelPlay, OneCutClearingTheWholeFrontRowOnlyClosesTheGaps) {
    Play(kTwoRows);
    harness->Drag({"C0_R1", "C1_R1"});
    Settle();
    EXPECT_EQ(PieceRows(), (std::vector<int>{3, 3, 4, 4, 5, 5}));
    EXPECT_FALSE((*GetBoard().topBoard->topGrid)[0][0]->IsWarning());
}

TEST_F(LevelPlay, ABoxedInCharacterWaitsUntilALaterCutOpensAWay) {
    Play(kBoxed);
    // Looked up before the drag, because the cut removes the cell and the character could no
    // longer be reached through it.
    Character* centre = GetBoard().GetCell(1, 1)->GetBoardObject()->GetComponent<Character>();
    engine::Ref<Character> centreRef(centre);
    harness->Drag({"C1_R1"});
    harness->StepSeconds(1.0f);
    EXPECT_TRUE(centreRef->GetWalkedPath().empty()); // still retrying
    EXPECT_TRUE(centreRef->IsStable());
    harness->Drag({"C1_R2"});
    harness->StepSeconds(0.15f); // its next retry finds the way
    // A character may be destroyed once it is done, so this guards the dereference below; the wait
    // is kept short to catch it while walking.
    ASSERT_TRUE(centreRef.IsAlive());
    EXPECT_FALSE(centreRef->GetWalkedPath().empty());
    Settle();
    EXPECT_EQ(PiecesLeft(), 7);
    EXPECT_EQ(ends.losses, 0);
}
