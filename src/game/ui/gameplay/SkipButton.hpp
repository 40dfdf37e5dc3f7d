#pragma once

#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"

namespace game {

// The skip button's show: it starts shrunk to nothing (so it can be neither
// seen nor touched) and grows in showDelay seconds after the page opens, a
// delayed call that a win, a loss or the button's disabling cancels.
class SkipButton : public engine::Component {
public:
    float showDelay = -1.0f; // seconds; below 0: the design's skipButtonShowDelay
    float showTime = 0.3f;   // seconds of the show animation
    engine::Tween showAnim;

    void ShowButton();
    void OnLevelWinDie();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed = false;
};

} // namespace game
