#include "engine/platform/Clock.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <locale>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

using namespace std::chrono;

constexpr const char* kRegionalFormat = "%x %X";

std::tm ToTm(LocalTime _time) {
    const local_seconds seconds = floor<std::chrono::seconds>(_time);
    const local_days day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> clock{seconds - day};
    std::tm result{};
    result.tm_year = static_cast<int>(date.year()) - 1900;
    result.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    result.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    result.tm_hour = static_cast<int>(clock.hours().count());
    result.tm_min = static_cast<int>(clock.minutes().count());
    result.tm_sec = static_cast<int>(clock.seconds().count());
    result.tm_wday = static_cast<int>(weekday{day}.c_encoding());
    result.tm_yday = static_cast<int>((day - local_days{date.year() / January / 1}).count());
    result.tm_isdst = -1;
    return result;
}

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
    cache.emplace(std::string(_name), locale);
    return locale;
}

LocalTime SystemClock::Now() const {
    const system_clock::time_point now = system_clock::now();
    const sys_seconds whole = floor<seconds>(now);
    const std::time_t since = system_clock::to_time_t(whole);
    std::tm local{};
    localtime_r(&since, &local);
    // A leap second reads as the second before it.
    local.tm_sec = std::min(local.tm_sec, 59);
    const LocalTime base = FromTm(local).value_or(LocalTime{});
    return base + duration_cast<microseconds>(now - whole);
}

ManualClock::ManualClock() : now(MakeLocalTime(2024, 1, 1, 12, 0, 0)) {}

ManualClock::ManualClock(LocalTime _start) : now(_start) {}

LocalTime MakeLocalTime(int _year, unsigned _month, unsigned _day, int _hour, int _minute, int _second) {
    return LocalTime{local_days{year{_year} / month{_month} / day{_day}} + hours{_hour} + minutes{_minute} +
                     seconds{_second}};
}

std::string FormatRegional(LocalTime _time, std::string_view _localeName) {
    const std::tm fields = ToTm(_time);
    std::ostringstream text;
    text.imbue(RegionalLocale(_localeName));
    text << std::put_time(&fields, kRegionalFormat);
    return text.str();
}

std::optional<LocalTime> ParseRegional(std::string_view _text, std::string_view _localeName) {
    std::istringstream text{std::string(_text)};
    text.imbue(RegionalLocale(_localeName));
    std::tm fields{};
    fields.tm_mday = 1;
    text >> std::get_time(&fields, kRegionalFormat);
    if (text.fail()) {
        return std::nullopt;
    }
    text >> std::ws;
    if (!text.eof()) {
        return std::nullopt; // trailing text is not part of a time
    }
    return FromTm(fields);
}

std::string FormatUtcTimestamp(system_clock::time_point _time, UtcTimestampStyle _style) {
    const sys_days day = floor<days>(_time);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{floor<milliseconds>(_time - day)};
    char text[40];
    if (_style == UtcTimestampStyle::Compact) {
        std::snprintf(text, sizeof(text), "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                      static_cast<int>(clock.seconds().count()));
    } else {
        std::snprintf(text, sizeof(text), "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                      static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                      static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                      static_cast<int>(clock.subseconds().count()));
    }
    return text;
}

} // namespace engine
