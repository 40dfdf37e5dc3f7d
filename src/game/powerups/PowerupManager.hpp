#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/DesignTypes.hpp"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace game {

class Powerup;

// Builds one Powerup per supported kind from the design's list when it starts
// (only Type2, the shuffle, is supported) and hands them out by kind. Lives on
// the game manager's object for the whole run.
class PowerupManager : public engine::Component {
public:
    // Opens a fresh buy-powerup popup with the payload (a boxed PowerupType).
    using BuyPopupOpener = std::function<void(const std::any& _popupInfo)>;

    std::map<PowerupType, std::unique_ptr<Powerup>> currentPowerups;

    PowerupManager();
    ~PowerupManager() override;

    // The powerup built for that kind, or nullptr.
    Powerup* GetPowerup(PowerupType _powerupType) const;
    const std::vector<PowerupInfo>& powerups() const;

    // The interface installs how the buy popup opens; the opener is used only
    // while _owner lives. Until one is installed, asking opens nothing.
    static void SetBuyPopupOpener(const engine::Object& _owner, BuyPopupOpener _opener);
    static void ClearBuyPopupOpener();
    void OpenBuyPopup(PowerupType _powerupType) const;

protected:
    void Start() override;
};

} // namespace game
