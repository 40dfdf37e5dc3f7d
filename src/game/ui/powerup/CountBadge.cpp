/*
 * Keeps a powerup button's badge in step with its model. CheckBadge redraws everything from the
 * model and serves both as the first draw on enabling and as the handler of the count event.
 */
#include "game/ui/powerup/CountBadge.hpp"

#include "game/powerups/Powerup.hpp"
#include "game/powerups/PowerupEvents.hpp"

#include <string>

namespace game {

void CountBadge::OnEnable() {
    // Count changes made while the badge was disabled were not received, so it is redrawn first.
    // SetPowerup does not redraw, so the model should be set before this point.
    CheckBadge();
    PowerupEvents::Instance().onPowerupCountChanged.Subscribe(*this, &CountBadge::CheckBadge);
    subscribed = true;
}

void CountBadge::OnDisable() {
    if (subscribed) {
        PowerupEvents::Instance().onPowerupCountChanged.Unsubscribe(*this, &CountBadge::CheckBadge);
        subscribed = false;
    }
}

void CountBadge::CheckBadge() {
    if (powerup == nullptr) {
        return; // a button of a kind that was not built: nothing to show
    }
    if (engine::Label* label = countBadge.Get()) {
        label->SetText(std::to_string(powerup->Count()));
    }
    if (engine::GameObject* available = avilableState.Get()) {
        available->SetActive(powerup->HasPowerups());
    }
    if (engine::GameObject* buy = buyState.Get()) {
        buy->SetActive(!powerup->HasPowerups());
    }
}

} // namespace game
