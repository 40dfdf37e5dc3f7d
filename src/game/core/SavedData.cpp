/*
 * Keeps one lazily built copy of the player's progress in memory and copies each change to the
 * preferences store. The constructor reads all the fields at once, so GamePlatform's preferences
 * and the GameSettings design must be ready before the first call to Instance.
 */
#include "game/core/SavedData.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GamePlatform.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Utils.hpp"

namespace game {
namespace {

std::unique_ptr<SavedData>& Held() {
    static std::unique_ptr<SavedData> instance;
    return instance;
}

engine::PreferencesStore& Store() { return *GamePlatform::Get().preferences; }

// Utils::LoadBoolKey lowercases what it reads, so this text comes back as the same value.
const char* BoolText(bool _value) { return _value ? "True" : "False"; }

} // namespace

SavedData& SavedData::Instance() {
    if (!Held()) {
        Held().reset(new SavedData());
    }
    return *Held();
}

// References obtained from Instance dangle after this call and must be fetched again.
void SavedData::Forget() { Held().reset(); }

SavedData::SavedData() {
    engine::PreferencesStore& store = Store();
    currentLevel = store.HasKey("CurrentLevel") ? store.GetInt("CurrentLevel") : 0;
    const Design& design = GameSettings::GetDesign();
    // A saved balance of 0 stays 0, because the test is for the key and not for the value.
    softCurrency = store.HasKey("SoftCurrency") ? store.GetInt("SoftCurrency") : design.coinsInfo.coinsStartCount;
    soundOn = Utils::LoadBoolKey("SoundOn", true);
    hapticOn = Utils::LoadBoolKey("HapticOn", true);
}

void SavedData::SetCurrentLevel(int _value) {
    currentLevel = _value;
    Store().SetInt("CurrentLevel", _value);
}

void SavedData::SetSoftCurrency(int _value) {
    softCurrency = _value;
    Store().SetInt("SoftCurrency", _value);
}

void SavedData::SetSoundOn(bool _value) {
    soundOn = _value;
    Store().SetString("SoundOn", BoolText(_value));
}

void SavedData::SetHapticOn(bool _value) {
    hapticOn = _value;
    Store().SetString("HapticOn", BoolText(_value));
}

} // namespace game
