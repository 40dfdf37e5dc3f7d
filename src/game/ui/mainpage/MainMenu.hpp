#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"

#include <vector>

namespace game {

class UILevel;

// The page between levels: lives, the time to the next life, coins, a
// vertical path of level numbers around the current level, play and settings.
class MainMenu : public engine::Component {
public:
    engine::Ref<engine::RectTransform> levelsContainer;
    const engine::Template* uiLevelPrefab = nullptr;
    float uiLevelHeight = 100.0f;
    engine::Ref<engine::Label> heartsCount;
    engine::Ref<engine::Label> heartsTimer;
    engine::Ref<engine::Label> coinsCount;
    std::vector<engine::Ref<UILevel>> levelList;

    void OnPlayButton();
    void OnSettingsButton();
    void CreateLevels();

protected:
    void OnEnable() override;
    void Update() override;
};

} // namespace game
