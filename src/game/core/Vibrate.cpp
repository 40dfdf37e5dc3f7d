/*
 * Plays a preset as a haptic pulse and then destroys the component, so a new one is needed for the
 * next pulse. Without a haptics device it only logs and removes itself.
 */
#include "game/core/Vibrate.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/platform/Haptics.hpp"
#include "game/core/GamePlatform.hpp"

#include <vector>

namespace game {

void Vibrate::PlayVibration(PresetType _hapticPreset) {
    engine::Log::Error("Vibrate: " + ToString(_hapticPreset));
    if (engine::Haptics* haptics = GamePlatform::Get().haptics) {
        switch (_hapticPreset) {
        case PresetType::None:
            break;
        case PresetType::CollectPiece:
            haptics->Play(engine::HapticPattern{{0.0f, 0.02f}, {0.2f, 0.2f}});
            break;
        case PresetType::Match:
            haptics->Play(engine::HapticPattern{{0.0f, 0.05f}, {0.3f, 0.3f}});
            break;
        default:
            // The number is passed on unchanged, so values 0 to 8 must mean the same in both
            // enums; others play nothing.
            if (static_cast<int>(_hapticPreset) >= 0 && static_cast<int>(_hapticPreset) <= 8) {
                haptics->Play(static_cast<engine::HapticPreset>(static_cast<int>(_hapticPreset)));
            }
            break;
        }
    }
    GetScene().Destroy(*this);
}

} // namespace game
