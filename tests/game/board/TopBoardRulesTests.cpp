#include "support/GameHarness.hpp"

#include "engine/render/WorldText.hpp"
#include "game/blocks/Piece.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardObject.hpp"
#include "game/board/Cell.hpp"
#include "game/board/LevelWinChecker.hpp"
#include "game/board/TopBoard.hpp"
#include "game/board/TopCell.hpp"
#include "game/board/dock/Dock.hpp"
#include "game/board/dock/DockCell.hpp"
#include "game/character/Character.hpp"
#include "game/levels/LevelEvents.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;

namespace {

constexpr int kStraight = 0;
constexpr int kBoxed = 3;       // 3x3 of one colour: the centre has no way out until a neighbour goes
constexpr int kSendOut = 10;    // four Type1 characters for the dock, two Type2 for the front row
constexpr int kClaimed = 11;    // Type1 front in column 0; Type2 front and one behind in column 1
constexpr int kDockTake = 12;   // column 0: Type1, hidden Type1, hidden Type3, hidden Type4; column 1: Type2
constexpr int kMixedFall = 13;  // fronts Type1, Type2, Type1 on row 3, Type3 behind each
constexpr int kSettleWins = 14; // one piece; the cut's second character docks after it broke

struct Wins {
    int count = 0;
    void OnWin() { ++count; }
    Wins() { LevelEvents::Instance().onLevelWin.Subscribe(*this, &Wins::OnWin); }
    ~Wins() { LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &Wins::OnWin); }
    Wins(const Wins&) = delete;
    Wins& operator=(const Wins&) = delete;
};

Board& BoardOf(GameHarness& _harness) {
    return *_harness.FindComponent<Board>();
}

engine::Ref<Character> CharacterOn(GameHarness& _harness, int _column, int _row) {
    return engine::Ref<Character>(
        BoardOf(_harness).GetCell(_column, _row)->GetBoardObject()->GetComponent<Character>());
}

// Rows of the live pieces, in layout order.
std::vector<int> PieceRows(GameHarness& _harness) {
    std::vector<int> rows;
    for (const engine::Ref<Piece>& piece : BoardOf(_harness).pieceList) {
        if (piece && piece->GetCurrentCell() != nullptr) {
            rows.push_back(piece->GetCurrentCell()->row);
        }
    }
    return rows;
}

std::vector<bool> PiecesHidden(GameHarness& _harness) {
    std::vector<bool> hidden;
    for (const engine::Ref<Piece>& piece : BoardOf(_harness).pieceList) {
        if (piece) {
            hidden.push_back(piece->IsHidden());
        }
    }
    return hidden;
}

std::string HoleCount(GameHarness& _harness, std::size_t _hole) {
    return BoardOf(_harness).dock->slots[_hole]->count->text;
}

double Now(GameHarness& _harness) {
    return _harness.Scene().GetTime().time;
}

} // namespace

TEST(WinWatch, AnnouncesOnceWhicheverOfItAndTheSettleDecisionFindsTheBoardEmptyFirst) {
    struct Case {
        const char* label;
        int level;
        std::vector<std::string> chain;
        bool checkerRemains; // the watch announced and removed itself, or never ran
    };
    const Case cases[] = {
        // The docked character's piece still breaks at the last settle: the watch sees it go.
        {"watch", kStraight, {"C0_R1", "C0_R0"}, false},
        // The cut's last character docks after the piece broke: its update finds the board empty.
        {"settle decision", kSettleWins, {"C0_R1", "C0_R0"}, true},
    };
    for (const Case& entry : cases) {
        Wins wins;
        auto harness = GameHarness::ForLevel(entry.level);
        harness->Drag(entry.chain);
        harness->StepSeconds(4.0f);
        EXPECT_EQ(wins.count, 1) << entry.label;
        EXPECT_EQ(harness->FindComponent<LevelWinChecker>() != nullptr, entry.checkerRemains) << entry.label;
    }
}

TEST(DockSendOut, TakesTheFirstHoleOfTheColourAndSendsOneCharacterEveryThreeHundredthsOfASecond) {
    auto harness = GameHarness::ForLevel(kSendOut);
    harness->Drag({"C0_R0", "C1_R0", "C2_R0", "C3_R0"}); // no Type1 front: all four dock
    harness->StepSeconds(2.0f);
    ASSERT_EQ(HoleCount(*harness, 0), "0"); // full: three
    ASSERT_EQ(HoleCount(*harness, 1), "2"); // the fourth, in the next empty hole
    const std::vector<engine::Ref<Character>> first = BoardOf(*harness).dock->slots[0]->characters;

    harness->Drag({"C4_R0", "C5_R0"}); // both Type2 fronts go; the Type1 row closes up in front
    std::vector<double> sentAt;
    std::string shown = HoleCount(*harness, 0);
    for (int frame = 0; frame < 240 && sentAt.size() < 2; ++frame) {
        harness->Step();
        if (HoleCount(*harness, 0) != shown) {
            shown = HoleCount(*harness, 0);
            sentAt.push_back(Now(*harness));
        }
        EXPECT_EQ(HoleCount(*harness, 1), "2"); // the second hole of the colour sends nobody
    }
    ASSERT_EQ(sentAt.size(), 2u);
    EXPECT_EQ(shown, "2");
    EXPECT_GE(sentAt[1] - sentAt[0], 0.03 - 1e-6);
    EXPECT_LE(sentAt[1] - sentAt[0], 0.03 + 1.0 / 60.0);
    // Oldest first, to the front pieces in column order.
    ASSERT_TRUE(first[0].IsAlive() && first[1].IsAlive());
    EXPECT_EQ(first[0]->GetFate().pieceColumn, 0);
    EXPECT_EQ(first[1]->GetFate().pieceColumn, 1);
    EXPECT_TRUE(first[2].IsAlive() && first[2]->GetFate().outcome == CharacterOutcome::InDock);
}

