#include "support/GameHarness.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Hearts.hpp"

#include <gtest/gtest.h>

using namespace game;
using namespace std::chrono_literals;
using testing_support::GameHarness;
using testing_support::HarnessSettings;

namespace {

// The test design gives 5 lives at most, one back every 20 minutes, one per refill step.
constexpr int kPeriodMinutes = 20;

const engine::LocalTime kNow = engine::MakeLocalTime(2026, 3, 14, 12, 0, 0);

HarnessSettings Stored(int _hearts, engine::LocalTime _lastCheck) {
    HarnessSettings settings;
    settings.start = kNow;
    settings.prepareSave = [_hearts, _lastCheck](engine::PreferencesStore& _store) {
        _store.SetInt("Hearts", _hearts);
        _store.SetString("LastCheckTime", engine::FormatRegional(_lastCheck));
    };
    return settings;
}

Hearts& StartedHearts(GameHarness& _harness) {
    _harness.Step();
    return GameManager::Instance()->GetHearts();
}

} // namespace

TEST(Hearts, FirstRunStartsFullAndStoresBothEntries) {
    GameHarness harness;
    Hearts& hearts = StartedHearts(harness);
    EXPECT_TRUE(hearts.IsLoaded());
    EXPECT_EQ(hearts.currentHearts, 5);
    EXPECT_TRUE(hearts.IsFull());
    EXPECT_EQ(hearts.NextHeartTimer().count(), 0.0f);
    // Flushed to disk at once.
    engine::PreferencesStore onDisk(harness.SaveDirectory() / "preferences.json");
    onDisk.Load();
    EXPECT_EQ(onDisk.GetInt("Hearts"), 5);
    EXPECT_EQ(onDisk.GetString("LastCheckTime"), engine::FormatRegional(kNow));
}

TEST(Hearts, TimeAwayGivesOneLifePerWholePeriodAndKeepsTheServedPart) {
    struct Case {
        int stored;
        double periodsAway;
        int expected;
        double minutesLeft; // until the next life
    };
    const std::vector<Case> cases{
        {2, 2.5, 4, 10.0},  // half a period already served
        {1, 10.0, 5, 0.0},  // capped; full, no timer
        {3, 0.25, 3, 15.0},
    };
    for (const Case& entry : cases) {
        const auto away = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::duration<double, std::ratio<60>>(entry.periodsAway * kPeriodMinutes));
        GameHarness harness(Stored(entry.stored, kNow - away));
        Hearts& hearts = StartedHearts(harness);
        EXPECT_EQ(hearts.currentHearts, entry.expected) << entry.periodsAway << " periods";
        EXPECT_NEAR(hearts.NextHeartTimer().count(), entry.minutesLeft * 60.0, 1.0) << entry.periodsAway;
    }
}

TEST(Hearts, ClockSetBackTakesWholePeriodsAwayAndDelaysTheNextLife) {
    GameHarness harness(Stored(3, kNow + 30min)); // stored time lies 1.5 periods ahead
    Hearts& hearts = StartedHearts(harness);
    EXPECT_EQ(hearts.currentHearts, 2);
    // The remainder sets the period in the future: no life for more than one period.
    EXPECT_GT(hearts.NextHeartTimer().count(), kPeriodMinutes * 60.0f);
}

TEST(Hearts, UnparsableLastCheckTimeStillFinishesLoading) {
    HarnessSettings settings;
    settings.prepareSave = [](engine::PreferencesStore& _store) {
        _store.SetInt("Hearts", 2);
        _store.SetString("LastCheckTime", "not a date");
    };
    GameHarness harness(settings);
    Hearts& hearts = StartedHearts(harness);
    EXPECT_TRUE(hearts.IsLoaded());
    EXPECT_EQ(hearts.currentHearts, 2);
}

TEST(Hearts, LiveRefillSpendingAndRefill) {
    GameHarness harness(Stored(5, kNow));
    Hearts& hearts = StartedHearts(harness);

    hearts.RemoveHeart(); // from full: a fresh period starts now
    EXPECT_EQ(hearts.currentHearts, 4);
    harness.clock->Advance(5min);
    hearts.RemoveHeart(); // below the cap: the period runs on
    EXPECT_EQ(hearts.currentHearts, 3);
    EXPECT_NEAR(hearts.NextHeartTimer().count(), 15 * 60.0f, 1.0f);

    harness.clock->Advance(15min);
    harness.Step(); // the per-frame test gives the life
    EXPECT_EQ(hearts.currentHearts, 4);
    EXPECT_NEAR(hearts.NextHeartTimer().count(), kPeriodMinutes * 60.0f, 1.0f);

    hearts.Refill();
    EXPECT_EQ(hearts.currentHearts, 5);
    while (hearts.currentHearts > 0) {
        hearts.RemoveHeart();
    }
    const std::string stored = harness.Session().GetPreferences().GetString("LastCheckTime");
    harness.clock->Advance(1min);
    hearts.RemoveHeart(); // at 0: nothing changes, nothing is stored
    EXPECT_EQ(hearts.currentHearts, 0);
    EXPECT_EQ(harness.Session().GetPreferences().GetString("LastCheckTime"), stored);
}

TEST(Hearts, ResumeFromPauseAddsTheLivesEarnedAway) {
    GameHarness harness(Stored(1, kNow));
    Hearts& hearts = StartedHearts(harness);
    harness.Scene().SendApplicationPause(true);
    harness.clock->Advance(std::chrono::minutes(3 * kPeriodMinutes));
    harness.Scene().SendApplicationPause(false);
    EXPECT_EQ(hearts.currentHearts, 4);
}
