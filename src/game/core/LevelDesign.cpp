/*
 * Maps an ever-growing level number to a level prefab: the list in order first, then a cycle
 * through the endless indexes.
 */
#include "game/core/LevelDesign.hpp"

namespace game {
namespace {
// The % operator keeps the sign of the dividend: -1 % 3 is -1, which becomes 2 here.
int PositiveModulo(int _value, int _divisor) {
    const int remainder = _value % _divisor;
    return remainder < 0 ? remainder + _divisor : remainder;
}
} // namespace

int LevelDesign::GetLevelIndex(int _currentLevelIndex) const {
    const int count = static_cast<int>(levelPrefabs.size());
    const int endlessCount = static_cast<int>(endlessIndexes.size());
    // A negative saved level (only a debug entry can store one) plays the first level.
    if (_currentLevelIndex < 0) {
        return 0;
    }
    if (_currentLevelIndex < count) {
        return _currentLevelIndex;
    }
    if (endlessCount >= 1) {
        // With 10 levels and endless indexes {4, 7}, level 10 gives 4, 11 gives 7 and 12 gives 4
        // again.
        return endlessIndexes[static_cast<std::size_t>(PositiveModulo(_currentLevelIndex - count, endlessCount))];
    }
    // Repeats the last level; an empty list gives -1.
    return count - 1;
}

std::string LevelDesign::GetLevelRef(int _currentLevelIndex) const {
    const int index = GetLevelIndex(_currentLevelIndex);
    // Catches that -1 and endless indexes outside the list.
    if (index < 0 || index >= static_cast<int>(levelPrefabs.size())) {
        return {};
    }
    return levelPrefabs[static_cast<std::size_t>(index)];
}

bool LevelDesign::DidCompleteAllLevels(int _currentLevelIndex) const {
    return _currentLevelIndex >= static_cast<int>(levelPrefabs.size());
}

} // namespace game
