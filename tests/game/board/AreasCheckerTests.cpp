#include "support/GameHarness.hpp"

#include "game/board/AreasChecker.hpp"
#include "game/board/Board.hpp"
#include "game/board/Cell.hpp"
#include "game/board/TopBoard.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;

namespace {

// Borders level: C0_R0's right side, C1_R0's left and upper sides and C2_R1's
// lower side are open, so C0_R0, C1_R0 and C1_R1 join up, and C2_R1 reaches C2_R0.
constexpr int kBorders = 5;

std::vector<std::string> Names(const CellList& _cells) {
    std::vector<std::string> names;
    for (const engine::Ref<Cell>& cell : _cells) {
        names.push_back(cell->GetGameObject().GetName());
    }
    return names;
}

} // namespace

TEST(AreasChecker, KeepsOneGroupAndReturnsTheOther) {
    auto harness = GameHarness::ForLevel(kBorders);
    Board& board = *harness->FindComponent<Board>();
    AreasChecker& checker = board.GetGameObject().AddComponent<AreasChecker>();
    const TopBoard& top = *board.topBoard;
    const auto cells = [&board](std::initializer_list<std::pair<int, int>> _positions) {
        CellList list;
        for (const auto& [column, row] : _positions) {
            list.emplace_back(board.GetCell(column, row));
        }
        return list;
    };
    using Strings = std::vector<std::string>;

    CellList connected = cells({{0, 0}, {1, 0}, {1, 1}});
    EXPECT_FALSE(checker.CheckGrouping(connected, top).has_value());
    EXPECT_EQ(Names(connected), (Strings{"C0_R0", "C1_R0", "C1_R1"}));

    CellList alone = cells({{0, 1}, {2, 0}, {2, 1}, {0, 0}});
    std::optional<CellList> returned = checker.CheckGrouping(alone, top);
    ASSERT_TRUE(returned.has_value());
    EXPECT_EQ(Names(*returned), (Strings{"C0_R1"}));
    EXPECT_EQ(Names(alone), (Strings{"C2_R0", "C2_R1", "C0_R0"}));

    // The first group counts cells outside the list.
    CellList reaching = cells({{0, 0}, {2, 0}});
    returned = checker.CheckGrouping(reaching, top);
    EXPECT_EQ(Names(reaching), (Strings{"C0_R0", "C1_R0", "C1_R1"}));
    EXPECT_EQ(Names(*returned), (Strings{"C2_R0"}));

    // Equal sizes: the group with more cells of a free front colour (4, 5, 6)
    // is returned.
    CellList tie = cells({{2, 0}, {0, 1}});
    returned = checker.CheckGrouping(tie, top);
    EXPECT_EQ(Names(*returned), (Strings{"C2_R0"}));
    EXPECT_EQ(Names(tie), (Strings{"C0_R1"}));
    CellList even = cells({{0, 1}, {0, 0}});
    returned = checker.CheckGrouping(even, top);
    EXPECT_EQ(Names(*returned), (Strings{"C0_R0"}));
    EXPECT_EQ(Names(even), (Strings{"C0_R1"}));
}
