#pragma once

#include "engine/platform/AssetError.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads typed fields out of a JSON value of a data file, and throws an
// AssetError naming the file and the full field path when one is missing or of
// the wrong type. Fields are reached by dotted paths with optional indices
// ("gameplay.dropPiece.time", "powerups[1].price"); an empty path means the
// reader's own value. The reader refers to the JSON value it was given, which
// must outlive it.
class JsonReader {
public:
    JsonReader(const nlohmann::json& _value, std::string _file, std::string _path = {});

    float Float(std::string_view _field = {}) const;
    int Int(std::string_view _field = {}) const;
    bool Bool(std::string_view _field = {}) const;
    std::string String(std::string_view _field = {}) const;
    JsonReader Object(std::string_view _field = {}) const;
    JsonReader Array(std::string_view _field = {}) const;

    // Absent or null fields give nothing; present ones must have the right type.
    std::optional<float> OptionalFloat(std::string_view _field) const;
    std::optional<int> OptionalInt(std::string_view _field) const;
    std::optional<bool> OptionalBool(std::string_view _field) const;
    std::optional<std::string> OptionalString(std::string_view _field) const;
    std::optional<JsonReader> OptionalObject(std::string_view _field) const;
    std::optional<JsonReader> OptionalArray(std::string_view _field) const;

    bool Has(std::string_view _field) const;

    // Elements of an array reader, each with its indexed path.
    std::size_t Size() const;
    JsonReader At(std::size_t _index) const;
    std::vector<JsonReader> Elements() const;

    // For checks of the caller's own, such as ranges: throws an AssetError
    // naming this file and the field.
    [[noreturn]] void Fail(std::string_view _field, std::string_view _problem) const;

    const nlohmann::json& Json() const { return *value; }
    const std::string& File() const { return file; }
    const std::string& Path() const { return path; }

private:
    std::string FullPath(std::string_view _field) const;
    // The value at the field, or nullptr when it is absent; throws when the
    // path runs through something that is not an object or array.
    const nlohmann::json* Find(std::string_view _field) const;
    const nlohmann::json& Require(std::string_view _field) const;

    const nlohmann::json* value;
    std::string file;
    std::string path;
};

} // namespace engine
