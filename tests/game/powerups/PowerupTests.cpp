/*
 * Checks which powerups the manager builds from the design, and how a charge count moves between
 * the powerup, the preferences and the count event. A test seeds the stored count before start-up,
 * runs one frame so that the manager exists, then spends or adds charges and compares the count,
 * the stored value and the number of raises. The listener and the popup recorder register
 * themselves for their own lifetime, so they are declared after the harness and are gone before
 * it.
 */
#include "support/GameHarness.hpp"

#include "engine/platform/AssetError.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/powerups/Powerup.hpp"
#include "game/powerups/PowerupEvents.hpp"
#include "game/powerups/PowerupManager.hpp"

#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <optional>
#include <vector>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::PatchedAssets;

namespace {

// The test design has one Type2 entry: unlocked from level 6, 2 charges at first.
constexpr const char* kKey = "Powerup_Type2";

// The frame must come first, because GameManager::Instance() is used without a null check. The
// returned reference belongs to the running session and must not be kept beyond the harness.
PowerupManager& StartedManager(GameHarness& _harness) {
    _harness.Step();
    return GameManager::Instance()->GetPowerupManager();
}

Powerup& StartedShuffle(GameHarness& _harness) {
    Powerup* powerup = StartedManager(_harness).GetPowerup(PowerupType::Type2);
    // ASSERT_NE returns without a value, so it cannot stand in a function that returns a
    // reference.
    EXPECT_NE(powerup, nullptr);
    return *powerup;
}

HarnessSettings WithStoredCount(int _count) {
    HarnessSettings settings;
    // The count is captured by value because the callback runs after this function has returned.
    settings.prepareSave = [_count](engine::PreferencesStore& _store) { _store.SetInt(kKey, _count); };
    return settings;
}

// Counts the raises of the count event while it lives.
struct CountListener {
    int calls = 0;
    CountListener() {
        PowerupEvents::Instance().onPowerupCountChanged.Subscribe(*this, &CountListener::OnChanged);
    }
    ~CountListener() {
        PowerupEvents::Instance().onPowerupCountChanged.Unsubscribe(*this, &CountListener::OnChanged);
    }
    // The subscription is bound to this object's address. A copy would not be subscribed, yet its
    // destructor would unsubscribe.
    CountListener(const CountListener&) = delete;
    CountListener& operator=(const CountListener&) = delete;
    void OnChanged() { ++calls; }
};

// Stands in for the screens: records every buy popup asked for, while its owner object lives.
struct BuyPopupRecorder {
    std::vector<std::any> payloads;
    explicit BuyPopupRecorder(engine::GameObject& _owner) {
        // The opener captures this, so the destructor has to clear it before the payload list goes
        // away. Payloads stay std::any so that a test can check the exact type that was sent.
        PowerupManager::SetBuyPopupOpener(
            _owner, [this](const std::any& _popupInfo) { payloads.push_back(_popupInfo); });
    }
    ~BuyPopupRecorder() { PowerupManager::ClearBuyPopupOpener(); }
    BuyPopupRecorder(const BuyPopupRecorder&) = delete;
    BuyPopupRecorder& operator=(const BuyPopupRecorder&) = delete;
};

PatchedAssets WithPowerups(const nlohmann::json& _kinds) {
    return PatchedAssets("Settings/Design", [&_kinds](nlohmann::json& _design) {
        // Copied out first, since the next statement empties the array it comes from. The clones
        // differ in their kind alone, so they share the unlock level and the start count.
        const nlohmann::json entry = _design["powerups"][0];
        _design["powerups"] = nlohmann::json::array();
        for (const auto& kind : _kinds) {
            nlohmann::json copy = entry;
            copy["powerupType"] = kind;
            _design["powerups"].push_back(copy);
        }
    });
}

} // namespace

TEST(PowerupManager, IsTheGameManagersFourthServiceOnItsOwnObject) {
    GameHarness harness;
    PowerupManager& manager = StartedManager(harness);
    EXPECT_EQ(&manager.GetGameObject(), &GameManager::Instance()->GetGameObject());
    // Compares addresses: the manager hands out the design's own list and not a copy.
    EXPECT_EQ(&manager.powerups(), &GameSettings::GetDesign().powerups);
}

