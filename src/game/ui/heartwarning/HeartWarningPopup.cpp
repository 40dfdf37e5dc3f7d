/*
 * Asks before a level is left at the price of a life, and pays that life on either answer. Start
 * picks which of the two buttons shows from the popup's payload. Both answers pass through
 * OnCloseButton first, which undoes the time stop of StopGameplay.
 */
#include "game/ui/heartwarning/HeartWarningPopup.hpp"

#include "engine/core/Scene.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Hearts.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UIManager.hpp"

namespace game {

void HeartWarningPopup::Awake() {
    menuPopup = GetComponent<MenuPopup>();
}

void HeartWarningPopup::Start() {
    // With no payload isRetry keeps its default of false, and the quit button is the one shown.
    if (menuPopup != nullptr && menuPopup->popupInfo.has_value()) {
        isRetry = menuPopup->PayloadFlag();
    }
    if (engine::GameObject* retry = retryButton.Get()) {
        retry->SetActive(isRetry);
    }
    if (engine::GameObject* quit = quitButton.Get()) {
        quit->SetActive(!isRetry);
    }
}

void HeartWarningPopup::OnCloseButton() {
    // Time must run again before the popup goes, or a scale of 0 would carry over into whatever
    // comes next.
    GetScene().GetTime().timeScale = 1.0f;
    menuPopup->ClosePopup();
}

void HeartWarningPopup::OnRetryButton() {
    OnCloseButton();
    Hearts& hearts = GameManager::Instance()->GetHearts();
    hearts.RemoveHeart();
    // Tested after the life is taken: 2 lives become 1 and the level restarts, while 1 becomes 0
    // and leads to the out-of-lives popup.
    if (hearts.currentHearts >= 1) {
        LevelEvents::Instance().SendOnStartLevel(true);
        UIManager::Instance()->GameplayPage().Open();
        return;
    }
    UIManager::Instance()->OutOfLivesPopup().Open(true);
}

void HeartWarningPopup::OnQuitButton() {
    OnCloseButton();
    GameManager::Instance()->GetHearts().RemoveHeart();
    UIManager::Instance()->MainPage().Open();
}

void HeartWarningPopup::StopGameplay() {
    GetScene().GetTime().timeScale = 0.0f;
}

} // namespace game
