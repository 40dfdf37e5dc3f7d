#pragma once

#include <chrono>
#include <locale>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local wall-clock date and time; it carries no time zone.
using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

// Source of the present local wall-clock time. The game reads time through a
// Clock so that tests can move it by hand (ManualClock).
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;
};

// The device's clock in its current time zone.
class SystemClock : public Clock {
public:
    LocalTime Now() const override;
};

// A clock that only moves when told to; for tests.
class ManualClock : public Clock {
public:
    ManualClock();
    explicit ManualClock(LocalTime _start);

    LocalTime Now() const override { return now; }
    void Set(LocalTime _time) { now = _time; }
    void Advance(LocalTime::duration _duration) { now += _duration; }
    // The device clock being set back by the user.
    void SetBack(LocalTime::duration _duration) { now -= _duration; }

private:
    LocalTime now;
};

// A local time from its calendar fields; month 1..12, day 1..31.
LocalTime MakeLocalTime(int _year, unsigned _month, unsigned _day, int _hour = 0, int _minute = 0,
                        int _second = 0);

// The named locale, made once and kept; an empty name means the user's
// locale from the environment. A locale that is not installed falls back to
// "C", which is reported once per name.
std::locale RegionalLocale(std::string_view _localeName = {});

// The time as text in a locale's regional format: its short date, a blank and
// its long time, in whole seconds (strftime "%x %X"), except that the year
// always has at least four digits, so that the text reads back to the same
// instant. An empty locale name means the user's locale from the environment.
std::string FormatRegional(LocalTime _time, std::string_view _localeName = {});
// Reads text written by FormatRegional with the same locale back, and also
// the locale's plain "%x %X" text (earlier versions wrote it, two-digit years
// included); empty when the text is not exactly what its own instant would be
// written as in either (so a text that would not read back to the same instant,
// a time cut short, or a year of any other width, is refused).
std::optional<LocalTime> ParseRegional(std::string_view _text, std::string_view _localeName = {});

enum class UtcTimestampStyle {
    Extended, // 2024-05-01T12:34:56.789Z, for logs and events
    Compact,  // 20240501T123456Z, safe in file names
};

// An ISO-8601 UTC timestamp of a system clock moment.
std::string FormatUtcTimestamp(std::chrono::system_clock::time_point _time,
                               UtcTimestampStyle _style = UtcTimestampStyle::Extended);

} // namespace engine
