#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Label.hpp"

namespace game {

class Powerup;

// The badge of a powerup button: the charges left, with the available look
// while there is at least one and the buy look at none. Refreshes on every
// count change while enabled.
class CountBadge : public engine::Component {
public:
    engine::Ref<engine::Label> countBadge;         // the number of charges
    engine::Ref<engine::GameObject> avilableState; // shown while a charge is left
    engine::Ref<engine::GameObject> buyState;      // shown at none
    Powerup* powerup =
        nullptr; // the model, handed over by the button; kept by the powerup manager for the run

    void SetPowerup(Powerup* _powerup) { powerup = _powerup; }
    void CheckBadge();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed = false;
};

} // namespace game
