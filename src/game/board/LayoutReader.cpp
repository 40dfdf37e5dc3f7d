/*
 * Converts a parsed JSON asset into a BoardLayout and throws LayoutError, with the file and the
 * field's path, at the first value of the wrong kind or range. Read walks the board record and
 * builds each record's path as it goes; the Reader getters find a field through Member, check its
 * kind and convert it. A field that Member finds absent or null takes a default: zero, false, an
 * empty text or list, or the first colour. Only kinds and number ranges are judged here; whether
 * the sizes, counts and positions make a playable board is left to LayoutChecker.
 */
#include "game/board/LayoutReader.hpp"

#include "engine/platform/JsonErrorText.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {
namespace {

// Typed access to the fields of a JSON record. The getters take the record's path along with the
// record only so that an error can name the exact field.
class Reader {
public:
    Reader(const std::string& _file) : file(_file) {}

    // The field, or nothing when the record leaves it unset (absent or null).
    const nlohmann::json* Member(const nlohmann::json& _object, const std::string& _path,
                                 const char* _key) const {
        // Needed because find on a value that is not an object reports nothing found: a number or
        // list in the place of a record would otherwise read as a record with all its fields
        // unset.
        if (!_object.is_object()) {
            throw LayoutError(file, _path, "expected a record");
        }
        const auto found = _object.find(_key);
        // The pointer refers into the JSON document and is valid only as long as that document is
        // alive and unchanged.
        return found == _object.end() || found->is_null() ? nullptr : &*found;
    }

    float Float(const nlohmann::json& _object, const std::string& _path, const char* _key) const {
        const nlohmann::json* value = Member(_object, _path, _key);
        return value ? Number(*value, Join(_path, _key)) : 0.0f;
    }

    int Int(const nlohmann::json& _object, const std::string& _path, const char* _key) const {
        const nlohmann::json* value = Member(_object, _path, _key);
        if (value == nullptr) {
            return 0;
        }
        // The parser stores whole numbers from 0 up as unsigned and negative ones as signed, so
        // each kind is compared in its own 64-bit type; reading a huge unsigned value as signed
        // could wrap it into range. For example, 3000000000 is above 2147483647 and does not fit.
        const bool fits =
            (value->is_number_unsigned() &&
             value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) ||
            (value->is_number_integer() && !value->is_number_unsigned() &&
             value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
             value->get<std::int64_t>() <= std::numeric_limits<int>::max());
        // Tested before the range because fits is also false for a text or a fraction, which would
        // then get the wrong message. A number written 2.0 is stored as floating point and is
        // refused here too.
        if (!value->is_number_integer()) {
            throw LayoutError(file, Join(_path, _key), "expected a whole number");
        }
        if (!fits) {
            throw LayoutError(file, Join(_path, _key),
                              "whole number " + engine::ClipJsonText(*value) +
                                  " is out of range for a 32-bit integer");
        }
        return value->get<int>();
    }

    bool Bool(const nlohmann::json& _object, const std::string& _path, const char* _key) const {
        const nlohmann::json* value = Member(_object, _path, _key);
        if (value == nullptr) {
            return false;
        }
        // The numbers 0 and 1 are not taken as flags.
        if (!value->is_boolean()) {
            throw LayoutError(file, Join(_path, _key), "expected true or false");
        }
        return value->get<bool>();
    }

    std::string String(const nlohmann::json& _object, const std::string& _path, const char* _key) const {
        const nlohmann::json* value = Member(_object, _path, _key);
        if (value == nullptr) {
            return {};
        }
        if (!value->is_string()) {
            throw LayoutError(file, Join(_path, _key), "expected a text");
        }
        return value->get<std::string>();
    }

    // A finite number that a float holds.
    float Number(const nlohmann::json& _value, const std::string& _field) const {
        if (!_value.is_number()) {
            throw LayoutError(file, _field, "expected a number");
        }
        // Read as a double first so that the range is tested before narrowing: converting a value
        // too large for a float is undefined behaviour. 1e39 is refused, while 0.1 passes and is
        // rounded to the nearest float. Whole numbers are accepted as well.
        const double number = _value.get<double>();
        if (!std::isfinite(number) ||
            std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            throw LayoutError(file, _field, "number " + engine::ClipJsonText(_value) + " is out of range");
        }
        return static_cast<float>(number);
    }

    glm::vec3 Vector(const nlohmann::json& _value, const std::string& _field) const {
        // The size is tested before the elements, because indexing a constant JSON array past its
        // end is undefined. Null is refused here, so callers that allow an unset vector must
        // filter it out first, as Position does.
        if (!_value.is_array() || _value.size() != 3 || !_value[0].is_number() || !_value[1].is_number() ||
            !_value[2].is_number()) {
            throw LayoutError(file, _field, "expected [x, y, z]");
        }
        return {Number(_value[0], _field + "[0]"), Number(_value[1], _field + "[1]"),
                Number(_value[2], _field + "[2]")};
    }

