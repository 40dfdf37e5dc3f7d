#include "game/board/LayoutChecker.hpp"

#include "game/board/GridIndex.hpp"
#include "game/core/GameSkin.hpp"

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>

namespace game {
namespace {

constexpr float kLatticeSlack = 0.05f; // fraction of a step a position may sit off the lattice

std::string Record(const char* _list, std::size_t _index) {
    return std::string("board.") + _list + "[" + std::to_string(_index) + "]";
}

bool OnLattice(float _coordinate, float _lowest, float _step) {
    const float steps = (_coordinate - _lowest) / _step;
    return std::fabs(steps - std::nearbyint(steps)) <= kLatticeSlack;
}

struct GridCheck {
    const char* list;
    const char* rule;
    int columns;
    int rows;
    float step;
};

// Indexes positions on a lattice; reports off-lattice, out-of-grid and shared slots.
std::vector<std::pair<int, int>> IndexPositions(const std::vector<glm::vec3>& _positions,
                                                const GridCheck& _grid,
                                                std::vector<LayoutProblem>& _problems) {
    std::vector<std::pair<int, int>> slots(_positions.size(), {-1, -1});
    if (_positions.empty() || !(_grid.step > 0.0f)) {
        return slots;
    }
    float minX = std::numeric_limits<float>::max();
    float minZ = std::numeric_limits<float>::max();
    for (const glm::vec3& position : _positions) {
        minX = std::min(minX, position.x);
        minZ = std::min(minZ, position.z);
    }
    std::map<std::pair<int, int>, std::size_t> taken;
    for (std::size_t index = 0; index < _positions.size(); ++index) {
        const glm::vec3& position = _positions[index];
        if (!OnLattice(position.x, minX, _grid.step) || !OnLattice(position.z, minZ, _grid.step)) {
            _problems.push_back(
                {Record(_grid.list, index), _grid.rule, "position is off the grid step lattice"});
            continue;
        }
        const int column = GridIndex(position.x, minX, _grid.step);
        const int row = GridIndex(position.z, minZ, _grid.step);
        if (column >= _grid.columns || row >= _grid.rows) {
            _problems.push_back({Record(_grid.list, index), _grid.rule,
                                 "column " + std::to_string(column) + ", row " + std::to_string(row) +
                                     " is outside the " + std::to_string(_grid.columns) + " x " +
                                     std::to_string(_grid.rows) + " grid"});
            continue;
        }
        auto [found, inserted] = taken.emplace(std::make_pair(column, row), index);
        if (!inserted) {
            _problems.push_back({Record(_grid.list, index), _grid.rule,
                                 "same grid position as " + Record(_grid.list, found->second)});
            continue;
        }
        slots[index] = {column, row};
    }
    return slots;
}

} // namespace

std::string LayoutProblem::Describe(const std::string& _file) const {
    return _file + ": " + record + ": " + rule + ": " + detail;
}

std::vector<LayoutProblem> LayoutChecker::Check(const BoardLayout& _layout, const GameSkin* _skin) {
    std::vector<LayoutProblem> problems;

    // Board grid.
    const char* gridRule = "board grid";
    if (_layout.editorColumns < 1 || _layout.editorRows < 1) {
        problems.push_back({"board", gridRule, "editorColumns and editorRows must be at least 1"});
    }
    if (!(_layout.GridStep() > 0.0f)) {
        problems.push_back({"board", gridRule, "cellSize + cellSpacing must be above 0"});
    }
    if (_layout.cellsData.empty()) {
        problems.push_back({"board", gridRule, "cellsData holds no cell"});
    }
    std::vector<glm::vec3> cellPositions;
    for (const EditorCellData& cell : _layout.cellsData) {
        cellPositions.push_back(cell.position);
    }
    IndexPositions(
        cellPositions,
        {"cellsData", "cells on the grid", _layout.editorColumns, _layout.editorRows, _layout.GridStep()},
        problems);

    // Corner flags.
    for (std::size_t index = 0; index < _layout.cellsData.size(); ++index) {
        const auto& corners = _layout.cellsData[index].diagonalNeighbours;
        if (corners && !corners->empty() && corners->size() < 4) {
            problems.push_back(
                {Record("cellsData", index), "corner flags", "diagonalNeighbours needs 0 or 4 flags"});
        }
    }

    // One character per cell, seated on its nearest cell (the first of equals).
    std::vector<int> seated(_layout.cellsData.size(), 0);
    for (std::size_t index = 0; index < _layout.charactersData.size(); ++index) {
        float best = std::numeric_limits<float>::max();
        std::size_t nearest = _layout.cellsData.size();
        for (std::size_t cell = 0; cell < _layout.cellsData.size(); ++cell) {
            const float distance =
                glm::distance(_layout.charactersData[index].position, _layout.cellsData[cell].position);
            if (distance < best) {
                best = distance;
                nearest = cell;
            }
        }
        if (nearest == _layout.cellsData.size()) {
            problems.push_back(
                {Record("charactersData", index), "one character per cell", "no cell to stand on"});
            continue;
        }
        if (++seated[nearest] == 2) {
            problems.push_back({Record("charactersData", index), "one character per cell",
                                "a second character on " + Record("cellsData", nearest)});
        }
    }
    for (std::size_t cell = 0; cell < seated.size(); ++cell) {
        if (seated[cell] == 0) {
            problems.push_back(
                {Record("cellsData", cell), "one character per cell", "no character stands here"});
        }
    }

    // Top grid: complete, on its lattice.
    const char* topRule = "top grid";
    if (_layout.topEditorColumns < 1 || _layout.topEditorRows < 2) {
        problems.push_back(
            {"board", topRule, "topEditorColumns must be at least 1 and topEditorRows at least 2"});
    }
    if (!(_layout.TopStep() > 0.0f)) {
        problems.push_back({"board", topRule, "topCellSize + topCellSpacing must be above 0"});
    }
    std::vector<glm::vec3> topPositions;
    for (const EditorTopCellData& topCell : _layout.topCellsData) {
        topPositions.push_back(topCell.position);
    }
    const std::vector<std::pair<int, int>> topSlots = IndexPositions(
        topPositions,
        {"topCellsData", topRule, _layout.topEditorColumns, _layout.topEditorRows, _layout.TopStep()},
        problems);
    std::set<std::pair<int, int>> filled;
    for (const auto& slot : topSlots) {
        if (slot.first >= 0) {
            filled.insert(slot);
        }
    }
    if (_layout.topCellsData.empty()) {
        problems.push_back({"board", topRule, "topCellsData holds no top cell"});
    } else if (filled.size() == topSlots.size()) {
        for (int column = 0; column < _layout.topEditorColumns; ++column) {
            for (int row = 0; row < _layout.topEditorRows; ++row) {
                if (filled.count({column, row}) == 0) {
                    problems.push_back(
                        {"board.topCellsData", topRule,
                         "no top cell at column " + std::to_string(column) + ", row " + std::to_string(row)});
                }
            }
        }
    }

    // Pieces on top cells, one x per column.
    std::map<int, float> columnX;
    for (std::size_t index = 0; index < _layout.piecesData.size(); ++index) {
        const glm::vec3& position = _layout.piecesData[index].position;
        std::size_t onTopCell = topPositions.size();
        for (std::size_t topCell = 0; topCell < topPositions.size(); ++topCell) {
            if (glm::distance(position, topPositions[topCell]) <= 0.1f) {
                onTopCell = topCell;
                break;
            }
        }
        if (onTopCell == topPositions.size()) {
            problems.push_back(
                {Record("piecesData", index), "pieces on top cells", "not within 0.1 of a top cell"});
            continue;
        }
        const int column = topSlots[onTopCell].first;
        if (column < 0) {
            continue;
        }
        auto [found, inserted] = columnX.emplace(column, position.x);
        if (!inserted && found->second != position.x) {
            problems.push_back({Record("piecesData", index), "pieces on top cells",
                                "x differs from the other pieces of column " + std::to_string(column)});
        }
    }

    // Skin templates for every colour used.
    if (_skin != nullptr) {
        for (std::size_t index = 0; index < _layout.charactersData.size(); ++index) {
            if (_skin->GetCharacter(_layout.charactersData[index].matchType) == nullptr) {
                problems.push_back(
                    {Record("charactersData", index), "skin templates",
                     "the skin has no character of " + ToString(_layout.charactersData[index].matchType)});
            }
        }
        for (std::size_t index = 0; index < _layout.piecesData.size(); ++index) {
            if (_skin->GetPiece(_layout.piecesData[index].matchType) == nullptr) {
                problems.push_back(
                    {Record("piecesData", index), "skin templates",
                     "the skin has no piece of " + ToString(_layout.piecesData[index].matchType)});
            }
        }
        if (_skin->GetCellPrefab() == nullptr || _skin->GetTopCell() == nullptr) {
            problems.push_back({"board", "skin templates", "the skin has no cell or top-cell template"});
        }
        if (_layout.dockCellsNb >= 1 && _skin->GetDockCell() == nullptr) {
            problems.push_back({"board", "skin templates", "the skin has no dock-hole template"});
        }
    }
    return problems;
}

} // namespace game
