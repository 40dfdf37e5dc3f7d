#pragma once

#include "game/core/DesignTypes.hpp"
#include "game/core/GameSkin.hpp"
#include "game/core/LevelDesign.hpp"

#include <memory>
#include <string>
#include <vector>

namespace game {

// Pages and popups of the interface, by template name.
struct UIDesign {
    int returnToMainMenuLevel = 0;   // displayed levels up to this start straight away
    int mainMenuPrevLevel = 0;
    int mainMenuFutureLevel = 0;
    float showLevelOffset = 0.0f;
    std::string mainPage, gameplayPage;
    std::string levelWinPopup, levelDiePopup, settingsPopup, buyPowerupPopup, outOfLivesPopup, heartWarningPopup,
        goalPopup;
};

// The haptic preset of each game moment.
struct VibrationDesign {
    PresetType selectCell = PresetType::None;
    PresetType cut = PresetType::None;
    PresetType characterExitDock = PresetType::None;
    PresetType collectPiece = PresetType::None;
    PresetType levelWin = PresetType::None;
    PresetType levelDie = PresetType::None;
};

// Sound templates by name; the sound player plays none of them.
struct SoundDesign {
    std::string bgMusic, swipe, drop, merge, button, levelWin, levelDie;
};

// Every tuning value of the game, read from "Settings/Design" and its five
// sub-assets; the game never writes them.
class Design {
public:
    std::string gameSkinName;
    std::string levelDesignName;
    std::string uiDesignName;
    std::string vibrationDesignName;
    std::string soundDesignName;
    float skipButtonShowDelay = 10.0f;   // nothing reads it
    CameraShake cameraShakeInfo;
    float cameraMinHight = 0.0f;         // smallest visible height of the camera
    GameplaySettings gameplay;
    std::vector<PowerupInfo> powerups;
    std::vector<std::shared_ptr<TutorialInfo>> tutorialInfoList;
    CoinsInfo coinsInfo;
    HeartsInfo heartsInfo;

    // Sub-assets, set only by LoadDesign.
    const GameSkin& gameSkin() const { return *loadedGameSkin; }
    const LevelDesign& levelDesign() const { return *loadedLevelDesign; }
    const UIDesign& uiDesign() const { return *loadedUiDesign; }
    const VibrationDesign& vibrationDesign() const { return *loadedVibrationDesign; }
    const SoundDesign& soundDesign() const { return *loadedSoundDesign; }

    // Loads the five sub-assets, then starts the landing.
    void LoadDesign();

    // First entry of that kind, else a copy of the first entry whatever its kind.
    PowerupInfo GetPowerupInfo(PowerupType _powerupType) const;
    // The tutorial of a displayed level number, or none.
    std::shared_ptr<TutorialInfo> GetTutorialInfo(int _level) const;

private:
    std::shared_ptr<const GameSkin> loadedGameSkin;
    std::shared_ptr<const LevelDesign> loadedLevelDesign;
    std::shared_ptr<const UIDesign> loadedUiDesign;
    std::shared_ptr<const VibrationDesign> loadedVibrationDesign;
    std::shared_ptr<const SoundDesign> loadedSoundDesign;
};

} // namespace game
