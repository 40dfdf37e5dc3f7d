/*
 * Reads typed values from the preferences store and returns the caller's default when a key is
 * absent or its text does not parse. The store is fetched on each call, so GamePlatform's
 * preferences must be set beforehand.
 */
#include "game/core/Utils.hpp"

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GamePlatform.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace game {
namespace {

// The reverse search stops at the last letter that is not a space, and base() gives the position
// just after it. In blank text the two positions cross, and the comparison yields an empty string
// instead of an inverted range.
std::string Trim(const std::string& _text) {
    // Taken as unsigned char because std::isspace is undefined for negative values.
    const auto isSpace = [](unsigned char letter) { return std::isspace(letter) != 0; };
    auto begin = std::find_if_not(_text.begin(), _text.end(), isSpace);
    auto end = std::find_if_not(_text.rbegin(), _text.rend(), isSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

} // namespace

bool Utils::LoadBoolKey(const std::string& _key, bool _defaultValue) {
    engine::PreferencesStore& store = *GamePlatform::Get().preferences;
    if (!store.HasKey(_key)) {
        return _defaultValue;
    }
    std::string text = Trim(store.GetString(_key));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    // Other text, such as "1" or "yes", counts as unreadable.
    return _defaultValue;
}

int Utils::LoadIntKey(const std::string& _key, int _defaultValue) {
    engine::PreferencesStore& store = *GamePlatform::Get().preferences;
    return store.HasKey(_key) ? store.GetInt(_key) : _defaultValue;
}

std::int64_t Utils::LoadLongFromString(const std::string& _key, std::int64_t _defaultValue) {
    engine::PreferencesStore& store = *GamePlatform::Get().preferences;
    if (!store.HasKey(_key)) {
        return _defaultValue;
    }
    std::string text = Trim(store.GetString(_key));
    // std::from_chars takes a minus but no plus, so the plus is removed first: "+42" gives 42.
    if (!text.empty() && text.front() == '+') {
        text.erase(0, 1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return _defaultValue; // one sign at most
        }
    }
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // Text left over, as in "12x", and numbers too large for 64 bits both give the default.
    if (text.empty() || error != std::errc() || end != last) {
        return _defaultValue;
    }
    return value;
}

} // namespace game
