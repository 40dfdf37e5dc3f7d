#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A JSON library error as a reader wants it: "parse error at line 3, column 5: ..."
// without the library's "[json.exception.parse_error.101] " tag.
inline std::string JsonErrorText(const nlohmann::json::exception& _error) {
    std::string text = _error.what();
    if (!text.empty() && text.front() == '[') {
        const std::size_t end = text.find("] ");
        if (end != std::string::npos) {
            text.erase(0, end + 2);
        }
    }
    return text;
}

// A value of a data file for an error text: at most _limit characters, so a
// huge or deeply nested value never floods a message (nor recurses deeply).
std::string ClipJsonText(const nlohmann::json& _value, std::size_t _limit = 60);

// Nesting deeper than this is refused before the library sees the text: its
// dump and comparison recurse once per level.
constexpr int kMaxJsonDepth = 64;

// Parses a data file's text. Refuses, with a problem text naming the line,
// nesting deeper than kMaxJsonDepth, numbers out of range (1e400) and
// anything else the library cannot read; never throws.
std::optional<nlohmann::json> ParseJsonText(std::string_view _text, std::string& _problem);

} // namespace engine
