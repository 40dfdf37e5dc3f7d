#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"


namespace game {

class Hearts;
class HapticPlayer;
class AudioPlayer;
class PowerupManager;

// Scene-wide entry object: keeps one live instance, adds the services that
// live as long as the game runs, and owns the landing flow that either starts
// the current level or opens the main page.
class GameManager : public engine::Component {
public:
    // The live instance, or nullptr.
    static GameManager* Instance();

    Hearts& GetHearts() const { return *hearts; }
    HapticPlayer& GetHapticPlayer() const { return *hapticPlayer; }
    AudioPlayer& GetAudioPlayer() const { return *audioPlayer; }
    PowerupManager& GetPowerupManager() const { return *powerupManager; }

    // Back to the landing state (no level instance, the current template
    // loading), then decides once the lives are loaded.
    void LoadLandingScreen();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine MoveToScreen();
    void OpenMainPage();

    Hearts* hearts = nullptr;             // components of this object: they live as long as it does
    HapticPlayer* hapticPlayer = nullptr;
    AudioPlayer* audioPlayer = nullptr;
    PowerupManager* powerupManager = nullptr;
};

} // namespace game
