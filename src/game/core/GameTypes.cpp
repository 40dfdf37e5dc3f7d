/*
 * Converts the game's enums to and from their text names through one constant table per enum,
 * shared by both directions so that they cannot drift apart. A new enum value needs a row here, or
 * it is written as a number and cannot be read back.
 */
#include "game/core/GameTypes.hpp"

#include <array>
#include <utility>

namespace game {
namespace {

// The size must equal the number of rows. With 8 and these seven rows, the spare pair would be
// zero-filled, which is Type1 with an empty name, and an empty text would then parse as Type1.
constexpr std::array<std::pair<MatchType, std::string_view>, 7> kMatchTypes{{
    {MatchType::Default, "Default"},
    {MatchType::Type1, "Type1"},
    {MatchType::Type2, "Type2"},
    {MatchType::Type3, "Type3"},
    {MatchType::Type4, "Type4"},
    {MatchType::Type5, "Type5"},
    {MatchType::Type6, "Type6"},
}};

constexpr std::array<std::pair<PresetType, std::string_view>, 12> kPresetTypes{{
    {PresetType::None, "None"},
    {PresetType::Selection, "Selection"},
    {PresetType::Success, "Success"},
    {PresetType::Warning, "Warning"},
    {PresetType::Failure, "Failure"},
    {PresetType::LightImpact, "LightImpact"},
    {PresetType::MediumImpact, "MediumImpact"},
    {PresetType::HeavyImpact, "HeavyImpact"},
    {PresetType::RigidImpact, "RigidImpact"},
    {PresetType::SoftImpact, "SoftImpact"},
    {PresetType::CollectPiece, "CollectPiece"},
    {PresetType::Match, "Match"},
}};

constexpr std::array<std::pair<PowerupType, std::string_view>, 3> kPowerupTypes{{
    {PowerupType::Type1, "Type1"},
    {PowerupType::Type2, "Type2"},
    {PowerupType::Type3, "Type3"},
}};

// Enum is deduced from both the table and the value, so pairing a value with another enum's table
// does not compile.
template <typename Enum, std::size_t Count>
std::string NameOf(const std::array<std::pair<Enum, std::string_view>, Count>& _table, Enum _value) {
    for (const auto& [value, name] : _table) {
        if (value == _value) {
            return std::string(name);
        }
    }
    // A value outside the list is written as its number.
    return std::to_string(static_cast<int>(_value));
}

// The match is exact, including case: "Type1" parses, "type1" does not. Numbers written by NameOf
// for unlisted values are not read back either.
template <typename Enum, std::size_t Count>
std::optional<Enum> Parse(const std::array<std::pair<Enum, std::string_view>, Count>& _table, std::string_view _text) {
    for (const auto& [value, name] : _table) {
        if (name == _text) {
            return value;
        }
    }
    // Empty rather than a default value, so the caller can tell unknown text from a stored
    // "Default" or "None".
    return std::nullopt;
}

} // namespace

std::string ToString(MatchType _value) { return NameOf(kMatchTypes, _value); }
std::string ToString(PresetType _value) { return NameOf(kPresetTypes, _value); }
std::string ToString(PowerupType _value) { return NameOf(kPowerupTypes, _value); }
std::optional<MatchType> ParseMatchType(std::string_view _text) { return Parse(kMatchTypes, _text); }
std::optional<PresetType> ParsePresetType(std::string_view _text) { return Parse(kPresetTypes, _text); }
std::optional<PowerupType> ParsePowerupType(std::string_view _text) { return Parse(kPowerupTypes, _text); }

} // namespace game