    glm::vec3 Position(const nlohmann::json& _object, const std::string& _path) const {
        const nlohmann::json* value = Member(_object, _path, "position");
        return value ? Vector(*value, Join(_path, "position")) : glm::vec3(0.0f);
    }

    // An unset colour reads as the first one, as an unset number reads 0.
    MatchType Colour(const nlohmann::json& _object, const std::string& _path) const {
        // Tested apart from String, which returns the same empty text for an unset field as for
        // one written empty, so the two could not be told apart afterwards.
        if (Member(_object, _path, "matchType") == nullptr) {
            return MatchType::Type1;
        }
        const std::string text = String(_object, _path, "matchType");
        std::optional<MatchType> value = ParseMatchType(text);
        // Default is refused along with unknown names, so a record that spells it out fails, and
        // one that leaves the colour unset gets Type1.
        if (!value || *value == MatchType::Default) {
            throw LayoutError(file, Join(_path, "matchType"),
                              "unknown colour \"" + Clip(text) + "\" (Type1 to Type6)");
        }
        return *value;
    }

    // An unset list reads as an empty one.
    const nlohmann::json& List(const nlohmann::json& _object, const std::string& _path,
                               const char* _key) const {
        // Static because the function returns a reference: a local array would be gone by the time
        // the caller looped over it.
        static const nlohmann::json empty = nlohmann::json::array();
        const nlohmann::json* value = Member(_object, _path, _key);
        if (value == nullptr) {
            return empty;
        }
        if (!value->is_array()) {
            throw LayoutError(file, Join(_path, _key), "expected a list");
        }
        return *value;
    }

    static std::string Clip(const std::string& _text) {
        // Keeps a long text from swamping the message: at most 40 bytes of it are quoted, followed
        // by three dots.
        return _text.size() > 40 ? _text.substr(0, 40) + "..." : _text;
    }

    static std::string Join(const std::string& _path, const char* _key) {
        // With an empty path the key stands alone, without a leading dot.
        return _path.empty() ? std::string(_key) : _path + "." + _key;
    }
    static std::string Index(const char* _list, std::size_t _index) {
        return std::string(_list) + "[" + std::to_string(_index) + "]";
    }

private:
    // A reference, not a copy, so the string given to the constructor must outlive the reader. In
    // Read both last for the whole call.
    const std::string& file;
};

// The match is exact, capitals included, so "up" gives nothing, and the caller skips such an entry
// without an error.
std::optional<Direction> ParseDirection(const std::string& _text) {
    if (_text == "Up") {
        return Direction::Up;
    }
    if (_text == "Right") {
        return Direction::Right;
    }
    if (_text == "Down") {
        return Direction::Down;
    }
    if (_text == "Left") {
        return Direction::Left;
    }
    return std::nullopt;
}

} // namespace

