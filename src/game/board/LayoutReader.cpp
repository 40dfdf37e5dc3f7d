#include "game/board/LayoutReader.hpp"

#include <nlohmann/json.hpp>

namespace game {
namespace {

class Reader {
public:
    Reader(const std::string& _file) : file(_file) {}

    const nlohmann::json& Member(const nlohmann::json& _object, const std::string& _path,
                                 const char* _key) const {
        if (!_object.is_object() || !_object.contains(_key)) {
            throw LayoutError(file, Join(_path, _key), "missing");
        }
        return _object.at(_key);
    }

    float Float(const nlohmann::json& _object, const std::string& _path, const char* _key) const {
        const nlohmann::json& value = Member(_object, _path, _key);
        if (!value.is_number()) {
            throw LayoutError(file, Join(_path, _key), "expected a number");
        }
        return value.get<float>();
    }

    int Int(const nlohmann::json& _object, const std::string& _path, const char* _key) const {
        const nlohmann::json& value = Member(_object, _path, _key);
        if (!value.is_number_integer()) {
            throw LayoutError(file, Join(_path, _key), "expected a whole number");
        }
        return value.get<int>();
    }

    bool Bool(const nlohmann::json& _object, const std::string& _path, const char* _key) const {
        const nlohmann::json& value = Member(_object, _path, _key);
        if (!value.is_boolean()) {
            throw LayoutError(file, Join(_path, _key), "expected true or false");
        }
        return value.get<bool>();
    }

    std::string String(const nlohmann::json& _object, const std::string& _path, const char* _key) const {
        const nlohmann::json& value = Member(_object, _path, _key);
        if (!value.is_string()) {
            throw LayoutError(file, Join(_path, _key), "expected a text");
        }
        return value.get<std::string>();
    }

    glm::vec3 Vector(const nlohmann::json& _value, const std::string& _field) const {
        if (!_value.is_array() || _value.size() != 3 || !_value[0].is_number() || !_value[1].is_number() ||
            !_value[2].is_number()) {
            throw LayoutError(file, _field, "expected [x, y, z]");
        }
        return {_value[0].get<float>(), _value[1].get<float>(), _value[2].get<float>()};
    }

    glm::vec3 Position(const nlohmann::json& _object, const std::string& _path) const {
        return Vector(Member(_object, _path, "position"), Join(_path, "position"));
    }

    MatchType Colour(const nlohmann::json& _object, const std::string& _path) const {
        const std::string text = String(_object, _path, "matchType");
        std::optional<MatchType> value = ParseMatchType(text);
        if (!value || *value == MatchType::Default) {
            throw LayoutError(file, Join(_path, "matchType"),
                              "unknown colour \"" + text + "\" (Type1 to Type6)");
        }
        return *value;
    }

    const nlohmann::json& List(const nlohmann::json& _object, const std::string& _path,
                               const char* _key) const {
        const nlohmann::json& value = Member(_object, _path, _key);
        if (!value.is_array()) {
            throw LayoutError(file, Join(_path, _key), "expected a list");
        }
        return value;
    }

    static std::string Join(const std::string& _path, const char* _key) {
        return _path.empty() ? std::string(_key) : _path + "." + _key;
    }
    static std::string Index(const char* _list, std::size_t _index) {
        return std::string(_list) + "[" + std::to_string(_index) + "]";
    }

private:
    const std::string& file;
};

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
    if (_text == "Unknown") {
        return Direction::Unknown;
    }
    return std::nullopt;
}

} // namespace

BoardLayout LayoutReader::Read(const nlohmann::json& _asset, const std::string& _file) {
    Reader reader(_file);
    const nlohmann::json& board = reader.Member(_asset, "", "board");
    const std::string root = "board";
    BoardLayout layout;
    layout.isHard = reader.Bool(board, root, "isHard");
    layout.cameraWidth = reader.Float(board, root, "cameraWidth");
    layout.startEmptyRows = reader.Int(board, root, "startEmptyRows");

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
        if (record.contains("edgesToHide") && !record.at("edgesToHide").is_null()) {
            const nlohmann::json& sides = reader.List(record, path, "edgesToHide");
            std::vector<Direction> edges;
            for (std::size_t side = 0; side < sides.size(); ++side) {
                const std::optional<Direction> direction =
                    sides[side].is_string() ? ParseDirection(sides[side].get<std::string>()) : std::nullopt;
                if (!direction) {
                    throw LayoutError(_file, path + ".edgesToHide[" + std::to_string(side) + "]",
                                      "expected Up, Right, Down, Left or Unknown");
                }
                edges.push_back(*direction);
            }
            cell.edgesToHide = std::move(edges);
        }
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
        layout.charactersData.push_back({reader.Colour(characters[index], path),
                                         reader.Position(characters[index], path),
                                         reader.Bool(characters[index], path, "isHidden")});
    }

    const nlohmann::json& pieces = reader.List(board, root, "piecesData");
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const std::string path = root + "." + Reader::Index("piecesData", index);
        layout.piecesData.push_back({reader.Colour(pieces[index], path), reader.Position(pieces[index], path),
                                     reader.Bool(pieces[index], path, "isHidden")});
    }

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

    if (board.contains("containers")) {
        const nlohmann::json& containers = board.at("containers");
        const std::string path = root + ".containers";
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
