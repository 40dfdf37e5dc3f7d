/*
 * Exercises a lattice of path nodes laid over a board of cells, with one extra ring of nodes
 * around it, so cell (c, r) belongs to node (c + 1, r + 1). Some tests build a bare grid through
 * Create with a callback that supplies no cells; others use TestBoard, whose nodes carry real
 * cells and whose scene can destroy them. The checks follow the data from construction through
 * lookup by coordinates and by position to walkability, which is read per node and as one bit mask
 * per column. Tests about destroyed cells attach a HeadlessDriver to the board's scene, because a
 * destruction takes effect when a frame is stepped.
 */
#include "game/board/PathGrid.hpp"

#include "support/TestBoard.hpp"

#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace game;
using game::support::TestBoard;

namespace {

using Coordinates = std::pair<int, int>;

// Turns a node into a comparable pair, so a failed expectation reports coordinates instead of an
// address. Node coordinates start at 0, so the pair for null can't be mistaken for a real node.
Coordinates CoordinatesOf(const PathCell* _node) {
    return _node == nullptr ? Coordinates{-99, -99} : Coordinates{_node->Column(), _node->Row()};
}

} // namespace

TEST(PathGrid, BuildsNodesColumnByColumnWithARingOneStepOutsideTheCells) {
    PathGrid grid;
    std::vector<Coordinates> askedSlots;
    // The callback records each slot it is asked for, which exposes both the set of slots and the
    // order of the calls.
    grid.Create(3, 2, 2.0f, -3.0f, 1.5f, [&askedSlots](int _column, int _row) {
        askedSlots.emplace_back(_column, _row);
        return nullptr;
    });

    ASSERT_EQ(grid.pathCells.size(), 5u * 4u);
    ASSERT_EQ(grid.pathGrid.size(), 5u);
    for (std::size_t index = 0; index < grid.pathCells.size(); ++index) {
        const PathCell& node = *grid.pathCells[index];
        // Two rows of cells plus the ring make four nodes per column, stored one column after
        // another: index 6 is column 1, row 2.
        const int column = static_cast<int>(index / 4);
        const int row = static_cast<int>(index % 4);
        EXPECT_EQ(CoordinatesOf(&node), Coordinates(column, row));
        EXPECT_EQ(node.Index(), static_cast<int>(index));
        EXPECT_EQ(&node.Grid(), &grid);
        EXPECT_EQ(grid.pathGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)], &node);
        // The origin passed to Create is the centre of cell (0, 0), which is node (1, 1), hence
        // the minus one. Node (0, 0) therefore lies one step lower on both axes, at (0.5, 0,
        // -4.5).
        EXPECT_EQ(node.position, glm::vec3(2.0f + 1.5f * static_cast<float>(column - 1), 0.0f,
                                           -3.0f + 1.5f * static_cast<float>(row - 1)));
        EXPECT_EQ(node.gCost, 0.0f);
        EXPECT_EQ(node.hCost, 0.0f);
        EXPECT_EQ(node.parentCell, nullptr);
    }
    // Only interior nodes ask for a cell, each for the slot one column and one row lower.
    EXPECT_EQ(askedSlots, (std::vector<Coordinates>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
}

TEST(PathGrid, InteriorNodesCarryTheirCellsAndTheCellsPointBack) {
    TestBoard board(3, 2, {{1, 0}});
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 2; ++row) {
            PathCell& node = board.NodeOfCell(column, row);
            Cell* cell = board.Slot(column, row).Get();
            if (column == 1 && row == 0) {
                EXPECT_EQ(cell, nullptr);
                EXPECT_TRUE(node.IsEmpty()) << "a gap is walkable from the start";
                continue;
            }
            // Must be an ASSERT, because the lines below dereference the cell.
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(node.cell.Get(), cell);
            EXPECT_EQ(cell->pathCell, &node);
            EXPECT_FALSE(node.IsEmpty());
        }
    }
    for (const PathCell* node : board.pathGrid.pathCells) {
        // A 3 by 2 board has node columns 0 to 4 and rows 0 to 3, so these four values are its
        // outer edges.
        const bool isRing =
            node->Column() == 0 || node->Column() == 4 || node->Row() == 0 || node->Row() == 3;
        if (isRing) {
            EXPECT_TRUE(node->IsEmpty()) << node->Column() << "," << node->Row();
        }
    }
}

