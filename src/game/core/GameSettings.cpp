#include "game/core/GameSettings.hpp"

#include "engine/platform/AssetStore.hpp"
#include "engine/platform/JsonReader.hpp"
#include "game/core/DesignReader.hpp"
#include "game/core/GamePlatform.hpp"

namespace game {
namespace {
std::unique_ptr<Design>& Held() {
    static std::unique_ptr<Design> design;
    return design;
}
} // namespace

const Design& GameSettings::GetDesign() {
    if (Held()) {
        return *Held();
    }
    const engine::AssetStore& assets = *GamePlatform::Get().assets;
    const nlohmann::json json = assets.LoadJson("Settings/Design");
    auto design = std::make_unique<Design>();
    DesignReader::ReadDesign(engine::JsonReader(json, assets.DisplayPath("Settings/Design")), *design);
    // Stored before the sub-assets load, so reads made while they load (the
    // landing among them) get this copy and start no second load.
    Held() = std::move(design);
    try {
        Held()->LoadDesign();
    } catch (...) {
        Held().reset();
        throw;
    }
    return *Held();
}

void GameSettings::Forget() { Held().reset(); }

} // namespace game