// Fills a local layout and returns it only at the end, so a caller that catches the error is not
// left with a half-filled one. With several bad fields, the order of the reads below decides which
// is reported.
BoardLayout LayoutReader::Read(const nlohmann::json& _asset, const std::string& _file) {
    Reader reader(_file);
    if (!_asset.is_object() || !_asset.contains("board")) {
        throw LayoutError(_file, "board", "missing");
    }
    const nlohmann::json& board = _asset.at("board");
    // A board that is present but null ends up here as "expected a record", not as "missing".
    if (!board.is_object()) {
        throw LayoutError(_file, "board", "expected a record");
    }
    const std::string root = "board";
    BoardLayout layout;
    layout.isHard = reader.Bool(board, root, "isHard");
    layout.cameraWidth = reader.Float(board, root, "cameraWidth");
    layout.startEmptyRows = reader.Int(board, root, "startEmptyRows");

    // The reference is either the list inside the asset or the shared empty array, and both
    // outlive the loop.
    const nlohmann::json& topCells = reader.List(board, root, "topCellsData");
    for (std::size_t index = 0; index < topCells.size(); ++index) {
        layout.topCellsData.push_back(
            {reader.Position(topCells[index], root + "." + Reader::Index("topCellsData", index))});
    }

    const nlohmann::json& cells = reader.List(board, root, "cellsData");
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const std::string path = root + "." + Reader::Index("cellsData", index);
        const nlohmann::json& record = cells[index];
        EditorCellData cell;
        cell.position = reader.Position(record, path);
        if (!record.is_object()) {
            throw LayoutError(_file, path, "expected a record");
        }
        // Checked directly, without leaving it to List, because the field is optional and unset
        // must stay distinct from empty: an absent or null value leaves edgesToHide without a
        // value, while [] gives it an empty list.
        if (record.contains("edgesToHide") && !record.at("edgesToHide").is_null()) {
            const nlohmann::json& sides = reader.List(record, path, "edgesToHide");
            std::vector<Direction> edges;
            for (std::size_t side = 0; side < sides.size(); ++side) {
                if (!sides[side].is_string()) {
                    throw LayoutError(_file, path + ".edgesToHide[" + std::to_string(side) + "]",
                                      "expected the name of a side (Up, Right, Down or Left)");
                }
                // Anything but the four sides hides nothing.
                if (const std::optional<Direction> direction =
                        ParseDirection(sides[side].get<std::string>())) {
                    // Sides are kept in file order and repeats are not removed: ["Up", "Up",
                    // "None"] gives Up twice.
                    edges.push_back(*direction);
                }
            }
            cell.edgesToHide = std::move(edges);
        }
        // Unset and empty are kept apart here as well. The number of flags is not tested at this
        // point; the corner flag rule of LayoutChecker does that.
        if (record.contains("diagonalNeighbours") && !record.at("diagonalNeighbours").is_null()) {
            const nlohmann::json& corners = reader.List(record, path, "diagonalNeighbours");
            std::vector<bool> flags;
            for (std::size_t corner = 0; corner < corners.size(); ++corner) {
                if (!corners[corner].is_boolean()) {
                    throw LayoutError(_file, path + ".diagonalNeighbours[" + std::to_string(corner) + "]",
                                      "expected true or false");
                }
                flags.push_back(corners[corner].get<bool>());
            }
            cell.diagonalNeighbours = std::move(flags);
        }
        layout.cellsData.push_back(std::move(cell));
    }

    const nlohmann::json& characters = reader.List(board, root, "charactersData");
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const std::string path = root + "." + Reader::Index("charactersData", index);
        // The values go in by member order: colour, position, hidden flag. A braced list is
        // evaluated from left to right, so a record with a bad colour and a bad position reports
        // the colour.
        layout.charactersData.push_back({reader.Colour(characters[index], path),
                                         reader.Position(characters[index], path),
                                         reader.Bool(characters[index], path, "isHidden")});
    }

    const nlohmann::json& pieces = reader.List(board, root, "piecesData");
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const std::string path = root + "." + Reader::Index("piecesData", index);
        // LayoutChecker compares piece and top-cell positions exactly. Both go through Number, so
        // the same number written in both lists becomes the same float.
        layout.piecesData.push_back({reader.Colour(pieces[index], path), reader.Position(pieces[index], path),
                                     reader.Bool(pieces[index], path, "isHidden")});
    }

    // An unset count or size becomes 0 here without an error. For the grid counts that value lies
    // below the lower bound in LayoutChecker, which then reports it.
    layout.editorColumns = reader.Int(board, root, "editorColumns");
    layout.editorRows = reader.Int(board, root, "editorRows");
    layout.cellSpacing = reader.Float(board, root, "cellSpacing");
    layout.cellSize = reader.Float(board, root, "cellSize");
    layout.topEditorColumns = reader.Int(board, root, "topEditorColumns");
    layout.topEditorRows = reader.Int(board, root, "topEditorRows");
    layout.topCellSpacing = reader.Float(board, root, "topCellSpacing");
    layout.topCellSize = reader.Float(board, root, "topCellSize");
    layout.topBoardDockZOffset = reader.Float(board, root, "topBoardDockZOffset");
    layout.dockCellsNb = reader.Int(board, root, "dockCellsNb");
    layout.dockCellDistance = reader.Float(board, root, "dockCellDistance");
    layout.loadInSkin = reader.String(board, root, "loadInSkin");

    // When the record is absent or null, the three container positions keep the values a new
    // BoardLayout starts with.
    if (board.contains("containers") && !board.at("containers").is_null()) {
        const nlohmann::json& containers = board.at("containers");
        const std::string path = root + ".containers";
        if (!containers.is_object()) {
            throw LayoutError(_file, path, "expected a record");
        }
        // These entries skip Member, so only an absent one counts as unset; a null one reaches
        // Vector and is refused as not being [x, y, z].
        if (containers.contains("cells")) {
            layout.cellsContainerPosition = reader.Vector(containers.at("cells"), path + ".cells");
        }
        if (containers.contains("topCells")) {
            layout.topCellsContainerPosition = reader.Vector(containers.at("topCells"), path + ".topCells");
        }
        if (containers.contains("dock")) {
            layout.dockContainerPosition = reader.Vector(containers.at("dock"), path + ".dock");
        }
    }
    return layout;
}

} // namespace game
