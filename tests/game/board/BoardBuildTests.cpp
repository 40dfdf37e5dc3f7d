/*
 * Builds boards from small test levels and checks them against their layouts: grid places, open
 * borders, dock holes, gaps, hidden looks and lookups. GameHarness::ForLevel gives a built board,
 * which the tests find as a component and question directly. The path grid has a margin around the
 * cells, so the cell at column 0, row 0 stands at path cell (1, 1). CutNow sends a cut through
 * BoardEvents and steps a frame, after which the cut cells are gone and references to them are
 * dead.
 */
#include "support/GameHarness.hpp"

#include "game/blocks/Piece.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardData.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/board/BoardObject.hpp"
#include "game/board/Cell.hpp"
#include "game/board/GridIndex.hpp"
#include "game/board/PathCell.hpp"
#include "game/board/TopCell.hpp"
#include "game/character/Character.hpp"

#include "engine/core/Random.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

using namespace game;
using testing_support::GameHarness;

namespace {
constexpr int kBorders = 5; // test level indexes
constexpr int kGap = 6;
constexpr int kHidden = 7;
} // namespace

TEST(GridIndex, RoundsSinglePrecisionStepsHalvesToEven) {
    // Cells at 0, 1.1 and 2.2 with a step of 1.1 take columns 0, 1, 2.
    EXPECT_EQ(GridIndex(0.0f, 0.0f, 1.1f), 0);
    EXPECT_EQ(GridIndex(1.1f, 0.0f, 1.1f), 1);
    EXPECT_EQ(GridIndex(2.2f, 0.0f, 1.1f), 2);
    // A position halfway between two columns goes to the even one: 1.5 and 2.5 steps both give 2.
    // Rounding halves up would give 1, 2, 3 and 4 here.
    const std::vector<std::pair<float, int>> halves{{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}};
    for (const auto& [steps, column] : halves) {
        // An origin of 10 and a step of 1 keep these values exact in single precision, so the
        // halves stay true halves.
        EXPECT_EQ(GridIndex(10.0f + steps, 10.0f, 1.0f), column) << steps;
    }
}

TEST(BoardBuild, NamesCellsByGridPositionAndSeatsACharacterOnEach) {
    auto harness = GameHarness::ForLevel(kBorders);
    Board* board = harness->FindComponent<Board>();
    ASSERT_NE(board, nullptr);
    for (const char* name : {"C0_R0", "C1_R0", "C2_R0", "C0_R1", "C1_R1", "C2_R1"}) {
        engine::GameObject* cell = harness->Find(name);
        ASSERT_NE(cell, nullptr) << name;
        Cell* component = cell->GetComponent<Cell>();
        EXPECT_EQ("C" + std::to_string(component->column) + "_R" + std::to_string(component->row), name);
        EXPECT_EQ(board->GetCell(component->column, component->row), component);
        ASSERT_NE(component->GetBoardObject(), nullptr) << name;
        EXPECT_EQ(component->pathCell, board->GetPathCell(component->column + 1, component->row + 1));
    }
    // Bounds of the two grids.
    EXPECT_EQ(board->GetCell(-1, 0), nullptr);
    EXPECT_EQ(board->GetCell(3, 0), nullptr);
    EXPECT_EQ(board->GetCell(0, 2), nullptr);
    // Three columns of cells and a margin on both sides make path columns 0 to 4, so 5 is outside
    // and the last row holds five.
    EXPECT_NE(board->GetPathCell(4, 3), nullptr);
    EXPECT_EQ(board->GetPathCell(5, 0), nullptr);
    EXPECT_EQ(board->GetLastRow().size(), 5u);
    // The layout's colours, bottom row first.
    EXPECT_EQ(board->GetCell(0, 0)->GetMatchType(), MatchType::Type4);
    EXPECT_EQ(board->GetCell(2, 1)->GetMatchType(), MatchType::Type3);
}

