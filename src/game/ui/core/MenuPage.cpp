/*
 * Swaps the manager's current page for this one and then activates it; without a manager, only the
 * activation happens.
 */
#include "game/ui/core/MenuPage.hpp"

#include "engine/core/Scene.hpp"
#include "game/ui/core/UIManager.hpp"

namespace game {

void MenuPage::Open() {
    UIManager* manager = UIManager::Instance();
    if (manager != nullptr) {
        // Reopening the current page must not destroy it.
        if (MenuPage* current = manager->currentPage.Get(); current != nullptr && current != this) {
            current->ClosePage();
        }
        manager->currentPage = engine::Ref<MenuPage>(*this);
    }
    GetGameObject().SetActive(true);
}

void MenuPage::ClosePage() {
    GetScene().Destroy(GetGameObject());
}

} // namespace game
