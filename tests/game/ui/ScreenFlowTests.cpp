/*
 * Plays the game's menu flow from start to finish: level start, win, loss, restart, settings, main
 * page, skip and typed level. A test builds a harness, optionally with a prepared save, then taps
 * elements by path and steps frames until the expected page or popup is current. Results are read
 * back twice, from the label texts a player sees and from the game state behind them in SavedData,
 * GameManager and UIManager. That state is reached through Instance(), so the harness has to be
 * built first. Changes of screen take frames to settle, which is why steps stand between a tap and
 * its checks.
 */
#include "ScreenDriver.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Hearts.hpp"
#include "game/core/SavedData.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/ui/levelwin/LevelWinPopup.hpp"
#include "game/ui/mainpage/MainMenu.hpp"
#include "game/ui/mainpage/UILevel.hpp"

#include <gtest/gtest.h>

using namespace game;
using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::PatchedAssets;
using testing_support::ScreenDriver;

namespace {

// Level indexes count from zero and the labels from one, so index 0 is read back as "Lv 1".
constexpr int kStraight = 0; // one column: cutting C0_R1 and C0_R0 wins
constexpr int kDockFull = 1; // cutting C0_R0 and C1_R0 loses

// The callback is only stored here and the harness runs it later, so whatever it captures by
// reference must still exist when the harness is built. A null callback leaves the save as it is.
HarnessSettings WithSave(std::function<void(engine::PreferencesStore&)> _prepare,
                         std::filesystem::path _assets = testing_support::TestAssets()) {
    HarnessSettings settings;
    settings.assets = std::move(_assets);
    settings.prepareSave = std::move(_prepare);
    return settings;
}

// Reads the running game's hearts, not the stored "Hearts" preference that some tests fill in
// beforehand.
int LivesLeft() {
    return GameManager::Instance()->GetHearts().currentHearts;
}

// Cuts the only column and steps until the level is won.
void Win(GameHarness& _harness) {
    // The listener lives on the stack and the event refers to it, so it has to be unsubscribed
    // before this function returns.
    struct Listener {
        bool won = false;
        void OnWin() { won = true; }
    } listener;
    LevelEvents::Instance().onLevelWin.Subscribe(listener, &Listener::OnWin);
    _harness.Drag({"C0_R1", "C0_R0"});
    // The result is dropped on purpose of the check below: after 600 frames without a win,
    // listener.won is still false and the assertion reports it.
    _harness.StepUntil([&] { return listener.won; }, 600);
    LevelEvents::Instance().onLevelWin.Unsubscribe(listener, &Listener::OnWin);
    // Comes after Unsubscribe because a failed ASSERT returns at once and would leave the event
    // pointing at a dead listener. It ends this helper only; the calling test carries on.
    ASSERT_TRUE(listener.won);
}
// Makes the losing cut and returns without waiting. Callers wait for LevelDiePopup themselves
// before they read lives or tap.
void Lose(GameHarness& _harness) {
    _harness.Drag({"C0_R0", "C1_R0"});
}

} // namespace

TEST(Screens, ACreatedLevelOpensAFreshGameplayPageShowingTheLevelNumber) {
    auto harness = GameHarness::ForLevel(kStraight);
    ScreenDriver screens(*harness);
    EXPECT_EQ(screens.Page(), "GameplayPage");
    EXPECT_EQ(screens.Popup(), "");
    EXPECT_EQ(screens.Text("TopBar/Level"), "Lv 1");
    EXPECT_FALSE(screens.IsShown("TopBar/Hard")); // the test level is not hard
    EXPECT_TRUE(UIManager::Instance()->IsGameplayPageOpen());
}

