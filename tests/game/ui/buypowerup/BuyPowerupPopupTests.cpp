/*
 * Covers the popup that sells powerup charges: what it shows, buying, the free charge, closing,
 * and the pause that lasts while it is open. A test starts a level with no charges and a chosen
 * balance, then taps the powerup button to bring the popup up and leaves it by one of its buttons.
 * Results are compared in the labels, the live powerup, the saved data and the stored preferences,
 * which must all agree.
 */
#include "support/GameHarness.hpp"
#include "support/UiFinger.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/SavedData.hpp"
#include "game/powerups/Powerup.hpp"
#include "game/powerups/PowerupManager.hpp"
#include "game/ui/buypowerup/BuyPowerupPopup.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UIManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::UiFinger;

namespace {

// The test design sells 3 charges for 150 coins.
constexpr int kPrice = 150;
// These are full paths from the page or popup down, since both are on screen together.
constexpr const char* kButton = "GameplayPage/BottomBar/PowerupSlot/Powerup";
constexpr const char* kBuy = "BuyPowerupPopup/Panel/Buy";
constexpr const char* kFree = "BuyPowerupPopup/Panel/Free";
constexpr const char* kClose = "BuyPowerupPopup/Panel/Close";

// Displayed level 6 (the powerup unlocked) with no charge left and that balance.
std::unique_ptr<GameHarness> WithBalance(int _coins) {
    HarnessSettings settings;
    // Captures the balance by value because the callback is kept in the settings and runs after
    // this lambda's line has finished.
    settings.prepareSave = [_coins](engine::PreferencesStore& _store) {
        _store.SetInt("Powerup_Type2", 0);
        _store.SetInt("SoftCurrency", _coins);
    };
    return GameHarness::ForLevel(5, settings);
}

// Returns the live powerup, so Count() gives the charges at the moment of the call and not those
// at the start.
Powerup& Shuffle() {
    return *GameManager::Instance()->GetPowerupManager().GetPowerup(PowerupType::Type2);
}

int Coins() {
    return SavedData::Instance().GetSoftCurrency();
}

float TimeScale(GameHarness& _harness) {
    return _harness.Scene().GetTime().timeScale;
}

// Covers both ways of being closed: the popup no longer exists, or it exists but is inactive.
bool PopupOpen(UiFinger& _finger) {
    const engine::GameObject* popup = _finger.Find("BuyPowerupPopup");
    return popup != nullptr && popup->IsActiveInHierarchy();
}

// The element has to exist and carry a label, so for the popup's texts call this only while it is
// open.
std::string Text(UiFinger& _finger, const std::string& _path) {
    return _finger.Find(_path)->GetComponent<engine::Label>()->GetText();
}

bool BuyInteractable(UiFinger& _finger) {
    return _finger.Find(kBuy)->GetComponent<engine::Button>()->IsInteractable();
}

// Presses the powerup button with no charge left: the popup opens.
void OpenPopup(GameHarness& _harness, UiFinger& _finger) {
    // With charges left the button would not lead here, which is why WithBalance stores a count of
    // zero.
    _finger.Tap(kButton);
    // A failure here leaves this helper only, and the test that called it goes on.
    ASSERT_TRUE(PopupOpen(_finger));
    ASSERT_EQ(TimeScale(_harness), 0.0f); // its pause runs as it opens
}

} // namespace

TEST(BuyPowerupPopup, ShowsTheBalanceAtOpeningThePackAndThePriceFromTheDesign) {
    auto harness = WithBalance(120);
    UiFinger finger(*harness);
    OpenPopup(*harness, finger);
    // Name, description and icon are compared with the design's own values, so editing those texts
    // does not break the test. Amount and price are fixed at 3 and 150.
    const PowerupInfo info = GameSettings::GetDesign().GetPowerupInfo(PowerupType::Type2);
    EXPECT_EQ(Text(finger, "BuyPowerupPopup/Panel/Balance/Coins"), "120");
    EXPECT_EQ(Text(finger, "BuyPowerupPopup/Panel/Title"), info.buyPopupName);
    EXPECT_EQ(Text(finger, "BuyPowerupPopup/Panel/Description"), info.buyPopupDescription);
    EXPECT_EQ(Text(finger, "BuyPowerupPopup/Panel/Buy/Amount"), "X3");
    EXPECT_EQ(Text(finger, "BuyPowerupPopup/Panel/Buy/Price"), "150");
    EXPECT_EQ(finger.Find("BuyPowerupPopup/Panel/Icon")->GetComponent<engine::Image>()->texture,
              info.buyPopupIcon);
    EXPECT_EQ(finger.Find("BuyPowerupPopup")->GetComponent<BuyPowerupPopup>()->powerupType,
              PowerupType::Type2);
}

