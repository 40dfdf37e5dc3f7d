/*
 * Checks PathFinder in two ways: against paths written out by hand, and against LiteralPathFinder,
 * a plain reference search run on a twin board. Twin boards are built alike and cut alike, so
 * nodes are matched by index or coordinates, never by pointer. Searches leave costs and parents on
 * the shared nodes, and a start and target in the finder, and later searches can depend on some of
 * these. The tests therefore compare such leftovers as well as the paths, and the random ones run
 * many searches in a row on one board.
 */
#include "game/board/PathFinder.hpp"

#include "support/LiteralPathFinder.hpp"
#include "support/TestBoard.hpp"

#include "engine/core/HeadlessDriver.hpp"
#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace game;
using game::support::CutBy;
using game::support::LiteralPathFinder;
using game::support::TestBoard;

namespace {

using Coordinates = std::pair<int, int>;
using CoordinatePath = std::vector<Coordinates>;

// Keeps the two empty outcomes apart: no path stays nullopt, while a start that is its own target
// gives a path with no steps.
std::optional<CoordinatePath> CoordinatesOf(const std::optional<Path>& _path) {
    if (!_path) {
        return std::nullopt;
    }
    CoordinatePath coordinates;
    for (const PathCell* node : *_path) {
        coordinates.emplace_back(node->Column(), node->Row());
    }
    return coordinates;
}

// A null node maps to a pair that no node has, so two null pointers on twin boards compare equal
// and a null never equals a real node.
Coordinates CoordinatesOf(const PathCell* _node) {
    return _node == nullptr ? Coordinates{-99, -99} : Coordinates{_node->Column(), _node->Row()};
}

// Goes column by column. The random tests draw one number per cell in this order, so a different
// order would give other boards for the same seeds.
std::vector<Coordinates> AllCells(int _columns, int _rows) {
    std::vector<Coordinates> cells;
    for (int column = 0; column < _columns; ++column) {
        for (int row = 0; row < _rows; ++row) {
            cells.emplace_back(column, row);
        }
    }
    return cells;
}

// Two coordinate systems meet here. The path grid has a ring of nodes around the board, so board
// cell (0, 0) is node (1, 1), and on a board of 3 rows the exit row is path row 4.
struct EdgeCase {
    const char* name;
    int columns;
    int rows;
    std::vector<Coordinates> gaps;           // board coordinates
    std::vector<Coordinates> cuts;           // board coordinates
    Coordinates start;                       // path coordinates
    std::optional<Coordinates> singleTarget; // path coordinates; the exit row when absent
    std::optional<CoordinatePath> expected;  // path coordinates
};

std::vector<EdgeCase> EdgeCases() {
    // Expected paths leave out the start and end with the target. In the 3x2 case the start (2, 1)
    // can only go down into the ring. The exits (0, 3) and (4, 3) then both cost six steps, and
    // the left one must win.
    return {
        {"3x3 all cut: straight up to the exit above",
         3,
         3,
         {},
         AllCells(3, 3),
         {1, 1},
         std::nullopt,
         CoordinatePath{{1, 2}, {1, 3}, {1, 4}}},
        {"3x3 all cut toward one far exit: up first, then along the exit row",
         3,
         3,
         {},
         AllCells(3, 3),
         {1, 1},
         Coordinates{3, 4},
         CoordinatePath{{1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}}},
        {"2x2 one corner cut: left into the ring, then up",
         2,
         2,
         {},
         {{0, 0}},
         {1, 1},
         std::nullopt,
         CoordinatePath{{0, 1}, {0, 2}, {0, 3}}},
        {"3x2 middle bottom cut: equally far exits go left",
         3,
         2,
         {},
         {{1, 0}},
         {2, 1},
         std::nullopt,
         CoordinatePath{{2, 0}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {"1x1 cut: one step out", 1, 1, {}, {{0, 0}}, {1, 1}, std::nullopt, CoordinatePath{{1, 2}}},
        {"1x1 uncut: the start's own cell does not matter",
         1,
         1,
         {},
         {},
         {1, 1},
         std::nullopt,
         CoordinatePath{{1, 2}}},
        {"3x3 centre cut: boxed in", 3, 3, {}, {{1, 1}}, {2, 2}, std::nullopt, std::nullopt},
        {"gap above the cut cell is walkable",
         3,
         3,
         {{1, 2}},
         {{1, 1}},
         {2, 2},
         std::nullopt,
         CoordinatePath{{2, 3}, {2, 4}}},
        {"an uncut cell is walkable as the search's own target",
         3,
         3,
         {},
         {{1, 1}},
         {2, 2},
         Coordinates{2, 3},
         CoordinatePath{{2, 3}}},
        {"an uncut cell blocks on the way", 3, 3, {}, {{1, 1}}, {2, 2}, Coordinates{2, 4}, std::nullopt},
        {"a start on an exit skips its own empty path",
         3,
         3,
         {},
         {},
         {0, 4},
         std::nullopt,
         CoordinatePath{{1, 4}}},
        {"a start that is its own target gives an empty path",
         2,
         2,
         {},
         {},
         {0, 3},
         Coordinates{0, 3},
         CoordinatePath{}},
    };
}

// Written for either finder, since both offer the same calls. With a target it runs one FindPath;
// without one it searches toward the whole exit row, which skips the empty path of a start that is
// itself an exit.
std::optional<Path> Search(auto& _finder, TestBoard& _board, const EdgeCase& _case) {
    PathCell& start = _board.Node(_case.start.first, _case.start.second);
    if (_case.singleTarget) {
        return _finder.FindPath(start, _board.Node(_case.singleTarget->first, _case.singleTarget->second));
    }
    return _finder.FindShortestPathToTargets(start, _board.pathGrid.lastRow);
}

// What a later search or a caller can read of the working values. A search
// reads only its start's gCost, which adds the same amount to every cost it
// compares and so changes none of its choices; a caller reads the parents
// (RetracePath) and costs that one FindPath or PathExists has just written. So
// two searches agree when they agree on the nodes that such a call wrote, on
// each one's parent, hCost and gCost counted from the start's, and on the
// finder's startCell and targetCell. What the searches toward the exits leave
// on the nodes is read by nobody.
constexpr float kUnwritten = -1.0f;

// Must run right before the search to be compared. Real hCost values are distances and never
// negative, so -1 surely marks a node that the call did not write.
void MarkUnwritten(TestBoard& _board) {
    for (PathCell* node : _board.pathGrid.pathCells) {
        node->hCost = kUnwritten; // never read by a later search
    }
}

// The first node that the call wrote differently on the two boards, or an empty text.
std::string FirstWrittenDifference(const TestBoard& _ours, const PathCell& _ourStart,
                                   const TestBoard& _literal, const PathCell& _literalStart) {
    // Pairs nodes by their place in the list, which requires both boards to have the same size.
    for (std::size_t index = 0; index < _ours.pathGrid.pathCells.size(); ++index) {
        const PathCell& our = *_ours.pathGrid.pathCells[index];
        const PathCell& literal = *_literal.pathGrid.pathCells[index];
        const bool isOurWritten = our.hCost != kUnwritten;
        const bool isLiteralWritten = literal.hCost != kUnwritten;
        // Parents are compared by index because the pointers belong to different boards; -1 means
        // no parent.
        const int ourParent = our.parentCell ? our.parentCell->Index() : -1;
        const int literalParent = literal.parentCell ? literal.parentCell->Index() : -1;
        // The gCost is taken relative to each start, so starts that carry different old costs
        // still agree. For example, 12 from a start at 7 equals 5 from a start at 0. The hCost is
        // compared as it is.
        if (isOurWritten != isLiteralWritten ||
            (isOurWritten && (our.gCost - _ourStart.gCost != literal.gCost - _literalStart.gCost ||
                              our.hCost != literal.hCost || ourParent != literalParent))) {
            std::ostringstream text;
            text << "node (" << our.Column() << ", " << our.Row() << "): written " << isOurWritten << " vs "
                 << isLiteralWritten << ", g " << our.gCost - _ourStart.gCost << " vs "
                 << literal.gCost - _literalStart.gCost << ", h " << our.hCost << " vs " << literal.hCost
                 << ", parent " << ourParent << " vs " << literalParent;
            return text.str();
        }
    }
    return {};
}

} // namespace

TEST(PathFinder, GivesThePathsOfTheEdgeCases) {
    for (const EdgeCase& edgeCase : EdgeCases()) {
        SCOPED_TRACE(edgeCase.name);
        // A new board for each case, so no costs or parents left by an earlier search can play a
        // part.
        TestBoard board(edgeCase.columns, edgeCase.rows, edgeCase.gaps);
        for (const Coordinates& cut : edgeCase.cuts) {
            board.Cut(cut.first, cut.second);
        }
        PathFinder& finder = board.AddFinder();
        EXPECT_EQ(CoordinatesOf(Search(finder, board, edgeCase)), edgeCase.expected);

        TestBoard literalBoard(edgeCase.columns, edgeCase.rows, edgeCase.gaps);
        for (const Coordinates& cut : edgeCase.cuts) {
            literalBoard.Cut(cut.first, cut.second);
        }
        LiteralPathFinder literal;
        // Holding the reference to the same table shows that it is fit to judge the random tests
        // below.
        EXPECT_EQ(CoordinatesOf(Search(literal, literalBoard, edgeCase)), edgeCase.expected)
            << "the reference search disagrees";
    }
}

TEST(PathFinder, CellsCutLaterInTheSameFrameStillBlockUntilTheirDestructionTakesEffect) {
    TestBoard board(1, 2);
    engine::HeadlessDriver driver(board.scene);
    PathFinder& finder = board.AddFinder();
    // Destroy only marks the cell; it goes away when the frame is stepped. Until then the cell at
    // node (1, 2) still blocks, and the shortest way is (0, 1), (0, 2), (0, 3).
    board.scene.Destroy(board.Slot(0, 1)->GetGameObject());
    EXPECT_EQ(finder.FindShortestPathToTargets(board.NodeOfCell(0, 0), board.pathGrid.lastRow)->size(), 3u)
        << "around the cell above, through the ring";
    driver.StepFrame();
    // With the cell above gone, the path goes straight up. The finder must notice this although it
    // has already searched the same start and exits.
    EXPECT_EQ(CoordinatesOf(finder.FindShortestPathToTargets(board.NodeOfCell(0, 0), board.pathGrid.lastRow)),
              (CoordinatePath{{1, 2}, {1, 3}}));
}

TEST(PathFinder, StartKeepsItsEarlierCostWhichShiftsEveryCostAlike) {
    TestBoard board(3, 3);
    for (const Coordinates& cell : AllCells(3, 3)) {
        board.Cut(cell.first, cell.second);
    }
    PathFinder& finder = board.AddFinder();
    PathCell& start = board.Node(1, 1);
    PathCell& target = board.Node(3, 4);
    // Stands for a cost left on the node by an earlier search, which FindPath must not reset.
    start.gCost = 7.0f;
    start.hCost = 99.0f;

    EXPECT_EQ(CoordinatesOf(finder.FindPath(start, target)),
              (CoordinatePath{{1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}}));
    EXPECT_EQ(start.gCost, 7.0f);
    EXPECT_EQ(start.hCost, 99.0f);
    // Two columns and three rows apart make five steps, added to the start's 7. The start's own
    // costs stay as they were set.
    EXPECT_EQ(target.gCost, 12.0f);
    EXPECT_EQ(target.hCost, 0.0f);
    EXPECT_EQ(CoordinatesOf(target.parentCell), Coordinates(2, 4));
    EXPECT_EQ(finder.startCell, &start);
    EXPECT_EQ(finder.targetCell, &target);
}

// Whether or not a path is found, the finder must end with the last exit as its target. This
// matters because the target counts as free in later neighbour lookups and in PathExists.
TEST(PathFinder, AnAttemptTowardTheExitsLeavesTheLastExitAsTarget) {
    for (const bool isBoxedIn : {false, true}) {
        TestBoard board(3, 3);
        board.Cut(1, 1);
        // Cutting the cell above opens node (2, 3), which leads to the exit at (2, 4); without it
        // the centre is closed in on four sides.
        if (!isBoxedIn) {
            board.Cut(1, 2);
        }
        PathFinder& finder = board.AddFinder();
        EXPECT_EQ(finder.FindShortestPathToTargets(board.Node(2, 2), board.pathGrid.lastRow).has_value(),
                  !isBoxedIn);
        EXPECT_EQ(finder.targetCell, board.pathGrid.lastRow.back());
        EXPECT_EQ(finder.startCell, &board.Node(2, 2));
    }
}

TEST(PathFinder, NeighboursAreUpDownLeftRightThatAreFreeOrTheTarget) {
    TestBoard board(3, 3);
    PathFinder& finder = board.AddFinder();
    PathCell& centre = board.Node(2, 2);
    const auto neighbours = [&finder](PathCell& _node) {
        std::vector<Coordinates> found;
        for (const PathCell* neighbour : finder.GetNeighbors(_node)) {
            found.push_back(CoordinatesOf(neighbour));
        }
        return found;
    };

    // With no target set and no cell cut, the four cells around the centre block.
    EXPECT_EQ(neighbours(centre), std::vector<Coordinates>{});
    // The target is let through even though its cell has not been cut.
    finder.targetCell = &board.Node(3, 2);
    EXPECT_EQ(neighbours(centre), (std::vector<Coordinates>{{3, 2}}));
    for (const Coordinates& cell : AllCells(3, 3)) {
        board.Cut(cell.first, cell.second);
    }
    // The order up, down, left, right is part of the contract, since it can decide between paths
    // of equal length.
    EXPECT_EQ(neighbours(centre), (std::vector<Coordinates>{{2, 3}, {2, 1}, {1, 2}, {3, 2}}));
    // Corners of the ring have two neighbours each, and ring nodes are free without any cut.
    EXPECT_EQ(neighbours(board.Node(0, 0)), (std::vector<Coordinates>{{0, 1}, {1, 0}}));
    EXPECT_EQ(neighbours(board.Node(4, 4)), (std::vector<Coordinates>{{4, 3}, {3, 4}}));
}

// The distance is the sum of both differences: from (0, 0) to (3, 5) it is 3 + 5 = 8, the same in
// either direction and without diagonal shortcuts.
TEST(PathFinder, DistanceCountsColumnsAndRowsApart) {
    TestBoard board(4, 4);
    EXPECT_EQ(PathFinder::GetDistance(board.Node(0, 0), board.Node(3, 5)), 8.0f);
    EXPECT_EQ(PathFinder::GetDistance(board.Node(3, 5), board.Node(0, 0)), 8.0f);
    EXPECT_EQ(PathFinder::GetDistance(board.Node(2, 1), board.Node(2, 1)), 0.0f);
    EXPECT_EQ(PathFinder::GetDistance(board.Node(5, 1), board.Node(4, 1)), 1.0f);
}

// The order of calls matters here, because PathExists reads the target that an earlier FindPath
// left in the same finder.
TEST(PathFinder, PathExistsTellsWhetherAnyTargetCanBeReached) {
    TestBoard board(3, 3);
    board.Cut(1, 1);
    PathFinder& finder = board.AddFinder();
    PathCell& centre = board.Node(2, 2);
    // An old cost on the start. Unlike FindPath, which keeps it, PathExists sets it back to zero.
    centre.gCost = 5.0f;
    EXPECT_FALSE(finder.PathExists(centre, board.pathGrid.lastRow));
    EXPECT_EQ(centre.gCost, 0.0f) << "PathExists starts from fresh costs";

    // The target of the last FindPath is let through as if it were free, and
    // (2, 3) opens onto the exit above it.
    ASSERT_TRUE(finder.FindPath(centre, board.Node(2, 3)).has_value());
    EXPECT_TRUE(finder.PathExists(centre, board.pathGrid.lastRow));
    // A new finder has no target of its own, so the uncut cell at (2, 3) blocks again: the
    // exception belongs to the finder and not to the board.
    EXPECT_FALSE(board.AddFinder().PathExists(centre, board.pathGrid.lastRow));
    // A start that is among the targets counts as reached, while an empty list of targets can
    // never be.
    PathCell* const itself[] = {&centre};
    EXPECT_TRUE(finder.PathExists(centre, itself));
    EXPECT_FALSE(finder.PathExists(centre, {}));
}

// Random boards, each searched several times in a row by two characters, so
// that every search starts from the working values the earlier ones left. Ours
// and the reference run on twin boards and must agree on every result and on
// every value read afterwards (see FirstWrittenDifference).
TEST(PathFinder, MatchesThePlainSearchOnRandomBoards) {
    int foundCount = 0;
    int failedCount = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        engine::Random random(seed);
        // The upper bound of a whole-number range is left out, as the draws used as indices below
        // rely on, so sizes run from 1 to 12.
        const int columns = random.Range(1, 13);
        const int rows = random.Range(1, 13);
        const float gapChance = random.Range(0.0f, 0.3f);
        const float cutChance = random.Range(0.0f, 0.8f);
        std::vector<Coordinates> gaps;
        std::vector<Coordinates> cells;
        for (const Coordinates& cell : AllCells(columns, rows)) {
            (random.Value() < gapChance ? gaps : cells).push_back(cell);
        }
        TestBoard ours(columns, rows, gaps);
        TestBoard literal(columns, rows, gaps);
        // Draws the way of cutting once and applies it to both boards. A separate draw for each
        // board would let the twins drift apart, and later differences would say nothing about the
        // search.
        const auto cut = [&](const Coordinates& _cell) {
            const CutBy cutBy = random.Value() < 0.5f ? CutBy::EmptyingTheNode : CutBy::DestroyingTheCell;
            ours.Cut(_cell.first, _cell.second, cutBy);
            literal.Cut(_cell.first, _cell.second, cutBy);
        };
        for (const Coordinates& cell : cells) {
            if (random.Value() < cutChance) {
                cut(cell);
            }
        }
        // Two finders share one board, as two characters do: they see each other's costs on the
        // nodes but keep their own start and target. Each has a reference finder of the same
        // index.
        PathFinder* finders[] = {&ours.AddFinder(), &ours.AddFinder()};
        LiteralPathFinder literalFinders[2];
        const int nodeCount = static_cast<int>(ours.pathGrid.pathCells.size());

        for (int search = 0; search < 6; ++search) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", search " + std::to_string(search) + ", " +
                         std::to_string(columns) + "x" + std::to_string(rows));
            // In about half the rounds one more cell is cut, possibly one that was cut before, so
            // searches also run on a board that has changed since the last one.
            if (!cells.empty() && random.Value() < 0.5f) {
                cut(cells[static_cast<std::size_t>(random.Range(0, static_cast<int>(cells.size())))]);
            }
            // Mostly freed characters on cells, sometimes any node.
            int startIndex = random.Range(0, nodeCount);
            if (!cells.empty() && random.Value() < 0.8f) {
                const Coordinates cell =
                    cells[static_cast<std::size_t>(random.Range(0, static_cast<int>(cells.size())))];
                startIndex = ours.NodeOfCell(cell.first, cell.second).Index();
            }
            std::vector<PathCell*> ourTargets;
            std::vector<PathCell*> literalTargets;
            // One to six targets, drawn with repeats allowed. The start may be among them, so
            // duplicates and empty paths get tested as well.
            const int targetCount = random.Range(1, 7);
            for (int index = 0; index < targetCount; ++index) {
                const int targetIndex = random.Range(0, nodeCount);
                ourTargets.push_back(ours.pathGrid.pathCells[static_cast<std::size_t>(targetIndex)]);
                literalTargets.push_back(literal.pathGrid.pathCells[static_cast<std::size_t>(targetIndex)]);
            }
            PathCell& ourStart = *ours.pathGrid.pathCells[static_cast<std::size_t>(startIndex)];
            PathCell& literalStart = *literal.pathGrid.pathCells[static_cast<std::size_t>(startIndex)];
            const int character = random.Range(0, 2);
            PathFinder& finder = *finders[character];
            LiteralPathFinder& literalFinder = literalFinders[character];

            // Of ten equally likely values, six search toward the exits, two toward random
            // targets, one runs FindPath and one PathExists.
            const int kind = random.Range(0, 10);
            MarkUnwritten(ours);
            MarkUnwritten(literal);
            if (kind < 6) {
                const std::optional<Path> path =
                    finder.FindShortestPathToTargets(ourStart, ours.pathGrid.lastRow);
                ASSERT_EQ(CoordinatesOf(path), CoordinatesOf(literalFinder.FindShortestPathToTargets(
                                                   literalStart, literal.pathGrid.lastRow)));
                // Only searches toward the exits are counted: about 300 x 6 x 0.6 = 1080 in all,
                // from which the minimums at the end are taken.
                ++(path ? foundCount : failedCount);
            } else if (kind < 8) {
                ASSERT_EQ(
                    CoordinatesOf(finder.FindShortestPathToTargets(ourStart, ourTargets)),
                    CoordinatesOf(literalFinder.FindShortestPathToTargets(literalStart, literalTargets)));
            } else if (kind < 9) {
                ASSERT_EQ(CoordinatesOf(finder.FindPath(ourStart, *ourTargets.front())),
                          CoordinatesOf(literalFinder.FindPath(literalStart, *literalTargets.front())));
            } else {
                ASSERT_EQ(finder.PathExists(ourStart, ourTargets),
                          literalFinder.PathExists(literalStart, literalTargets));
            }
            // Kinds 8 and 9 are FindPath and PathExists, the two calls whose node values are read
            // afterwards. The other searches may leave different values on the nodes without being
            // wrong.
            if (kind >= 8) {
                ASSERT_EQ(FirstWrittenDifference(ours, ourStart, literal, literalStart), "");
            }
            // The target is compared after every kind of search, since it changes which nodes a
            // later search may enter.
            ASSERT_EQ(CoordinatesOf(finder.targetCell), CoordinatesOf(literalFinder.targetCell));
            ASSERT_EQ(CoordinatesOf(finder.startCell), CoordinatesOf(literalFinder.startCell));
        }
    }
    // Both outcomes of a character's attempt must have been compared often.
    EXPECT_GT(foundCount, 300);
    EXPECT_GT(failedCount, 50);
}

