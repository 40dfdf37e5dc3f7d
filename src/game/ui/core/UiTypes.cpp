#include "game/ui/core/UiTypes.hpp"

#include "engine/ui/UiFields.hpp"
#include "engine/ui/UiRegistry.hpp"
#include "game/ui/core/InfoOverlay.hpp"
#include "game/ui/core/ScaleDownButton.hpp"

namespace game {

void UiTypes::Register() {
    engine::UiRegistry& registry = engine::UiRegistry::Instance();
    registry.Register<InfoOverlay>("InfoOverlay", [](InfoOverlay& _overlay, engine::UiFields& _fields) {
        _fields.References("holes", _overlay.holes);
    });
    registry.Register<ScaleDownButton>(
        "ScaleDownButton", [](ScaleDownButton& _button, engine::UiFields& _fields) {
            _button.pressedScale = _fields.Float("pressedScale", _button.pressedScale);
            _button.scaleAnimCurve.time = _fields.Float("time", 0.08f);
            _button.scaleAnimCurve.curve = _fields.Curve(
                "curve", engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}));
        });
}

} // namespace game