TEST(BoardBuild, HidesOnlyTheListedBordersAndCentresTheDockHoles) {
    auto harness = GameHarness::ForLevel(kBorders);
    Board* board = harness->FindComponent<Board>();
    using Edges = std::vector<Direction>;
    EXPECT_EQ(board->GetCell(0, 0)->GetHiddenEdges(), (Edges{Direction::Right}));
    EXPECT_EQ(board->GetCell(1, 0)->GetHiddenEdges(),
              (Edges{Direction::Up, Direction::Left})); // Unknown ignored
    EXPECT_EQ(board->GetCell(2, 1)->GetHiddenEdges(), (Edges{Direction::Down}));
    EXPECT_TRUE(board->GetCell(0, 1)->GetHiddenEdges().empty());
    // A hidden edge is an open side: C0_R0 lists Right and C1_R0 lists Left, so the two join.
    // C1_R0 does not list Right, and it stays apart from C2_R0.
    EXPECT_TRUE(board->GetCell(0, 0)->CanConnect(board->GetCell(1, 0)));
    EXPECT_FALSE(board->GetCell(1, 0)->CanConnect(board->GetCell(2, 0)));

    // Four holes 1.2 apart, centred on the dock's origin, in creation order.
    const std::vector<float> expected{-1.8f, -0.6f, 0.6f, 1.8f};
    engine::GameObject* dock = harness->Find("Dock");
    ASSERT_EQ(dock->GetChildCount(), 4u);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(dock->GetChild(index).GetName(), "DockCell_" + std::to_string(index));
        // Hole i lies at (i - 1.5) * 1.2, so hole 0 is at -1.8 and hole 3 at 1.8.
        EXPECT_NEAR(dock->GetChild(index).GetTransform().GetLocalPosition().x, expected[index], 1e-5f);
    }
}

TEST(BoardBuild, GapsAreOpenGroundAndHiddenLooksComeFromTheLayout) {
    {
        // The block ends this harness before the second level is built, so the two boards never
        // live side by side.
        auto gap = GameHarness::ForLevel(kGap);
        Board* board = gap->FindComponent<Board>();
        EXPECT_EQ(board->GetCell(1, 1), nullptr);
        // Path cell (2, 2) belongs to the missing cell (1, 1), while path cell (1, 1) belongs to
        // C0_R0 and is taken.
        EXPECT_TRUE(board->GetPathCell(2, 2)->IsEmpty());
        EXPECT_FALSE(board->GetPathCell(1, 1)->IsEmpty());
    }

    auto hidden = GameHarness::ForLevel(kHidden);
    Board* hiddenBoard = hidden->FindComponent<Board>();
    Character* left = hiddenBoard->GetCell(0, 0)->GetBoardObject()->GetComponent<Character>();
    Character* right = hiddenBoard->GetCell(1, 0)->GetBoardObject()->GetComponent<Character>();
    EXPECT_TRUE(left->IsHidden());
    EXPECT_FALSE(left->normalVisual->IsActiveSelf());
    EXPECT_TRUE(left->hiddenVisual->IsActiveSelf());
    EXPECT_FALSE(right->IsHidden());
    ASSERT_EQ(hiddenBoard->pieceList.size(), 2u);
    EXPECT_TRUE(hiddenBoard->pieceList[0]->IsHidden()); // front piece, listed first
    EXPECT_FALSE(hiddenBoard->pieceList[1]->IsHidden());
    EXPECT_EQ(hiddenBoard->pieceList[0]->GetCurrentCell()->row, 2);
}

TEST(BoardData, OppositeOfASideAndOutOfRange) {
    EXPECT_EQ(BoardData::GetOpposite(Direction::Left), Direction::Right);
    EXPECT_EQ(BoardData::GetOpposite(Direction::Up), Direction::Down);
    try {
        // Unknown is no side, so it throws instead of giving some default.
        BoardData::GetOpposite(Direction::Unknown);
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("dir"), std::string::npos);
    }
}

namespace {
constexpr int kBoxed = 3;   // 3 x 3, one colour
constexpr int kTwoRows = 4; // front pieces: Type1 in column 0, Type2 in column 1

// The slow answer that the grid lookup is measured against. Distance counts all three axes, dead
// references are skipped, and the strict comparison keeps the earlier cell of cellList on a tie,
// so GetClosestCell has to settle midpoints the same way. With no live cell it gives null.
Cell* ClosestByScan(const Board& _board, const glm::vec3& _position) {
    Cell* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<Cell>& cell : _board.cellList) {
        if (Cell* live = cell.Get()) {
            const float distance = glm::distance(_position, live->GetTransform().GetPosition());
            if (distance < best) {
                best = distance;
                closest = live;
            }
        }
    }
    return closest;
}

