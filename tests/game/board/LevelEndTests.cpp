#include "support/GameHarness.hpp"

#include "game/board/Board.hpp"
#include "game/board/BoardObject.hpp"
#include "game/board/Cell.hpp"
#include "game/board/LevelWinChecker.hpp"
#include "game/board/TopBoard.hpp"
#include "game/character/Character.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Hearts.hpp"
#include "game/core/SavedData.hpp"
#include "game/levels/LevelEvents.hpp"

#include <gtest/gtest.h>

using namespace game;
using engine::AnalyticsEventType;
using engine::GameOutcome;
using testing_support::GameHarness;

namespace {

constexpr int kStraight = 0;
constexpr int kDockThenDeadline = 8; // Type1 collects and drops a piece onto the deadline row; one dock hole
constexpr int kLateWalker = 9;       // one piece, two characters of its colour, no dock hole

// What a level's end left behind: end events raised, hearts, finished games reported.
struct Ends {
    int wins = 0;
    int losses = 0;
    void OnWin() { ++wins; }
    void OnDie() { ++losses; }
    Ends() {
        LevelEvents::Instance().onLevelWin.Subscribe(*this, &Ends::OnWin);
        LevelEvents::Instance().onLevelDie.Subscribe(*this, &Ends::OnDie);
    }
    ~Ends() {
        LevelEvents::Instance().onLevelWin.Unsubscribe(*this, &Ends::OnWin);
        LevelEvents::Instance().onLevelDie.Unsubscribe(*this, &Ends::OnDie);
    }
    Ends(const Ends&) = delete;
    Ends& operator=(const Ends&) = delete;
};

int Finished(const GameHarness& _harness, GameOutcome _outcome) {
    int count = 0;
    for (const auto& event : _harness.analytics->events) {
        count += event.type == AnalyticsEventType::GameFinished && event.outcome == _outcome ? 1 : 0;
    }
    return count;
}

int HeartsLeft() {
    return GameManager::Instance()->GetHearts().currentHearts;
}

Character* CharacterOn(GameHarness& _harness, int _column, int _row) {
    Board* board = _harness.FindComponent<Board>();
    return board->GetCell(_column, _row)->GetBoardObject()->GetComponent<Character>();
}

} // namespace

// Two cuts whose ends meet: the second cut's character loses by the dock
// before, in the same frame as, or after the first cut ends the level.
TEST(LevelEnd, EndsOnceWhateverTheSpacingOfTwoCutsThatEachEndIt) {
    struct Case {
        const char* label;
        int level;
        std::vector<std::string> first;
        std::vector<std::string> second;
        int maxFramesBetween;
    };
    const Case cases[] = {
        // The first cut drops a piece onto the deadline row; the second fills the one hole.
        {"dock loss and deadline row", kDockThenDeadline, {"C0_R0"}, {"C1_R0", "C2_R0"}, 45},
        // The first cut takes the only piece; the second's character finds no piece and no hole.
        {"win and a late character", kLateWalker, {"C0_R1"}, {"C0_R0"}, 60},
    };
    for (const Case& entry : cases) {
        for (int framesBetween = 0; framesBetween <= entry.maxFramesBetween; ++framesBetween) {
            Ends ends;
            auto harness = GameHarness::ForLevel(entry.level);
            harness->Drag(entry.first);
            harness->Step(framesBetween);
            harness->Drag(entry.second);
            harness->StepSeconds(3.0f);
            const std::string at =
                std::string(entry.label) + ", " + std::to_string(framesBetween) + " frames";
            ASSERT_EQ(ends.wins + ends.losses, 1) << at;
            EXPECT_EQ(HeartsLeft(), 5 - ends.losses) << at;
            EXPECT_EQ(harness->Session().GetPreferences().GetInt("Hearts"), 5 - ends.losses) << at;
            EXPECT_EQ(Finished(*harness, GameOutcome::Lost), ends.losses) << at;
            EXPECT_EQ(Finished(*harness, GameOutcome::Won), ends.wins) << at;
            EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), entry.level + ends.wins) << at;
        }
    }
}

TEST(LevelEnd, ALossByTheDockIsNotFollowedByALossOnTheDeadlineRow) {
    Ends ends;
    auto harness = GameHarness::ForLevel(kDockThenDeadline);
    harness->Drag({"C0_R0"});
    harness->Drag({"C1_R0", "C2_R0"});
    harness->StepSeconds(3.0f);
    EXPECT_EQ(ends.losses, 1);
    EXPECT_TRUE(harness->FindComponent<Board>()->topBoard->willDie); // the piece did reach the deadline row
    EXPECT_EQ(HeartsLeft(), 4);
}

TEST(LevelEnd, ACharacterThatFindsNoHoleAfterTheWinLosesNothing) {
    Ends ends;
    auto harness = GameHarness::ForLevel(kLateWalker);
    engine::Ref<Character> first(CharacterOn(*harness, 0, 1));
    harness->Drag({"C0_R1"});
    ASSERT_TRUE(harness->StepUntil([&] { return !first.IsAlive(); }));
    engine::Ref<Character> late(CharacterOn(*harness, 0, 0));
    harness->Drag({"C0_R0"}); // walks while the last piece breaks, arrives after the win
    harness->StepSeconds(3.0f);
    EXPECT_EQ(late->GetFate().outcome, CharacterOutcome::Lost);
    EXPECT_EQ(ends.wins, 1);
    EXPECT_EQ(ends.losses, 0);
    EXPECT_EQ(HeartsLeft(), 5);
    EXPECT_EQ(Finished(*harness, GameOutcome::Lost), 0);
}

TEST(LevelEnd, TheWinWatchIsNotArmedAgainAfterALoss) {
    Ends ends;
    auto harness = GameHarness::ForLevel(kStraight);
    harness->Drag({"C0_R1", "C0_R0"});
    harness->Step();
    LevelEvents::Instance().SendOnLevelDie(); // lost while the first character walks
    harness->StepSeconds(4.0f);               // the dock still hands its character out and the board empties
    EXPECT_EQ(ends.losses, 1);
    EXPECT_EQ(ends.wins, 0);
    EXPECT_EQ(Finished(*harness, GameOutcome::Won), 0);
    EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), kStraight);
}
