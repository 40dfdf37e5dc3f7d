#pragma once

#include "game/board/BoardData.hpp"

#include <string>
#include <vector>

namespace game {

class GameSkin;

// One broken rule of a layout: where (record path) and which rule.
struct LayoutProblem {
    std::string record; // e.g. "board.cellsData[3]"
    std::string rule;   // short rule name, e.g. "one character per cell"
    std::string detail;

    std::string Describe(const std::string& _file) const;
};

// Checks a layout against the rules the board build relies on, that every
// colour has a character for each of its pieces, and that everything lies in
// the camera's view. Sizes and counts are bounded first, so
// neither the checks nor the build can run out of memory or time. With a
// skin, also checks that the skin has a template for every colour used.
class LayoutChecker {
public:
    static constexpr int kMaxGridSize = 64; // columns or rows of either grid
    static constexpr int kMaxDockCells = 16;
    static constexpr int kMaxRecords = 4096; // entries of any one list
    static constexpr float kMaxCoordinate = 1000.0f;
    static constexpr float kMaxSize = 100.0f; // sizes, spacings, distances, the camera width
    static constexpr float kMinStep = 0.01f;  // grid and top steps

    static std::vector<LayoutProblem> Check(const BoardLayout& _layout, const GameSkin* _skin = nullptr);
};

} // namespace game
