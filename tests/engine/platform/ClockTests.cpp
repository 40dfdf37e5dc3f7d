/*
 * Turns local times into a locale's text and back, and checks a clock set by hand, the system
 * clock and UTC timestamps. The parameterised cases format a time, compare the exact text and feed
 * that same text to the parser, so both directions must agree. The German cases need de_DE.UTF-8
 * on the machine, because a missing locale falls back to C, whose text differs. The system clock
 * test changes TZ for the whole process and relies on a scope object to undo it.
 */
#include "engine/platform/Clock.hpp"

#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using namespace engine;
using namespace std::chrono_literals;

namespace {

struct RegionalCase {
    const char* label;
    const char* locale;
    LocalTime time;
    const char* text;
};

// The plain TEST cases named RegionalTime do not use this fixture. The parameterised ones register
// under the prefix Locales/, so the two groups do not clash.
class RegionalTime : public testing::TestWithParam<RegionalCase> {};

// Sets TZ for one test and puts the old value back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* _zone) {
        // The value is copied into a string because the pointer from getenv may not survive the
        // setenv that follows.
        if (const char* old = std::getenv("TZ")) {
            previous = old;
        }
        ::setenv("TZ", _zone, 1);
        ::tzset();
    }
    // Restores in the same two steps as the constructor: first the variable, then tzset, without
    // which the C library could keep using the test's zone.
    ~TimeZoneScope() {
        if (previous) {
            ::setenv("TZ", previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty means TZ was not set at all, which is different from being set to an empty text, so
    // the destructor must unset it.
    std::optional<std::string> previous;
};

} // namespace

TEST_P(RegionalTime, TextIsTheLocalesShortDateAndLongTimeAndReadsBackToTheSecond) {
    const RegionalCase& regional = GetParam();
    const std::string text = FormatRegional(regional.time, regional.locale);
    EXPECT_EQ(text, regional.text);
    const std::optional<LocalTime> back = ParseRegional(text, regional.locale);
    ASSERT_TRUE(back.has_value());
    // The text carries no fraction, so 23:59:59.999 comes back as 23:59:59. Floor goes towards the
    // past also for times before 1970, where a plain cast would round towards 1970.
    EXPECT_EQ(*back, std::chrono::floor<std::chrono::seconds>(regional.time));
}

// Years are written in full and padded to four digits: 24 becomes 0024, -44 becomes -0044 and
// 12345 keeps five. The label becomes the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Locales, RegionalTime,
    testing::Values(
        RegionalCase{"C", "C", MakeLocalTime(2024, 2, 29, 7, 5, 9), "02/29/2024 07:05:09"},
        RegionalCase{"CJustBeforeMidnight", "C", MakeLocalTime(2031, 12, 31, 23, 59, 59) + 999ms,
                     "12/31/2031 23:59:59"},
        RegionalCase{"CSeventyFiveYearsAgo", "C", MakeLocalTime(1950, 3, 14, 12, 0, 0),
                     "03/14/1950 12:00:00"},
        RegionalCase{"CFarAhead", "C", MakeLocalTime(2070, 3, 14, 12, 0, 0), "03/14/2070 12:00:00"},
        RegionalCase{"CFiveDigitYear", "C", MakeLocalTime(12345, 6, 7, 8, 9, 10), "06/07/12345 08:09:10"},
        RegionalCase{"CEarlyYear", "C", MakeLocalTime(24, 1, 2, 3, 4, 5), "01/02/0024 03:04:05"},
        RegionalCase{"CBeforeTheEra", "C", MakeLocalTime(-44, 3, 15, 0, 0, 0), "03/15/-0044 00:00:00"},
        RegionalCase{"German", "de_DE.UTF-8", MakeLocalTime(2024, 2, 29, 7, 5, 9), "29.02.2024 07:05:09"},
        RegionalCase{"GermanNewYear", "de_DE.UTF-8", MakeLocalTime(2025, 1, 1, 0, 0, 0) + 250ms,
                     "01.01.2025 00:00:00"},
        RegionalCase{"GermanFiveDigitYear", "de_DE.UTF-8", MakeLocalTime(32767, 12, 31, 23, 59, 59),
                     "31.12.32767 23:59:59"}),
    [](const testing::TestParamInfo<RegionalCase>& _info) { return std::string(_info.param.label); });

// Two-digit years pivot between 68 and 69: 68 reads as 2068, 69 as 1969.
TEST(RegionalTime, TextsOfEarlierVersionsStillReadBack) {
    const struct {
        const char* locale;
        const char* text;
        LocalTime time;
    } cases[] = {
        {"C", "02/29/24 07:05:09", MakeLocalTime(2024, 2, 29, 7, 5, 9)}, // the locale's own two-digit year
        {"C", "12/31/68 23:59:59", MakeLocalTime(2068, 12, 31, 23, 59, 59)},
        {"C", "01/01/69 00:00:00", MakeLocalTime(1969, 1, 1, 0, 0, 0)},
        {"de_DE.UTF-8", "29.02.2024 07:05:09", MakeLocalTime(2024, 2, 29, 7, 5, 9)},
    };
    for (const auto& earlier : cases) {
        // Compares the optional itself, so a text that fails to parse counts as unequal and is
        // reported, without reading an empty value.
        EXPECT_EQ(ParseRegional(earlier.text, earlier.locale), earlier.time)
            << earlier.locale << ": " << earlier.text;
    }
}

