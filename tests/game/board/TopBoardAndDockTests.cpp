#include "support/GameHarness.hpp"

#include "engine/render/WorldText.hpp"
#include "game/blocks/Piece.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardObject.hpp"
#include "game/board/Cell.hpp"
#include "game/board/TopBoard.hpp"
#include "game/board/TopCell.hpp"
#include "game/board/dock/Dock.hpp"
#include "game/board/dock/DockCell.hpp"
#include "game/character/Character.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;

namespace {
constexpr int kTwoRows = 4; // fronts: Type1 in column 0, Type2 in column 1, both on row 3
constexpr int kBorders = 5; // four holes; characters of six colours
constexpr int kHidden = 7;  // a hidden Type1 front piece

Character* CharacterOn(Board& _board, int _column, int _row) {
    return _board.GetCell(_column, _row)->GetBoardObject()->GetComponent<Character>();
}
} // namespace

TEST(TopBoard, ServesOnlyFreeRestingFrontPiecesOfTheLowestRow) {
    auto harness = GameHarness::ForLevel(kTwoRows);
    TopBoard& top = *harness->FindComponent<Board>()->topBoard;
    Piece* first = top.TryGetPieceOfType(MatchType::Type1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCurrentCell()->column, 0);
    EXPECT_TRUE(first->WillBeCollected());
    // The claimed front blocks its column: the Type1 piece behind it is no candidate.
    EXPECT_EQ(top.TryGetPieceOfType(MatchType::Type1), nullptr);

    // While any piece moves, nobody is served.
    Piece* back = top.piecesGrid[1].back().Get();
    back->MoveDown(back->GetCurrentCell()->GetTransform().GetPosition().z);
    EXPECT_FALSE(top.IsStable());
    EXPECT_EQ(top.TryGetPieceOfType(MatchType::Type2), nullptr);
    harness->StepSeconds(0.5f);
    EXPECT_NE(top.TryGetPieceOfType(MatchType::Type2), nullptr);
}

TEST(TopBoard, LookupsAndAHiddenFrontPieceIsServedByItsColour) {
    auto harness = GameHarness::ForLevel(kHidden);
    TopBoard& top = *harness->FindComponent<Board>()->topBoard;
    EXPECT_EQ(top.GetCell(0, -1), nullptr);
    EXPECT_EQ(top.GetCell(1, 0), nullptr);
    EXPECT_EQ(top.GetCell(0, 4), nullptr);
    EXPECT_EQ(top.GetCell(0, 0)->DownCell(), nullptr);
    EXPECT_EQ(top.GetCell(0, 3)->UpCell(), nullptr);
    Piece* front = top.TryGetPieceOfType(MatchType::Type1);
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(front->IsHidden());

    // The reveal pops once; a shown piece is left alone.
    front->TryShow();
    EXPECT_FALSE(front->IsHidden());
    harness->Step(3);
    const glm::vec3 popping = front->GetTransform().GetLocalScale();
    EXPECT_GT(popping.x, 1.0f);
    harness->StepSeconds(0.5f);
    front->TryShow();
    harness->Step(3);
    EXPECT_FLOAT_EQ(front->GetTransform().GetLocalScale().x, 1.0f);

    // A move below the lowest row leaves the piece in place without a cell.
    const glm::vec3 before = front->GetTransform().GetPosition();
    front->MoveDown(-100.0f);
    EXPECT_EQ(front->GetCurrentCell(), nullptr);
    EXPECT_TRUE(front->IsStable());
    harness->StepSeconds(0.5f);
    EXPECT_EQ(front->GetTransform().GetPosition(), before);
}

TEST(Dock, ChoosesTheHoleOfTheColourThenAnEmptyOneAndShowsThePlacesLeft) {
    auto harness = GameHarness::ForLevel(kBorders);
    Board& board = *harness->FindComponent<Board>();
    Dock& dock = *board.dock;
    Character* blue = CharacterOn(board, 0, 1);   // Type1
    Character* orange = CharacterOn(board, 1, 1); // Type2

    DockCell* first = dock.GetSlotOrDefault(MatchType::Type1);
    ASSERT_EQ(first, dock.slots[0].Get());
    first->AddCharacter(blue);
    EXPECT_EQ(dock.GetSlotOrDefault(MatchType::Type2), dock.slots[1].Get());
    EXPECT_EQ(dock.GetSlotOrDefault(MatchType::Type1), first);
    EXPECT_EQ(first->count->text, "2");
    EXPECT_EQ(first->matchType(), MatchType::Type1);

    first->AddCharacter(blue);
    first->AddCharacter(blue); // filled: the colour takes a second, empty hole
    EXPECT_TRUE(first->IsFilled());
    EXPECT_EQ(dock.GetSlotOrDefault(MatchType::Type1), dock.slots[1].Get());
    dock.slots[1]->AddCharacter(orange);
    EXPECT_EQ(dock.GetSlotOrDefault(MatchType::Type1), dock.slots[2].Get());

    dock.PlayDieAnim();
    EXPECT_EQ(first->count->text, "X");
    EXPECT_EQ(first->count->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(first->PopCharacter(), blue);
    EXPECT_EQ(first->count->text, "X"); // the die look is final
}
