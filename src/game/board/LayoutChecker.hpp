#pragma once

#include "game/board/BoardData.hpp"

#include <string>
#include <vector>

namespace game {

class GameSkin;

// One broken rule of a layout: where (record path) and which rule.
struct LayoutProblem {
    std::string record;   // e.g. "board.cellsData[3]"
    std::string rule;     // short rule name, e.g. "one character per cell"
    std::string detail;

    std::string Describe(const std::string& _file) const;
};

// Checks a layout against the rules the board build relies on. With a skin,
// also checks that the skin has a template for every colour the layout uses.
class LayoutChecker {
public:
    static std::vector<LayoutProblem> Check(const BoardLayout& _layout, const GameSkin* _skin = nullptr);
};

} // namespace game
