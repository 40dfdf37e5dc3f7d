#pragma once

#include <chrono>
#include <string>

namespace game {

// Texts the screens share.
class UiTexts {
public:
    // "{0:mm\:ss}": the minutes and seconds components, two digits each; hours are not shown.
    static std::string Timer(std::chrono::duration<float> _remaining);
    // "MAX" while the lives are full, else the timer to the next life.
    static std::string HeartsTimer();
};

} // namespace game
