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

class RegionalTime : public testing::TestWithParam<RegionalCase> {};

// Sets TZ for one test and puts the old value back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* _zone) {
        if (const char* old = std::getenv("TZ")) {
            previous = old;
        }
        ::setenv("TZ", _zone, 1);
        ::tzset();
    }
    ~TimeZoneScope() {
        if (previous) {
            ::setenv("TZ", previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> previous;
};

} // namespace

TEST_P(RegionalTime, TextIsTheLocalesShortDateAndLongTimeAndReadsBackToTheSecond) {
    const RegionalCase& regional = GetParam();
    const std::string text = FormatRegional(regional.time, regional.locale);
    EXPECT_EQ(text, regional.text);
    const std::optional<LocalTime> back = ParseRegional(text, regional.locale);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, std::chrono::floor<std::chrono::seconds>(regional.time));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, RegionalTime,
    testing::Values(RegionalCase{"C", "C", MakeLocalTime(2024, 2, 29, 7, 5, 9), "02/29/24 07:05:09"},
                    RegionalCase{"CJustBeforeMidnight", "C", MakeLocalTime(2031, 12, 31, 23, 59, 59) + 999ms,
                                 "12/31/31 23:59:59"},
                    RegionalCase{"German", "de_DE.UTF-8", MakeLocalTime(2024, 2, 29, 7, 5, 9),
                                 "29.02.2024 07:05:09"},
                    RegionalCase{"GermanNewYear", "de_DE.UTF-8", MakeLocalTime(2025, 1, 1, 0, 0, 0) + 250ms,
                                 "01.01.2025 00:00:00"}),
    [](const testing::TestParamInfo<RegionalCase>& _info) { return std::string(_info.param.label); });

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
    };
    for (const auto& bad : cases) {
        EXPECT_FALSE(ParseRegional(bad.text, bad.locale).has_value()) << bad.locale << ": " << bad.text;
    }
}

TEST(RegionalTime, AMissingLocaleFallsBackToCAndIsReportedOnce) {
    LogCapture log;
    const LocalTime time = MakeLocalTime(2024, 2, 29, 7, 5, 9);
    EXPECT_EQ(FormatRegional(time, "xx_NOWHERE.UTF-8"), "02/29/24 07:05:09");
    EXPECT_EQ(ParseRegional("02/29/24 07:05:09", "xx_NOWHERE.UTF-8"), time);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("xx_NOWHERE.UTF-8"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("\"C\""), std::string::npos) << log.lines[0];
}

TEST(ManualClock, MovesOnlyWhenToldAndCanBeSetBack) {
    ManualClock clock(MakeLocalTime(2024, 3, 31, 0, 30, 0));
    const LocalTime start = clock.Now();
    EXPECT_EQ(clock.Now(), start);
    clock.Advance(90min);
    EXPECT_EQ(clock.Now() - start, 90min);
    clock.SetBack(3h);
    EXPECT_EQ(clock.Now(), MakeLocalTime(2024, 3, 30, 23, 0, 0));
    EXPECT_EQ(FormatRegional(clock.Now(), "C"), "03/30/24 23:00:00");
    EXPECT_LT(clock.Now(), start); // elapsed time from the stored moment is negative
    clock.Set(MakeLocalTime(2030, 1, 1));
    EXPECT_EQ(FormatRegional(clock.Now(), "de_DE.UTF-8"), "01.01.2030 00:00:00");
}

TEST(SystemClock, ReadsTheWallClockOfTheTimeZone) {
    // Ahead of UTC by two hours and a half (POSIX writes the offset west of UTC).
    TimeZoneScope zone("XYZ-2:30");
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
    EXPECT_EQ(FormatUtcTimestamp(moment, UtcTimestampStyle::Compact), "20240501T123456Z");
}
