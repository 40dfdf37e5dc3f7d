#pragma once

namespace engine {
class PreferencesStore;
class AssetStore;
class AnalyticsSink;
class Haptics;
class Clock;
class TemplateLibrary;
} // namespace engine

namespace game {

// The platform services the game reaches: installed once by the desktop or
// headless front end (or by a test) before the scene is built. Installing
// starts a fresh game process as far as the game's process-wide state goes:
// the saved data and the design copy are read anew on their next use.
struct GamePlatform {
    engine::PreferencesStore* preferences = nullptr;
    engine::AssetStore* assets = nullptr;
    engine::AnalyticsSink* analytics = nullptr;
    engine::Haptics* haptics = nullptr;
    engine::Clock* clock = nullptr;
    engine::TemplateLibrary* templates = nullptr;

    static void Install(const GamePlatform& _platform);
    static const GamePlatform& Get();
};

} // namespace game
