/*
 * Ties names used in screen templates to the game's interface components. A registration gives a
 * component kind its name, optionally a binder that copies template fields into the component, and
 * the methods that buttons and other widgets can invoke by name. The strings are the contract with
 * the templates: renaming a C++ member leaves them valid, while changing a string cuts off the
 * templates that use it. Order matters little here, except that the shared switch binder is
 * defined before its two uses.
 */
#include "game/ui/core/UiTypes.hpp"

#include "engine/ui/UiFields.hpp"
#include "engine/ui/UiRegistry.hpp"
#include "game/ui/core/InfoOverlay.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/ScaleDownButton.hpp"
#include "game/ui/core/UIManager.hpp"
#include "game/ui/gameplay/DebugLevel.hpp"
#include "game/ui/gameplay/GameplayPage.hpp"
#include "game/ui/gameplay/RestartButton.hpp"
#include "game/ui/gameplay/SkipButton.hpp"
#include "game/ui/gameplay/UIGoal.hpp"
#include "game/ui/gdpr/GDPRPopup.hpp"
#include "game/ui/goal/GoalPopup.hpp"
#include "game/ui/heartwarning/HeartWarningPopup.hpp"
#include "game/ui/leveldie/LevelDiePopup.hpp"
#include "game/ui/levelwin/LevelWinCoin.hpp"
#include "game/ui/levelwin/LevelWinPopup.hpp"
#include "game/ui/mainpage/MainMenu.hpp"
#include "game/ui/mainpage/UILevel.hpp"
#include "game/ui/outoflives/OutOfLivesPopup.hpp"
#include "game/ui/settings/HapticButton.hpp"
#include "game/ui/powerup/PowerupUiTypes.hpp"
#include "game/ui/settings/SettingsPopup.hpp"
#include "game/ui/settings/SoundButton.hpp"