// A waiting character's retries: the same start and exits again and again,
// the board sometimes changed in between (a node emptied, a cell destroyed,
// or a cell only marked for destruction, which changes nothing yet).
TEST(PathFinder, RetriesOfAWaitingCharacterMatchThePlainSearch) {
    int waitedCount = 0;
    int freedCount = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random random(seed);
        const int columns = random.Range(2, 10);
        const int rows = random.Range(2, 10);
        TestBoard ours(columns, rows);
        TestBoard literal(columns, rows);
        // Each board has its own scene and so its own driver; both must be stepped together to
        // keep the twins alike.
        engine::HeadlessDriver ourDriver(ours.scene);
        engine::HeadlessDriver literalDriver(literal.scene);
        const Coordinates start{random.Range(0, columns), random.Range(0, rows)};
        // The character's own cell is cut first, on both boards, as it is for a freed character.
        ours.Cut(start.first, start.second);
        literal.Cut(start.first, start.second);
        PathFinder& finder = ours.AddFinder();
        LiteralPathFinder literalFinder;
        for (int attempt = 0; attempt < 12; ++attempt) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", attempt " + std::to_string(attempt));
            const std::optional<Path> path = finder.FindShortestPathToTargets(
                ours.NodeOfCell(start.first, start.second), ours.pathGrid.lastRow);
            ASSERT_EQ(CoordinatesOf(path),
                      CoordinatesOf(literalFinder.FindShortestPathToTargets(
                          literal.NodeOfCell(start.first, start.second), literal.pathGrid.lastRow)));
            ASSERT_EQ(CoordinatesOf(finder.targetCell), CoordinatesOf(literalFinder.targetCell));
            ASSERT_EQ(CoordinatesOf(finder.startCell), CoordinatesOf(literalFinder.startCell));
            // Together the two counts cover 200 x 12 = 2400 attempts; the minimums below make sure
            // that both outcomes stay well represented.
            ++(path ? freedCount : waitedCount);
            const Coordinates cell{random.Range(0, columns), random.Range(0, rows)};
            // Values 3 and 4 change nothing, so about two in five retries meet the same board as
            // before.
            const int change = random.Range(0, 5);
            if (change == 0) {
                ours.Cut(cell.first, cell.second);
                literal.Cut(cell.first, cell.second);
            } else if (change == 1) {
                ours.Cut(cell.first, cell.second, CutBy::DestroyingTheCell);
                literal.Cut(cell.first, cell.second, CutBy::DestroyingTheCell);
            } else if (change == 2 && ours.Slot(cell.first, cell.second).IsAlive()) {
                ours.scene.Destroy(ours.Slot(cell.first, cell.second)->GetGameObject());
                literal.scene.Destroy(literal.Slot(cell.first, cell.second)->GetGameObject());
                // In the other half of the cases the cell stays marked and must still block, until
                // a later step on this board removes it.
                if (random.Value() < 0.5f) {
                    ourDriver.StepFrame(); // the destruction takes effect
                    literalDriver.StepFrame();
                }
            }
        }
    }
    EXPECT_GT(waitedCount, 300);
    EXPECT_GT(freedCount, 300);
}

