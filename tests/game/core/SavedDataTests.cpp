/*
 * Checks what the saved data returns for an empty store, for switch texts of various spellings and
 * after a restart. Values are put in either through the store before the harness starts or through
 * the setters, which write to the session's store at once.
 */
#include "game/core/SavedData.hpp"
#include "support/GameHarness.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GameSettings.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;

TEST(SavedData, EmptyStoreGivesTheDefaults) {
    GameHarness harness;
    SavedData& saved = SavedData::Instance();
    EXPECT_EQ(saved.GetCurrentLevel(), 0);
    EXPECT_EQ(saved.GetCurrentDisplayLevel(), 1);
    EXPECT_EQ(saved.GetSoftCurrency(), GameSettings::GetDesign().coinsInfo.coinsStartCount);
    EXPECT_TRUE(saved.GetSoundOn());
    EXPECT_TRUE(saved.GetHapticOn());
}

TEST(SavedData, SwitchTextsParseAsBooleansOrFallBackToOn) {
    // Only the word false, in any case and with spaces around it, switches the sound off. Texts
    // such as 0, off and the empty one do not parse and give the default, on.
    const std::vector<std::pair<std::string, bool>> cases{
        {"false", false}, {"FALSE", false}, {"False", false}, {"  false ", false}, {"True", true},
        {"0", true},      {"off", true},    {"", true},
    };
    for (const auto& [text, expected] : cases) {
        HarnessSettings settings;
        settings.prepareSave = [text](engine::PreferencesStore& _store) { _store.SetString("SoundOn", text); };
        GameHarness harness(settings);
        EXPECT_EQ(SavedData::Instance().GetSoundOn(), expected) << "\"" << text << "\"";
    }
}

TEST(SavedData, SettersWriteThroughAndAFlushedStoreReadsBackNextRun) {
    // Declared first so the directory outlives both harnesses that share it. The inner scope ends
    // the first run before the second one reads what it saved.
    testing_support::TemporaryDirectory save;
    HarnessSettings settings;
    settings.saveDirectory = save.Path();
    {
        GameHarness harness(settings);
        SavedData& saved = SavedData::Instance();
        saved.SetHapticOn(false);
        saved.SetSoftCurrency(0);
        saved.SetCurrentLevel(4);
        EXPECT_EQ(saved.GetCurrentDisplayLevel(), 5);
        engine::PreferencesStore& store = harness.Session().GetPreferences();
        EXPECT_EQ(store.GetString("HapticOn"), "False"); // at once, before any flush
        // The fallback of -1 tells a stored 0 from a missing entry.
        EXPECT_EQ(store.GetInt("SoftCurrency", -1), 0);
    }
    GameHarness next(settings);
    EXPECT_FALSE(SavedData::Instance().GetHapticOn());
    EXPECT_EQ(SavedData::Instance().GetSoftCurrency(), 0); // not the start count
    EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), 4);
}
