#include "support/GameHarness.hpp"

#include "game/board/Board.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/board/Cell.hpp"
#include "game/character/Character.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;

namespace {

constexpr int kBorders = 5; // 3 x 2: colours 4 5 6 on row 0, 1 2 3 on row 1

// Records every cut the board announces.
struct CutRecorder {
    std::vector<std::vector<MatchType>> cuts;
    void OnCut(const CharacterList& _characters) {
        std::vector<MatchType> colours;
        for (const engine::Ref<Character>& character : *_characters) {
            colours.push_back(character->matchType);
        }
        cuts.push_back(colours);
    }
    CutRecorder() { BoardEvents::Instance().onCut.Subscribe(*this, &CutRecorder::OnCut); }
    ~CutRecorder() { BoardEvents::Instance().onCut.Unsubscribe(*this, &CutRecorder::OnCut); }
};

using Edges = std::vector<Direction>;

} // namespace

TEST(Cut, InvertsOnlyTheBordersFacingTheCutCell) {
    auto harness = GameHarness::ForLevel(kBorders);
    Board* board = harness->FindComponent<Board>();
    engine::Ref<Cell> cut(board->GetCell(1, 0));
    harness->Drag({"C1_R0"});
    // The cut cell is gone; every neighbour flipped the one border facing it.
    EXPECT_FALSE(cut);
    EXPECT_TRUE(board->GetCell(0, 0)->GetHiddenEdges().empty());                 // Right was hidden: shown
    EXPECT_EQ(board->GetCell(2, 0)->GetHiddenEdges(), (Edges{Direction::Left}));  // was shown: hidden
    EXPECT_EQ(board->GetCell(1, 1)->GetHiddenEdges(), (Edges{Direction::Down}));
    EXPECT_TRUE(board->GetCell(0, 1)->GetHiddenEdges().empty());                 // not a neighbour
}

TEST(Cut, RunsColumnByColumnFromTheExitSideAndFlipsAnInnerCornerTwice) {
    CutRecorder recorder;
    auto harness = GameHarness::ForLevel(kBorders);
    Board* board = harness->FindComponent<Board>();
    harness->Drag({"C1_R0", "C0_R0", "C0_R1"});
    ASSERT_EQ(recorder.cuts.size(), 1u);
    // Left column first, its upper cell first; then the next column.
    EXPECT_EQ(recorder.cuts[0], (std::vector<MatchType>{MatchType::Type1, MatchType::Type4, MatchType::Type5}));
    EXPECT_EQ(board->GetCell(1, 1)->GetHiddenEdges(), (Edges{Direction::Left, Direction::Down}));
    EXPECT_EQ(board->GetClosestCell(board->GetCell(1, 1)->GetTransform().GetPosition() + glm::vec3(-1.1f, 0, 0)),
              board->GetCell(1, 1)); // cut cells are never the nearest
}

TEST(Cut, EmptyChainStillAnnouncesOneEmptyCut) {
    CutRecorder recorder;
    auto harness = GameHarness::ForLevel(kBorders);
    CellList nothing;
    harness->FindComponent<Board>()->OnAreaCut(nothing);
    ASSERT_EQ(recorder.cuts.size(), 1u);
    EXPECT_TRUE(recorder.cuts[0].empty());
}