// With no target to stop at, the search must still run through the whole region it can reach and
// leave its costs and parents there, just as the reference does.
TEST(PathFinder, PathExistsWithoutTargetsStillResetsTheStartAndSearchesItsRegion) {
    TestBoard ours(3, 3);
    TestBoard literal(3, 3);
    for (TestBoard* board : {&ours, &literal}) {
        board->Cut(1, 1);
        board->Cut(1, 0);
        PathCell& start = board->NodeOfCell(1, 1);
        // Leftover values that are wrong on purpose, so the checks below can tell a reset from
        // values that happened to be zero.
        start.gCost = 5.0f;
        start.hCost = 3.0f;
        start.parentCell = &board->Node(0, 0);
    }
    PathFinder& finder = ours.AddFinder();
    LiteralPathFinder literalFinder;
    EXPECT_FALSE(finder.PathExists(ours.NodeOfCell(1, 1), {}));
    EXPECT_FALSE(literalFinder.PathExists(literal.NodeOfCell(1, 1), {}));
    for (TestBoard* board : {&ours, &literal}) {
        const PathCell& start = board->NodeOfCell(1, 1);
        EXPECT_EQ(start.gCost, 0.0f);
        EXPECT_EQ(start.hCost, 0.0f);
        EXPECT_EQ(start.parentCell, nullptr);
        // The cell below is reached from the start, and from there the ring.
        EXPECT_EQ(board->NodeOfCell(1, 0).parentCell, &start);
        // Board cell (1, 0) is node (2, 1), one step below the start at (2, 2); the ring node (2,
        // 0) is the second step.
        EXPECT_EQ(board->NodeOfCell(1, 0).gCost, 1.0f);
        EXPECT_EQ(board->Node(2, 0).gCost, 2.0f);
    }
}

