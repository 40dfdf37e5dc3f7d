/*
 * Formats the countdown texts; the hearts text reads the game manager, which must exist by then.
 */
#include "game/ui/core/UiTexts.hpp"

#include "game/core/GameManager.hpp"
#include "game/core/Hearts.hpp"

#include <cmath>
#include <cstdio>

namespace game {

std::string UiTexts::Timer(std::chrono::duration<float> _remaining) {
    // Fractions are dropped and negative times become zero: 125.7 seconds shows as 02:05, and 3661
    // as 01:01 because whole hours fall away.
    const long long total = std::max(0LL, static_cast<long long>(std::floor(_remaining.count())));
    // Five characters and the terminator fit, as both parts stay below 60.
    char text[8];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (total / 60) % 60, total % 60);
    return text;
}

std::string UiTexts::HeartsTimer() {
    const Hearts& hearts = GameManager::Instance()->GetHearts();
    return hearts.IsFull() ? "MAX" : Timer(hearts.NextHeartTimer());
}

} // namespace game
