#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Colour shared by characters, pieces and dock holes; Default is no colour.
enum class MatchType { Default = -1, Type1 = 0, Type2 = 1, Type3 = 2, Type4 = 3, Type5 = 4, Type6 = 5 };

// Up is +z (row + 1), Right is +x (column + 1).
enum class Direction { Unknown = -1, Up = 0, Right = 1, Down = 2, Left = 3 };

enum class BoardObjectType { Character = 0 };

enum class PowerupType { Type1 = 0, Type2 = 1, Type3 = 2 };

// Haptic presets; CollectPiece and Match are the game's own patterns.
enum class PresetType {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    CollectPiece = 9,
    Match = 10,
};

// Value names as they stand in data files and log lines.
std::string ToString(MatchType _value);
std::string ToString(PresetType _value);
std::string ToString(PowerupType _value);
std::optional<MatchType> ParseMatchType(std::string_view _text);
std::optional<PresetType> ParsePresetType(std::string_view _text);
std::optional<PowerupType> ParsePowerupType(std::string_view _text);

} // namespace game
