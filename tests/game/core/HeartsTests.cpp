/*
 * Checks how the lives count and its timer follow the clock: at loading, while frames run, on
 * resume from a pause, and with stored or design values at the edge of their types. A typical test
 * saves a count and a last check time, steps one frame so that the hearts load from them, then
 * compares the count and the time to the next life. Time is moved by hand through the harness
 * clock, so the expected minutes can be stated outright.
 */
#include "support/GameHarness.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Hearts.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

using namespace game;
using namespace std::chrono_literals;
using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::PatchedAssets;

namespace {

// The test design gives 5 lives at most, one back every 20 minutes, one per refill step.
constexpr int kPeriodMinutes = 20;

// One fixed instant serves as the present, and stored times are offsets from it, so results do not
// depend on the machine's date.
const engine::LocalTime kNow = engine::MakeLocalTime(2026, 3, 14, 12, 0, 0);

// The lambda captures both values by copy, as it runs only after this function has returned.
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

// Whole periods become lives and the remainder shortens the wait. For 2 lives and 2.5 periods, 50
// minutes have passed: 40 of them give two lives, making 4, and the other 10 leave 10 of 20
// minutes to go.
TEST(Hearts, TimeAwayGivesOneLifePerWholePeriodAndKeepsTheServedPart) {
    struct Case {
        int stored;
        double periodsAway;
        int expected;
        double minutesLeft; // until the next life
    };
    const std::vector<Case> cases{
        {2, 2.5, 4, 10.0}, // half a period already served
        {1, 10.0, 5, 0.0}, // capped; full, no timer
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

// A stored time 30 minutes ahead counts as minus 1.5 periods, which truncates toward zero to minus
// 1, so 3 lives become 2. The other 10 minutes stay ahead of the clock and are waited out before a
// full period, about 30 minutes in all.
TEST(Hearts, ClockSetBackTakesWholePeriodsAwayAndDelaysTheNextLife) {
    GameHarness harness(Stored(3, kNow + 30min)); // stored time lies 1.5 periods ahead
    Hearts& hearts = StartedHearts(harness);
    EXPECT_EQ(hearts.currentHearts, 2);
    // The remainder sets the period in the future: no life for more than one period.
    EXPECT_GT(hearts.NextHeartTimer().count(), kPeriodMinutes * 60.0f);
}

// A date that cannot be parsed must neither block loading nor cost or earn lives: the stored 2
// comes through unchanged.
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
    // Moving the clock makes a needless write visible, since a fresh time would differ from the
    // text kept above.
    harness.clock->Advance(1min);
    hearts.RemoveHeart(); // at 0: nothing changes, nothing is stored
    EXPECT_EQ(hearts.currentHearts, 0);
    EXPECT_EQ(harness.Session().GetPreferences().GetString("LastCheckTime"), stored);
}

// No frame is stepped after the resume, so the three lives must come from handling the resume
// itself, not from the per-frame test: 1 plus 3 gives 4, still under the cap.
TEST(Hearts, ResumeFromPauseAddsTheLivesEarnedAway) {
    GameHarness harness(Stored(1, kNow));
    Hearts& hearts = StartedHearts(harness);
    harness.Scene().SendApplicationPause(true);
    harness.clock->Advance(std::chrono::minutes(3 * kPeriodMinutes));
    harness.Scene().SendApplicationPause(false);
    EXPECT_EQ(hearts.currentHearts, 4);
}

TEST(Hearts, StoredEntriesFarFromTheUsualNeitherOverflowNorLockThePlayerOut) {
    using std::chrono::hours;
    constexpr int kLargest = std::numeric_limits<int>::max();
    constexpr int kSmallest = std::numeric_limits<int>::min();
    const auto years = [](int _count) { return hours(24 * 365 * static_cast<std::int64_t>(_count)); };
    struct Case {
        const char* label;
        std::function<void(engine::PreferencesStore&)> store;
        int expected;
        double minSecondsLeft; // until the next life
        double maxSecondsLeft;
    };
    const auto entries = [](std::optional<int> _hearts, std::string _lastCheck) {
        return [_hearts, _lastCheck](engine::PreferencesStore& _store) {
            if (_hearts) {
                _store.SetInt("Hearts", *_hearts);
            }
            _store.SetString("LastCheckTime", _lastCheck);
        };
    };
    const double period = kPeriodMinutes * 60.0;
    // The count is limited to the range 0 to 5 after the earned lives are added: the largest int
    // plus 2 must end at 5 without wrapping, and the smallest plus 3 is still negative and ends at
    // 0, where limiting first would have given 3. The 76 years are 2,396,736,000 seconds, more
    // than a 32-bit int holds. A hundred years ahead takes both lives away, yet the wait stays
    // within two periods.
    const std::vector<Case> cases{
        {"76 years away", entries(2, engine::FormatRegional(kNow - years(76))), 5, 0.0, 0.0},
        {"100 years ahead", entries(2, engine::FormatRegional(kNow + years(100))), 0, period, 2 * period},
        {"largest count, two periods away", entries(kLargest, engine::FormatRegional(kNow - 2 * 20min)), 5, 0,
         0},
        {"smallest count, three periods away", entries(kSmallest, engine::FormatRegional(kNow - 3 * 20min)),
         0, period - 1, period},
        {"above the cap", entries(99, engine::FormatRegional(kNow)), 5, 0.0, 0.0},
        {"below zero", entries(-7, engine::FormatRegional(kNow)), 0, period - 1, period},
        {"a year of any width", entries(2, "03/14/99999999999999999999 12:00:00"), 2, period - 1, period},
        {"hearts stored as text", [](engine::PreferencesStore& _store) { _store.SetString("Hearts", "3"); },
         5, 0, 0},
    };
    for (const Case& entry : cases) {
        HarnessSettings settings;
        settings.start = kNow;
        settings.prepareSave = entry.store;
        GameHarness harness(settings);
        Hearts& hearts = StartedHearts(harness);
        EXPECT_TRUE(hearts.IsLoaded()) << entry.label;
        EXPECT_EQ(hearts.currentHearts, entry.expected) << entry.label;
        EXPECT_GE(hearts.NextHeartTimer().count(), entry.minSecondsLeft) << entry.label;
        EXPECT_LE(hearts.NextHeartTimer().count(), entry.maxSecondsLeft) << entry.label;
        // The corrected count has to be written back, so the out-of-range entry does not return at
        // the next start.
        EXPECT_EQ(harness.Session().GetPreferences().GetInt("Hearts"), entry.expected) << entry.label;
        // What is stored reads back to the same instant.
        const std::string stored = harness.Session().GetPreferences().GetString("LastCheckTime");
        ASSERT_TRUE(engine::ParseRegional(stored).has_value()) << entry.label << ": " << stored;
        EXPECT_EQ(engine::FormatRegional(*engine::ParseRegional(stored)), stored) << entry.label;
    }
}

TEST(Hearts, DesignValuesUpToTheirTypesRangeDoNotOverflow) {
    // Static, so that the lambdas below can use it by reference without capturing it.
    static constexpr int kLargest = std::numeric_limits<int>::max();
    // A period of the largest number of minutes: ten days away earn nothing.
    {
        PatchedAssets assets("Settings/Design", [](nlohmann::json& _design) {
            _design["heartsInfo"]["nextHeartsMinutes"] = kLargest;
        });
        HarnessSettings settings = Stored(2, kNow - std::chrono::hours(240));
        settings.assets = assets.Path();
        GameHarness harness(settings);
        Hearts& hearts = StartedHearts(harness);
        EXPECT_EQ(hearts.currentHearts, 2);
        // The expected wait is the period of 128,849,018,820 seconds less the 864,000 already
        // served. The tolerance of about 128,849 seconds allows for rounding at that size but is
        // too small to hide the ten days.
        EXPECT_NEAR(hearts.NextHeartTimer().count(), kLargest * 60.0 - 240 * 3600.0, kLargest * 60.0 * 1e-6);
    }
    // The largest refill step: the count reaches the cap, not a negative number.
    {
        // Adding this step to 2 lives would pass the largest int, so the sum has to be limited
        // without first overflowing.
        PatchedAssets assets("Settings/Design", [](nlohmann::json& _design) {
            _design["heartsInfo"]["nextHeartsToGive"] = kLargest;
        });
        HarnessSettings settings = Stored(2, kNow);
        settings.assets = assets.Path();
        GameHarness harness(settings);
        Hearts& hearts = StartedHearts(harness);
        harness.clock->Advance(std::chrono::minutes(kPeriodMinutes));
        harness.Step();
        EXPECT_EQ(hearts.currentHearts, 5);
    }
}