TEST(PowerupManager, BuildsOnlyTheShuffleWhateverKindsTheDesignLists) {
    PatchedAssets assets = WithPowerups({"Type1", "Type3", "Type2"});
    HarnessSettings settings;
    settings.assets = assets.Path();
    GameHarness harness(settings);
    PowerupManager& manager = StartedManager(harness);
    EXPECT_EQ(manager.GetPowerup(PowerupType::Type1), nullptr);
    EXPECT_EQ(manager.GetPowerup(PowerupType::Type3), nullptr);
    ASSERT_NE(manager.GetPowerup(PowerupType::Type2), nullptr);
    // The shuffle is third in the list, so the right entry must be found by its kind and not by
    // its position.
    EXPECT_EQ(manager.GetPowerup(PowerupType::Type2)->info.powerupType, PowerupType::Type2);
    EXPECT_EQ(manager.currentPowerups.size(), 1u);
}

TEST(PowerupManager, ADesignWithoutTheShuffleBuildsNothing) {
    PatchedAssets assets = WithPowerups({"Type1"});
    HarnessSettings settings;
    settings.assets = assets.Path();
    GameHarness harness(settings);
    PowerupManager& manager = StartedManager(harness);
    for (PowerupType kind : {PowerupType::Type1, PowerupType::Type2, PowerupType::Type3}) {
        // Type1 is in this design and still gives null, the same answer as for the two kinds that
        // are not listed.
        EXPECT_EQ(manager.GetPowerup(kind), nullptr) << ToString(kind);
    }
}

TEST(PowerupManager, ASecondShuffleEntryIsRefusedNamingFileAndField) {
    PatchedAssets assets = WithPowerups({"Type1", "Type2", "Type2"});
    HarnessSettings settings;
    settings.assets = assets.Path();
    GameHarness harness(settings);
    try {
        // The design is refused in the first frame and not while the harness is built, so the step
        // is what stands inside the try.
        harness.Step();
        FAIL() << "a second Type2 entry must stop start-up";
    } catch (const engine::AssetError& error) {
        // Entries 1 and 2 are both Type2. The error names index 2, the repeat, and not the first
        // of the pair.
        EXPECT_EQ(error.Field(), "powerups[2].powerupType");
        EXPECT_NE(std::string(error.what()).find("Design.json"), std::string::npos) << error.what();
    }
}

TEST(Powerup, FirstRunHasTheStartCountAndStoresNothingUntilTheFirstChange) {
    GameHarness harness;
    Powerup& shuffle = StartedShuffle(harness);
    EXPECT_EQ(shuffle.StorageKey(), "Powerup_Type2"); // the kind's name, not its number
    EXPECT_EQ(shuffle.Count(), 2);
    EXPECT_TRUE(shuffle.HasPowerups());
    // The 2 came from the design alone; reading it must not write the key. Adding 3 then stores
    // the sum, 5.
    EXPECT_FALSE(harness.Session().GetPreferences().HasKey(kKey));

    shuffle.AddPowerup(3);
    EXPECT_EQ(shuffle.Count(), 5);
    EXPECT_EQ(harness.Session().GetPreferences().GetInt(kKey), 5);
}