TEST(Screens, TwoRequestsForOneKindInAFrameLeaveOnlyTheSecondCopy) {
    auto harness = GameHarness::ForLevel(kStraight);
    UIManager& manager = *UIManager::Instance();
    // Each call makes a new copy and the second call replaces the first, which is never opened.
    MenuPopup& first = manager.SettingsPopup();
    MenuPopup& second = manager.SettingsPopup();
    second.Open();
    // A plain reference would dangle once the frame ends, so the first copy is followed through a
    // Ref, which can be asked whether its target is still alive.
    engine::Ref<MenuPopup> firstRef(first);
    EXPECT_TRUE(firstRef.IsAlive()); // until the end of the frame
    harness->Step();
    EXPECT_FALSE(firstRef.IsAlive());
    // Compares addresses, since both copies are of the same kind and only identity tells them
    // apart.
    EXPECT_EQ(manager.currentPopup.Get(), &second);

    // Another popup replaces it; the page stays.
    manager.LevelDiePopup().Open();
    // The replaced popup goes at the end of the frame, so the step is needed before its Ref reads
    // as dead.
    harness->Step();
    EXPECT_FALSE(manager.settingsPopup.IsAlive());
    EXPECT_TRUE(manager.IsGameplayPageOpen());
}

TEST(Screens, AWinShowsTheWonPopupAfterItsDelayAndContinueStartsTheNextLevel) {
    auto harness = GameHarness::ForLevel(kStraight);
    ScreenDriver screens(*harness);
    Win(*harness);
    // Stops 0.2 s short of the popup's delay: no popup yet, but the confetti is already showing.
    // The wait below then has 20 frames to cover the rest.
    harness->StepSeconds(1.0f);
    EXPECT_EQ(screens.Popup(), "");
    EXPECT_TRUE(screens.IsShown("Confetti"));
    ASSERT_TRUE(screens.WaitForPopup("LevelWinPopup", 20)); // 1.2 s after the win
    harness->Step();
    EXPECT_EQ(screens.Text("Panel/Hearts/Timer"), "MAX");
    EXPECT_EQ(screens.Text("Panel/Hearts/Count"), "5");
    // Nothing was stored for the currency, so 100 is the balance a new save starts with, and the
    // win alone adds nothing to it.
    EXPECT_EQ(screens.Text("Panel/Coins/Count"), "100");
    EXPECT_EQ(screens.Text("TopBar/Level"),
              "Lv 1"); // the won level's number, though the saved level moved on

    ASSERT_TRUE(screens.Tap("Panel/Continue"));
    // Leaves time for the popup to go and the next level's page to come up before both are
    // checked.
    harness->Step(10);
    EXPECT_EQ(screens.Popup(), "");
    EXPECT_EQ(screens.Text("TopBar/Level"), "Lv 2");
    EXPECT_EQ(SavedData::Instance().GetSoftCurrency(), 100); // no reward taken
}

TEST(Screens, FifteenRewardCoinsFlyAndCountOneByOneThenTheNextScreenFollows) {
    // Declared before the harness, so it is destroyed after it and the patched folder outlasts the
    // game that loads from it.
    PatchedAssets assets("Settings/Design",
                         [](nlohmann::json& _design) { _design["coinsInfo"]["coinsPerLevel"] = 5; });
    auto harness = GameHarness::ForLevel(kStraight, WithSave(nullptr, assets.Path()));
    ScreenDriver screens(*harness);
    Win(*harness);
    ASSERT_TRUE(screens.WaitForPopup("LevelWinPopup", 200));
    ASSERT_TRUE(screens.Tap("Panel/Reward"));
    // Refers straight into the live popup, so it is used only for the two checks that follow.
    // Later checks look things up by path, because the popup is gone by the end.
    LevelWinPopup& popup =
        *engine::UiQuery::Find(screens.Events(), "LevelWinPopup")->GetComponent<LevelWinPopup>();
    EXPECT_FALSE(popup.rvButton->IsInteractable());
    // Three times the patched 5 coins per level, so the final balance is 100 + 15 = 115.
    EXPECT_EQ(popup.coinsToAdd, 15);
    std::vector<int> balances;
    // The condition also records: it notes the balance whenever it differs from the last one
    // noted, giving a rising list such as 100, 101, 102 up to 115. Coins landing in the same frame
    // make one entry, so the list can be shorter than the number of coins.
    harness->StepUntil(
        [&] {
            const int balance = SavedData::Instance().GetSoftCurrency();
            if (balances.empty() || balances.back() != balance) {
                balances.push_back(balance);
            }
            return balance == 115;
        },
        120);
    // Must be fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(balances.empty());
    EXPECT_EQ(balances.back(), 115);
    // Six entries mean at least five separate changes; a single lump payment would give two at
    // most.
    EXPECT_GE(balances.size(), 6u); // counted as they land over many frames, not at once
    // The stored preference has to follow as well, not just the value held in memory.
    EXPECT_EQ(harness->Session().GetPreferences().GetInt("SoftCurrency"), 115);
    EXPECT_EQ(screens.Text("Panel/Coins/Count"), "115");
    // 0.4 s after the last coin the popup leaves for the next level.
    harness->StepSeconds(0.3f);
    // The two waits bracket the 0.4 s delay: after 0.3 s the popup is still there, after 0.3 + 0.2
    // = 0.5 s it has gone.
    EXPECT_EQ(screens.Popup(), "LevelWinPopup");
    harness->StepSeconds(0.2f);
    harness->Step(5);
    EXPECT_EQ(screens.Popup(), "");
    EXPECT_EQ(screens.Text("TopBar/Level"), "Lv 2");
}

