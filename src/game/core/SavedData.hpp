#pragma once

#include <limits>
#include <memory>

namespace game {

// The player's progress and switches, read from the preferences store once
// when first used and written straight back by every setter (without a flush).
class SavedData {
public:
    static SavedData& Instance();

    int GetCurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int _value);
    // The largest saved level shows as itself rather than overflowing.
    int GetCurrentDisplayLevel() const {
        return currentLevel < std::numeric_limits<int>::max() ? currentLevel + 1 : currentLevel;
    }
    int GetSoftCurrency() const { return softCurrency; }
    void SetSoftCurrency(int _value);
    bool GetSoundOn() const { return soundOn; }
    void SetSoundOn(bool _value);
    bool GetHapticOn() const { return hapticOn; }
    void SetHapticOn(bool _value);

    // Drops the instance so the next use reads the store again (a new process).
    static void Forget();

private:
    SavedData();

    int currentLevel = 0;
    int softCurrency = 0;
    bool soundOn = true;
    bool hapticOn = true;
};

} // namespace game