// Larger boards, and narrow ones with columns about as tall as the searches
// toward the exit row handle a whole column at once, so that nodes reached
// again more cheaply and equal picks broken by entry order come up often.
TEST(PathFinder, MatchesThePlainSearchOnLargerAndTallerBoards) {
    int foundCount = 0;
    for (std::uint32_t seed = 1; seed <= 600; ++seed) {
        engine::Random random(seed * 7919u);
        // Every tenth seed gives a narrow, tall board of 1 to 5 columns and 58 to 63 rows. With
        // the ring, a column of the path grid is then 60 to 65 nodes high.
        const bool isTall = seed % 10 == 0;
        const int columns = isTall ? random.Range(1, 6) : random.Range(1, 25);
        const int rows = isTall ? random.Range(58, 64) : random.Range(1, 25);
        const float gapChance = random.Range(0.0f, 0.3f);
        const float cutChance = random.Range(0.2f, 0.9f);
        std::vector<Coordinates> gaps;
        std::vector<Coordinates> cells;
        for (const Coordinates& cell : AllCells(columns, rows)) {
            (random.Value() < gapChance ? gaps : cells).push_back(cell);
        }
        TestBoard ours(columns, rows, gaps);
        TestBoard literal(columns, rows, gaps);
        for (const Coordinates& cell : cells) {
            if (random.Value() < cutChance) {
                ours.Cut(cell.first, cell.second);
                literal.Cut(cell.first, cell.second);
            }
        }
        PathFinder& finder = ours.AddFinder();
        LiteralPathFinder literalFinder;
        const int nodeCount = static_cast<int>(ours.pathGrid.pathCells.size());
        for (int search = 0; search < 6; ++search) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", search " + std::to_string(search) + ", " +
                         std::to_string(columns) + "x" + std::to_string(rows));
            const std::size_t startIndex = static_cast<std::size_t>(random.Range(0, nodeCount));
            PathCell& ourStart = *ours.pathGrid.pathCells[startIndex];
            PathCell& literalStart = *literal.pathGrid.pathCells[startIndex];
            // Starts as a copy of the exit row, so clearing it for the odd searches leaves the
            // board's own list untouched.
            std::vector<PathCell*> ourTargets = ours.pathGrid.lastRow;
            std::vector<PathCell*> literalTargets = literal.pathGrid.lastRow;
            // Odd searches replace the exits with one to three random nodes, so the two kinds
            // alternate on the same finder and each starts from what the other left behind.
            if (search % 2 == 1) {
                ourTargets.clear();
                literalTargets.clear();
                for (int count = random.Range(1, 4); count > 0; --count) {
                    const std::size_t target = static_cast<std::size_t>(random.Range(0, nodeCount));
                    ourTargets.push_back(ours.pathGrid.pathCells[target]);
                    literalTargets.push_back(literal.pathGrid.pathCells[target]);
                }
            }
            const std::optional<Path> path = finder.FindShortestPathToTargets(ourStart, ourTargets);
            ASSERT_EQ(CoordinatesOf(path),
                      CoordinatesOf(literalFinder.FindShortestPathToTargets(literalStart, literalTargets)));
            ASSERT_EQ(CoordinatesOf(finder.targetCell), CoordinatesOf(literalFinder.targetCell));
            ASSERT_EQ(CoordinatesOf(finder.startCell), CoordinatesOf(literalFinder.startCell));
            foundCount += path ? 1 : 0;
        }
    }
    // Out of 600 x 6 = 3600 searches, more than 1500 must find a path; otherwise the comparison
    // would mostly be of failures.
    EXPECT_GT(foundCount, 1500);
}
