#pragma once

#include "engine/tween/AnimationCurve.hpp"
#include "game/core/GameTypes.hpp"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace game {

// Small value records of the design settings, copied when read.

struct CurveAnim {
    float time = 0.0f;            // seconds
    engine::AnimationCurve curve; // ease over normalised time
};

struct CurveAnimWithDelay {
    float delay = 0.0f;
    float time = 0.0f;
    engine::AnimationCurve curve;
};

struct SpeedAnimWithDelay {
    float delay = 0.0f;
    float speed = 0.0f;
};

struct GameplaySettings {
    float showLevelWinDelay = 0.0f;          // seconds from a win to its popup
    float showLevelDieDelay = 0.0f;          // seconds from a loss to its popup
    int dockHoleHoldingCount = 0;            // characters one dock hole holds
    CurveAnimWithDelay pipeBoxSpawn;         // no effect
    float characterRotateTime = 0.0f;        // seconds of a character's turn
    float characterMoveSpeed = 0.0f;         // world units per second
    CurveAnim dropPiece;                     // a piece moving down the top board
    float topCellDieWarningTime = 0.0f;      // seconds of one warning pass
    glm::vec4 topCellDieWarningColor{0.0f};  // RGBA
};

struct HeartsInfo {
    int heartsStartCount = 0;
    int heartsMaxCount = 0;
    int nextHeartsToGive = 0;
    int nextHeartsMinutes = 0;
    int refillCost = 0;
};

struct CoinsInfo {
    int coinsStartCount = 0;
    int coinsPerLevel = 0;
    float uiCoinsMoveToEndFinishDelay = 0.0f;
    float uiCoinsMoveToEndMaxDelay = 0.0f;
    float uiCoinsSplitOffsetMax = 0.0f;
    CurveAnim uiCoinsSplitAnim;
    CurveAnim uiCoinsMoveToEndAnim;
};

struct CameraShake {
    float duration = 0.0f;
    float strength = 0.0f;
    int vibrato = 0;
    float randomness = 0.0f;
};

struct PowerupInfo {
    PowerupType powerupType = PowerupType::Type1;
    int unlockLevel = 0;               // displayed level number
    int startPowerupCount = 0;
    std::string powerupTutorial;       // template name; nothing reads it
    std::string buyPopupIcon;          // picture name
    std::string buyPopupName;
    std::string buyPopupDescription;
    int buyAmount = 0;
    int buyCost = 0;
};

struct TutorialPrefabInfo {
    bool isUI = false;
    bool dontRemoveOnTap = false;
    std::string tutorialPrefab;        // template name
};

struct TutorialInfo {
    int level = 0;                     // displayed level number
    std::vector<TutorialPrefabInfo> tutorialPrefabs;
};

// A material as the skin names it: the renderer's colour and a name.
struct MaterialInfo {
    std::string name;
    glm::vec4 color{1.0f};
};

} // namespace game