// The year limit lies between 32767, which the German case above reads back, and 40000, refused
// here. Very long digit runs must end as nothing too, not wrap into some valid year.
TEST(RegionalTime, TextThatIsNoDateAndTimeInTheLocaleReadsAsNothing) {
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"C", ""},
        {"C", "yesterday"},
        {"C", "02/30/24 07:05:09"},          // no such day
        {"C", "02/29/24 24:00:00"},          // no such hour
        {"C", "02/29/24 07:05:09 and more"}, // trailing text
        {"C", "29.02.2024 07:05:09"},        // another locale's text
        {"de_DE.UTF-8", "02/29/24 07:05:09"},
        {"C", "02/29/024 07:05:09"},                      // a year of three digits
        {"C", "01/01/40000 00:00:00"},                    // past any calendar date
        {"C", "01/01/999999999999999999999999 00:00:00"}, // a year of any width
        {"de_DE.UTF-8", "01.01.-99999999999999999999 00:00:00"},
        {"C", "01/01/2024"},        // no time
        {"C", "01/01/2024 07"},     // a time cut short
        {"C", "1/1/2024 07:00:00"}, // not as the game writes it
    };
    for (const auto& bad : cases) {
        EXPECT_FALSE(ParseRegional(bad.text, bad.locale).has_value()) << bad.locale << ": " << bad.text;
    }
}

TEST(RegionalTime, AMissingLocaleFallsBackToCAndIsReportedOnce) {
    LogCapture log;
    const LocalTime time = MakeLocalTime(2024, 2, 29, 7, 5, 9);
    EXPECT_EQ(FormatRegional(time, "xx_NOWHERE.UTF-8"), "02/29/2024 07:05:09");
    EXPECT_EQ(ParseRegional("02/29/2024 07:05:09", "xx_NOWHERE.UTF-8"), time);
    // Formatting and parsing each ask for the unknown locale, yet only one line may be logged.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("xx_NOWHERE.UTF-8"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("\"C\""), std::string::npos) << log.lines[0];
}

// From 00:30 on 31 March, 90 minutes lead to 02:00 and three hours back to 23:00 on 30 March.
// Local time is plain arithmetic here, with no jump for summer time.
TEST(ManualClock, MovesOnlyWhenToldAndCanBeSetBack) {
    ManualClock clock(MakeLocalTime(2024, 3, 31, 0, 30, 0));
    const LocalTime start = clock.Now();
    EXPECT_EQ(clock.Now(), start);
    clock.Advance(90min);
    EXPECT_EQ(clock.Now() - start, 90min);
    clock.SetBack(3h);
    EXPECT_EQ(clock.Now(), MakeLocalTime(2024, 3, 30, 23, 0, 0));
    EXPECT_EQ(FormatRegional(clock.Now(), "C"), "03/30/2024 23:00:00");
    EXPECT_LT(clock.Now(), start); // elapsed time from the stored moment is negative
    clock.Set(MakeLocalTime(2030, 1, 1));
    EXPECT_EQ(FormatRegional(clock.Now(), "de_DE.UTF-8"), "01.01.2030 00:00:00");
}

TEST(SystemClock, ReadsTheWallClockOfTheTimeZone) {
    // Ahead of UTC by two hours and a half (POSIX writes the offset west of UTC).
    TimeZoneScope zone("XYZ-2:30");
    // The two UTC readings bracket the local one. Measured against the later reading the offset is
    // at most 150 minutes, against the earlier one at least that, less what rounding takes away.
    const auto utcBefore = std::chrono::system_clock::now();
    const LocalTime local = SystemClock().Now();
    const auto utcAfter = std::chrono::system_clock::now();
    const auto offsetBefore = local.time_since_epoch() - utcAfter.time_since_epoch();
    const auto offsetAfter = local.time_since_epoch() - utcBefore.time_since_epoch();
    EXPECT_LE(offsetBefore, 150min);
    EXPECT_GE(offsetAfter, 150min - 1ms); // the local time is kept in whole microseconds
}

TEST(UtcTimestamp, IsIso8601InBothStyles) {
    const auto moment = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + 12h + 34min + 56s + 789ms;
    EXPECT_EQ(FormatUtcTimestamp(moment), "2024-05-01T12:34:56.789Z");
    // The compact style cuts the milliseconds off and does not round: 56.789 seconds gives 56, not
    // 57.
    EXPECT_EQ(FormatUtcTimestamp(moment, UtcTimestampStyle::Compact), "20240501T123456Z");
}
