/*
 * Fills the map of powerups from the design and passes buy requests on to an opener. The opener
 * sits in a function-local static, so all managers share it and it can be installed before one
 * exists. It is kept with its owner's handle, which is looked up again at each request.
 */
#include "game/powerups/PowerupManager.hpp"

#include "game/core/GameSettings.hpp"
#include "game/powerups/Powerup.hpp"
#include "game/powerups/PowerupShuffle.hpp"

namespace game {
namespace {

struct OwnedOpener {
    engine::Handle owner;
    PowerupManager::BuyPopupOpener opener;
};

OwnedOpener& Opener() {
    static OwnedOpener held;
    return held;
}

} // namespace

PowerupManager::PowerupManager() = default;
PowerupManager::~PowerupManager() = default;

void PowerupManager::Start() {
    for (const PowerupInfo& info : GameSettings::GetDesign().powerups) {
        if (info.powerupType != PowerupType::Type2) {
            continue; // the only kind the game supports
        }
        // A second Type2 entry would replace the powerup made for the first; with no such entry
        // the map stays empty and GetPowerup returns nullptr.
        currentPowerups[PowerupType::Type2] =
            std::make_unique<Powerup>(PowerupType::Type2, std::make_unique<PowerupShuffle>());
    }
}

Powerup* PowerupManager::GetPowerup(PowerupType _powerupType) const {
    const auto found = currentPowerups.find(_powerupType);
    return found != currentPowerups.end() ? found->second.get() : nullptr;
}

const std::vector<PowerupInfo>& PowerupManager::powerups() const {
    return GameSettings::GetDesign().powerups;
}

void PowerupManager::SetBuyPopupOpener(const engine::Object& _owner, BuyPopupOpener _opener) {
    Opener() = {_owner.GetHandle(), std::move(_opener)};
}

void PowerupManager::ClearBuyPopupOpener() {
    Opener() = {};
}

void PowerupManager::OpenBuyPopup(PowerupType _powerupType) const {
    const OwnedOpener& held = Opener();
    // Both tests are needed: calling an empty std::function throws, and a filled one may refer to
    // an owner that is gone.
    if (held.opener && engine::Object::Find(held.owner) != nullptr) {
        held.opener(std::any(_powerupType));
    }
}

} // namespace game
