/*
 * Brings a run up in a fixed order: preferences, clock and analytics, then the template
 * registrations, then the scene with its own services, and last the start-up objects. Pointers to
 * the shared services go into one GamePlatform record, installed before GameScene::Build so that
 * code run during the build can look them up. The destructor takes this apart in the order that
 * scene teardown needs.
 */
#include "game/core/GameSession.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/JsonLinesAnalyticsSink.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/SaveLocation.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiTemplateLoader.hpp"
#include "game/core/GamePlatform.hpp"
#include "game/core/GameScene.hpp"
#include "game/core/SkinTemplates.hpp"
#include "game/tutorial/TutorialTemplates.hpp"
#include "game/ui/core/UiTypes.hpp"

namespace game {

GameSession::GameSession(GameSessionOptions _options) {
    preferences = std::make_unique<engine::PreferencesStore>(_options.saveDirectory /
                                                              engine::SaveLocation::kPreferencesFileName);
    const engine::PreferencesLoadResult loaded = preferences->Load();
    if (!loaded.IsOk()) {
        // The broken file was kept aside; the game goes on with defaults.
        preferencesProblem = loaded.error;
        engine::Log::Always(loaded.error);
    }
    clock = _options.clock ? std::move(_options.clock) : std::make_unique<engine::SystemClock>();
    analytics = _options.analytics ? std::move(_options.analytics)
                                   : std::make_unique<engine::JsonLinesAnalyticsSink>(
                                         _options.saveDirectory / engine::SaveLocation::kAnalyticsFileName);
    SkinTemplates::Register(templates);
    TutorialTemplates::Register(templates);
    UiTypes::Register();

    scene = std::make_unique<engine::Scene>();
    scene->GetScreen().width = _options.screenWidth;
    scene->GetScreen().height = _options.screenHeight;
    // Seeded before the start-up objects are built, so draws made during the build already follow
    // the chosen seed.
    scene->GetRandom().Seed(_options.seed);
    input = &scene->AddService<engine::InputSystem>();
    if (_options.input) {
        input->SetSource(std::move(_options.input));
    }
    engine::EventSystem::Of(*scene); // after the input system: it reads this frame's touches
    assets = &scene->AddService<engine::AssetStore>(_options.assetsDirectory, _options.loadMode);
    // With or without a backend the service is added, so the pointer placed in the platform record
    // is never null.
    haptics = _options.haptics ? &scene->AddService<engine::Haptics>(std::move(_options.haptics))
                               : &scene->AddService<engine::Haptics>();
    engine::TweenManager::Of(*scene);

    GamePlatform platform;
    platform.preferences = preferences.get();
    platform.assets = assets;
    platform.analytics = analytics.get();
    platform.haptics = haptics;
    platform.clock = clock.get();
    platform.templates = &templates;
    GamePlatform::Install(platform);

    GameScene::Build(*scene);
}

GameSession::~GameSession() {
    // Reset by hand although the scene is the last owning member: members are destroyed only after
    // this body has run, so without this line the preferences would be closed and the platform
    // record emptied while components were still being torn down.
    scene.reset();
    preferences->Close();
    GamePlatform::Install(GamePlatform{});
}

engine::GameObject& GameSession::OpenOverlayScreen(const std::string& _name) {
    // Loaded first because the result of Find is dereferenced directly below; a failed load throws
    // before a canvas has been added to the scene.
    engine::UiTemplateLoader::Load(*assets, templates, _name);
    engine::Canvas& canvas = scene->CreateObject("OverlayCanvas").AddComponent<engine::Canvas>();
    canvas.sortingOrder = 100;
    engine::GameObject& overlay = scene->Instantiate(*templates.Find(_name), &canvas.GetGameObject());
    overlay.SetActive(true);
    return overlay;
}

} // namespace game
