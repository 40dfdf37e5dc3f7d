/*
 * Looks up fields in a JSON value by path and converts them to C++ types, throwing an error with
 * file and full path when something does not fit. The typed getters go through one required
 * lookup, which rests on one path walker; the optional ones first ask whether the field is there
 * and then use the same getters. Readers for nested objects and arrays point into the same JSON
 * and carry their path along, so errors deep down still read from the root.
 */
#include "engine/platform/JsonReader.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

JsonReader::JsonReader(const nlohmann::json& _value, std::string _file, std::string _path)
    : value(&_value), file(std::move(_file)), path(std::move(_path)) {}

// Joins the reader's path and the field: "gameplay" with "time" gives "gameplay.time", while an
// index attaches without a dot, so "powerups" with "[1]" gives "powerups[1]".
std::string JsonReader::FullPath(std::string_view _field) const {
    if (path.empty()) {
        return std::string(_field);
    }
    if (_field.empty()) {
        return path;
    }
    if (_field.front() == '[') {
        return path + std::string(_field);
    }
    return path + "." + std::string(_field);
}

void JsonReader::Fail(std::string_view _field, std::string_view _problem) const {
    throw AssetError(file, FullPath(_field), std::string(_problem));
}

// Walks the path one key or index at a time. For "powerups[1].price" the key ends at 8, the index
// moves position to 11, the dot to 12, and "price" ends the walk at 17. An empty path skips the
// loop and gives the reader's own value.
const nlohmann::json* JsonReader::Find(std::string_view _field) const {
    const nlohmann::json* current = value;
    std::size_t position = 0;
    while (position < _field.size()) {
        if (position > 0) {
            if (_field[position] == '.') {
                ++position;
                // A dot must lead to a key, so "a.", "a..b" and "a.[0]" are refused.
                if (position == _field.size() || _field[position] == '.' || _field[position] == '[') {
                    Fail(_field, "malformed field path");
                }
            } else if (_field[position] != '[') {
                Fail(_field, "malformed field path");
            }
        }
        if (_field[position] != '[') {
            std::size_t end = _field.find_first_of(".[", position);
            if (end == std::string_view::npos) {
                end = _field.size();
            }
            const std::string_view key = _field.substr(position, end - position);
            // Happens when the path begins with a dot, as in ".a".
            if (key.empty()) {
                Fail(_field, "malformed field path");
            }
            // Names the parent, not the key: for "a.b" with a number at a, position is 2 and the
            // field becomes "a", without the dot. A null parent throws here too, so even an
            // optional lookup of "a.b" fails when a is null.
            if (!current->is_object()) {
                Fail(_field.substr(0, position == 0 ? 0 : position - 1), "expected an object");
            }
            const auto found = current->find(std::string(key));
            if (found == current->end()) {
                return nullptr;
            }
            current = &*found;
            position = end;
            continue;
        }
        const std::size_t close = _field.find(']', position);
        const std::string_view digits =
            _field.substr(position + 1, close == std::string_view::npos ? 0 : close - position - 1);
        // Without a closing bracket digits is empty as well. Signs and spaces are refused, so
        // "[-1]" is malformed rather than absent.
        if (close == std::string_view::npos || digits.empty() ||
            digits.find_first_not_of("0123456789") != std::string_view::npos) {
            Fail(_field, "malformed field path");
        }
        if (!current->is_array()) {
            Fail(_field.substr(0, position), "expected an array");
        }
        const std::size_t index = std::stoul(std::string(digits));
        // An index past the end counts as absent, like an unknown key, and does not throw here.
        if (index >= current->size()) {
            return nullptr;
        }
        current = &(*current)[index];
        position = close + 1;
    }
    return current;
}

const nlohmann::json& JsonReader::Require(std::string_view _field) const {
    const nlohmann::json* found = Find(_field);
    if (found == nullptr) {
        Fail(_field, "is missing");
    }
    return *found;
}

// A null counts as not there, but a malformed path still throws.
bool JsonReader::Has(std::string_view _field) const {
    const nlohmann::json* found = Find(_field);
    return found != nullptr && !found->is_null();
}

