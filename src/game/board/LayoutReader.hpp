#pragma once

#include "game/board/BoardData.hpp"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>

namespace game {

// A level asset that cannot be read as a layout: names the file and the field.
class LayoutError : public std::runtime_error {
public:
    LayoutError(const std::string& _file, const std::string& _field, const std::string& _problem)
        : std::runtime_error(_file + ": " + _field + ": " + _problem), file(_file), field(_field) {}
    const std::string& File() const { return file; }
    const std::string& Field() const { return field; }

private:
    std::string file;
    std::string field;
};

// Reads the "board" object of a level asset into a layout. A field the record
// leaves unset (absent or null) reads as 0, false, empty or absent; one of the
// wrong type, a whole number outside 32 bits or a number no float holds is
// refused with the file and the field.
class LayoutReader {
public:
    static BoardLayout Read(const nlohmann::json& _asset, const std::string& _file);
};

} // namespace game