// All positions are looked up before the cut is sent and travel as one list; a position without a
// cell adds an empty reference.
void CutNow(GameHarness& _harness, Board& _board, const std::vector<std::pair<int, int>>& _cells) {
    CellList cut;
    for (const auto& [column, row] : _cells) {
        cut.emplace_back(_board.GetCell(column, row));
    }
    BoardEvents::Instance().SendOnAreaCut(cut);
    _harness.Step(); // the cut takes effect at the end of the frame
}
} // namespace

// The lookup goes through the grid; it must give what a scan of cellList
// gives: centres, midpoints, corners of four and points far away, before and
// after cuts, and nothing once every cell is cut.
TEST(BoardBuild, ClosestCellMatchesAScanOfTheLiveCells) {
    auto harness = GameHarness::ForLevel(kGap);
    Board& board = *harness->FindComponent<Board>();
    const float step = board.boardData->GridStep();
    std::vector<glm::vec3> points;
    // The points are taken from live cells before the first cut and kept for all three rounds, so
    // the later rounds also ask at places whose own cell is gone.
    for (const engine::Ref<Cell>& cell : board.cellList) {
        const glm::vec3 centre = cell->GetTransform().GetPosition();
        for (const glm::vec3 offset :
             {glm::vec3(0.0f), glm::vec3(step / 2.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, step / 2.0f),
              glm::vec3(step / 2.0f, 0.0f, step / 2.0f), glm::vec3(-step / 2.0f, 0.7f, -step * 1.5f),
              glm::vec3(step * 2.5f, 0.0f, 0.0f)}) {
            points.push_back(centre + offset);
        }
    }
    // The fixed seed gives the same 300 points on each run.
    engine::Random random(3);
    for (int index = 0; index < 300; ++index) {
        points.emplace_back(random.Range(-20.0f, 20.0f), random.Range(-2.0f, 2.0f),
                            random.Range(-20.0f, 20.0f));
    }
    const auto expectScanResults = [&](const char* _when) {
        for (const glm::vec3& point : points) {
            // A failed ASSERT leaves only this lambda, so the test still goes on to the next cut.
            ASSERT_EQ(board.GetClosestCell(point), ClosestByScan(board, point))
                << _when << ": " << point.x << ", " << point.y << ", " << point.z;
        }
    };
    expectScanResults("uncut");
    // This level's gap is at C1_R1, so only C1_R0 goes here and the list also holds an empty
    // entry.
    CutNow(*harness, board, {{1, 0}, {1, 1}});
    expectScanResults("middle column cut");
    CutNow(*harness, board, {{0, 0}, {0, 1}, {2, 0}, {2, 1}});
    expectScanResults("all cut");
    EXPECT_EQ(board.GetClosestCell(glm::vec3(0.0f)), nullptr);
}

TEST(BoardBuild, AvailableCellsKeepCutCellsAsAbsentEntries) {
    auto harness = GameHarness::ForLevel(kBoxed);
    Board& board = *harness->FindComponent<Board>();
    ASSERT_EQ(board.GetAvailableCells().size(), 9u);
    // Taken while the cell lives: after the cut, two references to the same destroyed cell still
    // have to compare equal.
    const engine::Ref<Cell> corner(board.GetCell(0, 0));
    CutNow(*harness, board, {{0, 0}});
    const std::vector<engine::Ref<Cell>> available = board.GetAvailableCells();
    ASSERT_EQ(available.size(), 9u);
    EXPECT_EQ(available.front(), corner);
    EXPECT_FALSE(available.front().IsAlive());
    EXPECT_EQ(
        std::count_if(available.begin(), available.end(), [](const auto& _cell) { return _cell.IsAlive(); }),
        8);
}

TEST(BoardBuild, TryGetPieceOfTypeServesAndClaimsThroughTheTopBoard) {
    auto harness = GameHarness::ForLevel(kTwoRows);
    Board& board = *harness->FindComponent<Board>();
    // The front holds one Type2 piece. This call marks it as to be collected, which is why the
    // next call for the same colour finds nothing.
    Piece* piece = board.TryGetPieceOfType(MatchType::Type2);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->WillBeCollected());
    EXPECT_EQ(board.TryGetPieceOfType(MatchType::Type2), nullptr) << "claimed already";
    EXPECT_EQ(board.TryGetPieceOfType(MatchType::Type5), nullptr) << "no such colour in front";
}
