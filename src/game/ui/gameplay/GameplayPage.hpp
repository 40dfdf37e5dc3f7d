#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/Label.hpp"

#include <vector>

namespace game {

// The page shown while a level is played: the level number and the hard-level
// mark; on a win or a loss the moment's feedback and, after the design's
// delay, the level-won or level-lost popup. Also the settings, skip and reset
// actions of its controls.
class GameplayPage : public engine::Component {
public:
    engine::Ref<engine::Label> level;
    std::vector<engine::Ref<engine::GameObject>> confetti; // inactive until the level is won
    engine::Ref<engine::GameObject> hardLevelIndicator;

    void OnLevelWin();
    void OnLevelDie();
    void ShowLevelWinPopup();
    void ShowLevelDiePopup();
    void OnSettingsButton();
    void OnSkipButton();
    void ResetProgress();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine CheckIsHard();
    bool subscribed = false;
};

} // namespace game