TEST(PathGrid, LastRowHoldsTheTopNodeOfEveryColumnCornersIncluded) {
    for (const Coordinates& size : {Coordinates{1, 1}, Coordinates{3, 2}, Coordinates{5, 7}}) {
        TestBoard board(size.first, size.second);
        const std::vector<PathCell*>& lastRow = board.pathGrid.lastRow;
        ASSERT_EQ(lastRow.size(), static_cast<std::size_t>(size.first + 2));
        for (int column = 0; column < size.first + 2; ++column) {
            // The top ring row has index cell rows + 1; for the 5 by 7 board that is row 8, across
            // seven columns.
            EXPECT_EQ(lastRow[static_cast<std::size_t>(column)], &board.Node(column, size.second + 1));
        }
    }
}

TEST(PathGrid, GetPathCellGivesNothingOutsideTheGrid) {
    TestBoard board(4, 3);
    // A 4 by 3 board has node columns 0 to 5 and rows 0 to 4, so the cases sit on the last valid
    // node and one past each edge. (0, 5) shows why the row needs its own bound: as a flat index,
    // 0 * 5 + 5 would land on node (1, 0).
    const struct {
        Coordinates asked;
        bool isInside;
    } cases[] = {
        {{0, 0}, true},   {{5, 4}, true},  {{2, 1}, true},  {{-1, 0}, false},
        {{0, -1}, false}, {{6, 0}, false}, {{0, 5}, false}, {{6, 5}, false},
    };
    for (const auto& testCase : cases) {
        PathCell* node = board.pathGrid.GetPathCell(testCase.asked.first, testCase.asked.second);
        if (testCase.isInside) {
            EXPECT_EQ(CoordinatesOf(node), testCase.asked);
        } else {
            EXPECT_EQ(node, nullptr) << testCase.asked.first << "," << testCase.asked.second;
        }
    }
    EXPECT_EQ(PathGrid().GetPathCell(0, 0), nullptr) << "a grid not built yet has no node";
}

TEST(PathGrid, NeighbourLookupsStepOneNodeAndStopAtTheEdge) {
    TestBoard board(2, 2);
    // Up raises the row and right raises the column. The step left from column 1 reaches the ring,
    // which counts as part of the grid.
    const PathCell& inner = board.Node(1, 2);
    EXPECT_EQ(CoordinatesOf(inner.UpCell()), Coordinates(1, 3));
    EXPECT_EQ(CoordinatesOf(inner.DownCell()), Coordinates(1, 1));
    EXPECT_EQ(CoordinatesOf(inner.RightCell()), Coordinates(2, 2));
    EXPECT_EQ(CoordinatesOf(inner.LeftCell()), Coordinates(0, 2));

    const PathCell& lowLeft = board.Node(0, 0);
    EXPECT_EQ(lowLeft.DownCell(), nullptr);
    EXPECT_EQ(lowLeft.LeftCell(), nullptr);
    const PathCell& topRight = board.Node(3, 3);
    EXPECT_EQ(topRight.UpCell(), nullptr);
    EXPECT_EQ(topRight.RightCell(), nullptr);
}