TEST(Screens, ContinueDuringTheCoinFlightCreditsOnlyTheCoinsThatLanded) {
    auto harness = GameHarness::ForLevel(kStraight);
    ScreenDriver screens(*harness);
    Win(*harness);
    ASSERT_TRUE(screens.WaitForPopup("LevelWinPopup", 200));
    ASSERT_TRUE(screens.Tap("Panel/Reward"));
    // Stops as soon as the first coin is credited, while the others are still on their way.
    harness->StepUntil([] { return SavedData::Instance().GetSoftCurrency() > 100; }, 120);
    ASSERT_TRUE(screens.Tap("Panel/Continue"));
    // Read after the tap because Tap steps five frames of its own, in which more coins may land.
    // That is why a range is checked and not an exact sum.
    const int credited = SavedData::Instance().GetSoftCurrency();
    EXPECT_GT(credited, 100);
    EXPECT_LT(credited, 130);
    harness->StepSeconds(2.0f);
    // Two seconds are enough for the remaining coins to have landed, so an unchanged balance shows
    // that leaving the popup drops them.
    EXPECT_EQ(SavedData::Instance().GetSoftCurrency(), credited);
}

TEST(Screens, APageDestroyedBeforeItsDelayNeverOpensItsPopup) {
    auto harness = GameHarness::ForLevel(kStraight);
    ScreenDriver screens(*harness);
    Win(*harness);
    // 0.3 s is well inside the popup's 1.2 s delay. The 2 s after the restart run far past it, so
    // a delay still pending from the old page would have shown itself.
    harness->StepSeconds(0.3f);
    ASSERT_TRUE(screens.Tap("TopBar/Restart")); // a fresh page and level, before the popup's delay
    harness->StepSeconds(2.0f);
    EXPECT_EQ(screens.Popup(), "");
    EXPECT_EQ(screens.Page(), "GameplayPage");
}

TEST(Screens, ARestartKeepsTheHeartsAndTheSavedLevel) {
    auto harness = GameHarness::ForLevel(kDockFull);
    ScreenDriver screens(*harness);
    // Cutting this one cell does not lose the level; it only leaves a visible change for the
    // restart to undo.
    harness->Drag({"C1_R0"});
    harness->Step(30);
    // Fatal, because finding the cell again later proves a rebuild only if it was really gone
    // here.
    ASSERT_EQ(harness->Find("C1_R0"), nullptr);
    ASSERT_TRUE(screens.Tap("TopBar/Restart"));
    harness->Step(5);
    EXPECT_NE(harness->Find("C1_R0"), nullptr); // rebuilt from its template
    EXPECT_EQ(LivesLeft(), 5);
    EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), kDockFull);
    EXPECT_EQ(screens.Page(), "GameplayPage");
}