float JsonReader::Float(std::string_view _field) const {
    const nlohmann::json& found = Require(_field);
    if (!found.is_number()) {
        Fail(_field, "expected a number");
    }
    // Checked as a double first: casting a double beyond a float's range is undefined.
    const double number = found.get<double>();
    // 1e39 is finite as a double yet above the largest float, about 3.4e38, so it is refused.
    if (!std::isfinite(number) ||
        std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(_field, "is out of range for a float");
    }
    return static_cast<float>(number);
}

int JsonReader::Int(std::string_view _field) const {
    const nlohmann::json& found = Require(_field);
    // Unsigned values go first because is_number_integer is true for them too, and reading one
    // above the signed 64-bit range as int64 would change its value. A number written as 3.0 is
    // stored as floating point and fails the integer check below.
    if (found.is_number_unsigned()) {
        if (found.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            Fail(_field, "is out of range for a 32-bit integer");
        }
        return static_cast<int>(found.get<std::uint64_t>());
    }
    if (!found.is_number_integer()) {
        Fail(_field, "expected an integer");
    }
    const auto number = found.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        Fail(_field, "is out of range for a 32-bit integer");
    }
    return static_cast<int>(number);
}

bool JsonReader::Bool(std::string_view _field) const {
    const nlohmann::json& found = Require(_field);
    if (!found.is_boolean()) {
        Fail(_field, "expected true or false");
    }
    return found.get<bool>();
}

std::string JsonReader::String(std::string_view _field) const {
    const nlohmann::json& found = Require(_field);
    if (!found.is_string()) {
        Fail(_field, "expected a string");
    }
    return found.get<std::string>();
}

JsonReader JsonReader::Object(std::string_view _field) const {
    const nlohmann::json& found = Require(_field);
    if (!found.is_object()) {
        Fail(_field, "expected an object");
    }
    // The child gets the full path: a missing "time" in the reader for "gameplay" is reported as
    // "gameplay.time".
    return JsonReader(found, file, FullPath(_field));
}

JsonReader JsonReader::Array(std::string_view _field) const {
    const nlohmann::json& found = Require(_field);
    if (!found.is_array()) {
        Fail(_field, "expected an array");
    }
    return JsonReader(found, file, FullPath(_field));
}

std::optional<float> JsonReader::OptionalFloat(std::string_view _field) const {
    // The getter runs only for a present, non-null field, so a wrong type still throws instead of
    // giving nothing.
    return Has(_field) ? std::optional<float>(Float(_field)) : std::nullopt;
}

std::optional<int> JsonReader::OptionalInt(std::string_view _field) const {
    return Has(_field) ? std::optional<int>(Int(_field)) : std::nullopt;
}

std::optional<bool> JsonReader::OptionalBool(std::string_view _field) const {
    return Has(_field) ? std::optional<bool>(Bool(_field)) : std::nullopt;
}

std::optional<std::string> JsonReader::OptionalString(std::string_view _field) const {
    return Has(_field) ? std::optional<std::string>(String(_field)) : std::nullopt;
}

std::optional<JsonReader> JsonReader::OptionalObject(std::string_view _field) const {
    return Has(_field) ? std::optional<JsonReader>(Object(_field)) : std::nullopt;
}

std::optional<JsonReader> JsonReader::OptionalArray(std::string_view _field) const {
    return Has(_field) ? std::optional<JsonReader>(Array(_field)) : std::nullopt;
}

std::size_t JsonReader::Size() const {
    // Checked because size() on an object would count its fields.
    if (!value->is_array()) {
        Fail({}, "expected an array");
    }
    return value->size();
}

JsonReader JsonReader::At(std::size_t _index) const {
    // Builds a path such as "[3]" so that the normal lookup does the type and range checks; an
    // index past the end fails as missing.
    const std::string field = std::string(1, '[').append(std::to_string(_index)).append(1, ']');
    return JsonReader(Require(field), file, FullPath(field));
}

std::vector<JsonReader> JsonReader::Elements() const {
    std::vector<JsonReader> elements;
    const std::size_t count = Size();
    elements.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        elements.push_back(At(index));
    }
    return elements;
}

} // namespace engine
