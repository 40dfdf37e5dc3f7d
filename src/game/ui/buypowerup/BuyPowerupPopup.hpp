#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/core/DesignTypes.hpp"

namespace game {

class MenuPopup;
class Powerup;

// The buy-powerup popup, beside its MenuPopup: sells a pack of charges of the
// powerup named by its payload for coins, or grants one charge for nothing.
// Filled once as it opens; the buy button is interactable exactly when the
// balance at opening covers the price. Its pause action stops game time, and
// every way out restores it before the popup closes.
class BuyPowerupPopup : public engine::Component {
public:
    engine::Ref<engine::Label> currentCoins;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Label> powerupName;
    engine::Ref<engine::Label> powerupDescription;
    engine::Ref<engine::Label> buyAmount;
    engine::Ref<engine::Label> coinsCount;
    engine::Ref<engine::Button> buyButton;
    MenuPopup* menuPopup = nullptr; // on the same object
    PowerupType powerupType = PowerupType::Type2;

    // The design entry of the powerup on sale, read afresh.
    PowerupInfo powerupInfo() const;

    void OnBuyButton();
    void OnRVButton();
    void OnClose();
    void StopGameplay();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Powerup* OnSale() const;
};

} // namespace game