TEST(Screens, LostWithOneLifeTryAgainAsksForLivesAndClosingGoesToTheMainPage) {
    auto harness = GameHarness::ForLevel(
        kDockFull, WithSave([](engine::PreferencesStore& _store) { _store.SetInt("Hearts", 1); }));
    ScreenDriver screens(*harness);
    Lose(*harness);
    ASSERT_TRUE(screens.WaitForPopup("LevelDiePopup", 300));
    // The life is taken by the loss itself, before the player chooses anything in the popup.
    EXPECT_EQ(LivesLeft(), 0);
    ASSERT_TRUE(screens.Tap("Panel/TryAgain"));
    harness->Step(3);
    EXPECT_EQ(screens.Popup(), "OutOfLivesPopup");
    // The cast throws when the payload is empty or not a bool, so this also checks that a payload
    // was passed. The same popup opened from the main page has none.
    EXPECT_TRUE(std::any_cast<bool>(UIManager::Instance()->outOfLivesPopup->popupInfo));
    EXPECT_EQ(screens.Text("Panel/Refill/Cost/Text"), "250");
    EXPECT_EQ(screens.Text("Panel/NextLife/Timer"), "20:00");
    // Elements are matched by path ending, so the popup's name is included to pick its own close
    // button.
    ASSERT_TRUE(screens.Tap("OutOfLivesPopup/Panel/Close"));
    harness->Step(3);
    EXPECT_EQ(screens.Popup(), "");
    EXPECT_EQ(screens.Page(), "MainPage");
    EXPECT_FALSE(UIManager::Instance()->IsGameplayPageOpen());
}

// The counterpart of the one-life case: 2 - 1 = 1 life is left, so Try Again goes straight back
// into the level without asking for lives.
TEST(Screens, LostWithTwoLivesTryAgainRestartsAtOnce) {
    auto harness = GameHarness::ForLevel(
        kDockFull, WithSave([](engine::PreferencesStore& _store) { _store.SetInt("Hearts", 2); }));
    ScreenDriver screens(*harness);
    Lose(*harness);
    ASSERT_TRUE(screens.WaitForPopup("LevelDiePopup", 300));
    ASSERT_TRUE(screens.Tap("Panel/TryAgain"));
    harness->Step(5);
    EXPECT_EQ(screens.Popup(), "");
    EXPECT_EQ(screens.Page(), "GameplayPage");
    EXPECT_EQ(LivesLeft(), 1);
    EXPECT_NE(harness->Find("C0_R0"), nullptr);
}

TEST(Screens, ARefillCostsExactlyItsPriceAndOneCoinShortIsRefused) {
    // The pair sits on either side of the price of 250: an equal balance is enough, one coin less
    // is not.
    struct Case {
        int coins;
        bool affordable;
    };
    // Each case gets a new harness, so hearts, coins and level from the first do not leak into the
    // second.
    for (const Case item : {Case{250, true}, Case{249, false}}) {
        auto harness = GameHarness::ForLevel(kDockFull, WithSave([&](engine::PreferencesStore& _store) {
                                                 _store.SetInt("Hearts", 1);
                                                 _store.SetInt("SoftCurrency", item.coins);
                                             }));
        ScreenDriver screens(*harness);
        Lose(*harness);
        ASSERT_TRUE(screens.WaitForPopup("LevelDiePopup", 300));
        ASSERT_TRUE(screens.Tap("Panel/TryAgain"));
        harness->Step(2);
        engine::GameObject* refill = engine::UiQuery::Find(screens.Events(), "Panel/Refill");
        ASSERT_NE(refill, nullptr);
        EXPECT_EQ(refill->GetComponent<engine::Button>()->IsInteractable(), item.affordable) << item.coins;
        // The tap has to arrive in both cases. Tap reports whether the element is reached, not
        // whether the button is interactable, so with 249 coins it succeeds and must still change
        // nothing.
        ASSERT_TRUE(screens.Tap("Panel/Refill"));
        harness->Step(5);
        if (item.affordable) {
            // 250 - 250 = 0 coins, and the lives go from 0 to the full 5 in one purchase.
            EXPECT_EQ(SavedData::Instance().GetSoftCurrency(), 0);
            EXPECT_EQ(LivesLeft(), 5);
            EXPECT_EQ(screens.Popup(), "");
            EXPECT_EQ(screens.Page(), "GameplayPage");
        } else {
            EXPECT_EQ(SavedData::Instance().GetSoftCurrency(), 249);
            EXPECT_EQ(screens.Popup(), "OutOfLivesPopup");
        }
    }
}

