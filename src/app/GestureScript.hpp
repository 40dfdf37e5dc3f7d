#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// A line of a gesture file that cannot be played: names the file, the line and the field.
class GestureError : public std::runtime_error {
public:
    GestureError(const std::string& _file, int _line, const std::string& _field, const std::string& _problem)
        : std::runtime_error(_file + ":" + std::to_string(_line) + ": " + _field + ": " + _problem) {}
};

enum class GestureType {
    Drag,   // finger down on the first named cell, through the others, up on the last
    Wait,   // game time passes
    Settle, // game time passes until nothing moves (at most the given seconds)
    TapUi,  // press and release at the centre of a screen element
    TypeUi, // a text into a screen's input field, then the end of its edit
    Touch,  // one raw touch event in screen pixels
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Gesture {
    GestureType type = GestureType::Wait;
    int line = 0;                    // 1-based line of the file
    std::vector<std::string> cells;  // Drag
    float seconds = 0.0f;            // Wait, Settle
    std::string element;             // TapUi, TypeUi: element name or path
    std::string text;                // TypeUi
    TouchPhase phase = TouchPhase::Began;
    float x = 0.0f; // Touch: pixels, origin bottom-left, y up
    float y = 0.0f;
    int finger = 0; // Touch: which finger, for multi-touch (0 to kMaxFinger)
};

constexpr int kMaxFinger = 9;

// Reads a JSON Lines gesture file; blank lines and lines starting with '#'
// are skipped. Throws GestureError at the first bad line, never anything else:
// numbers out of range and deep nesting are bad lines too, and values are
// echoed clipped. Files over kMaxFileSize bytes are refused.
class GestureScript {
public:
    static constexpr std::size_t kMaxFileSize = 16 << 20;

    static std::vector<Gesture> Read(const std::filesystem::path& _file);
    static std::vector<Gesture> Parse(const std::string& _text, const std::string& _file);
};

} // namespace game
