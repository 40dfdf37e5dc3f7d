#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/DesignTypes.hpp"

namespace game {

class MenuPopup;

// The screen that closes a won level: the coin balance, the lives and the
// time to the next one; the reward button grants three times the level's
// coins, each flying from the continue button into the coin icon and counted
// as it lands; continue leaves for the landing.
class LevelWinPopup : public engine::Component {
public:
    engine::Ref<engine::RectTransform> coinsIcon;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> rvButton;
    engine::Ref<engine::Label> coins;
    engine::Ref<engine::Label> gainedCoins; // a text of the template the popup never writes
    engine::Ref<engine::Label> heartsCount;
    engine::Ref<engine::Label> heartsTime;
    const engine::Template* levelWinCoinPrefab = nullptr;
    MenuPopup* menuPopup = nullptr;
    int currentCoinCounter = 0;
    int coinsToAdd = 0;

    void OnRVButton();
    void AddGainedCoins(int _coinsToAdd);
    void OnContinue();
    void MoveToNextScreen();
    void OnCoinAnimCompleted();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    CoinsInfo coinsInfo() const;
};

} // namespace game