TEST(BuyPowerupPopup, ABalanceEqualToThePriceBuysThePackAndLeavesZero) {
    auto harness = WithBalance(kPrice);
    UiFinger finger(*harness);
    OpenPopup(*harness, finger);
    EXPECT_TRUE(BuyInteractable(finger));
    finger.Tap(kBuy);
    EXPECT_EQ(Coins(), 0);
    // The price is taken from the stored balance too, so a restart right after buying would not
    // bring the coins back.
    EXPECT_EQ(harness->Session().GetPreferences().GetInt("SoftCurrency"), 0);
    EXPECT_EQ(Shuffle().Count(), 3);
    EXPECT_EQ(harness->Session().GetPreferences().GetInt("Powerup_Type2"), 3);
    // The badge on the page has the new count already.
    EXPECT_EQ(Text(finger, std::string(kButton) + "/Unlocked/Badge/Available/Count"), "3");
    EXPECT_FALSE(PopupOpen(finger));
    EXPECT_EQ(TimeScale(*harness), 1.0f);
}

TEST(BuyPowerupPopup, OneCoinShortTheBuyButtonIsInertAndTheRewardStillGrantsOneCharge) {
    auto harness = WithBalance(kPrice - 1);
    UiFinger finger(*harness);
    OpenPopup(*harness, finger);
    EXPECT_FALSE(BuyInteractable(finger));
    // Tapping the inert button must change nothing: the popup stays, the balance stays at 149 and
    // no charge is added.
    finger.Tap(kBuy);
    EXPECT_TRUE(PopupOpen(finger));
    EXPECT_EQ(Coins(), kPrice - 1);
    EXPECT_EQ(Shuffle().Count(), 0);

    // The free charge does not depend on the balance, and it gives 1 where the paid pack gives 3.
    finger.Tap(kFree);
    EXPECT_EQ(Shuffle().Count(), 1);
    EXPECT_EQ(Coins(), kPrice - 1); // free
    EXPECT_FALSE(PopupOpen(finger));
    EXPECT_EQ(TimeScale(*harness), 1.0f);
}

TEST(BuyPowerupPopup, TheBuyButtonsStateIsSetOnceAtOpening) {
    struct Case {
        int before;
        int whileOpen;
    };
    // Tries both directions. With 149 coins at opening, a later 1000 does not enable the button;
    // with 150 at opening, a later 0 does not disable it.
    for (const Case& entry : {Case{kPrice - 1, 1000}, Case{kPrice, 0}}) {
        auto harness = WithBalance(entry.before);
        UiFinger finger(*harness);
        OpenPopup(*harness, finger);
        const bool armed = BuyInteractable(finger);
        SavedData::Instance().SetSoftCurrency(entry.whileOpen);
        harness->Step(3);
        EXPECT_EQ(BuyInteractable(finger), armed) << entry.before;
        // The balance label is a snapshot as well and keeps the amount from the opening.
        EXPECT_EQ(Text(finger, "BuyPowerupPopup/Panel/Balance/Coins"), std::to_string(entry.before));
    }
}

TEST(BuyPowerupPopup, GameTimeStandsStillWhileOpenAndEveryWayOutRestoresIt) {
    for (const char* exit : {kBuy, kFree, kClose}) {
        // The balance equals the price, so the buy button works as a way out just like the other
        // two.
        auto harness = WithBalance(kPrice);
        UiFinger finger(*harness);
        OpenPopup(*harness, finger);
        const double frozenAt = harness->Scene().GetTime().time;
        harness->Step(10);
        // An exact comparison is right here: at time scale 0 the ten frames add nothing to game
        // time.
        EXPECT_EQ(harness->Scene().GetTime().time, frozenAt) << exit;

        finger.Tap(exit);
        EXPECT_EQ(TimeScale(*harness), 1.0f) << exit;
        EXPECT_FALSE(PopupOpen(finger)) << exit;
        // The scale is back at once, but the clock moves only with a frame, so one step is needed
        // before it can be seen running.
        harness->Step();
        EXPECT_GT(harness->Scene().GetTime().time, frozenAt) << exit;
    }
}
