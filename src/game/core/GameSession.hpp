#pragma once

#include "engine/core/Scene.hpp"
#include "engine/core/TemplateLibrary.hpp"
#include "engine/platform/AssetStore.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class AnalyticsSink;
class Clock;
class Haptics;
class HapticsBackend;
class InputSource;
class InputSystem;
class PreferencesStore;
} // namespace engine

namespace game {

// What a front end chooses when it starts the game.
struct GameSessionOptions {
    std::filesystem::path assetsDirectory;
    std::filesystem::path saveDirectory;                  // holds the preferences (and, by default, analytics)
    engine::AssetLoadMode loadMode = engine::AssetLoadMode::Background;
    std::unique_ptr<engine::Clock> clock;                 // default: the system clock
    std::unique_ptr<engine::HapticsBackend> haptics;      // default: none
    std::unique_ptr<engine::AnalyticsSink> analytics;     // default: JSON Lines beside the preferences
    std::unique_ptr<engine::InputSource> input;           // default: none (nothing touches)
    std::uint32_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

// One run of the game: the platform services, the scene and its start-up
// objects. The same for the window, the headless run and the tests. The
// services outlive the scene, whose teardown still reaches them; the
// preferences are saved when the session ends.
class GameSession {
public:
    explicit GameSession(GameSessionOptions _options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Scene& GetScene() { return *scene; }
    engine::PreferencesStore& GetPreferences() { return *preferences; }
    engine::AnalyticsSink& GetAnalytics() { return *analytics; }
    engine::Clock& GetClock() { return *clock; }
    engine::Haptics& GetHaptics() { return *haptics; }
    engine::InputSystem& GetInput() { return *input; }
    engine::AssetStore& GetAssets() { return *assets; }
    const std::string& GetPreferencesProblem() const { return preferencesProblem; }

    void Step(float _deltaTime) { scene->Step(_deltaTime); }

    // Shows the screen template UI/Screens/<name> over everything, in a canvas
    // of its own above the game's; for tests and checks. Throws AssetError.
    engine::GameObject& OpenOverlayScreen(const std::string& _name);

private:
    std::unique_ptr<engine::PreferencesStore> preferences;
    std::unique_ptr<engine::Clock> clock;
    std::unique_ptr<engine::AnalyticsSink> analytics;
    engine::TemplateLibrary templates;
    std::string preferencesProblem;
    std::unique_ptr<engine::Scene> scene;  // last: torn down first
    engine::AssetStore* assets = nullptr;  // services of the scene
    engine::Haptics* haptics = nullptr;
    engine::InputSystem* input = nullptr;
};

} // namespace game
