#pragma once

#include <nlohmann/json.hpp>

#include <string>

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

} // namespace engine
