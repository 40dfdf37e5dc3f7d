/*
 * Reads the device clock, converts local times to regional text and back, and writes system clock
 * moments as UTC text. Formatting and parsing share a RegionalFormat, built once per locale name,
 * which splits the short date around its year so that the year can be handled apart from the
 * platform's routines. ParseRegional accepts a result only if writing it again gives the same
 * text, so a change to the formatting also changes what can be read. Regional calls into
 * RegionalLocale while holding its own lock, and RegionalLocale must never call back the other
 * way.
 */
#include "engine/platform/Clock.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <langinfo.h>
#include <locale>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

using namespace std::chrono;

constexpr const char* kRegionalFormat = "%x %X";

// Fills the C library's fields from the calendar alone, without consulting a time zone. Fractions
// of a second are dropped.
std::tm ToTm(LocalTime _time) {
    // floor rounds towards the past, so half a second before 1970 becomes 23:59:59 on 31 December
    // 1969 rather than midnight of the next day.
    const local_seconds seconds = floor<std::chrono::seconds>(_time);
    const local_days day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> clock{seconds - day};
    std::tm result{};
    // The C fields count years from 1900 and months from 0: 2024-05-01 is stored as 124, 4 and 1.
    result.tm_year = static_cast<int>(date.year()) - 1900;
    result.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    result.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    result.tm_hour = static_cast<int>(clock.hours().count());
    result.tm_min = static_cast<int>(clock.minutes().count());
    result.tm_sec = static_cast<int>(clock.seconds().count());
    result.tm_wday = static_cast<int>(weekday{day}.c_encoding());
    result.tm_yday = static_cast<int>((day - local_days{date.year() / January / 1}).count());
    // Negative means that daylight saving is unknown, as a LocalTime does not carry it.
    result.tm_isdst = -1;
    return result;
}

// The reverse of ToTm, empty for fields that name no real time, such as 30 February, hour 24 or
// second 60. The weekday and day of the year are ignored.
std::optional<LocalTime> FromTm(const std::tm& _fields) {
    const year_month_day date{year{_fields.tm_year + 1900}, month{static_cast<unsigned>(_fields.tm_mon + 1)},
                              day{static_cast<unsigned>(_fields.tm_mday)}};
    if (!date.ok() || _fields.tm_hour < 0 || _fields.tm_hour > 23 || _fields.tm_min < 0 ||
        _fields.tm_min > 59 || _fields.tm_sec < 0 || _fields.tm_sec > 59) {
        return std::nullopt;
    }
    return LocalTime{local_days{date} + hours{_fields.tm_hour} + minutes{_fields.tm_min} +
                     seconds{_fields.tm_sec}};
}

} // namespace

// Named locales are costly to build, so each is made once; the lock keeps the
// cache safe for callers on other threads.
std::locale RegionalLocale(std::string_view _name) {
    static std::mutex mutex;
    static std::map<std::string, std::locale, std::less<>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto found = cache.find(_name); found != cache.end()) {
        return found->second;
    }
    std::locale locale = std::locale::classic();
    try {
        locale = _name.empty() ? std::locale("") : std::locale(std::string(_name));
    } catch (const std::runtime_error&) {
        const std::string shown = _name.empty() ? std::string("from the environment")
                                                : std::string(1, '\'').append(_name).append(1, '\'');
        Log::Error("Regional format: locale " + shown + " is not available; using \"C\" instead");
    }
    // The fallback is kept under the requested name too, so a missing locale is looked up and
    // logged just once.
    cache.emplace(std::string(_name), locale);
    return locale;
}

