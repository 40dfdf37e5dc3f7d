#pragma once

#include <cstdint>
#include <string>

namespace game {

// Typed reads of saved entries with a default.
class Utils {
public:
    // "true"/"false" in any letter case, surrounding white space ignored.
    static bool LoadBoolKey(const std::string& _key, bool _defaultValue);
    static int LoadIntKey(const std::string& _key, int _defaultValue);
    static std::int64_t LoadLongFromString(const std::string& _key, std::int64_t _defaultValue);
};

} // namespace game
