/*
 * Drives the powerup button and its count badge in a full headless game, checking what they show
 * and which events a press raises. A test builds a harness for a saved level, sometimes with a
 * stored charge count, then taps through UiFinger and reads the outcome from the scene, the
 * powerup's own count or the recorded events. The helpers reach the game through its process-wide
 * singletons, so they need a living harness. Objects that use the harness are declared after it
 * and so are destroyed first.
 */
#include "support/GameHarness.hpp"
#include "support/UiFinger.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "engine/ui/Label.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/core/GameManager.hpp"
#include "game/powerups/Powerup.hpp"
#include "game/powerups/PowerupEvents.hpp"
#include "game/powerups/PowerupManager.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UIManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::PatchedAssets;
using testing_support::UiFinger;

namespace {

// The test design's powerup: Type2, unlocked from displayed level 6, 2 charges at first.
constexpr int kUnlockedLevel = 5; // saved index of displayed level 6
constexpr const char* kButton = "GameplayPage/BottomBar/PowerupSlot/Powerup";

std::string Path(const std::string& _below) {
    return std::string(kButton) + "/" + _below;
}

// The entry goes into the preferences file before the session is built, so the game starts from it
// as from a real save. ForLevel wraps this callback and sets the level after it has run.
HarnessSettings WithCount(int _count) {
    HarnessSettings settings;
    settings.prepareSave = [_count](engine::PreferencesStore& _store) {
        _store.SetInt("Powerup_Type2", _count);
    };
    return settings;
}

// Dereferences the lookup unchecked, so it needs a design that holds Type2; the last test swaps
// that type out and does not call this.
Powerup& Shuffle() {
    return *GameManager::Instance()->GetPowerupManager().GetPowerup(PowerupType::Type2);
}

// A popup waiting for its destruction counts as closed, although its object can still be found.
bool BuyPopupOpen() {
    const MenuPopup* popup = UIManager::Instance()->buyPowerupPopup.Get();
    return popup != nullptr && popup->GetGameObject().IsActiveInHierarchy() && !popup->IsDestroyPending();
}

// What the badge shows: its number, and which of its two looks is on.
struct BadgeLook {
    std::string count;
    bool available = false;
    bool buy = false;
    bool operator==(const BadgeLook&) const = default;
};

// Lets a failed EXPECT_EQ print the look in words, such as "0 buy" for {"0", false, true}.
std::ostream& operator<<(std::ostream& _out, const BadgeLook& _look) {
    return _out << _look.count << (_look.available ? " available" : "") << (_look.buy ? " buy" : "");
}

// The count is read even while the Available object is switched off, so a spent powerup can be
// checked as "0" together with the buy look.
BadgeLook Badge(UiFinger& _finger) {
    return {_finger.Find(Path("Unlocked/Badge/Available/Count"))->GetComponent<engine::Label>()->GetText(),
            _finger.Find(Path("Unlocked/Badge/Available"))->IsActiveSelf(),
            _finger.Find(Path("Unlocked/Badge/Buy"))->IsActiveSelf()};
}

// Records the tutorial-closed and count-changed events in the order raised,
// and whether the buy popup was already there when the step closed.
struct EventOrder {
    std::vector<std::string> raised;
    EventOrder() {
        BoardEvents::Instance().onTutorialUIClosed.Subscribe(*this, &EventOrder::OnClosed);
        PowerupEvents::Instance().onPowerupCountChanged.Subscribe(*this, &EventOrder::OnCount);
    }
    ~EventOrder() {
        BoardEvents::Instance().onTutorialUIClosed.Unsubscribe(*this, &EventOrder::OnClosed);
        PowerupEvents::Instance().onPowerupCountChanged.Unsubscribe(*this, &EventOrder::OnCount);
    }
    // The subscriptions belong to this very object: a copy would unsubscribe in its destructor
    // without ever having subscribed.
    EventOrder(const EventOrder&) = delete;
    EventOrder& operator=(const EventOrder&) = delete;
    // The popup is checked inside the handler, because afterwards nothing would tell whether it
    // opened before or after the step closed.
    void OnClosed() { raised.push_back(BuyPopupOpen() ? "closed after the popup" : "closed"); }
    // Reads the count while the event is being raised, so "count 0" also shows that the charge was
    // already gone by then.
    void OnCount() { raised.push_back("count " + std::to_string(Shuffle().Count())); }
};

} // namespace

