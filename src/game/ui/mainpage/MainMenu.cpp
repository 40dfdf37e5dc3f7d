/*
 * Fills the page between levels and rebuilds its path of level nodes on every enable. The path is
 * a window of numbers around the current level, cut off below 1, with each node placed one height
 * above the one before. Lives and the timer are written again on each update, while coins are
 * written on enabling only. Play starts the level if a life is left and otherwise opens the
 * out-of-lives popup.
 */
#include "game/ui/mainpage/MainMenu.hpp"

#include "engine/core/Scene.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Hearts.hpp"
#include "game/core/SavedData.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UIManager.hpp"
#include "game/ui/core/UiTexts.hpp"
#include "game/ui/mainpage/UILevel.hpp"

namespace game {

void MainMenu::OnEnable() {
    if (engine::Label* label = heartsCount.Get()) {
        label->SetText(std::to_string(GameManager::Instance()->GetHearts().currentHearts));
    }
    if (engine::Label* label = coinsCount.Get()) {
        label->SetText(std::to_string(SavedData::Instance().GetSoftCurrency()));
    }
    CreateLevels();
}

void MainMenu::Update() {
    if (engine::Label* label = heartsTimer.Get()) {
        label->SetText(UiTexts::HeartsTimer());
    }
    if (engine::Label* label = heartsCount.Get()) {
        label->SetText(std::to_string(GameManager::Instance()->GetHearts().currentHearts));
    }
}

void MainMenu::OnPlayButton() {
    if (GameManager::Instance()->GetHearts().currentHearts >= 1) {
        LevelEvents::Instance().SendOnStartLevel(false);
        return;
    }
    UIManager::Instance()->OutOfLivesPopup().Open();
}

void MainMenu::OnSettingsButton() {
    UIManager::Instance()->SettingsPopup().Open();
}

void MainMenu::CreateLevels() {
    for (auto node = levelList.rbegin(); node != levelList.rend(); ++node) {
        if (UILevel* live = node->Get()) {
            GetScene().Destroy(live->GetGameObject());
        }
    }
    // Cleared before the early returns, so the list holds no entries for destroyed nodes even when
    // nothing new is built.
    levelList.clear();
    engine::RectTransform* container = levelsContainer.Get();
    if (container == nullptr || uiLevelPrefab == nullptr) {
        return;
    }
    const UIDesign& design = GameSettings::GetDesign().uiDesign();
    const int current = SavedData::Instance().GetCurrentDisplayLevel();
    // With level 7, 2 previous and 5 future levels, the window is 5 to 12. At level 2 the lower
    // end would be 0 and is raised to 1.
    const int first = current - design.mainMenuPrevLevel > 1 ? current - design.mainMenuPrevLevel : 1;
    const int last = current + design.mainMenuFutureLevel;
    // Possible only if the design's future count is negative, for example -1 with no previous
    // levels.
    if (first > last) {
        return;
    }
    // Lowers the first node by the number of nodes below the current one, so the current level
    // keeps the same height. With an offset of 3 and a node height of 100, levels 5, 6 and 7 stand
    // at 100, 200 and 300; if level 1 is current, it starts at 300 itself.
    const float offset = design.showLevelOffset - static_cast<float>(current - first);
    engine::GameObject& parent = container->GetGameObject();
    for (int levelNumber = first; levelNumber <= last; ++levelNumber) {
        engine::GameObject& copy = GetScene().Instantiate(*uiLevelPrefab, &parent);
        // As the last child, the new node has its predecessor at child count minus 2, where the
        // placement below looks for it.
        copy.SetAsLastSibling();
        copy.SetActive(true);
        UILevel* node = copy.GetComponent<UILevel>();
        node->SetLevel(levelNumber);
        levelList.emplace_back(*node);
        engine::RectTransform* rect = copy.GetComponent<engine::RectTransform>();
        float y = uiLevelHeight * offset;
        // The container must hold only path nodes: another child would be taken for the
        // predecessor, and the offset above would not be used.
        if (parent.GetChildCount() > 1) {
            const engine::GameObject& before = parent.GetChild(parent.GetChildCount() - 2);
            y = before.GetComponent<engine::RectTransform>()->GetAnchoredPosition().y + uiLevelHeight;
        }
        rect->SetAnchoredPosition({0.0f, y});
        // Node and container share the point (0.5, 0), so the anchored position is the plain
        // distance between the same points of both.
        rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect->SetPivot({0.5f, 0.0f});
    }
}

} // namespace game
