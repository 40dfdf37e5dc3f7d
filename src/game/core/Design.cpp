/*
 * Loads the five sub-assets named by the design, each into its own shared record, and then starts
 * the landing screen. The accessors dereference these records unchecked, so LoadDesign must
 * succeed before they are used.
 */
#include "game/core/Design.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/AssetStore.hpp"
#include "engine/platform/JsonReader.hpp"
#include "game/core/DesignReader.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GamePlatform.hpp"

namespace game {
namespace {

// Reads one JSON file and turns it into a constant record with the given reader function. The
// platform's asset store must be set beforehand.
template <typename Record>
std::shared_ptr<const Record> LoadSubAsset(const std::string& _folder, const std::string& _name,
                                           Record (*_read)(const engine::JsonReader&)) {
    const engine::AssetStore& assets = *GamePlatform::Get().assets;
    const std::string path = _folder + _name;
    const nlohmann::json json = assets.LoadJson(path);
    return std::make_shared<const Record>(_read(engine::JsonReader(json, assets.DisplayPath(path))));
}

} // namespace

void Design::LoadDesign() {
    loadedGameSkin = LoadSubAsset("Settings/GameSkins/", gameSkinName, &DesignReader::ReadGameSkin);
    loadedLevelDesign = LoadSubAsset("Settings/Levels/", levelDesignName, &DesignReader::ReadLevelDesign);
    loadedUiDesign = LoadSubAsset("Settings/UI/", uiDesignName, &DesignReader::ReadUIDesign);
    loadedVibrationDesign =
        LoadSubAsset("Settings/Vibrations/", vibrationDesignName, &DesignReader::ReadVibrationDesign);
    // Nothing in the game plays a sound, so a missing sound design is said once and left empty.
    try {
        loadedSoundDesign = LoadSubAsset("Settings/Sounds/", soundDesignName, &DesignReader::ReadSoundDesign);
    } catch (const engine::AssetError& error) {
        // Only a missing file is forgiven, and it is recognised by the exact problem text, so a
        // change to that wording would make it fatal. Other errors are thrown on, and the landing
        // is not reached.
        if (error.Field().empty() && error.Problem() == "file not found") {
            engine::Log::Always(std::string(error.what()) +
                                "; nothing reads the sounds, so the game goes on without them");
            loadedSoundDesign = std::make_shared<const SoundDesign>();
        } else {
            throw;
        }
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->LoadLandingScreen();
    }
}

PowerupInfo Design::GetPowerupInfo(PowerupType _powerupType) const {
    for (const PowerupInfo& info : powerups) {
        if (info.powerupType == _powerupType) {
            return info;
        }
    }
    // An empty list gives a default entry. Callers that need the exact kind must compare it
    // themselves.
    return powerups.empty() ? PowerupInfo{} : powerups.front();
}

std::shared_ptr<TutorialInfo> Design::GetTutorialInfo(int _level) const {
    for (const std::shared_ptr<TutorialInfo>& info : tutorialInfoList) {
        // List entries must not be null; if two share a level, the first wins.
        if (info->level == _level) {
            return info;
        }
    }
    return nullptr;
}

} // namespace game