namespace {

// The locale's short date with a four-digit (or wider) year, a blank and its
// long time; the year is written and read by the game itself, since the
// platform's short date may keep only two digits of it.
struct RegionalFormat {
    std::locale locale;
    std::string beforeYear; // the pattern up to the year (all of it when the date has none)
    std::string afterYear;  // the rest of the date, a blank and the long time
    bool hasYear = false;
};

// Asks a temporary locale handle for the pattern, which leaves the program's global locale
// untouched. If the locale or its pattern is missing, the month-first default stands.
std::string ShortDatePattern(std::string_view _name) {
    std::string pattern = "%m/%d/%y";
    const locale_t handle =
        newlocale(LC_ALL_MASK, std::string(_name).c_str(), static_cast<locale_t>(nullptr));
    if (handle != static_cast<locale_t>(nullptr)) {
        if (const char* format = nl_langinfo_l(D_FMT, handle); format != nullptr && *format != '\0') {
            // Copied into the string before the handle is freed, because the text belongs to the
            // locale.
            pattern = format;
        }
        freelocale(handle);
    }
    return pattern;
}

// Cuts the pattern at its first year directive. "%d.%m.%Y" gives "%d.%m." before and " %X" after;
// "%Y-%m-%d" gives an empty first half and "-%m-%d %X".
RegionalFormat MakeRegionalFormat(std::string_view _name) {
    RegionalFormat format;
    format.locale = RegionalLocale(_name);
    std::string pattern;
    const std::string date = ShortDatePattern(_name);
    for (std::size_t index = 0; index < date.size(); ++index) {
        // These two directives stand for whole dates and would hide their year from the search
        // below, so they are spelled out first.
        if (date[index] == '%' && index + 1 < date.size() &&
            (date[index + 1] == 'D' || date[index + 1] == 'F')) {
            pattern += date[index + 1] == 'D' ? "%m/%d/%y" : "%Y-%m-%d";
            ++index;
        } else {
            pattern += date[index];
        }
    }
    for (std::size_t index = 0; index + 1 < pattern.size(); ++index) {
        if (pattern[index] != '%') {
            continue;
        }
        std::size_t letter = index + 1;
        // E and O are modifiers between the percent sign and the letter, so "%Ey" is recognised as
        // a year as well.
        if (pattern[letter] == 'E' || pattern[letter] == 'O') {
            ++letter;
        }
        if (letter < pattern.size() && (pattern[letter] == 'y' || pattern[letter] == 'Y')) {
            format.beforeYear = pattern.substr(0, index);
            format.afterYear = pattern.substr(letter + 1) + " %X";
            format.hasYear = true;
            return format;
        }
        index = letter; // skips the directive, "%%" included
    }
    format.beforeYear = pattern + " %X";
    return format;
}

// The reference remains valid after the lock is released, since map entries do not move and none
// is ever erased here.
const RegionalFormat& Regional(std::string_view _name) {
    static std::mutex mutex;
    static std::map<std::string, RegionalFormat, std::less<>> cache;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto found = cache.find(_name); found != cache.end()) {
        return found->second;
    }
    return cache.emplace(std::string(_name), MakeRegionalFormat(_name)).first->second;
}

std::string Put(const std::tm& _fields, const std::string& _pattern, const std::locale& _locale) {
    // Happens for the first half of a format whose date begins with the year.
    if (_pattern.empty()) {
        return {};
    }
    std::ostringstream text;
    text.imbue(_locale);
    text << std::put_time(&_fields, _pattern.c_str());
    return text.str();
}

std::string_view Trimmed(std::string_view _text) {
    // The cast is needed because isspace is undefined for negative values, which plain char can
    // give for bytes above 127.
    const auto isSpace = [](char _letter) { return std::isspace(static_cast<unsigned char>(_letter)) != 0; };
    while (!_text.empty() && isSpace(_text.front())) {
        _text.remove_prefix(1);
    }
    while (!_text.empty() && isSpace(_text.back())) {
        _text.remove_suffix(1);
    }
    return _text;
}

// True when the stream holds nothing more than white space.
bool AtEnd(std::istringstream& _text) {
    // Skipping blanks sets the end flag only when it runs into the end, so remaining text leaves
    // it clear.
    _text >> std::ws;
    return _text.eof();
}

std::optional<LocalTime> ParseWhole(std::string_view _text, const char* _pattern,
                                    const std::locale& _locale) {
    std::istringstream text{std::string(_text)};
    text.imbue(_locale);
    std::tm fields{};
    // A field the pattern does not mention keeps its starting value, and day 0 would make FromTm
    // refuse the date.
    fields.tm_mday = 1;
    text >> std::get_time(&fields, _pattern);
    if (text.fail() || !AtEnd(text)) {
        return std::nullopt; // not a time, or trailing text that is not part of one
    }
    return FromTm(fields);
}

// Reads in three steps on one stream: the part before the year, the year digit by digit, then the
// rest. Both pattern reads fill the same fields.
std::optional<LocalTime> ParseWithYear(std::string_view _text, const RegionalFormat& _format) {
    if (!_format.hasYear) {
        return ParseWhole(_text, _format.beforeYear.c_str(), _format.locale);
    }
    std::istringstream text{std::string(_text)};
    text.imbue(_format.locale);
    std::tm fields{};
    fields.tm_mday = 1;
    if (!_format.beforeYear.empty()) {
        text >> std::get_time(&fields, _format.beforeYear.c_str());
    }
    const bool negative = !text.fail() && text.peek() == '-';
    if (negative) {
        text.get();
    }
    // Any width is read; years past what a calendar date holds are refused below.
    long long yearNumber = 0;
    int digits = 0;
    while (!text.fail() && std::isdigit(text.peek()) != 0) {
        // The cap stops a long run of digits from overflowing, yet lies far above the largest
        // calendar year, 32767, so such a year is still refused below.
        yearNumber = std::min(yearNumber * 10 + (text.get() - '0'), 1000000LL);
        ++digits;
    }
    // "24" is refused here for having two digits and left to the plain pattern in ParseRegional.
    // "02024" passes as 2024, but fails there when compared with its rewritten text.
    if (text.fail() || digits < 4 || yearNumber > static_cast<int>(year::max())) {
        return std::nullopt;
    }
    text >> std::get_time(&fields, _format.afterYear.c_str());
    if (text.fail() || !AtEnd(text)) {
        return std::nullopt;
    }
    fields.tm_year = static_cast<int>(negative ? -yearNumber : yearNumber) - 1900;
    return FromTm(fields);
}

} // namespace

