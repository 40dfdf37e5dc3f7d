/*
 * Freezes and resumes play through the scene's time scale, and offers the way home only while the
 * gameplay page is open.
 */
#include "game/ui/settings/SettingsPopup.hpp"

#include "engine/core/Scene.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UIManager.hpp"

namespace game {

void SettingsPopup::Start() {
    menuPopup = GetComponent<MenuPopup>();
}

void SettingsPopup::OnEnable() {
    if (engine::GameObject* button = returnHomeButton.Get()) {
        button->SetActive(UIManager::Instance()->IsGameplayPageOpen());
    }
}

void SettingsPopup::ClosePopup() {
    GetScene().GetTime().timeScale = 1.0f;
    GetComponent<MenuPopup>()->ClosePopup();
}

void SettingsPopup::StopGameplay() {
    GetScene().GetTime().timeScale = 0.0f;
}

void SettingsPopup::ReturnHome() {
    // Closing first sets the time scale back to 1, so the warning does not open on frozen time.
    ClosePopup();
    UIManager::Instance()->HeartWarningPopup().Open(false);
}

} // namespace game
