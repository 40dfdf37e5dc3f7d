/*
 * Ties the powerup screens' C++ components to the names that the screen templates use. Each
 * registration pairs a type name with a function that fills a component's fields, and the chained
 * actions pair a button's action name with the member function to run. The button and the popup
 * read their powerup kind through one shared reader, so both accept the same kind names. The
 * quoted strings are lookup keys: a member can be renamed freely, but a changed string must be
 * changed in the templates too.
 */
#include "game/ui/powerup/PowerupUiTypes.hpp"

#include "engine/ui/UiFields.hpp"
#include "engine/ui/UiRegistry.hpp"
#include "game/ui/buypowerup/BuyPowerupPopup.hpp"
#include "game/ui/powerup/CountBadge.hpp"
#include "game/ui/powerup/UIPowerup.hpp"
#include "game/ui/tutorial/UITutorial.hpp"

namespace game {

void PowerupUiTypes::Register(engine::UiRegistry& _registry) {
    using engine::UiFields;
    // Callers pass the component's present value as the fallback, so the default stays written in
    // the class itself, such as Type2 for UIPowerup. A new powerup kind needs its own entry in
    // this list before a template can name it.
    const auto kind = [](UiFields& _fields, PowerupType _fallback) {
        return _fields.Enum<PowerupType>(
            "powerupType", _fallback,
            {{"Type1", PowerupType::Type1}, {"Type2", PowerupType::Type2}, {"Type3", PowerupType::Type3}});
    };
    // The reader is captured by copy because it is a local of this function, and a stored binder
    // must not refer to it after the return.
    _registry
        .Register<UIPowerup>("UIPowerup",
                             [kind](UIPowerup& _button, UiFields& _fields) {
                                 _button.powerupType = kind(_fields, _button.powerupType);
                                 _fields.Reference("lockedState", _button.lockedState);
                                 _fields.Reference("unlockedState", _button.unlockedState);
                                 _fields.Reference("unlockLevel", _button.unlockLevel);
                                 _fields.Reference("countBadge", _button.countBadge);
                             })
        .Action("OnPowerupButton", &UIPowerup::OnPowerupButton);
    _registry.Register<CountBadge>("CountBadge", [](CountBadge& _badge, UiFields& _fields) {
        _fields.Reference("countBadge", _badge.countBadge);
        _fields.Reference("avilableState", _badge.avilableState);
        _fields.Reference("buyState", _badge.buyState);
    });
    _registry
        .Register<BuyPowerupPopup>("BuyPowerupPopup",
                                   [kind](BuyPowerupPopup& _popup, UiFields& _fields) {
                                       _popup.powerupType = kind(_fields, _popup.powerupType);
                                       _fields.Reference("currentCoins", _popup.currentCoins);
                                       _fields.Reference("icon", _popup.icon);
                                       _fields.Reference("powerupName", _popup.powerupName);
                                       _fields.Reference("powerupDescription", _popup.powerupDescription);
                                       _fields.Reference("buyAmount", _popup.buyAmount);
                                       _fields.Reference("coinsCount", _popup.coinsCount);
                                       _fields.Reference("buyButton", _popup.buyButton);
                                   })
        .Action("OnBuyButton", &BuyPowerupPopup::OnBuyButton)
        .Action("OnRVButton", &BuyPowerupPopup::OnRVButton)
        .Action("OnClose", &BuyPowerupPopup::OnClose)
        .Action("StopGameplay", &BuyPowerupPopup::StopGameplay);
    // There are no fields to fill here, so null stands in for the binder and only the action is
    // bound.
    _registry.Register<UITutorial>("UITutorial", nullptr).Action("OnOkButton", &UITutorial::OnOkButton);
}

} // namespace game