TEST(PathGrid, ClosestPathCellIsTheNearestNodeAndTheFirstOfEquallyNearOnes) {
    PathGrid grid;
    grid.Create(2, 1, 0.0f, 0.0f, 2.0f, [](int, int) { return nullptr; });
    // Node columns sit at x = -2, 0, 2, 4 and rows at z = -2, 0, 2.
    const struct {
        glm::vec3 position;
        Coordinates expected;
    } cases[] = {
        {{0.1f, 0.0f, 0.0f}, {1, 1}},
        {{1.0f, 0.0f, 0.0f}, {1, 1}}, // halfway to (2, 1): the earlier node wins
        {{1.1f, 5.0f, 0.0f}, {2, 1}}, // height adds the same to every distance
        {{9.0f, 0.0f, 9.0f}, {3, 2}},
        {{-9.0f, 0.0f, -9.0f}, {0, 0}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(CoordinatesOf(grid.GetClosestPathCell(testCase.position)), testCase.expected);
    }
    EXPECT_EQ(PathGrid().GetClosestPathCell(glm::vec3(0.0f)), nullptr);
}

TEST(PathGrid, ClosestPathCellIgnoresWhetherTheNodeIsWalkable) {
    TestBoard board(2, 2);
    // One step along x from the origin is the centre of cell (1, 0). That node still holds its
    // cell and so is blocked, yet it is the expected answer; a caller needing a walkable node has
    // to test for that itself.
    EXPECT_EQ(board.pathGrid.GetClosestPathCell(glm::vec3(TestBoard::step, 0.0f, 0.0f)),
              &board.NodeOfCell(1, 0));
}

TEST(PathCell, BecomesWalkableWhenEmptiedOrWhenItsCellsDestructionTakesEffect) {
    TestBoard board(2, 1);
    engine::HeadlessDriver driver(board.scene);
    PathCell& emptied = board.NodeOfCell(0, 0);
    PathCell& destroyed = board.NodeOfCell(1, 0);

    emptied.Empty();
    EXPECT_TRUE(emptied.IsEmpty());
    EXPECT_TRUE(board.Slot(0, 0).IsAlive()) << "emptying the node leaves the cell itself alone";

    // Destroy merely schedules the removal, so the node changes state during StepFrame and not
    // here.
    board.scene.Destroy(board.Slot(1, 0)->GetGameObject());
    EXPECT_FALSE(destroyed.IsEmpty()) << "a cell waiting for the end of the frame still blocks";
    driver.StepFrame();
    EXPECT_TRUE(destroyed.IsEmpty());
}

TEST(PathGrid, ASecondBuildReplacesTheGridAndExitsButKeepsEveryNodeInPathCells) {
    PathGrid grid;
    grid.Create(1, 1, 0.0f, 0.0f, 1.0f, [](int, int) { return nullptr; });
    PathCell* firstCorner = grid.GetPathCell(0, 0);
    grid.Create(2, 1, 0.0f, 0.0f, 1.0f, [](int, int) { return nullptr; });

    // The first build makes 3 by 3 nodes and the second 4 by 3. The new nodes are appended, so
    // Index() is a position in pathCells across both builds: the current corner has index 9, not
    // 0.
    EXPECT_EQ(grid.pathCells.size(), 9u + 12u);
    EXPECT_EQ(grid.pathCells.front(), firstCorner);
    EXPECT_EQ(grid.pathGrid.size(), 4u);
    EXPECT_EQ(grid.GetPathCell(0, 0), grid.pathCells[9]);
    EXPECT_EQ(grid.GetPathCell(0, 0)->Index(), 9);
    EXPECT_EQ(grid.lastRow.size(), 4u);
}

// The lookup goes through the lattice; it must give what a scan of pathCells
// gives, ties and points far outside included.
TEST(PathGrid, ClosestPathCellMatchesAScanOfEveryNode) {
    PathGrid grid;
    grid.Create(5, 4, -2.3f, 1.7f, 1.1f, [](int, int) { return nullptr; });
    // The strict comparison keeps the first node among equals, and pathCells runs column by
    // column, so a tie goes to the lower column, then the lower row. Distances are rounded floats,
    // so near-equal ones may also tie, and the lookup has to settle those the same way.
    const auto scan = [&grid](const glm::vec3& _position) {
        PathCell* closest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (PathCell* node : grid.pathCells) {
            const glm::vec3 offset = _position - node->position;
            const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
            if (distance < best) {
                best = distance;
                closest = node;
            }
        }
        return closest;
    };
    std::vector<glm::vec3> points;
    // Node centres, midpoints between neighbours and the centres of squares of four.
    for (const PathCell* node : grid.pathCells) {
        // 0.55 is half the 1.1 spacing, which puts these points on the boundaries between nodes,
        // where rounding matters most. Around the outer nodes, some of them fall beyond the
        // lattice.
        for (const glm::vec3 offset :
             {glm::vec3(0.0f), glm::vec3(0.55f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 0.55f),
              glm::vec3(0.55f, 0.0f, 0.55f), glm::vec3(-0.55f, 2.0f, -0.55f)}) {
            points.push_back(node->position + offset);
        }
    }
    engine::Random random(7);
    // The nodes span about -3.4 to 3.2 in x and 0.6 to 6.1 in z, so most points in this range lie
    // outside and must resolve to an edge node.
    for (int index = 0; index < 500; ++index) {
        points.emplace_back(random.Range(-30.0f, 30.0f), random.Range(-3.0f, 3.0f),
                            random.Range(-30.0f, 30.0f));
    }
    for (const glm::vec3& point : points) {
        EXPECT_EQ(grid.GetClosestPathCell(point), scan(point))
            << point.x << ", " << point.y << ", " << point.z;
    }
}

TEST(PathGrid, WalkableColumnsMirrorEveryNodeAsCellsAreCutOrDestroyed) {
    TestBoard board(3, 4, {{1, 2}});
    engine::HeadlessDriver driver(board.scene);
    // Bit r of a column's mask must equal IsEmpty() of the node in row r. As built, column 2 has
    // its ring nodes in rows 0 and 5 and the gap in row 3, giving 1 + 8 + 32 = 41. The masks are
    // fetched anew on each call, so every stage compares current state.
    const auto expectMirrored = [&board](const char* _when) {
        SCOPED_TRACE(_when);
        const std::vector<std::uint64_t>& columns = board.pathGrid.WalkableColumns();
        ASSERT_EQ(columns.size(), board.pathGrid.pathGrid.size());
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const std::vector<PathCell*>& nodes = board.pathGrid.pathGrid[column];
            for (std::size_t row = 0; row < nodes.size(); ++row) {
                EXPECT_EQ((columns[column] >> row) & 1u, nodes[row]->IsEmpty() ? 1u : 0u)
                    << "node (" << column << ", " << row << ")";
            }
            EXPECT_EQ(columns[column] >> nodes.size(), 0u) << "nothing above the top row";
        }
    };
    expectMirrored("built: the ring and the gap");
    board.Cut(0, 0);
    board.Cut(2, 3, support::CutBy::DestroyingTheCell);
    expectMirrored("cut");
    // Until the frame is stepped the node still blocks, so its bit has to stay clear; clearing the
    // cell and setting the bit must happen together.
    board.scene.Destroy(board.Slot(1, 1)->GetGameObject());
    expectMirrored("destroyed, not yet taken effect");
    driver.StepFrame();
    expectMirrored("destruction taken effect");
}

TEST(PathGrid, WalkableColumnsAreLeftEmptyWhenAColumnHasMoreNodesThanFitInAMask) {
    PathGrid fits;
    // The limit counts nodes, ring included: kMaxColumnRows - 2 cell rows plus two ring rows fill
    // a mask exactly, and one more row exceeds it. An empty vector then means no masks exist, so
    // code that indexes by column has to check for it first.
    fits.Create(2, PathGrid::kMaxColumnRows - 2, 0.0f, 0.0f, 1.0f, [](int, int) { return nullptr; });
    EXPECT_EQ(fits.WalkableColumns().size(), 4u);
    PathGrid tooTall;
    tooTall.Create(2, PathGrid::kMaxColumnRows - 1, 0.0f, 0.0f, 1.0f, [](int, int) { return nullptr; });
    EXPECT_TRUE(tooTall.WalkableColumns().empty());
}
