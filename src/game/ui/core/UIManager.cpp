/*
 * Builds screens from templates on demand and tracks the copies in one slot per screen. A getter
 * goes through Make, which discards the slot's earlier copy, and Copy, which loads and
 * instantiates the template; the caller then opens the result, and opening is what updates
 * currentPage or currentPopup. Awake also hooks the manager to level creation, the powerup shop
 * and the tutorial, so those can ask for screens without going through the getters themselves.
 */
#include "game/ui/core/UIManager.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/TemplateLibrary.hpp"
#include "engine/platform/AssetError.hpp"
#include "engine/ui/UiTemplateLoader.hpp"
#include "game/core/GamePlatform.hpp"
#include "game/core/GameSettings.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/powerups/PowerupManager.hpp"
#include "game/tutorial/Tutorial.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/MenuPopup.hpp"

namespace game {
namespace {
// The reference reads as absent once its manager is destroyed, so a later manager can take the
// place.
engine::Ref<UIManager>& Held() {
    static engine::Ref<UIManager> instance;
    return instance;
}
} // namespace

UIManager* UIManager::Instance() {
    return Held().Get();
}

void UIManager::Awake() {
    if (Held()) {
        GetScene().Destroy(GetGameObject());
        return;
    }
    Held() = engine::Ref<UIManager>(*this);
    // Marks the instance that subscribed. A duplicate leaves Awake before this point, and its
    // OnDestroy must not unsubscribe.
    registered = true;
    LevelEvents::Instance().onLevelCreated.Subscribe(*this, &UIManager::OnLevelCreated);
    // Inside the lambda, BuyPowerupPopup() is this manager's getter, not the component class of
    // that name; Open then stores the payload before the popup comes alive.
    PowerupManager::SetBuyPopupOpener(
        GetGameObject(), [this](const std::any& _popupInfo) { BuyPowerupPopup().Open(_popupInfo); });
    Tutorial::SetInterfaceStepCreator(GetGameObject(), [this](const std::string& _tutorialPrefab) {
        return &CreateTutorialPopup(_tutorialPrefab);
    });
}

void UIManager::OnDestroy() {
    if (registered) {
        LevelEvents::Instance().onLevelCreated.Unsubscribe(*this, &UIManager::OnLevelCreated);
    }
}

engine::GameObject& UIManager::Copy(const std::string& _templateName) {
    const GamePlatform& platform = GamePlatform::Get();
    // Loading comes first, since the lookup below reads the same template library and its result
    // is dereferenced.
    engine::UiTemplateLoader::Load(*platform.assets, *platform.templates, _templateName);
    const engine::Template* found = platform.templates->Find(_templateName);
    engine::GameObject& copy = GetScene().Instantiate(*found, &GetGameObject());
    copy.SetAsLastSibling();
    return copy;
}

// The slot changes only after the new copy has proved to carry a T on its root. If it does not,
// the exception leaves the new copy in the scene and the slot still pointing at the previous
// screen, whose destruction has already been requested.
template <typename T> T& UIManager::Make(engine::Ref<T>& _slot, const std::string& _templateName) {
    if (T* previous = _slot.Get()) {
        GetScene().Destroy(previous->GetGameObject());
    }
    engine::GameObject& copy = Copy(_templateName);
    T* screen = copy.GetComponent<T>();
    if (screen == nullptr) {
        throw engine::AssetError(std::string(engine::UiTemplateLoader::kFolder) + _templateName, "components",
                                 "the screen's root carries no " +
                                     std::string(std::is_same_v<T, MenuPage> ? "MenuPage" : "MenuPopup"));
    }
    _slot = engine::Ref<T>(*screen);
    return *screen;
}

MenuPage& UIManager::MainPage() {
    return Make(mainPage, GameSettings::GetDesign().uiDesign().mainPage);
}
MenuPage& UIManager::GameplayPage() {
    return Make(gameplayPage, GameSettings::GetDesign().uiDesign().gameplayPage);
}
MenuPopup& UIManager::LevelWinPopup() {
    return Make(levelWinPopup, GameSettings::GetDesign().uiDesign().levelWinPopup);
}
MenuPopup& UIManager::LevelDiePopup() {
    return Make(levelDiePopup, GameSettings::GetDesign().uiDesign().levelDiePopup);
}
MenuPopup& UIManager::SettingsPopup() {
    return Make(settingsPopup, GameSettings::GetDesign().uiDesign().settingsPopup);
}
MenuPopup& UIManager::BuyPowerupPopup() {
    return Make(buyPowerupPopup, GameSettings::GetDesign().uiDesign().buyPowerupPopup);
}
MenuPopup& UIManager::OutOfLivesPopup() {
    return Make(outOfLivesPopup, GameSettings::GetDesign().uiDesign().outOfLivesPopup);
}
MenuPopup& UIManager::HeartWarningPopup() {
    return Make(heartWarningPopup, GameSettings::GetDesign().uiDesign().heartWarningPopup);
}
MenuPopup& UIManager::GoalPopup() {
    return Make(goalPopup, GameSettings::GetDesign().uiDesign().goalPopup);
}

// Compares with the slot, not the type: a gameplay page that was made but not yet opened turns
// this false, even while the earlier one is still current.
bool UIManager::IsGameplayPageOpen() const {
    const MenuPage* current = currentPage.Get();
    return current != nullptr && current == gameplayPage.Get();
}

engine::GameObject& UIManager::CreateTutorialPopup(const std::string& _tutorialPopup) {
    return Copy(_tutorialPopup);
}

void UIManager::OnLevelCreated() {
    // Opening the fresh page also closes whichever other page was current, such as the main page.
    GameplayPage().Open();
}

} // namespace game
