/*
 * Swaps the manager's current popup for this one, and carries an untyped payload from the opener
 * to the popup's components.
 */
#include "game/ui/core/MenuPopup.hpp"

#include "engine/core/Scene.hpp"
#include "game/ui/core/UIManager.hpp"

namespace game {

void MenuPopup::Open() {
    UIManager* manager = UIManager::Instance();
    if (manager != nullptr) {
        if (MenuPopup* current = manager->currentPopup.Get(); current != nullptr && current != this) {
            current->ClosePopup();
        }
        manager->currentPopup = engine::Ref<MenuPopup>(*this);
    }
    GetGameObject().SetActive(true);
}

void MenuPopup::Open(std::any _popupInfo) {
    // Stored before activation, because components read the payload as they are enabled.
    popupInfo = std::move(_popupInfo);
    Open();
}

void MenuPopup::ClosePopup() {
    GetScene().Destroy(GetGameObject());
}

bool MenuPopup::PayloadFlag() const {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing.
    const bool* flag = std::any_cast<bool>(&popupInfo);
    return flag != nullptr && *flag;
}

} // namespace game
