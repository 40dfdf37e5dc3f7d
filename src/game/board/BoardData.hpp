#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/GameTypes.hpp"

#include <glm/vec3.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

struct EditorCellData {
    glm::vec3 position{0.0f};
    std::optional<std::vector<Direction>> edgesToHide;   // sides whose border starts hidden; absent: none
    std::optional<std::vector<bool>> diagonalNeighbours; // up-right, down-right, down-left, up-left
};

struct EditorCharacterData {
    MatchType matchType = MatchType::Default;
    glm::vec3 position{0.0f};
    bool isHidden = false;
};

struct EditorTopCellData {
    glm::vec3 position{0.0f};
};

struct EditorPieceData {
    MatchType matchType = MatchType::Default;
    glm::vec3 position{0.0f};
    bool isHidden = false;
};

// The level layout as a level asset stores it, fields in declared order.
struct BoardLayout {
    bool isHard = false;
    float cameraWidth = 0.0f;
    int startEmptyRows = 0;                               // no effect
    std::vector<EditorTopCellData> topCellsData;
    std::vector<EditorCellData> cellsData;
    std::vector<EditorCharacterData> charactersData;
    std::vector<EditorPieceData> piecesData;
    int editorColumns = 0;
    int editorRows = 0;
    float cellSpacing = 0.0f;
    float cellSize = 0.0f;
    int topEditorColumns = 0;
    int topEditorRows = 0;
    float topCellSpacing = 0.0f;
    float topCellSize = 0.0f;
    float topBoardDockZOffset = 0.0f;                     // no effect
    int dockCellsNb = 0;
    float dockCellDistance = 0.0f;
    std::string loadInSkin;                               // no effect
    // Local positions of the three containers under the board object.
    glm::vec3 cellsContainerPosition{0.0f};
    glm::vec3 topCellsContainerPosition{0.0f};
    glm::vec3 dockContainerPosition{0.0f};

    float GridStep() const { return cellSize + cellSpacing; }
    float TopStep() const { return topCellSize + topCellSpacing; }
};

// The level layout on the board's root object, beside Board.
class BoardData : public engine::Component, public BoardLayout {
public:
    engine::Ref<engine::GameObject> cellsContainer;
    engine::Ref<engine::GameObject> topCellsContainer;
    engine::Ref<engine::GameObject> dockContainer;        // origin: centre of the row of holes

    // Up <-> Down, Right <-> Left; any other value is out of range.
    static Direction GetOpposite(Direction _dir);
};

} // namespace game
