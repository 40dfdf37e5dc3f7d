#pragma once

#include <string>
#include <vector>

namespace game {

// The authored level list and the levels replayed after it. A reference is a
// level asset name; an empty one stands for a missing reference.
class LevelDesign {
public:
    std::vector<std::string> levelPrefabs;
    std::vector<int> endlessIndexes;

    // Index into levelPrefabs for a saved (0-based) level.
    int GetLevelIndex(int _currentLevelIndex) const;
    // The reference itself; empty when the mapped entry is.
    std::string GetLevelRef(int _currentLevelIndex) const;
    bool DidCompleteAllLevels(int _currentLevelIndex) const;
};

} // namespace game