LocalTime SystemClock::Now() const {
    const system_clock::time_point now = system_clock::now();
    // The C conversion works in whole seconds, so the fraction is split off here and added back at
    // the end, cut to microseconds.
    const sys_seconds whole = floor<seconds>(now);
    const std::time_t since = system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&since, &local);
    // A leap second reads as the second before it.
    local.tm_sec = std::min(local.tm_sec, 59);
    // Should the fields not form a valid time, the result is based on the start of 1970 instead.
    const LocalTime base = FromTm(local).value_or(LocalTime{});
    return base + duration_cast<microseconds>(now - whole);
}

ManualClock::ManualClock() : now(MakeLocalTime(2024, 1, 1, 12, 0, 0)) {}

ManualClock::ManualClock(LocalTime _start) : now(_start) {}

// The time parts are added as durations and not checked, so hour 24 gives midnight of the
// following day. The month must be within its range.
LocalTime MakeLocalTime(int _year, unsigned _month, unsigned _day, int _hour, int _minute, int _second) {
    return LocalTime{local_days{year{_year} / month{_month} / day{_day}} + hours{_hour} + minutes{_minute} +
                     seconds{_second}};
}

std::string FormatRegional(LocalTime _time, std::string_view _localeName) {
    const RegionalFormat& format = Regional(_localeName);
    const std::tm fields = ToTm(_time);
    if (!format.hasYear) {
        return Put(fields, format.beforeYear, format.locale);
    }
    const int yearNumber = static_cast<int>(year_month_day{floor<days>(_time)}.year());
    char yearText[16];
    // The sign is written apart from the digits because "%04d" counts it in the width: year -5
    // would become "-005", while this gives "-0005". Wider years keep all their digits, as in
    // "12024".
    std::snprintf(yearText, sizeof(yearText), "%s%04d", yearNumber < 0 ? "-" : "", std::abs(yearNumber));
    return Put(fields, format.beforeYear, format.locale) + yearText +
           Put(fields, format.afterYear, format.locale);
}

std::optional<LocalTime> ParseRegional(std::string_view _text, std::string_view _localeName) {
    const RegionalFormat& format = Regional(_localeName);
    // Trimmed before the comparisons below, so blanks around the text do not count as a
    // difference.
    const std::string_view text = Trimmed(_text);
    // Only a text that its own instant writes again is taken: the platform's
    // reader also accepts a time cut short or a year of the wrong width.
    if (std::optional<LocalTime> time = ParseWithYear(text, format)) {
        if (FormatRegional(*time, _localeName) == text) {
            return time;
        }
    }
    // Earlier versions wrote the locale's own short date, whose year may have two digits.
    if (std::optional<LocalTime> time = ParseWhole(text, kRegionalFormat, format.locale)) {
        // Compared against the platform's own pattern this time, not FormatRegional, which would
        // write the year in full and never match a two-digit one.
        if (Put(ToTm(*time), kRegionalFormat, format.locale) == text) {
            return time;
        }
    }
    return std::nullopt;
}

std::string FormatUtcTimestamp(system_clock::time_point _time, UtcTimestampStyle _style) {
    const sys_days day = floor<days>(_time);
    const year_month_day date{day};
    // The fraction is cut, not rounded, so 56.7899 seconds shows as 56.789. Since day is floored
    // too, moments before 1970 still give a positive time of day.
    const hh_mm_ss<milliseconds> clock{floor<milliseconds>(_time - day)};
    char text[40];
    if (_style == UtcTimestampStyle::Compact) {
        std::snprintf(text, sizeof(text), "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count()));
    } else {
        // Zero padding keeps the fraction at three digits: 5 milliseconds is written ".005".
        std::snprintf(text, sizeof(text), "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                      static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                      static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                      static_cast<int>(clock.subseconds().count()));
    }
    return text;
}

} // namespace engine
