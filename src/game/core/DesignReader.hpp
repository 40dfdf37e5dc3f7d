#pragma once

#include "game/core/Design.hpp"

namespace engine {
class JsonReader;
}

namespace game {

// Turns the design's JSON assets into their records. Every field the game
// reads is required; a missing or mistyped one throws an AssetError naming
// the file and the field. Fields nothing reads (skipButtonShowDelay,
// pipeBoxSpawn, powerupTutorial, outlineMaterial, dockWarningPrefab) may be
// left out.
class DesignReader {
public:
    static void ReadDesign(const engine::JsonReader& _reader, Design& _design);
    static GameSkin ReadGameSkin(const engine::JsonReader& _reader);
    static LevelDesign ReadLevelDesign(const engine::JsonReader& _reader);
    static UIDesign ReadUIDesign(const engine::JsonReader& _reader);
    static VibrationDesign ReadVibrationDesign(const engine::JsonReader& _reader);
    static SoundDesign ReadSoundDesign(const engine::JsonReader& _reader);
    static CurveAnim ReadCurveAnim(const engine::JsonReader& _reader);
    static MaterialInfo ReadMaterial(const engine::JsonReader& _reader);
};

} // namespace game