namespace game {

void UiTypes::Register() {
    using engine::UiFields;
    engine::UiRegistry& registry = engine::UiRegistry::Instance();
    // The holes are a list of references, so one overlay can leave several areas open to touches.
    registry.Register<InfoOverlay>("InfoOverlay", [](InfoOverlay& _overlay, UiFields& _fields) {
        _fields.References("holes", _overlay.holes);
    });
    registry.Register<ScaleDownButton>("ScaleDownButton", [](ScaleDownButton& _button, UiFields& _fields) {
        // The component's own value is passed as the fallback, which keeps the default of 0.9 in
        // one place, its header.
        _button.pressedScale = _fields.Float("pressedScale", _button.pressedScale);
        // Time and curve take their fallbacks from here instead, since the component declares its
        // animation without initial values.
        _button.scaleAnimCurve.time = _fields.Float("time", 0.08f);
        _button.scaleAnimCurve.curve = _fields.Curve(
            "curve", engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}));
    });
    // A null binder means that no fields are read for this kind; only the action is offered.
    registry.Register<MenuPage>("MenuPage", nullptr).Action("ClosePage", &MenuPage::ClosePage);
    // The payload is not a template field, because the opener supplies it at run time.
    registry.Register<MenuPopup>("MenuPopup", nullptr).Action("ClosePopup", &MenuPopup::ClosePopup);

    // Confetti is bound as a list, while the other two fields are single references.
    registry
        .Register<GameplayPage>("GameplayPage",
                                [](GameplayPage& _page, UiFields& _fields) {
                                    _fields.Reference("level", _page.level);
                                    _fields.References("confetti", _page.confetti);
                                    _fields.Reference("hardLevelIndicator", _page.hardLevelIndicator);
                                })
        .Action("OnSettingsButton", &GameplayPage::OnSettingsButton)
        .Action("OnSkipButton", &GameplayPage::OnSkipButton)
        .Action("ResetProgress", &GameplayPage::ResetProgress);
    // Needs no fields: the action alone connects the button to its handler.
    registry.Register<RestartButton>("RestartButton", nullptr)
        .Action("OnRestartButton", &RestartButton::OnRestartButton);
    registry
        .Register<SkipButton>("SkipButton",
                              [](SkipButton& _button, UiFields& _fields) {
                                  // Both times fall back to the values the component already
                                  // holds, so a template may give just one of them.
                                  _button.showDelay = _fields.Float("showDelay", _button.showDelay);
                                  _button.showTime = _fields.Float("showTime", _button.showTime);
                              })
        .Action("ShowButton", &SkipButton::ShowButton);
    // The reference is the input field that OnInputEnd reads; while it is absent, that action
    // returns without loading a level.
    registry
        .Register<DebugLevel>(
            "DebugLevel",
            [](DebugLevel& _debug, UiFields& _fields) { _fields.Reference("debugLevel", _debug.debugLevel); })
        .Action("OnInputEnd", &DebugLevel::OnInputEnd);
    // Three references and no action: nothing in a template can invoke a method of this kind by
    // name.
    registry.Register<UIGoal>("UIGoal", [](UIGoal& _goal, UiFields& _fields) {
        _fields.Reference("goalImage", _goal.goalImage);
        _fields.Reference("remainingCount", _goal.remainingCount);
        _fields.Reference("checkIcon", _goal.checkIcon);
    });
    registry.Register<GoalPopup>("GoalPopup", [](GoalPopup& _popup, UiFields& _fields) {
        _fields.Reference("background", _popup.background);
    });

    registry
        .Register<LevelWinPopup>("LevelWinPopup",
                                 [](LevelWinPopup& _popup, UiFields& _fields) {
                                     _fields.Reference("coinsIcon", _popup.coinsIcon);
                                     _fields.Reference("continueButton", _popup.continueButton);
                                     _fields.Reference("rvButton", _popup.rvButton);
                                     _fields.Reference("coins", _popup.coins);
                                     _fields.Reference("gainedCoins", _popup.gainedCoins);
                                     _fields.Reference("heartsCount", _popup.heartsCount);
                                     _fields.Reference("heartsTime", _popup.heartsTime);
                                     // A template reference is returned and assigned, unlike the
                                     // object references above, which are written through the
                                     // argument.
                                     _popup.levelWinCoinPrefab =
                                         _fields.TemplateReference("levelWinCoinPrefab");
                                 })
        .Action("OnRVButton", &LevelWinPopup::OnRVButton)
        .Action("OnContinue", &LevelWinPopup::OnContinue);
    // Registered without fields or actions, so that templates can still name the component.
    registry.Register<LevelWinCoin>("LevelWinCoin", nullptr);

    // Both ways out of this popup are actions, and no widget is bound to it.
    registry.Register<LevelDiePopup>("LevelDiePopup", nullptr)
        .Action("OnTryAgain", &LevelDiePopup::OnTryAgain)
        .Action("OnCloseButton", &LevelDiePopup::OnCloseButton);
    // The field rvButton and the action RVButton differ only in the case of the first letters, and
    // the win popup calls its own action OnRVButton; templates must use the exact spelling.
    registry
        .Register<OutOfLivesPopup>("OutOfLivesPopup",
                                   [](OutOfLivesPopup& _popup, UiFields& _fields) {
                                       _fields.Reference("heartsTimer", _popup.heartsTimer);
                                       _fields.Reference("heartsCount", _popup.heartsCount);
                                       _fields.Reference("refillCost", _popup.refillCost);
                                       _fields.Reference("coinsButton", _popup.coinsButton);
                                       _fields.Reference("rvButton", _popup.rvButton);
                                   })
        .Action("OnClose", &OutOfLivesPopup::OnClose)
        .Action("Refill", &OutOfLivesPopup::Refill)
        .Action("RVButton", &OutOfLivesPopup::RVButton);
    // StopGameplay is exposed as an action here, so the template decides what triggers the pause.
    registry
        .Register<HeartWarningPopup>("HeartWarningPopup",
                                     [](HeartWarningPopup& _popup, UiFields& _fields) {
                                         _fields.Reference("retryButton", _popup.retryButton);
                                         _fields.Reference("quitButton", _popup.quitButton);
                                     })
        .Action("OnCloseButton", &HeartWarningPopup::OnCloseButton)
        .Action("OnRetryButton", &HeartWarningPopup::OnRetryButton)
        .Action("OnQuitButton", &HeartWarningPopup::OnQuitButton)
        .Action("StopGameplay", &HeartWarningPopup::StopGameplay);

    // OnSettingsButton is registered for the gameplay page too; each registration binds the method
    // of its own class.
    registry
        .Register<MainMenu>("MainMenu",
                            [](MainMenu& _menu, UiFields& _fields) {
                                _fields.Reference("levelsContainer", _menu.levelsContainer);
                                _menu.uiLevelPrefab = _fields.TemplateReference("uiLevelPrefab");
                                // The height falls back to the component's value, whereas the
                                // prefab for the level entries has no fallback here.
                                _menu.uiLevelHeight = _fields.Float("uiLevelHeight", _menu.uiLevelHeight);
                                _fields.Reference("heartsCount", _menu.heartsCount);
                                _fields.Reference("heartsTimer", _menu.heartsTimer);
                                _fields.Reference("coinsCount", _menu.coinsCount);
                            })
        .Action("OnPlayButton", &MainMenu::OnPlayButton)
        .Action("OnSettingsButton", &MainMenu::OnSettingsButton);
    // Two similar pairs: lockedLevel with unlockedLevel, and locked with unlocked. Each string
    // must stay with the member of the same name, because a swap would still compile if the types
    // agree.
    registry.Register<UILevel>("UILevel", [](UILevel& _node, UiFields& _fields) {
        _fields.Reference("unlockedLevel", _node.unlockedLevel);
        _fields.Reference("lockedLevel", _node.lockedLevel);
        _fields.Reference("locked", _node.locked);
        _fields.Reference("unlocked", _node.unlocked);
    });

    // ClosePopup here is SettingsPopup's own method, separate from the action of the same name on
    // MenuPopup, so a template has to bind the one it means.
    registry
        .Register<SettingsPopup>("SettingsPopup",
                                 [](SettingsPopup& _popup, UiFields& _fields) {
                                     _fields.Reference("returnHomeButton", _popup.returnHomeButton);
                                 })
        .Action("ClosePopup", &SettingsPopup::ClosePopup)
        .Action("StopGameplay", &SettingsPopup::StopGameplay)
        .Action("ReturnHome", &SettingsPopup::ReturnHome);
    // One binder serves both switches, which works because each can be passed as a SwitchButton; a
    // field added here reaches both.
    const auto switchFields = [](SwitchButton& _switch, UiFields& _fields) {
        _fields.Reference("onLook", _switch.onLook);
        _fields.Reference("offLook", _switch.offLook);
    };
    // The looks are shared, but OnButton is bound to each class's own method.
    registry.Register<SoundButton>("SoundButton", switchFields).Action("OnButton", &SoundButton::OnButton);
    registry.Register<HapticButton>("HapticButton", switchFields).Action("OnButton", &HapticButton::OnButton);
    // Only the kind name is registered, with no fields and no actions.
    registry.Register<GDPRPopup>("GDPRPopup", nullptr);
    // Hands over the same registry, so the powerup components are registered together with the
    // kinds above.
    PowerupUiTypes::Register(registry);
}

} // namespace game