TEST(DockSendOut, PassesOverAFrontPieceThatAWalkingCharacterHasClaimed) {
    Wins wins;
    auto harness = GameHarness::ForLevel(kClaimed);
    harness->Drag({"C0_R0", "C1_R0"}); // one Type2 takes the front of column 1, the other docks
    ASSERT_TRUE(harness->StepUntil([&] { return HoleCount(*harness, 0) == "2"; }, 120));
    ASSERT_TRUE(
        harness->StepUntil([&] { return HoleCount(*harness, 0) == "3"; }, 120)); // sent to the piece behind
    const engine::Ref<Character> walker = CharacterOn(*harness, 2, 0);
    const engine::Ref<Character> late = CharacterOn(*harness, 3, 0);
    // While it flies, the first Type1 claims the Type1 front and the second docks behind it; the
    // flyer's take then starts a send-out that finds that front claimed.
    harness->Drag({"C2_R0", "C3_R0"});
    harness->StepSeconds(3.0f);
    EXPECT_FALSE(walker.IsAlive()); // went into the piece
    ASSERT_TRUE(late.IsAlive());
    EXPECT_EQ(late->GetFate().outcome, CharacterOutcome::InDock);
    EXPECT_EQ(HoleCount(*harness, 0), "2");
    EXPECT_EQ(wins.count, 1);
}

TEST(DockTake, ClosesOnlyItsColumnAndRevealsThePieceBehind) {
    auto harness = GameHarness::ForLevel(kDockTake);
    harness->Drag({"C0_R0", "C1_R0"}); // the first takes the Type1 front, the second docks
    // The update advanced every column one row and revealed column 0's new front.
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            return BoardOf(*harness).topBoard->IsStable() &&
                   PieceRows(*harness) == std::vector<int>{2, 2, 3, 4};
        },
        120));
    EXPECT_EQ(PiecesHidden(*harness), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(HoleCount(*harness, 0), "2");
    harness->StepSeconds(2.0f); // the docked character takes the revealed front
    EXPECT_EQ(HoleCount(*harness, 0), "3");
    EXPECT_EQ(PieceRows(*harness),
              (std::vector<int>{2, 2, 3})); // column 1 stays; the two behind move one row
    EXPECT_EQ(PiecesHidden(*harness), (std::vector<bool>{false, false, true}));
}

TEST(Advance, ColumnsThatLostTheirFrontFallTwoRowsAndTheOthersOne) {
    auto harness = GameHarness::ForLevel(kMixedFall);
    EXPECT_EQ(PieceRows(*harness), (std::vector<int>{3, 3, 3, 4, 4, 4}));
    harness->Drag({"C0_R0", "C1_R0"}); // the Type1 fronts of the outer columns go
    harness->StepSeconds(3.0f);
    // Column 1's front and every piece behind land on row 2; column 1's back piece on row 3.
    EXPECT_EQ(PieceRows(*harness), (std::vector<int>{2, 2, 3, 2}));
}

TEST(PathRetry, AWayOutIsLookedForAgainExactlyEveryTenthOfASecond) {
    constexpr float kStep = 1.0f / 250.0f;
    struct Case {
        const char* label;
        std::vector<std::vector<std::string>> cuts; // the centre's cut first
        double walksAfter;                          // seconds from the centre's cut to its walk
    };
    const Case cases[] = {
        // Its neighbour is cut later in the same cut: open at the first retry.
        {"same cut", {{"C1_R1", "C2_R1"}}, 0.1},
        // A later cut opens the way between the third and the fourth retry.
        {"later cut", {{"C1_R1"}, {"C1_R2"}}, 0.4},
    };
    for (const Case& entry : cases) {
        HarnessSettings settings;
        settings.deltaTime = kStep;
        auto harness = GameHarness::ForLevel(kBoxed, settings);
        const engine::Ref<Character> centre = CharacterOn(*harness, 1, 1);
        harness->Drag(entry.cuts[0]);
        const double cutAt = Now(*harness) - kStep; // the release frame, one before the last
        if (entry.cuts.size() > 1) {
            harness->StepUntil([&] { return Now(*harness) >= cutAt + 0.33; }, 1000);
            EXPECT_EQ(centre->GetFate().outcome, CharacterOutcome::WaitingForPath) << entry.label;
            harness->Drag(entry.cuts[1]);
        }
        ASSERT_TRUE(
            harness->StepUntil([&] { return centre->GetFate().outcome == CharacterOutcome::Walking; }, 1000))
            << entry.label;
        EXPECT_NEAR(Now(*harness) - cutAt, entry.walksAfter, kStep * 0.5) << entry.label;
    }
}
