/*
 * Turns JSON text into a value or a problem text, and shortens values for messages. The raw text
 * is scanned for nesting before the library parses it, so input that is too deep is turned away
 * early. Library exceptions are caught and end as an empty result with the problem filled in.
 */
#include "engine/platform/JsonErrorText.hpp"

namespace engine {
namespace {

// The 1-based line and the depth problem of the first place nested too deep, if any.
std::optional<int> FindTooDeep(std::string_view _text) {
    int depth = 0;
    int line = 1;
    bool inString = false;
    bool escaped = false;
    for (const char character : _text) {
        if (character == '\n') {
            ++line;
        }
        // Brackets inside strings do not nest, so they are skipped. In "a\"[" the backslash keeps
        // the second quote from ending the string, and the [ is not counted.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (character == '\\') {
                escaped = true;
            } else if (character == '"') {
                inString = false;
            }
            continue;
        }
        if (character == '"') {
            inString = true;
        } else if (character == '[' || character == '{') {
            // 64 open levels pass; the 65th opening bracket returns its line.
            if (++depth > kMaxJsonDepth) {
                return line;
            }
        } else if (character == ']' || character == '}') {
            // Stray closers can take this below zero; such text is left for the parser to reject.
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace

std::string ClipJsonText(const nlohmann::json& _value, std::size_t _limit) {
    std::string text;
    if (_value.is_structured()) {
        // Only the shape: dumping a nested value could be huge.
        text = _value.is_array() ? "a list of " + std::to_string(_value.size())
                                 : "an object of " + std::to_string(_value.size()) + " fields";
        return text;
    }
    // With the replace handler, invalid UTF-8 does not make dump throw.
    text = _value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > _limit) {
        text.resize(_limit);
        text += "...";
    }
    return text;
}

std::optional<nlohmann::json> ParseJsonText(std::string_view _text, std::string& _problem) {
    if (const std::optional<int> line = FindTooDeep(_text)) {
        _problem = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at line " +
                   std::to_string(*line);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(_text.begin(), _text.end());
    } catch (const nlohmann::json::exception& error) {
        _problem = JsonErrorText(error);
    } catch (const std::exception& error) {
        _problem = error.what();
    }
    return std::nullopt;
}

} // namespace engine