TEST(Screens, TheFreeLifeGrantsLivesAndStartsTheLevel) {
    auto harness = GameHarness::ForLevel(
        kDockFull, WithSave([](engine::PreferencesStore& _store) { _store.SetInt("Hearts", 1); }));
    ScreenDriver screens(*harness);
    Lose(*harness);
    ASSERT_TRUE(screens.WaitForPopup("LevelDiePopup", 300));
    ASSERT_TRUE(screens.Tap("Panel/TryAgain"));
    harness->Step(2);
    ASSERT_TRUE(screens.Tap("Panel/FreeLife"));
    harness->Step(5);
    // The loss left 0 lives and the free one makes 1, unlike the paid refill, which fills up to 5.
    EXPECT_EQ(LivesLeft(), 1);
    EXPECT_EQ(screens.Page(), "GameplayPage");
    EXPECT_NE(harness->Find("C0_R0"), nullptr);
}

TEST(Screens, SettingsPauseTheGameAndOfferTheWayHomeOnlyOverAPlayedLevel) {
    auto harness = GameHarness::ForLevel(kStraight);
    ScreenDriver screens(*harness);
    ASSERT_TRUE(screens.Tap("TopBar/Pause"));
    EXPECT_EQ(screens.Popup(), "SettingsPopup");
    // Only game time stops. Frames still run and input is still handled, which is what lets the
    // popup be closed while paused.
    EXPECT_EQ(harness->Scene().GetTime().timeScale, 0.0f);
    EXPECT_TRUE(screens.IsShown("SettingsPopup/Panel/Home"));
    ASSERT_TRUE(screens.Tap("SettingsPopup/Panel/Resume"));
    harness->Step();
    EXPECT_EQ(harness->Scene().GetTime().timeScale, 1.0f);
    EXPECT_EQ(screens.Popup(), "");

    // Home: the heart warning, quit only; quitting costs a life and opens the main page.
    ASSERT_TRUE(screens.Tap("TopBar/Pause"));
    ASSERT_TRUE(screens.Tap("Panel/Home"));
    harness->Step(2);
    EXPECT_EQ(screens.Popup(), "HeartWarningPopup");
    EXPECT_EQ(harness->Scene().GetTime().timeScale, 0.0f); // paused again as it opens
    EXPECT_TRUE(screens.IsShown("HeartWarningPopup/Panel/Quit"));
    // Opened from the settings, the warning has no Retry; leaving the level is its one offer
    // besides staying.
    EXPECT_FALSE(screens.IsShown("HeartWarningPopup/Panel/Retry"));
    ASSERT_TRUE(screens.Tap("HeartWarningPopup/Panel/Quit"));
    harness->Step(2);
    EXPECT_EQ(harness->Scene().GetTime().timeScale, 1.0f);
    // Quitting a level in play costs a life: 5 - 1 = 4.
    EXPECT_EQ(LivesLeft(), 4);
    EXPECT_EQ(screens.Page(), "MainPage");

    // From the main page the settings have no way home.
    ASSERT_TRUE(screens.Tap("TopBar/Settings"));
    harness->Step();
    EXPECT_EQ(screens.Popup(), "SettingsPopup");
    EXPECT_FALSE(screens.IsShown("SettingsPopup/Panel/Home"));
}

