#include "app/GestureScript.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace game {
namespace {

std::string Trim(const std::string& _text) {
    const std::size_t first = _text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = _text.find_last_not_of(" \t\r\n");
    return _text.substr(first, last - first + 1);
}

float Number(const nlohmann::json& _value, const std::string& _file, int _line, const std::string& _field) {
    if (!_value.is_number() || !std::isfinite(_value.get<double>())) {
        throw GestureError(_file, _line, _field, "expected a number, got " + _value.dump());
    }
    return _value.get<float>();
}

Gesture ParseLine(const nlohmann::json& _json, const std::string& _file, int _line) {
    if (!_json.is_object() || _json.empty()) {
        throw GestureError(_file, _line, "gesture",
                           "expected an object with one of drag, wait, settle, tap_ui, type_ui, touch; got " +
                               _json.dump());
    }
    Gesture gesture;
    gesture.line = _line;
    auto onlyKeys = [&](std::initializer_list<const char*> _allowed) {
        for (auto it = _json.begin(); it != _json.end(); ++it) {
            bool allowed = false;
            for (const char* key : _allowed) {
                allowed = allowed || it.key() == key;
            }
            if (!allowed) {
                throw GestureError(_file, _line, it.key(), "unexpected field");
            }
        }
    };
    if (_json.contains("drag")) {
        onlyKeys({"drag"});
        const nlohmann::json& cells = _json["drag"];
        if (!cells.is_array() || cells.empty()) {
            throw GestureError(_file, _line, "drag",
                               "expected a non-empty list of cell names, got " + cells.dump());
        }
        for (std::size_t index = 0; index < cells.size(); ++index) {
            if (!cells[index].is_string() || cells[index].get<std::string>().empty()) {
                throw GestureError(_file, _line, "drag[" + std::to_string(index) + "]",
                                   "expected a cell name like \"C0_R3\", got " + cells[index].dump());
            }
            gesture.cells.push_back(cells[index].get<std::string>());
        }
        gesture.type = GestureType::Drag;
    } else if (_json.contains("wait")) {
        onlyKeys({"wait"});
        gesture.type = GestureType::Wait;
        gesture.seconds = Number(_json["wait"], _file, _line, "wait");
        if (gesture.seconds < 0.0f || gesture.seconds > 3600.0f) {
            throw GestureError(_file, _line, "wait",
                               "expected 0 to 3600 seconds, got " + _json["wait"].dump());
        }
    } else if (_json.contains("settle")) {
        onlyKeys({"settle"});
        gesture.type = GestureType::Settle;
        gesture.seconds = Number(_json["settle"], _file, _line, "settle");
        if (gesture.seconds <= 0.0f || gesture.seconds > 3600.0f) {
            throw GestureError(_file, _line, "settle",
                               "expected a limit of 0 to 3600 seconds, got " + _json["settle"].dump());
        }
    } else if (_json.contains("tap_ui")) {
        onlyKeys({"tap_ui"});
        if (!_json["tap_ui"].is_string() || _json["tap_ui"].get<std::string>().empty()) {
            throw GestureError(_file, _line, "tap_ui",
                               "expected the name of a screen element, got " + _json["tap_ui"].dump());
        }
        gesture.type = GestureType::TapUi;
        gesture.element = _json["tap_ui"].get<std::string>();
    } else if (_json.contains("type_ui")) {
        onlyKeys({"type_ui"});
        const nlohmann::json& typed = _json["type_ui"];
        const bool isValid = typed.is_object() && typed.size() == 2 && typed.contains("field") &&
                             typed.contains("text") && typed["field"].is_string() &&
                             !typed["field"].get<std::string>().empty() && typed["text"].is_string();
        if (!isValid) {
            throw GestureError(_file, _line, "type_ui",
                               "expected {\"field\": \"Name\", \"text\": \"12\"}, got " + typed.dump());
        }
        gesture.type = GestureType::TypeUi;
        gesture.element = typed["field"].get<std::string>();
        gesture.text = typed["text"].get<std::string>();
    } else if (_json.contains("touch")) {
        onlyKeys({"touch", "x", "y"});
        const nlohmann::json& phase = _json["touch"];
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
                                   phase.dump());
        }
        for (const char* axis : {"x", "y"}) {
            if (!_json.contains(axis)) {
                throw GestureError(_file, _line, axis, "missing (screen pixels, origin bottom-left, y up)");
            }
        }
        gesture.type = GestureType::Touch;
        gesture.x = Number(_json["x"], _file, _line, "x");
        gesture.y = Number(_json["y"], _file, _line, "y");
    } else {
        throw GestureError(_file, _line, _json.begin().key(),
                           "unknown gesture; expected one of drag, wait, settle, tap_ui, type_ui, touch");
    }
    return gesture;
}

} // namespace

std::vector<Gesture> GestureScript::Read(const std::filesystem::path& _file) {
    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        throw GestureError(_file.string(), 0, "file", "cannot be opened");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), _file.string());
}

std::vector<Gesture> GestureScript::Parse(const std::string& _text, const std::string& _file) {
    std::vector<Gesture> gestures;
    std::istringstream lines(_text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(trimmed);
        } catch (const nlohmann::json::parse_error& error) {
            throw GestureError(_file, number, "json", std::string("not valid JSON (") + error.what() + ")");
        }
        gestures.push_back(ParseLine(json, _file, number));
    }
    return gestures;
}

} // namespace game