TEST(Powerup, ActivateAtOneSpendsItThenAtZeroAsksForTheBuyPopupWithTheShuffleAsPayload) {
    GameHarness harness(WithStoredCount(1));
    Powerup& shuffle = StartedShuffle(harness);
    BuyPopupRecorder popups(harness.Scene().CreateObject("Screens"));
    CountListener listener;

    shuffle.Activate();
    EXPECT_EQ(shuffle.Count(), 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(harness.Session().GetPreferences().GetInt(kKey, -1), 0);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(popups.payloads.empty());

    shuffle.Activate();
    EXPECT_EQ(shuffle.Count(), 0);
    EXPECT_EQ(listener.calls, 1); // nothing spent, nothing announced
    ASSERT_EQ(popups.payloads.size(), 1u);
    // The type is checked first because std::any_cast throws on a mismatch.
    ASSERT_EQ(popups.payloads[0].type(), typeid(PowerupType));
    EXPECT_EQ(std::any_cast<PowerupType>(popups.payloads[0]), PowerupType::Type2);
}

TEST(Powerup, ABuyPopupOpenerIsDroppedWithItsOwner) {
    GameHarness harness(WithStoredCount(0));
    Powerup& shuffle = StartedShuffle(harness);
    engine::GameObject& screens = harness.Scene().CreateObject("Screens");
    BuyPopupRecorder popups(screens);
    harness.Scene().Destroy(screens);
    // A frame passes so that the destruction is complete before the powerup asks for its popup.
    harness.Step();
    shuffle.Activate(); // no screens: nothing opens, nothing breaks
    EXPECT_TRUE(popups.payloads.empty());
    EXPECT_EQ(shuffle.Count(), 0);
}

TEST(Powerup, RemovingAtZeroOrBelowStoresZeroAndStillAnnounces) {
    struct Case {
        int stored;
        int countRead; // a stored count is used as it is
    };
    for (const Case entry : {Case{0, 0}, Case{-3, -3}}) {
        // The count is seeded when a harness is built, so each case needs its own session.
        GameHarness harness(WithStoredCount(entry.stored));
        Powerup& shuffle = StartedShuffle(harness);
        EXPECT_EQ(shuffle.Count(), entry.countRead);
        EXPECT_FALSE(shuffle.HasPowerups());
        CountListener listener;
        shuffle.RemovePowerup();
        // Removal has a floor of zero: -3 becomes 0 and not -4, and the stored value is corrected
        // with it. The event is raised even where 0 stays 0.
        EXPECT_EQ(shuffle.Count(), 0) << "stored " << entry.stored;
        EXPECT_EQ(harness.Session().GetPreferences().GetInt(kKey, -1), 0);
        EXPECT_EQ(listener.calls, 1);
    }
}

TEST(Powerup, ANegativeStoredCountOffersTheBuyPopup) {
    GameHarness harness(WithStoredCount(-2));
    Powerup& shuffle = StartedShuffle(harness);
    BuyPopupRecorder popups(harness.Scene().CreateObject("Screens"));
    shuffle.Activate();
    // Asking for the popup does not touch the count, so -2 is kept. The choice between spending
    // and asking thus treats negative counts like zero.
    EXPECT_EQ(shuffle.Count(), -2);
    EXPECT_EQ(popups.payloads.size(), 1u);
}

TEST(Powerup, AddingHasNoCapButStopsAtTheLargestCount) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    GameHarness harness(WithStoredCount(kLargest - 5));
    Powerup& shuffle = StartedShuffle(harness);
    CountListener listener;
    shuffle.AddPowerup(3);
    EXPECT_EQ(shuffle.Count(), kLargest - 2);
    shuffle.AddPowerup(3); // would wrap around to a negative count
    // The count stood at the largest int minus 2, so adding 3 would pass the range by one. The sum
    // is cut to the largest int, and the shortened change is stored and announced like a full one.
    EXPECT_EQ(shuffle.Count(), kLargest);
    EXPECT_EQ(harness.Session().GetPreferences().GetInt(kKey), kLargest);
    EXPECT_EQ(listener.calls, 2);
}

TEST(Powerup, IsUnlockedFromTheDisplayedUnlockLevelOn) {
    const int unlockLevel = 6; // the test design's
    // Saved levels count from 0: a saved 4 is displayed as 5 and stays locked, while a saved 5 is
    // displayed as 6, the unlock level itself, and is open.
    for (const auto& [savedLevel, unlocked] :
         std::vector<std::pair<int, bool>>{{4, false}, {5, true}, {9, true}}) {
        HarnessSettings settings;
        // The init-capture makes an ordinary variable, since C++17 does not allow a structured
        // binding to be captured by its plain name.
        settings.prepareSave = [savedLevel = savedLevel](engine::PreferencesStore& _store) {
            _store.SetInt("CurrentLevel", savedLevel);
        };
        GameHarness harness(settings);
        Powerup& shuffle = StartedShuffle(harness);
        EXPECT_EQ(shuffle.UnlockLevel(), unlockLevel);
        EXPECT_EQ(shuffle.IsUnlocked(), unlocked) << "saved level " << savedLevel;
    }
}
