/*
 * Fills the popup's widgets from the saved balance and the design entry of one powerup, then
 * handles the ways out of it. OnEnable settles powerupType first, and the later lookups, both for
 * display and for the purchase, go through that field. The purchase handlers change the charges
 * and then leave through OnClose, which restarts game time.
 */
#include "game/ui/buypowerup/BuyPowerupPopup.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/SavedData.hpp"
#include "game/powerups/Powerup.hpp"
#include "game/powerups/PowerupManager.hpp"
#include "game/ui/core/MenuPopup.hpp"

#include <any>
#include <string>

namespace game {

void BuyPowerupPopup::Awake() {
    menuPopup = GetComponent<MenuPopup>();
}

PowerupInfo BuyPowerupPopup::powerupInfo() const {
    return GameSettings::GetDesign().GetPowerupInfo(powerupType);
}

// Null without a game manager; the callers take null to mean that nothing can be sold or granted.
Powerup* BuyPowerupPopup::OnSale() const {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr ? manager->GetPowerupManager().GetPowerup(powerupType) : nullptr;
}

void BuyPowerupPopup::OnEnable() {
    const int balance = SavedData::Instance().GetSoftCurrency();
    if (engine::Label* coins = currentCoins.Get()) {
        coins->SetText(std::to_string(balance));
    }
    // The only opener passes a PowerupType; anything else keeps the template's kind.
    if (menuPopup != nullptr) {
        // The pointer form of any_cast yields null for an empty payload or another type instead of
        // throwing. This has to precede the widget code, which looks up the design entry by
        // powerupType.
        if (const PowerupType* kind = std::any_cast<PowerupType>(&menuPopup->popupInfo)) {
            powerupType = *kind;
        }
    }
    if (engine::Image* picture = icon.Get()) {
        picture->texture = powerupInfo().buyPopupIcon;
    }
    if (engine::Label* name = powerupName.Get()) {
        name->SetText(powerupInfo().buyPopupName);
    }
    if (engine::Label* description = powerupDescription.Get()) {
        description->SetText(powerupInfo().buyPopupDescription);
    }
    if (engine::Label* amount = buyAmount.Get()) {
        amount->SetText("X" + std::to_string(powerupInfo().buyAmount));
    }
    if (engine::Label* price = coinsCount.Get()) {
        price->SetText(std::to_string(powerupInfo().buyCost));
    }
    // Set once: a balance that changes while the popup is open does not re-arm it.
    // With no model to charge there is nothing to sell.
    if (engine::Button* buy = buyButton.Get()) {
        // A balance equal to the price is enough: 100 coins enable a pack that costs 100.
        buy->SetInteractable(OnSale() != nullptr && balance >= powerupInfo().buyCost);
    }
}

void BuyPowerupPopup::OnBuyButton() {
    // Coins are taken only when there is a powerup to receive the charges; the popup closes either
    // way.
    if (Powerup* powerup = OnSale()) {
        SavedData& saved = SavedData::Instance();
        saved.SetSoftCurrency(saved.GetSoftCurrency() - powerupInfo().buyCost);
        powerup->AddPowerup(powerupInfo().buyAmount);
    }
    OnClose();
}

void BuyPowerupPopup::OnRVButton() {
    if (Powerup* powerup = OnSale()) {
        powerup->AddPowerup(1);
    }
    OnClose();
}

void BuyPowerupPopup::OnClose() {
    // Sets normal speed outright, not the scale that was in force before StopGameplay, and does so
    // even without a MenuPopup to close.
    GetScene().GetTime().timeScale = 1.0f;
    if (menuPopup != nullptr) {
        menuPopup->ClosePopup();
    }
}

void BuyPowerupPopup::StopGameplay() {
    GetScene().GetTime().timeScale = 0.0f;
}

} // namespace game
