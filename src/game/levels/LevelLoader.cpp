/*
 * Loads level templates, builds the current level from them and moves the saved level on after a
 * win, all in answer to LevelEvents. LoadLevel stores templates by reference and records which
 * level indexes use them; StartLevel creates the level at once or waits in a routine until its
 * template is there. StartLevel does not request the load itself, so LoadLevel must have been
 * called for that level. CreateLevel replaces the live instance and announces the new one.
 */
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

#include <limits>

namespace game {
namespace {
engine::Ref<LevelLoader>& Held() {
    static engine::Ref<LevelLoader> instance;
    return instance;
}
} // namespace

LevelLoader* LevelLoader::Instance() {
    return Held().Get();
}

void LevelLoader::Awake() {
    // A second loader removes its whole object and returns before subscribing, so each event is
    // handled once.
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
    // A duplicate refused in Awake has nothing to unsubscribe.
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

void LevelLoader::Start() {
    level = GetComponent<Level>();
}

int LevelLoader::DisplayedLevel() {
    // The displayed number of the largest saved level does not fit an int: the report says the largest.
    const int current = SavedData::Instance().GetCurrentLevel();
    return current < std::numeric_limits<int>::max() ? current + 1 : current;
}

// Worked out afresh on each call, so the result changes as soon as the saved level does.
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
    // A list may name one template for several levels: the one load serves
    // each of them, so every index asking for it is recorded.
    if (loadedAssets.count(reference) != 0) {
        loadedLevels[index] = reference;
        return;
    }
    // The same template is already being loaded: this index joins those waiting, and no second
    // request is made.
    if (auto underWay = loading.find(reference); underWay != loading.end()) {
        underWay->second.insert(index);
        return;
    }
    // Recorded before the request, so that even a callback made at once would find its indexes.
    loading[reference].insert(index);
    // The load can outlast this object, so the callback holds a reference it can test instead of a
    // bare this.
    engine::Ref<LevelLoader> self(*this);
    GamePlatform::Get().assets->LoadAsync(
        engine::AssetReference(reference),
        [self, reference](engine::AssetLoadStatus _status, std::shared_ptr<const nlohmann::json> _asset,
                          std::string _error) {
            LevelLoader* loader = self.Get();
            if (loader == nullptr) {
                return;
            }
            std::set<int> indices;
            // The entry is removed before the result is checked; otherwise a failed load would
            // look under way for ever and block later tries.
            if (auto underWay = loader->loading.find(reference); underWay != loader->loading.end()) {
                indices = std::move(underWay->second);
                loader->loading.erase(underWay);
            }
            if (_status != engine::AssetLoadStatus::Succeeded || !_asset) {
                // Nothing is recorded: a later request tries again.
                engine::Log::Always("Level template " + reference + " failed to load: " + _error);
                return;
            }
            try {
                const std::string file = GamePlatform::Get().assets->DisplayPath(reference);
                // The right side of the assignment is evaluated first, so if FromAsset throws, no
                // empty entry is left behind that would pass for a loaded template.
                loader->loadedAssets[reference] = LevelTemplate::FromAsset(reference, _asset, file);
            } catch (const std::exception& error) {
                // A broken layout is refused like a failed load, and said even with the logger off.
                engine::Log::Always(std::string("Level refused: ") + error.what());
                return;
            }
            // Runs only once the template is stored, so no index is recorded for a load that
            // failed.
            for (const int index : indices) {
                loader->loadedLevels[index] = reference;
            }
        });
}

// A restart and a first start take the same path, since CreateLevel replaces any live instance.
void LevelLoader::StartLevel(bool /*_isRestart*/) {
    if (IsLevelLoaded(CurrentLevel())) {
        CreateLevel();
        return;
    }
    StartRoutine(WaitToLoadAndCreate());
}

engine::Routine LevelLoader::WaitToLoadAndCreate() {
    // The current index is read again at each check, so if the saved level changes meanwhile, the
    // wait is for the new one.
    co_await engine::WaitUntil{[this] { return IsLevelLoaded(CurrentLevel()); }};
    CreateLevel();
}

void LevelLoader::CreateLevel() {
    // Destroyed at once and not at the end of the frame, so that a search below this root, such as
    // Level's for the board, cannot find the old level.
    if (engine::GameObject* live = createdLevel.Get()) {
        GetScene().DestroyImmediate(*live);
    }
    // Both lookups throw on a missing entry, which is why the callers test IsLevelLoaded first.
    const std::shared_ptr<engine::Template>& levelTemplate = loadedAssets.at(loadedLevels.at(CurrentLevel()));
    createdLevel = engine::Ref<engine::GameObject>(GetScene().Instantiate(*levelTemplate, &GetGameObject()));
    if (engine::AnalyticsSink* analytics = GamePlatform::Get().analytics) {
        analytics->GameStarted(DisplayedLevel());
    }
    // Sent last, because handlers look for objects inside the new instance.
    LevelEvents::Instance().SendOnLevelCreated();
}

void LevelLoader::UnloadLevel(bool _unloadRef) {
    if (engine::GameObject* live = createdLevel.Get()) {
        GetScene().Destroy(*live);
    }
    // Without the flag only the instance goes, and the template stays ready for another start.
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
    // Erased last, as the two lines above still read the reference held in this entry.
    loadedLevels.erase(found);
}

void LevelLoader::OnLevelWin() {
    SavedData& saved = SavedData::Instance();
    // Reported before the saved level moves on, so the number is that of the level just won.
    if (engine::AnalyticsSink* analytics = GamePlatform::Get().analytics) {
        analytics->GameFinished(engine::GameOutcome::Won, 0.0f, DisplayedLevel());
    }
    // The saved level moves on by one. Moving on from the mapped index instead
    // would send a player past the authored list back into it. The largest
    // saved level stays where it is rather than wrapping to a negative one.
    const int current = saved.GetCurrentLevel();
    saved.SetCurrentLevel(current < std::numeric_limits<int>::max() ? current + 1 : current);
    // Requests the next level now, so it may be ready by the time it is started.
    LoadLevel();
}

// The saved level is left alone, so the next start plays the same level again.
void LevelLoader::OnLevelDie() {
    if (engine::AnalyticsSink* analytics = GamePlatform::Get().analytics) {
        analytics->GameFinished(engine::GameOutcome::Lost, 0.0f, DisplayedLevel());
    }
}

} // namespace game
