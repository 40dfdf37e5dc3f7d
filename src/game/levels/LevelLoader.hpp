#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {
class GameObject;
class Template;
} // namespace engine

namespace game {

class Level;

// Turns level events into level instances: loads level templates
// asynchronously by reference and caches them for the run, creates the one
// live level instance, reports each start and end of a level to analytics and
// advances the saved level on a win.
class LevelLoader : public engine::Component {
public:
    static LevelLoader* Instance();

    Level* GetLevel() const { return level; }
    engine::GameObject* GetCreatedLevel() const { return createdLevel.Get(); }

    void LoadLevel();
    void StartLevel(bool _isRestart);
    void UnloadLevel(bool _unloadRef);
    void OnLevelWin();
    void OnLevelDie();
    void CreateLevel();
    bool IsLevelLoaded(int _levelIndex) const { return loadedLevels.count(_levelIndex) != 0; }
    bool IsReferenceLoaded(const std::string& _reference) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int CurrentLevel() const;
    // The saved level + 1, as shown and reported; saturated at the largest int.
    static int DisplayedLevel();
    engine::Routine WaitToLoadAndCreate();

    Level* level = nullptr;                  // on this same object
    std::map<int, std::string> loadedLevels; // level index -> template reference
    std::map<std::string, std::shared_ptr<engine::Template>> loadedAssets;
    std::map<std::string, std::set<int>>
        loading; // references with a load under way -> the indices waiting for it
    engine::Ref<engine::GameObject> createdLevel;
    bool subscribed = false;
};

} // namespace game
