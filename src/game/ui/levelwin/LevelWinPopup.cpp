/*
 * Pays out the reward of a won level coin by coin and then leaves for the landing. The reward
 * button calls AddGainedCoins, which launches the coins; each landing returns through
 * OnCoinAnimCompleted, which adds 1 to the saved balance. When the counter reaches the number
 * launched, a delayed MoveToNextScreen follows; the continue button calls that method directly.
 */
#include "game/ui/levelwin/LevelWinPopup.hpp"

#include "engine/core/Scene.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Hearts.hpp"
#include "game/core/SavedData.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UiTexts.hpp"
#include "game/ui/levelwin/LevelWinCoin.hpp"

namespace game {

CoinsInfo LevelWinPopup::coinsInfo() const {
    return GameSettings::GetDesign().coinsInfo;
}

void LevelWinPopup::Awake() {
    RegisterMethod("MoveToNextScreen", [this] { MoveToNextScreen(); });
}

void LevelWinPopup::Start() {
    menuPopup = GetComponent<MenuPopup>();
}

void LevelWinPopup::OnEnable() {
    if (engine::Label* label = coins.Get()) {
        label->SetText(std::to_string(SavedData::Instance().GetSoftCurrency()));
    }
}

void LevelWinPopup::Update() {
    if (engine::Label* label = heartsTime.Get()) {
        label->SetText(UiTexts::HeartsTimer());
    }
    if (engine::Label* label = heartsCount.Get()) {
        label->SetText(std::to_string(GameManager::Instance()->GetHearts().currentHearts));
    }
}

void LevelWinPopup::OnRVButton() {
    // A second press would reset the counters while the first coins are still in flight.
    rvButton->SetInteractable(false);
    AddGainedCoins(coinsInfo().coinsPerLevel * 3);
}

void LevelWinPopup::AddGainedCoins(int _coinsToAdd) {
    // Both counters are set before a coin starts, because the landings compare them.
    currentCoinCounter = 0;
    coinsToAdd = _coinsToAdd;
    // With nothing to add no coin lands, so no automatic exit is scheduled either.
    if (coinsToAdd < 1) {
        return;
    }
    const float radius = coinsInfo().uiCoinsSplitOffsetMax;
    // Coins may land after the popup is gone; the reference then gives null and that landing is
    // ignored.
    engine::Ref<LevelWinPopup> self(*this);
    for (int index = 0; index < coinsToAdd; ++index) {
        engine::GameObject& copy =
            GetScene().Instantiate(*levelWinCoinPrefab, &continueButton->GetGameObject());
        copy.SetActive(true);
        const glm::vec2 burst = GetScene().GetRandom().InsideUnitCircle();
        // The random point is scaled to the design's radius: with 200, a point of (0.5, -0.25)
        // becomes an offset of (100, -50). The coin template, the continue button and the coin
        // icon must be set, as they are used unchecked.
        copy.GetComponent<LevelWinCoin>()->PlayCoinAnim(glm::vec3(burst.x * radius, burst.y * radius, 0.0f),
                                                        *coinsIcon, [self] {
                                                            if (LevelWinPopup* live = self.Get()) {
                                                                live->OnCoinAnimCompleted();
                                                            }
                                                        });
    }
}

void LevelWinPopup::OnContinue() {
    MoveToNextScreen();
}

void LevelWinPopup::MoveToNextScreen() {
    GetComponent<MenuPopup>()->ClosePopup();
    GameManager::Instance()->LoadLandingScreen();
}

void LevelWinPopup::OnCoinAnimCompleted() {
    ++currentCoinCounter;
    SavedData::Instance().SetSoftCurrency(SavedData::Instance().GetSoftCurrency() + 1);
    if (engine::Label* label = coins.Get()) {
        label->SetText(std::to_string(SavedData::Instance().GetSoftCurrency()));
    }
    // With a reward of 30, landings 1 to 29 only raise the balance; the 30th also schedules the
    // exit.
    if (currentCoinCounter >= coinsToAdd) {
        Invoke("MoveToNextScreen", coinsInfo().uiCoinsMoveToEndFinishDelay);
    }
}

} // namespace game
