#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <string>

namespace engine {
class Template;
}

namespace game {

class MenuPage;
class MenuPopup;

// The root of the interface and its page and popup manager. Each getter makes
// a fresh, inactive copy of its screen's template (named by the design's
// UIDesign) as the last child of this object, destroying the copy it made
// before; the caller opens it. A fresh gameplay page opens whenever a level
// instance is created. Keeps the first instance of the scene.
class UIManager : public engine::Component {
public:
    static UIManager* Instance();

    engine::Ref<MenuPage> currentPage; // absent once destroyed
    engine::Ref<MenuPopup> currentPopup;
    engine::Ref<MenuPage> mainPage, gameplayPage;
    engine::Ref<MenuPopup> levelWinPopup, levelDiePopup, settingsPopup, buyPowerupPopup, outOfLivesPopup,
        heartWarningPopup, goalPopup;

    MenuPage& MainPage();
    MenuPage& GameplayPage();
    MenuPopup& LevelWinPopup();
    MenuPopup& LevelDiePopup();
    MenuPopup& SettingsPopup();
    MenuPopup& BuyPowerupPopup();
    MenuPopup& OutOfLivesPopup();
    MenuPopup& HeartWarningPopup();
    MenuPopup& GoalPopup();

    // The current page is alive and is the gameplay page made last.
    bool IsGameplayPageOpen() const;

    // A copy of a tutorial step's template, last among the screens; neither a
    // page nor a popup, and never destroyed by the manager.
    engine::GameObject& CreateTutorialPopup(const std::string& _tutorialPopup);

    void OnLevelCreated();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject& Copy(const std::string& _templateName);
    template <typename T> T& Make(engine::Ref<T>& _slot, const std::string& _templateName);

    bool registered = false;
};

} // namespace game