TEST(Screens, AHeartWarningQuitWithNoLivesTakesNoneAndOpensTheMainPage) {
    auto harness = GameHarness::ForLevel(kStraight);
    ScreenDriver screens(*harness);
    // Set on the running game, because a save with no hearts would land on the main page and there
    // would be no level to quit.
    GameManager::Instance()->GetHearts().currentHearts = 0;
    ASSERT_TRUE(screens.Tap("TopBar/Pause"));
    ASSERT_TRUE(screens.Tap("Panel/Home"));
    harness->Step(2);
    ASSERT_TRUE(screens.Tap("HeartWarningPopup/Panel/Quit"));
    harness->Step(2);
    // The count stops at zero and does not go to -1.
    EXPECT_EQ(LivesLeft(), 0);
    EXPECT_EQ(screens.Page(), "MainPage");
}

TEST(Screens, TheSoundSwitchPressedTwiceWritesFalseThenTrue) {
    auto harness = GameHarness::ForLevel(kStraight);
    ScreenDriver screens(*harness);
    ASSERT_TRUE(screens.Tap("TopBar/Pause"));
    EXPECT_TRUE(screens.IsShown("Sound/Switch/On")); // nothing stored: on
    EXPECT_TRUE(screens.IsShown("Vibration/Switch/On"));
    // Lets the test see what is written to the preferences, where the switches are kept as the
    // words "True" and "False" and not as numbers.
    engine::PreferencesStore& store = harness->Session().GetPreferences();
    ASSERT_TRUE(screens.Tap("Sound/Switch"));
    EXPECT_EQ(store.GetString("SoundOn"), "False");
    EXPECT_TRUE(screens.IsShown("Sound/Switch/Off"));
    ASSERT_TRUE(screens.Tap("Sound/Switch"));
    EXPECT_EQ(store.GetString("SoundOn"), "True");
    EXPECT_TRUE(screens.IsShown("Sound/Switch/On"));
    ASSERT_TRUE(screens.Tap("Vibration/Switch"));
    EXPECT_EQ(store.GetString("HapticOn"), "False");
    // The value the game reads has to change together with the stored word.
    EXPECT_FALSE(SavedData::Instance().GetHapticOn());
}

TEST(Screens, TheMainPagePlacesTheLevelPathAroundTheCurrentLevel) {
    // A node's height is its level minus the current level plus 1.5. For current level 10, level 8
    // sits at 8 - 10 + 1.5 = -0.5 and level 14 at 5.5. Two levels below and four above are listed;
    // at level 1 there are none below, which leaves five nodes.
    struct Case {
        int displayLevel;
        std::vector<int> levels;
        std::vector<float> heights; // in node heights
        int reached;                // nodes up to this level show the reached look
    };
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5}, {1.5f, 2.5f, 3.5f, 4.5f, 5.5f}, 1},
        {10, {8, 9, 10, 11, 12, 13, 14}, {-0.5f, 0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f}, 10},
    };
    for (const Case& item : cases) {
        auto harness = std::make_unique<GameHarness>(WithSave([&](engine::PreferencesStore& _store) {
            // The save holds the zero-based index, so displayed level 10 is stored as 9.
            _store.SetInt("CurrentLevel", item.displayLevel - 1);
            _store.SetInt("Hearts", 0); // no lives: the landing opens the main page
        }));
        ScreenDriver screens(*harness);
        ASSERT_TRUE(screens.WaitForPage("MainPage", 30));
        harness->Step();
        const MainMenu& menu = *engine::UiQuery::Find(screens.Events(), "MainPage")->GetComponent<MainMenu>();
        // Fatal, because the loop indexes levelList by the expected size.
        ASSERT_EQ(menu.levelList.size(), item.levels.size());
        for (std::size_t index = 0; index < item.levels.size(); ++index) {
            const UILevel& node = *menu.levelList[index];
            EXPECT_EQ(node.unlockedLevel->text, std::to_string(item.levels[index]));
            EXPECT_FLOAT_EQ(node.GetComponent<engine::RectTransform>()->GetAnchoredPosition().y,
                            menu.uiLevelHeight * item.heights[index]);
            // The current level counts as reached, hence <= here and > for the locked look:
            // exactly one of the two is active on a node.
            EXPECT_EQ(node.unlocked->IsActiveSelf(), item.levels[index] <= item.reached);
            EXPECT_EQ(node.locked->IsActiveSelf(), item.levels[index] > item.reached);
        }
        EXPECT_EQ(screens.Text("TopBar/Hearts/Count"), "0");
        EXPECT_EQ(screens.Text("TopBar/Hearts/Timer"), "20:00");
        EXPECT_EQ(screens.Text("TopBar/Coins/Count"), "100");

        // Play with no lives: the out-of-lives popup, without payload; closing leaves the main page.
        ASSERT_TRUE(screens.Tap("Play"));
        EXPECT_EQ(screens.Popup(), "OutOfLivesPopup");
        ASSERT_TRUE(screens.Tap("OutOfLivesPopup/Panel/Close"));
        harness->Step(2);
        EXPECT_EQ(screens.Page(), "MainPage");
        EXPECT_EQ(screens.Popup(), "");
    }
}

