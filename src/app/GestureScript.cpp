/*
 * Turns a text with one JSON object per line into a list of gestures in file order. Read loads the
 * file under a size limit and passes its text to Parse, which trims and counts the lines, has each
 * one parsed as JSON and lets ParseLine check it and fill a Gesture. Problems are thrown as
 * GestureError with file, line and field, so a caller gets either the complete list or none of it.
 */
#include "app/GestureScript.hpp"

#include "engine/platform/JsonErrorText.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>

namespace game {
namespace {

// Carriage returns count as blanks, so lines ending in CR LF read the same as lines ending in LF.
std::string Trim(const std::string& _text) {
    const std::size_t first = _text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = _text.find_last_not_of(" \t\r\n");
    return _text.substr(first, last - first + 1);
}

std::string Shown(const nlohmann::json& _value) {
    return engine::ClipJsonText(_value);
}

// A field name from the file, clipped like a value.
std::string Key(const std::string& _key) {
    return _key.size() > 60 ? _key.substr(0, 60) + "..." : _key;
}

// The order of the tests matters: get<double> throws the library's own error on a value that is
// not a number, so is_number has to come first. The range is checked as a double, before the
// conversion to float. The limit works both ways; a field that allows no negative numbers needs a
// further check by the caller.
float Number(const nlohmann::json& _value, const std::string& _file, int _line, const std::string& _field,
             double _limit) {
    if (!_value.is_number() || !std::isfinite(_value.get<double>()) ||
        std::fabs(_value.get<double>()) > _limit) {
        throw GestureError(_file, _line, _field,
                           "expected a number from -" + std::to_string(static_cast<long>(_limit)) + " to " +
                               std::to_string(static_cast<long>(_limit)) + ", got " + Shown(_value));
    }
    return _value.get<float>();
}

// Screen pixels: far beyond any screen, still exact in a float.
constexpr double kPixelLimit = 1e6;

// The first known gesture key found, in the order of the branches below, decides the type, and
// onlyKeys then refuses whatever does not belong to it. So {"drag": ["C0_R3"], "wait": 1} is an
// error about "wait", not two gestures. Cell and element names are only checked for being
// non-empty strings; whether they exist is not tested here.
Gesture ParseLine(const nlohmann::json& _json, const std::string& _file, int _line) {
    // Ruling out the empty object here is what lets the last branch read the first key.
    if (!_json.is_object() || _json.empty()) {
        throw GestureError(_file, _line, "gesture",
                           "expected an object with one of drag, wait, settle, tap_ui, type_ui, touch; got " +
                               Shown(_json));
    }
    Gesture gesture;
    gesture.line = _line;
    // Throws at the first key outside the allowed list, so a misspelt extra field is reported
    // instead of being ignored.
    auto onlyKeys = [&](std::initializer_list<const char*> _allowed) {
        for (auto it = _json.begin(); it != _json.end(); ++it) {
            bool allowed = false;
            for (const char* key : _allowed) {
                allowed = allowed || it.key() == key;
            }
            if (!allowed) {
                throw GestureError(_file, _line, Key(it.key()), "unexpected field");
            }
        }
    };
    if (_json.contains("drag")) {
        onlyKeys({"drag"});
        const nlohmann::json& cells = _json["drag"];
        if (!cells.is_array() || cells.empty()) {
            throw GestureError(_file, _line, "drag",
                               "expected a non-empty list of cell names, got " + Shown(cells));
        }
        // The index goes into the field name, so a bad second entry is reported as "drag[1]". A
        // list with a single cell is accepted, and so are repeated cells.
        for (std::size_t index = 0; index < cells.size(); ++index) {
            if (!cells[index].is_string() || cells[index].get<std::string>().empty()) {
                throw GestureError(_file, _line, "drag[" + std::to_string(index) + "]",
                                   "expected a cell name like \"C0_R3\", got " + Shown(cells[index]));
            }
            gesture.cells.push_back(cells[index].get<std::string>());
        }
        gesture.type = GestureType::Drag;
    } else if (_json.contains("wait")) {
        onlyKeys({"wait"});
        gesture.type = GestureType::Wait;
        gesture.seconds = Number(_json["wait"], _file, _line, "wait", 3600.0);
        // Number lets -3600 to 3600 through, so a wait of -5 gets this far and is refused here. A
        // wait of 0 is fine.
        if (gesture.seconds < 0.0f || gesture.seconds > 3600.0f) {
            throw GestureError(_file, _line, "wait",
                               "expected 0 to 3600 seconds, got " + Shown(_json["wait"]));
        }
    } else if (_json.contains("settle")) {
        onlyKeys({"settle"});
        gesture.type = GestureType::Settle;
        gesture.seconds = Number(_json["settle"], _file, _line, "settle", 3600.0);
        // Unlike a wait, 0 is refused. The test is on the float, so a number too small for a
        // float, such as 1e-60, counts as 0 and is refused as well.
        if (gesture.seconds <= 0.0f || gesture.seconds > 3600.0f) {
            throw GestureError(_file, _line, "settle",
                               "expected a limit of 0 to 3600 seconds, got " + Shown(_json["settle"]));
        }
    } else if (_json.contains("tap_ui")) {
        onlyKeys({"tap_ui"});
        if (!_json["tap_ui"].is_string() || _json["tap_ui"].get<std::string>().empty()) {
            throw GestureError(_file, _line, "tap_ui",
                               "expected the name of a screen element, got " + Shown(_json["tap_ui"]));
        }
        gesture.type = GestureType::TapUi;
        gesture.element = _json["tap_ui"].get<std::string>();
    } else if (_json.contains("type_ui")) {
        onlyKeys({"type_ui"});
        const nlohmann::json& typed = _json["type_ui"];
        // Exactly two entries with both names present leaves no room for a third field. The field
        // name must not be empty, but the text may be, as in {"field": "Name", "text": ""}. The
        // type tests come before each get, which would otherwise throw the library's error.
        const bool isValid = typed.is_object() && typed.size() == 2 && typed.contains("field") &&
                             typed.contains("text") && typed["field"].is_string() &&
                             !typed["field"].get<std::string>().empty() && typed["text"].is_string();
        if (!isValid) {
            throw GestureError(_file, _line, "type_ui",
                               "expected {\"field\": \"Name\", \"text\": \"12\"}, got " + Shown(typed));
        }
        gesture.type = GestureType::TypeUi;
        gesture.element = typed["field"].get<std::string>();
        gesture.text = typed["text"].get<std::string>();
    } else if (_json.contains("touch")) {
        onlyKeys({"touch", "x", "y", "finger"});
        const nlohmann::json& phase = _json["touch"];
        // A phase that is not a string becomes empty text, matches none of the names and ends in
        // the same error as an unknown phase.
        const std::string text = phase.is_string() ? phase.get<std::string>() : "";
        if (text == "began") {
            gesture.phase = TouchPhase::Began;
        } else if (text == "moved") {
            gesture.phase = TouchPhase::Moved;
        } else if (text == "ended") {
            gesture.phase = TouchPhase::Ended;
        } else if (text == "cancelled") {
            gesture.phase = TouchPhase::Cancelled;
        } else {
            throw GestureError(_file, _line, "touch",
                               "expected \"began\", \"moved\", \"ended\" or \"cancelled\", got " +
                                   Shown(phase));
        }
        // Both axes must be present before they are read below: the const operator[] may not be
        // used with a missing key.
        for (const char* axis : {"x", "y"}) {
            if (!_json.contains(axis)) {
                throw GestureError(_file, _line, axis, "missing (screen pixels, origin bottom-left, y up)");
            }
        }
        gesture.type = GestureType::Touch;
        gesture.x = Number(_json["x"], _file, _line, "x", kPixelLimit);
        gesture.y = Number(_json["y"], _file, _line, "y", kPixelLimit);
        if (_json.contains("finger")) {
            const nlohmann::json& finger = _json["finger"];
            // A fraction such as 1.0 is not an integer to the library and is refused. Integers
            // beyond the signed 64-bit range turn negative in the conversion, so the test against
            // 0 catches them, and the later get<int> sees just 0 to kMaxFinger.
            if (!finger.is_number_integer() || finger.get<std::int64_t>() < 0 ||
                finger.get<std::int64_t>() > kMaxFinger) {
                throw GestureError(_file, _line, "finger",
                                   "expected a finger id from 0 to " + std::to_string(kMaxFinger) + ", got " +
                                       Shown(finger));
            }
            gesture.finger = finger.get<int>();
        }
    } else {
        // The library keeps keys sorted, so with several unknown ones the alphabetically first is
        // named: {"zoom": 1, "fly": 2} reports "fly".
        throw GestureError(_file, _line, Key(_json.begin().key()),
                           "unknown gesture; expected one of drag, wait, settle, tap_ui, type_ui, touch");
    }
    return gesture;
}

} // namespace

std::vector<Gesture> GestureScript::Read(const std::filesystem::path& _file) {
    // Binary mode keeps the bytes as they are, so the size limit counts real file bytes.
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        throw GestureError(_file.string(), 0, "file", "cannot be opened");
    }
    std::string text;
    char buffer[1 << 16];
    // The last, partly filled chunk makes read fail but still has a count, so gcount is needed to
    // keep it. A file of 100000 bytes arrives as 65536 and then 34464; the next read gets 0 and
    // ends the loop.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each chunk, so an oversized file is given up at most one buffer past the
        // limit instead of being loaded whole.
        if (text.size() > kMaxFileSize) {
            throw GestureError(_file.string(), 0, "file",
                               "larger than " + std::to_string(kMaxFileSize) + " bytes");
        }
    }
    // The loop also ends on a read error; without this test a truncated text would be parsed as if
    // complete.
    if (in.bad()) {
        throw GestureError(_file.string(), 0, "file", "cannot be read");
    }
    return Parse(text, _file.string());
}

std::vector<Gesture> GestureScript::Parse(const std::string& _text, const std::string& _file) {
    std::vector<Gesture> gestures;
    std::istringstream lines(_text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in an
        // editor.
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        std::string problem;
        const std::optional<nlohmann::json> json = engine::ParseJsonText(trimmed, problem);
        if (!json) {
            throw GestureError(_file, number, "json", "not valid JSON (" + problem + ")");
        }
        gestures.push_back(ParseLine(*json, _file, number));
    }
    return gestures;
}

} // namespace game
