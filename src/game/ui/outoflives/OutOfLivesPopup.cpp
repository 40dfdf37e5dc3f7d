/*
 * Offers ways back into play when no life is left. Start reads from the payload where closing
 * leads and sets up the refill button; both rewards close the popup, add lives, send the start
 * event and open the gameplay page. The lives are added before the start event, so the level
 * begins with them in place.
 */
#include "game/ui/outoflives/OutOfLivesPopup.hpp"

#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Hearts.hpp"
#include "game/core/SavedData.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UIManager.hpp"
#include "game/ui/core/UiTexts.hpp"

namespace game {

void OutOfLivesPopup::Awake() {
    menuPopup = GetComponent<MenuPopup>();
}

void OutOfLivesPopup::Start() {
    // MainMenu opens this popup without a payload, so closing just reveals what is behind it; the
    // retry paths pass true, and closing then opens the main page.
    if (menuPopup != nullptr && menuPopup->popupInfo.has_value()) {
        returnToMainMenu = menuPopup->PayloadFlag();
    }
    const int cost = GameSettings::GetDesign().heartsInfo.refillCost;
    if (engine::Label* label = refillCost.Get()) {
        label->SetText(std::to_string(cost));
    }
    if (engine::Button* button = coinsButton.Get()) {
        // A balance equal to the cost is enough. This is decided once in Start, and Update does
        // not repeat it.
        button->SetInteractable(SavedData::Instance().GetSoftCurrency() >= cost);
    }
}

void OutOfLivesPopup::Update() {
    if (engine::Label* label = heartsTimer.Get()) {
        label->SetText(UiTexts::Timer(GameManager::Instance()->GetHearts().NextHeartTimer()));
    }
}

void OutOfLivesPopup::OnClose() {
    menuPopup->ClosePopup();
    if (returnToMainMenu) {
        UIManager::Instance()->MainPage().Open();
    }
}

void OutOfLivesPopup::Refill() {
    menuPopup->ClosePopup();
    SavedData& saved = SavedData::Instance();
    // The balance must cover the cost: the subtraction makes no check of its own.
    saved.SetSoftCurrency(saved.GetSoftCurrency() - GameSettings::GetDesign().heartsInfo.refillCost);
    GameManager::Instance()->GetHearts().Refill();
    LevelEvents::Instance().SendOnStartLevel(!returnToMainMenu);
    UIManager::Instance()->GameplayPage().Open();
}

void OutOfLivesPopup::RVButton() {
    menuPopup->ClosePopup();
    // Adds through AddHeart and takes no coins, where Refill above restores the lives for the
    // price.
    GameManager::Instance()->GetHearts().AddHeart();
    LevelEvents::Instance().SendOnStartLevel(!returnToMainMenu);
    UIManager::Instance()->GameplayPage().Open();
}

} // namespace game
