#pragma once

#include "game/board/Cell.hpp"
#include "game/board/PathCell.hpp"
#include "game/board/PathFinder.hpp"
#include "game/board/PathGrid.hpp"

#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"

#include <string>
#include <utility>
#include <vector>

namespace game::support {

// How a test frees a cell's node: at once, as the cut does for a cell with a
// character, or by the cell's destruction taking effect.
enum class CutBy { EmptyingTheNode, DestroyingTheCell };

// A board for path tests and benchmarks: a scene with one object per cell, each
// with a Cell component, and the path grid over them. Board coordinates count
// cells; path coordinates count nodes, the ring included.
class TestBoard {
public:
    static constexpr float step = 1.1f;

    TestBoard(int _columns, int _rows, const std::vector<std::pair<int, int>>& _gaps = {})
        : columns(_columns), rows(_rows), cells(static_cast<std::size_t>(_columns)) {
        for (int column = 0; column < columns; ++column) {
            cells[static_cast<std::size_t>(column)].resize(static_cast<std::size_t>(rows));
            for (int row = 0; row < rows; ++row) {
                bool isGap = false;
                for (const auto& gap : _gaps) {
                    isGap = isGap || gap == std::make_pair(column, row);
                }
                if (isGap) {
                    continue;
                }
                std::string name = "C";
                name.append(std::to_string(column)).append("_R").append(std::to_string(row));
                engine::GameObject& object = scene.CreateObject(std::move(name));
                object.GetTransform().SetPosition(
                    glm::vec3(step * static_cast<float>(column), 0.0f, step * static_cast<float>(row)));
                Cell& cell = object.AddComponent<Cell>();
                cell.column = column;
                cell.row = row;
                Slot(column, row) = engine::Ref<Cell>(cell);
            }
        }
        pathGrid.Create(columns, rows, 0.0f, 0.0f, step,
                        [this](int _column, int _row) { return Slot(_column, _row).Get(); });
    }

    PathFinder& AddFinder() { return scene.CreateObject("Character").AddComponent<PathFinder>(); }

    PathCell& Node(int _column, int _row) const { return *pathGrid.GetPathCell(_column, _row); }
    PathCell& NodeOfCell(int _column, int _row) const { return Node(_column + 1, _row + 1); }
    engine::Ref<Cell>& Slot(int _column, int _row) {
        return cells[static_cast<std::size_t>(_column)][static_cast<std::size_t>(_row)];
    }

    void Cut(int _column, int _row, CutBy _cutBy = CutBy::EmptyingTheNode) {
        if (_cutBy == CutBy::EmptyingTheNode) {
            NodeOfCell(_column, _row).Empty();
        } else if (Cell* cell = Slot(_column, _row).Get()) {
            scene.DestroyImmediate(cell->GetGameObject());
        }
    }

    int columns;
    int rows;
    engine::Scene scene;
    std::vector<std::vector<engine::Ref<Cell>>> cells; // [column][row]; gaps and destroyed cells test absent
    PathGrid pathGrid;
};

} // namespace game::support
