#include "game/levels/LevelLoader.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/AnalyticsSink.hpp"
#include "engine/platform/AssetStore.hpp"
#include "game/core/GamePlatform.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/SavedData.hpp"
#include "game/levels/Level.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/levels/LevelTemplate.hpp"

namespace game {
namespace {
engine::Ref<LevelLoader>& Held() {
    static engine::Ref<LevelLoader> instance;
    return instance;
}
} // namespace

LevelLoader* LevelLoader::Instance() { return Held().Get(); }

void LevelLoader::Awake() {
    if (Held()) {
        GetScene().Destroy(GetGameObject());
        return;
    }
    Held() = engine::Ref<LevelLoader>(*this);
    LevelEvents& events = LevelEvents::Instance();
    events.onLoadLevel.Subscribe(*this, &LevelLoader::LoadLevel);
    events.onStartLevel.Subscribe(*this, &LevelLoader::StartLevel);
    events.onUnloadLevel.Subscribe(*this, &LevelLoader::UnloadLevel);
    events.onLevelWin.Subscribe(*this, &LevelLoader::OnLevelWin);
    events.onLevelDie.Subscribe(*this, &LevelLoader::OnLevelDie);
    subscribed = true;
}

void LevelLoader::OnDestroy() {
    if (!subscribed) {
        return;
    }
    LevelEvents& events = LevelEvents::Instance();
    events.onLoadLevel.Unsubscribe(*this, &LevelLoader::LoadLevel);
    events.onStartLevel.Unsubscribe(*this, &LevelLoader::StartLevel);
    events.onUnloadLevel.Unsubscribe(*this, &LevelLoader::UnloadLevel);
    events.onLevelWin.Unsubscribe(*this, &LevelLoader::OnLevelWin);
    events.onLevelDie.Unsubscribe(*this, &LevelLoader::OnLevelDie);
}

void LevelLoader::Start() { level = GetComponent<Level>(); }

int LevelLoader::CurrentLevel() const {
    return GameSettings::GetDesign().levelDesign().GetLevelIndex(SavedData::Instance().GetCurrentLevel());
}

bool LevelLoader::IsReferenceLoaded(const std::string& _reference) const {
    return !_reference.empty() && loadedAssets.count(_reference) != 0;
}

void LevelLoader::LoadLevel() {
    const int index = CurrentLevel();
    if (IsLevelLoaded(index)) {
        return;
    }
    const std::string reference = GameSettings::GetDesign().levelDesign().GetLevelRef(index);
    if (reference.empty()) {
        engine::Log::Error("Current Level with index: " + std::to_string(index) + " has null reference");
        return;
    }
    if (loadedAssets.count(reference) != 0 || loading.count(reference) != 0) {
        return;
    }
    loading.insert(reference);
    engine::Ref<LevelLoader> self(*this);
    GamePlatform::Get().assets->LoadAsync(
        engine::AssetReference(reference),
        [self, reference, index](engine::AssetLoadStatus _status, std::shared_ptr<const nlohmann::json> _asset,
                                 std::string _error) {
            LevelLoader* loader = self.Get();
            if (loader == nullptr) {
                return;
            }
            loader->loading.erase(reference);
            if (_status != engine::AssetLoadStatus::Succeeded || !_asset) {
                // Nothing is recorded: a later request tries again.
                engine::Log::Always("Level template " + reference + " failed to load: " + _error);
                return;
            }
            try {
                const std::string file = GamePlatform::Get().assets->DisplayPath(reference);
                loader->loadedAssets[reference] = LevelTemplate::FromAsset(reference, _asset, file);
            } catch (const std::exception& error) {
                // A broken layout is refused like a failed load, and said even with the logger off.
                engine::Log::Always(std::string("Level refused: ") + error.what());
                return;
            }
            loader->loadedLevels[index] = reference;
        });
}

void LevelLoader::StartLevel(bool /*_isRestart*/) {
    if (IsLevelLoaded(CurrentLevel())) {
        CreateLevel();
        return;
    }
    StartRoutine(WaitToLoadAndCreate());
}

engine::Routine LevelLoader::WaitToLoadAndCreate() {
    co_await engine::WaitUntil{[this] { return IsLevelLoaded(CurrentLevel()); }};
    CreateLevel();
}

void LevelLoader::CreateLevel() {
    if (engine::GameObject* live = createdLevel.Get()) {
        GetScene().DestroyImmediate(*live);
    }
    const std::shared_ptr<engine::Template>& levelTemplate = loadedAssets.at(loadedLevels.at(CurrentLevel()));
    createdLevel = engine::Ref<engine::GameObject>(GetScene().Instantiate(*levelTemplate, &GetGameObject()));
    if (engine::AnalyticsSink* analytics = GamePlatform::Get().analytics) {
        analytics->GameStarted(SavedData::Instance().GetCurrentLevel() + 1);
    }
    LevelEvents::Instance().SendOnLevelCreated();
}

void LevelLoader::UnloadLevel(bool _unloadRef) {
    if (engine::GameObject* live = createdLevel.Get()) {
        GetScene().Destroy(*live);
    }
    if (!_unloadRef) {
        return;
    }
    const int index = CurrentLevel();
    auto found = loadedLevels.find(index);
    if (found == loadedLevels.end()) {
        return;
    }
    GamePlatform::Get().assets->Release(engine::AssetReference(found->second));
    loadedAssets.erase(found->second);
    loadedLevels.erase(found);
}

void LevelLoader::OnLevelWin() {
    SavedData& saved = SavedData::Instance();
    if (engine::AnalyticsSink* analytics = GamePlatform::Get().analytics) {
        analytics->GameFinished(engine::GameOutcome::Won, 0.0f, saved.GetCurrentLevel() + 1);
    }
    // The saved level moves on by one. Moving on from the mapped index instead
    // would send a player past the authored list back into it.
    saved.SetCurrentLevel(saved.GetCurrentLevel() + 1);
    LoadLevel();
}

void LevelLoader::OnLevelDie() {
    if (engine::AnalyticsSink* analytics = GamePlatform::Get().analytics) {
        analytics->GameFinished(engine::GameOutcome::Lost, 0.0f, SavedData::Instance().GetCurrentLevel() + 1);
    }
}

} // namespace game
