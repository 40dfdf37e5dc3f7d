#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Label.hpp"
#include "game/core/GameTypes.hpp"

namespace game {

class CountBadge;
class Powerup;

// The powerup button of the gameplay page: "LVL" + the unlock level, the
// locked or unlocked look (set each time it is enabled), and its badge. A
// press closes the tutorial step on show, then uses the powerup (which opens
// the buy popup when no charge is left). A button whose kind was not built
// hides itself.
class UIPowerup : public engine::Component {
public:
    PowerupType powerupType = PowerupType::Type2;
    engine::Ref<engine::GameObject> lockedState;
    engine::Ref<engine::GameObject> unlockedState;
    engine::Ref<engine::Label> unlockLevel;
    engine::Ref<CountBadge> countBadge;
    Powerup* powerup = nullptr; // kept by the powerup manager for the run

    void OnPowerupButton();

protected:
    // Finds the model and hands it to the badge before the badge is first enabled.
    void Awake() override;
    void OnEnable() override;
};

} // namespace game