TEST(UIPowerup, ShowsTheUnlockLevelAndTheLockedLookBelowItAndTheUnlockedLookFromIt) {
    struct Case {
        int savedLevel;
        bool unlocked;
    };
    // Saved 4 is displayed level 5 and saved 5 is displayed level 6, the two sides of the unlock
    // boundary.
    for (const Case& entry : {Case{0, false}, Case{4, false}, Case{5, true}, Case{8, true}}) {
        // Lives for one pass of the loop, so its session is gone before the next one is made.
        auto harness = GameHarness::ForLevel(entry.savedLevel);
        UiFinger finger(*harness);
        const std::string level = "displayed level " + std::to_string(entry.savedLevel + 1);
        // The label reads the same in both looks; only the looks differ.
        EXPECT_EQ(finger.Find(Path("Locked/Level"))->GetComponent<engine::Label>()->GetText(), "LVL6")
            << level;
        EXPECT_EQ(finger.Find(Path("Locked"))->IsActiveSelf(), !entry.unlocked) << level;
        EXPECT_EQ(finger.Find(Path("Unlocked"))->IsActiveSelf(), entry.unlocked) << level;
    }
}

TEST(UIPowerup, ALockedButtonUsesNothing) {
    auto harness = GameHarness::ForLevel(0);
    UiFinger finger(*harness);
    EventOrder order;
    finger.Tap(kButton);
    EXPECT_EQ(Shuffle().Count(), 2);
    EXPECT_FALSE(BuyPopupOpen());
    EXPECT_TRUE(order.raised.empty());
}

TEST(UIPowerup, APressClosesTheTutorialStepBeforeItSpendsAChargeOrOpensTheBuyPopup) {
    // One stored charge gives both outcomes in two presses: the first spends it, the second finds
    // none left.
    auto harness = GameHarness::ForLevel(kUnlockedLevel, WithCount(1));
    UiFinger finger(*harness);
    EventOrder order;
    finger.Tap(kButton);
    EXPECT_EQ(order.raised, (std::vector<std::string>{"closed", "count 0"}));
    EXPECT_FALSE(BuyPopupOpen());

    order.raised.clear();
    finger.Tap(kButton);
    EXPECT_EQ(order.raised, std::vector<std::string>{"closed"}); // no charge spent
    EXPECT_TRUE(BuyPopupOpen());
    EXPECT_EQ(Shuffle().Count(), 0);
}

TEST(CountBadge, ShowsTheChargesLeftAndTheBuyLookAtNone) {
    auto harness = GameHarness::ForLevel(kUnlockedLevel);
    UiFinger finger(*harness);
    EXPECT_EQ(Badge(finger), (BadgeLook{"2", true, false}));
    finger.Tap(kButton);
    EXPECT_EQ(Badge(finger), (BadgeLook{"1", true, false}));
    finger.Tap(kButton);
    EXPECT_EQ(Badge(finger), (BadgeLook{"0", false, true}));
    EXPECT_EQ(harness->Session().GetPreferences().GetInt("Powerup_Type2"), 0);

    // Any change of the count shows at once, wherever it comes from.
    Shuffle().AddPowerup(1);
    // No frame is stepped after AddPowerup, so the badge must have changed within that call.
    EXPECT_EQ(Badge(finger), (BadgeLook{"1", true, false}));
}

TEST(CountBadge, AStoredNegativeCountShowsAsItIsWithTheBuyLook) {
    auto harness = GameHarness::ForLevel(kUnlockedLevel, WithCount(-3));
    UiFinger finger(*harness);
    EXPECT_EQ(Badge(finger), (BadgeLook{"-3", false, true}));
}

TEST(UIPowerup, WithNoShuffleInTheDesignTheButtonIsHidden) {
    // Declared before the harness, so the patched folder outlives the session that reads from it.
    PatchedAssets assets("Settings/Design",
                         [](nlohmann::json& _design) { _design["powerups"][0]["powerupType"] = "Type1"; });
    HarnessSettings settings;
    settings.assets = assets.Path();
    // The level would unlock Type2, so the hidden button comes from the missing powerup and not
    // from the level.
    auto harness = GameHarness::ForLevel(kUnlockedLevel, settings);
    UiFinger finger(*harness);
    ASSERT_NE(finger.Find(kButton), nullptr);
    EXPECT_FALSE(finger.Find(kButton)->IsActiveSelf());
    EXPECT_NE(finger.TapProblem(kButton), "");
}