TEST(Screens, PlayOnTheMainPageStartsTheLevelAndTheGameplayPageReplacesIt) {
    auto harness = std::make_unique<GameHarness>(WithSave([](engine::PreferencesStore& _store) {
        _store.SetInt("CurrentLevel", 200); // past the chained levels
    }));
    ScreenDriver screens(*harness);
    ASSERT_TRUE(screens.WaitForPage("MainPage", 30));
    ASSERT_TRUE(screens.Tap("Play"));
    ASSERT_TRUE(screens.WaitForPage("GameplayPage", 30));
    // Index 200 is shown as 201; the number keeps counting even where the levels no longer follow
    // the chain.
    EXPECT_EQ(screens.Text("TopBar/Level"), "Lv 201");
}

TEST(Screens, SkipMovesTheSavedLevelOnWithoutAWinOrALostLife) {
    auto harness = GameHarness::ForLevel(kStraight);
    ScreenDriver screens(*harness);
    engine::GameObject* skip = engine::UiQuery::Find(screens.Events(), "BottomBar/Skip");
    ASSERT_NE(skip, nullptr);
    // The button is present from the start but scaled to zero, so finding it does not mean that a
    // player can see it.
    EXPECT_EQ(skip->GetTransform().GetLocalScale().x, 0.0f); // not shown yet
    // By 10.5 s the button has grown to full size and can be tapped.
    harness->StepSeconds(10.5f);
    EXPECT_EQ(skip->GetTransform().GetLocalScale().x, 1.0f);
    ASSERT_TRUE(screens.Tap("BottomBar/Skip"));
    harness->Step(5);
    EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), 1);
    EXPECT_EQ(LivesLeft(), 5);
    EXPECT_EQ(screens.Text("TopBar/Level"), "Lv 2");
    EXPECT_EQ(harness->analytics->events.size(), 2u); // two starts, no finish
}

TEST(Screens, TheTypedLevelStartsThatLevelAndRefusesNumbersBelowOne) {
    auto harness = GameHarness::ForLevel(kStraight);
    ScreenDriver screens(*harness);
    engine::GameObject* tools = engine::UiQuery::Find(screens.Events(), "DebugTools");
    ASSERT_NE(tools, nullptr);
    EXPECT_FALSE(tools->IsActiveInHierarchy()); // not shown to players
    // The tools are switched on by hand, since the input field can only be tried out while it is
    // active.
    tools->SetActive(true);
    engine::InputField& field =
        *engine::UiQuery::Find(screens.Events(), "LevelField")->GetComponent<engine::InputField>();
    // Zero is below the first level, the empty text holds no number, and "4x" must be refused
    // whole and not read as 4.
    for (const char* refused : {"0", "", "4x"}) {
        // The text is set between Select and Deselect, so it passes through a complete edit the
        // way a player's typing would.
        field.Select();
        field.SetText(refused);
        field.Deselect();
        harness->Step(2);
        EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), 0) << refused;
    }
    field.Select();
    field.SetText("12");
    field.Deselect();
    harness->Step(5);
    // The typed number is the displayed one: 12 is saved as index 11 and shown again as "Lv 12".
    EXPECT_EQ(SavedData::Instance().GetCurrentLevel(), 11);
    EXPECT_EQ(screens.Text("TopBar/Level"), "Lv 12");
}
