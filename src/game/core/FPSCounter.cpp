/*
 * Smooths the real frame time and queues one text label per Update with the time in milliseconds
 * and the matching rate. Numbers are formatted by hand from decimal digits, so that rounding and
 * the separator do not depend on the stream or printf rules.
 */
#include "game/core/FPSCounter.hpp"

#include "engine/core/Scene.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/render/ScreenLabels.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace game {
namespace {

// The value with _decimals decimals: its seven significant digits (all that a
// float holds) rounded half away from zero, so 31.25 shows as 31.3.
std::string FormatFixed(float _value, int _decimals, char _separator) {
    if (std::isnan(_value)) {
        return "NaN";
    }
    if (std::isinf(_value)) {
        return _value > 0.0f ? "\u221e" : "-\u221e";
    }
    char scientific[32];
    std::snprintf(scientific, sizeof(scientific), "%.6e", static_cast<double>(std::fabs(_value)));
    // Takes the seven digits without the point at position 1. For 31.25 the text is 3.125000e+01,
    // giving digits 3125000 and two whole digits.
    std::string digits(1, scientific[0]);
    digits.append(scientific + 2, 6);
    int wholeDigits = std::atoi(std::strchr(scientific, 'e') + 1) + 1;
    // Values below 0.1 get leading zeros, so that the digits start right after the point: 0.06
    // becomes 06000000 with no whole digits.
    if (wholeDigits < 0) {
        digits.insert(0, static_cast<std::size_t>(-wholeDigits), '0');
        wholeDigits = 0;
    }
    const std::size_t kept = static_cast<std::size_t>(wholeDigits + _decimals);
    // Pads with zeros so that digits[kept], the one that decides the rounding, exists for large
    // values as well.
    if (digits.size() <= kept) {
        digits.append(kept + 1 - digits.size(), '0');
    }
    const bool roundUp = digits[kept] >= '5';
    digits.resize(kept);
    if (roundUp) {
        std::size_t index = digits.size();
        // Carries through trailing nines. For 9.96 with one decimal, 99 turns into 00, and the
        // inserted 1 makes it 100, shown as 10.0.
        while (index > 0 && digits[index - 1] == '9') {
            digits[--index] = '0';
        }
        if (index == 0) {
            digits.insert(0, 1, '1');
        } else {
            ++digits[index - 1];
        }
    }
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(_decimals));
    const std::size_t firstDigit = whole.find_first_not_of('0');
    whole = firstDigit == std::string::npos ? "0" : whole.substr(firstDigit);
    // The sign is dropped when only zeros are left, so -0.04 with one decimal gives 0.0.
    std::string text = _value < 0.0f && digits.find_first_not_of('0') != std::string::npos ? "-" : "";
    text += whole;
    if (_decimals > 0) {
        text += _separator;
        text += digits.substr(digits.size() - static_cast<std::size_t>(_decimals));
    }
    return text;
}

} // namespace

std::string FPSCounter::FormatLabel(float _deltaTime, std::string_view _localeName) {
    const char separator =
        std::use_facet<std::numpunct<char>>(engine::RegionalLocale(_localeName)).decimal_point();
    // A zero frame time divides to infinity, which FormatFixed shows as a symbol.
    return FormatFixed(_deltaTime * 1000.0f, 1, separator) + " ms (" +
           FormatFixed(1.0f / _deltaTime, 0, separator) + " fps)";
}

void FPSCounter::Update() {
    // Starts from zero, so the first label understates the time: a first frame of 20 ms shows as
    // 2.0 ms.
    deltaTime += (GetTime().unscaledDeltaTime - deltaTime) * 0.1f;

    const engine::Screen& screen = GetScene().GetScreen();
    // Integer arithmetic rounds down: a height of 1080 gives 21.
    const int height = screen.height * 2 / 100;
    engine::ScreenLabel label;
    label.text = FormatLabel(deltaTime);
    label.position = {0.0f, 0.0f};
    label.size = {static_cast<float>(screen.width), static_cast<float>(height)};
    label.fontSize = height;
    label.color = {0.0f, 0.0f, 0.5f, 1.0f};
    label.alignment = engine::TextAlignment::Left;
    engine::ScreenLabels::Of(GetScene()).Add(std::move(label));
}

} // namespace game
