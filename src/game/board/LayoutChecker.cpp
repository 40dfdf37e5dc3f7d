/*
 * Tests a board layout against a series of rules and returns the problems found as a list, empty
 * when the layout passes. The bounds stage runs first and ends the check if it reports anything,
 * because the later stages divide by the steps, size tables from the grid counts and compare lists
 * pair by pair. After it, the stages append to one shared list without stopping each other, so one
 * misplaced record can appear under several rules. The slots worked out for the top cells are
 * reused by the completeness, row pitch and piece stages, which index them in parallel with
 * topCellsData.
 */
#include "game/board/LayoutChecker.hpp"

#include "game/board/GridIndex.hpp"
#include "game/core/Approximately.hpp"
#include "game/core/GameSkin.hpp"

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace game {
namespace {

// Local names for the public limits, so the free functions below and users of the class share one
// definition.
constexpr int kMaxGridSize = LayoutChecker::kMaxGridSize;
constexpr int kMaxDockCells = LayoutChecker::kMaxDockCells;
constexpr int kMaxRecords = LayoutChecker::kMaxRecords;
constexpr float kMaxCoordinate = LayoutChecker::kMaxCoordinate;
constexpr float kMaxSize = LayoutChecker::kMaxSize;
constexpr float kMinStep = LayoutChecker::kMinStep;

constexpr float kLatticeSlack = 0.05f; // fraction of a step a position may sit off the lattice

// The camera shows at least this far up and down from the board's centre
// (16 world units on a 9:16 screen, less a margin).
constexpr float kVisibleHalfHeight = 7.5f;
// An absolute margin added to both view limits, so that a position meant to lie exactly on the
// edge is not refused for a rounding error.
constexpr float kViewSlack = 1e-3f;

// A stream prints six significant digits and drops trailing zeros, so 7.5 reads "7.5" where
// std::to_string would give "7.500000". Two values that differ only beyond the sixth digit print
// alike.
std::string Format(float _value) {
    std::ostringstream text;
    text << _value;
    return text.str();
}

// Both ends count as inside. NaN and the infinities fail whatever the limits are, which lets later
// stages compare and round without testing for them again.
bool InRange(float _value, float _lowest, float _highest) {
    return std::isfinite(_value) && _value >= _lowest && _value <= _highest;
}

// One bad axis is enough to fail, and y is held to the limit as well although the grid stages use
// only x and z.
bool InRange(const glm::vec3& _position) {
    return InRange(_position.x, -kMaxCoordinate, kMaxCoordinate) &&
           InRange(_position.y, -kMaxCoordinate, kMaxCoordinate) &&
           InRange(_position.z, -kMaxCoordinate, kMaxCoordinate);
}

// The sizes and counts that bound the work of every later check and of the
// build; a layout outside them is refused before anything is indexed.
void CheckBounds(const BoardLayout& _layout, std::vector<LayoutProblem>& _problems) {
    const char* rule = "bounds";
    // Both limits are allowed values. The problem is recorded and the checks go on, so a layout
    // with several bad counts lists them together.
    auto count = [&](const char* _field, int _value, int _lowest, int _highest) {
        if (_value < _lowest || _value > _highest) {
            _problems.push_back({std::string("board.") + _field, rule,
                                 std::to_string(_value) + " is outside " + std::to_string(_lowest) + " to " +
                                     std::to_string(_highest)});
        }
    };
    count("editorColumns", _layout.editorColumns, 1, kMaxGridSize);
    count("editorRows", _layout.editorRows, 1, kMaxGridSize);
    count("topEditorColumns", _layout.topEditorColumns, 1, kMaxGridSize);
    // At least two rows, because row 0 is the deadline row, where a piece is refused further down;
    // a single row would leave pieces no place to stand.
    count("topEditorRows", _layout.topEditorRows, 2, kMaxGridSize);
    count("dockCellsNb", _layout.dockCellsNb, 0, kMaxDockCells);
    // Only the upper limit is tested here. An empty list passes this stage, and the grid stages
    // decide whether that is a problem.
    auto records = [&](const char* _field, std::size_t _size) {
        if (_size > static_cast<std::size_t>(kMaxRecords)) {
            _problems.push_back(
                {std::string("board.") + _field, rule,
                 std::to_string(_size) + " records, more than " + std::to_string(kMaxRecords)});
        }
    };
    records("cellsData", _layout.cellsData.size());
    records("charactersData", _layout.charactersData.size());
    records("topCellsData", _layout.topCellsData.size());
    records("piecesData", _layout.piecesData.size());
    // The lower limit is passed in because it differs by field: a size starts at 0, while a
    // spacing or distance may be negative as far as -kMaxSize.
    auto size = [&](const char* _field, float _value, float _lowest) {
        if (!InRange(_value, _lowest, kMaxSize)) {
            _problems.push_back(
                {std::string("board.") + _field, rule,
                 Format(_value) + " is outside " + Format(_lowest) + " to " + Format(kMaxSize)});
        }
    };
    size("cameraWidth", _layout.cameraWidth, kMinStep);
    size("cellSize", _layout.cellSize, 0.0f);
    size("cellSpacing", _layout.cellSpacing, -kMaxSize);
    size("topCellSize", _layout.topCellSize, 0.0f);
    size("topCellSpacing", _layout.topCellSpacing, -kMaxSize);
    size("dockCellDistance", _layout.dockCellDistance, -kMaxSize);
    // Size and spacing can each be in range and still cancel out: 1 and -1 give a step of 0. The
    // step is the divisor in OnLattice and GridIndex, so it needs a lower limit of its own. The
    // upper limit, 200, is the largest sum of two values that are in range.
    if (!InRange(_layout.GridStep(), kMinStep, 2.0f * kMaxSize)) {
        _problems.push_back({"board", rule, "cellSize + cellSpacing must be at least " + Format(kMinStep)});
    }
    if (!InRange(_layout.TopStep(), kMinStep, 2.0f * kMaxSize)) {
        _problems.push_back(
            {"board", rule, "topCellSize + topCellSpacing must be at least " + Format(kMinStep)});
    }
    const std::string within =
        "a coordinate is outside -" + Format(kMaxCoordinate) + " to " + Format(kMaxCoordinate);
    // Takes an accessor because the four lists hold different record types. The scan also stops at
    // kMaxRecords, so a list already reported as too long does not stretch the work.
    auto positions = [&](const char* _list, std::size_t _size, auto _position) {
        for (std::size_t index = 0; index < _size && index < static_cast<std::size_t>(kMaxRecords); ++index) {
            if (!InRange(_position(index))) {
                _problems.push_back(
                    {std::string("board.") + _list + "[" + std::to_string(index) + "].position", rule,
                     within});
                return; // one is enough: the rest are likely alike
            }
        }
    };
    positions("cellsData", _layout.cellsData.size(),
              [&](std::size_t _i) { return _layout.cellsData[_i].position; });
    positions("charactersData", _layout.charactersData.size(),
              [&](std::size_t _i) { return _layout.charactersData[_i].position; });
    positions("topCellsData", _layout.topCellsData.size(),
              [&](std::size_t _i) { return _layout.topCellsData[_i].position; });
    positions("piecesData", _layout.piecesData.size(),
              [&](std::size_t _i) { return _layout.piecesData[_i].position; });
    // The container positions are added to record positions in the camera check, so they are held
    // to the same coordinate limit.
    for (const auto& [field, position] :
         {std::pair<const char*, glm::vec3>{"containers.cells", _layout.cellsContainerPosition},
          {"containers.topCells", _layout.topCellsContainerPosition},
          {"containers.dock", _layout.dockContainerPosition}}) {
        if (!InRange(position)) {
            _problems.push_back({std::string("board.") + field, rule, within});
        }
    }
}

// Everything must lie in the camera's view: |x| within half the camera
// width, |z| within the visible half height.
void CheckCameraView(const BoardLayout& _layout, std::vector<LayoutProblem>& _problems) {
    // Record positions are relative to their container, so the container position is added before
    // testing. A cameraWidth of 10 allows x from -5 to 5, plus the slack; y is not tested. Pieces
    // need no test of their own, since another rule holds them to the exact position of a top
    // cell.
    const float halfWidth = _layout.cameraWidth / 2.0f;
    auto inView = [&](const std::string& _record, const glm::vec3& _position) {
        if (std::fabs(_position.x) > halfWidth + kViewSlack ||
            std::fabs(_position.z) > kVisibleHalfHeight + kViewSlack) {
            _problems.push_back({_record, "fits the camera",
                                 "position (" + Format(_position.x) + ", " + Format(_position.z) +
                                     ") is outside x within +-" + Format(halfWidth) + " and z within +-" +
                                     Format(kVisibleHalfHeight)});
        }
    };
    for (std::size_t index = 0; index < _layout.cellsData.size(); ++index) {
        inView("board.cellsData[" + std::to_string(index) + "]",
               _layout.cellsData[index].position + _layout.cellsContainerPosition);
    }
    for (std::size_t index = 0; index < _layout.topCellsData.size(); ++index) {
        inView("board.topCellsData[" + std::to_string(index) + "]",
               _layout.topCellsData[index].position + _layout.topCellsContainerPosition);
    }
    // The holes are spread evenly about the dock container. With 4 holes at distance 1.5, hole 0
    // is at (0 - 1.5) * 1.5 = -2.25 and hole 3 at 2.25; with 5 holes, hole 2 is at 0. With no
    // holes the loop does not run.
    for (int hole = 0; hole < _layout.dockCellsNb; ++hole) {
        const float x = (static_cast<float>(hole) - static_cast<float>(_layout.dockCellsNb - 1) / 2.0f) *
                        _layout.dockCellDistance;
        inView("board.dock hole " + std::to_string(hole),
               _layout.dockContainerPosition + glm::vec3(x, 0.0f, 0.0f));
    }
}

// Gives the same path form that LayoutReader uses in its errors, such as board.cellsData[3], so
// both kinds of message point at a record alike.
std::string Record(const char* _list, std::size_t _index) {
    return std::string("board.") + _list + "[" + std::to_string(_index) + "]";
}

// Measures the distance to the nearest whole step, as a fraction of a step. With lowest 1 and step
// 2, a coordinate of 5.08 is 2.04 steps along and passes, while 5.2 is 2.1 steps along and fails.
// It rounds the way GridIndex does, so a coordinate that passes is close to the very index
// GridIndex returns.
bool OnLattice(float _coordinate, float _lowest, float _step) {
    const float steps = (_coordinate - _lowest) / _step;
    return std::fabs(steps - std::nearbyint(steps)) <= kLatticeSlack;
}

// What IndexPositions needs to know about one grid. Both callers fill it with a braced list in
// member order, so reordering the members would mix up the values. The list and rule names go
// straight into the messages.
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
    // One slot for each position, in the same order. A position that gets reported keeps (-1, -1),
    // so callers must test for a negative column before using a slot as an index.
    std::vector<std::pair<int, int>> slots(_positions.size(), {-1, -1});
    // Written as a negated comparison so that a NaN step also returns here. The caller then gets
    // slots that are all (-1, -1).
    if (_positions.empty() || !(_grid.step > 0.0f)) {
        return slots;
    }
    // The grid has no stored origin: its lowest x and lowest z serve as one, and they may come
    // from different records. A stray low record therefore shifts the lattice for the others. With
    // step 1 and x values 0, 1 and 2, a stray at -0.5 puts those three half a step off, and they
    // are the ones reported.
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
        // Only the upper limits need testing afterwards: the offset is measured from the lowest
        // coordinate, so neither index can be negative.
        const int column = GridIndex(position.x, minX, _grid.step);
        const int row = GridIndex(position.z, minZ, _grid.step);
        if (column >= _grid.columns || row >= _grid.rows) {
            _problems.push_back({Record(_grid.list, index), _grid.rule,
                                 "column " + std::to_string(column) + ", row " + std::to_string(row) +
                                     " is outside the " + std::to_string(_grid.columns) + " x " +
                                     std::to_string(_grid.rows) + " grid"});
            continue;
        }
        // emplace leaves an existing entry alone, so the first record keeps the slot, and a third
        // record on it is still reported against the first.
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

// The noun takes an s except for exactly one: "1 piece", "0 characters".
std::string Count(int _count, const std::string& _thing) {
    return std::to_string(_count) + " " + _thing + (_count == 1 ? "" : "s");
}

// A character is spent on the piece it collects, so a colour with more pieces
// than characters can never clear the top board: unless the dock or the
// deadline row loses it, the level sits with pieces left and no cell to cut.
// Names the first piece left over.
void CheckEnoughCharacters(const BoardLayout& _layout, std::vector<LayoutProblem>& _problems) {
    // Characters are counted in full before the first piece is looked at, because the test in the
    // piece loop compares against final totals.
    std::map<MatchType, int> characterCount;
    for (const EditorCharacterData& character : _layout.charactersData) {
        ++characterCount[character.matchType];
    }
    std::map<MatchType, int> pieceCount;
    std::map<MatchType, std::size_t> firstLeftOver;
    for (std::size_t index = 0; index < _layout.piecesData.size(); ++index) {
        const MatchType colour = _layout.piecesData[index].matchType;
        // Equality holds once per colour, at the first piece beyond the supply. With 3 characters
        // and 5 pieces, the fourth piece gives 4 == 4 and is recorded, and the fifth gives 5 == 4
        // and is not. A colour with no character is created with a count of 0 here, so its first
        // piece is the one named.
        if (++pieceCount[colour] == characterCount[colour] + 1) {
            firstLeftOver[colour] = index;
        }
    }
    // Reported after the counting so that the message can give the full number of pieces, not the
    // number reached at the first one left over.
    for (const auto& [colour, index] : firstLeftOver) {
        _problems.push_back({Record("piecesData", index), "enough characters",
                             ToString(colour) + ": " + Count(pieceCount[colour], "piece") + " but " +
                                 Count(characterCount[colour], "character") +
                                 ", so the level can never be won"});
    }
}

} // namespace

// Puts the problem on one line, for example "level.json: board.cellsData[3]: one character per
// cell: no character stands here".
std::string LayoutProblem::Describe(const std::string& _file) const {
    return _file + ": " + record + ": " + rule + ": " + detail;
}

// Problems are returned, not thrown, and in the order of the stages. LayoutReader turns unset
// numbers into 0, so a forgotten editorColumns shows up here as a bounds problem. Without a skin
// the template stage is skipped.
std::vector<LayoutProblem> LayoutChecker::Check(const BoardLayout& _layout, const GameSkin* _skin) {
    std::vector<LayoutProblem> problems;
    CheckBounds(_layout, problems);
    if (!problems.empty()) {
        return problems;
    }

    // Board grid; its sizes and step are within bounds here.
    const char* gridRule = "board grid";
    // An empty list does not end the check: the grid stage returns at once for it, and each
    // character is then reported as having no cell.
    if (_layout.cellsData.empty()) {
        problems.push_back({"board", gridRule, "cellsData holds no cell"});
    }
    std::vector<glm::vec3> cellPositions;
    for (const EditorCellData& cell : _layout.cellsData) {
        cellPositions.push_back(cell.position);
    }
    // The returned slots are not needed here, only the problems. Gaps are allowed in this grid, so
    // unlike the top grid it gets no test for missing cells.
    IndexPositions(
        cellPositions,
        {"cellsData", "cells on the grid", _layout.editorColumns, _layout.editorRows, _layout.GridStep()},
        problems);

    // Corner flags.
    for (std::size_t index = 0; index < _layout.cellsData.size(); ++index) {
        // An unset list and an empty one both pass; a list of one to three flags is reported.
        const auto& corners = _layout.cellsData[index].diagonalNeighbours;
        if (corners && !corners->empty() && corners->size() < 4) {
            problems.push_back(
                {Record("cellsData", index), "corner flags", "diagonalNeighbours needs 0 or 4 flags"});
        }
    }

    // One character per cell, seated on its nearest cell (the first of equals).
    std::vector<int> seated(_layout.cellsData.size(), 0);
    // Compares each character with each cell, at most 4096 * 4096, or about 16.8 million,
    // distances, which the record limit keeps affordable. Both positions are taken as stored,
    // without a container offset.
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
        // Reached only when there are no cells: the bounds stage leaves finite coordinates, so any
        // cell would be nearer than the starting value.
        if (nearest == _layout.cellsData.size()) {
            problems.push_back(
                {Record("charactersData", index), "one character per cell", "no cell to stand on"});
            continue;
        }
        // Testing for exactly 2 reports a crowded cell once, at its second character; a third one
        // on the same cell adds no message.
        if (++seated[nearest] == 2) {
            problems.push_back({Record("charactersData", index), "one character per cell",
                                "a second character on " + Record("cellsData", nearest)});
        }
    }
    // With the loop above, this asks for exactly one character on each cell. One misplaced
    // character can give two problems: the cell it crowds and the cell it left empty.
    for (std::size_t cell = 0; cell < seated.size(); ++cell) {
        if (seated[cell] == 0) {
            problems.push_back(
                {Record("cellsData", cell), "one character per cell", "no character stands here"});
        }
    }

    // Top grid: complete, on its lattice, its rows at the pitch.
    const char* topRule = "top grid";
    std::vector<glm::vec3> topPositions;
    for (const EditorTopCellData& topCell : _layout.topCellsData) {
        topPositions.push_back(topCell.position);
    }
    const std::vector<std::pair<int, int>> topSlots = IndexPositions(
        topPositions,
        {"topCellsData", topRule, _layout.topEditorColumns, _layout.topEditorRows, _layout.TopStep()},
        problems);
    // Slots of (-1, -1) are left out, so this set can be as large as topSlots only if each top
    // cell earned a slot of its own.
    std::set<std::pair<int, int>> filled;
    for (const auto& slot : topSlots) {
        if (slot.first >= 0) {
            filled.insert(slot);
        }
    }
    // Stays false when a top cell was off the lattice, outside the grid or on a shared slot. Those
    // are already reported, and counting gaps on top of them would describe the same mistake
    // twice.
    bool isTopGridComplete = false;
    if (_layout.topCellsData.empty()) {
        problems.push_back({"board", topRule, "topCellsData holds no top cell"});
    } else if (filled.size() == topSlots.size()) {
        int missing = 0;
        std::string first;
        for (int column = 0; column < _layout.topEditorColumns; ++column) {
            for (int row = 0; row < _layout.topEditorRows; ++row) {
                // The increment sits behind the slot test, so it runs just for absent slots, and
                // its old value of 0 marks the first one. The scan goes up each column in turn,
                // which decides which gap is named.
                if (filled.count({column, row}) == 0 && missing++ == 0) {
                    first = "column " + std::to_string(column) + ", row " + std::to_string(row);
                }
            }
        }
        if (missing > 0) {
            problems.push_back({"board.topCellsData", topRule,
                                std::to_string(missing) + " top cell(s) missing, the first at " + first});
        }
        isTopGridComplete = missing == 0;
    }

    // Rows at the pitch the advance reads: from each cell, the next row is the
    // first top cell whose z is approximately this z plus the pitch, and it
    // must be the cell above in the same column.
    if (isTopGridComplete) {
        // Indexed by column, then row. The grid is complete and free of shared slots at this
        // point, so each entry is written exactly once.
        std::vector<std::vector<float>> rowZ(
            static_cast<std::size_t>(_layout.topEditorColumns),
            std::vector<float>(static_cast<std::size_t>(_layout.topEditorRows)));
        for (std::size_t index = 0; index < topSlots.size(); ++index) {
            rowZ[static_cast<std::size_t>(topSlots[index].first)]
                [static_cast<std::size_t>(topSlots[index].second)] = topPositions[index].z;
        }
        const float pitch = _layout.TopStep();
        bool reported = false;
        for (int column = 0; column < _layout.topEditorColumns && !reported; ++column) {
            for (int row = 0; row + 1 < _layout.topEditorRows && !reported; ++row) {
                // Starts from the actual z of this cell, not from an ideal lattice line. A row can
                // pass the lattice slack and still fail here, where Approximately decides.
                const float target =
                    rowZ[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] + pitch;
                const float* found = nullptr;
                // Looks through the whole grid because the match may come from another column. For
                // 64 x 64 cells that is at most 64 * 63 * 4096, or about 16.5 million, tests, and
                // no more Approximately calls are made once a match is found.
                for (const auto& columnZ : rowZ) {
                    for (const float& z : columnZ) {
                        if (found == nullptr && Approximately(z, target)) {
                            found = &z;
                        }
                    }
                }
                const float above = rowZ[static_cast<std::size_t>(column)][static_cast<std::size_t>(row) + 1];
                // The match may belong to another column, so the cell above in this column must
                // agree with it as well.
                if (found == nullptr || !Approximately(above, *found)) {
                    problems.push_back({"board.topCellsData", topRule,
                                        "column " + std::to_string(column) + ", row " +
                                            std::to_string(row + 1) + " is not one row pitch (" +
                                            Format(pitch) + ") above row " + std::to_string(row)});
                    // Ends both loops. A wrong pitch tends to affect many rows, and the first pair
                    // is enough to show it.
                    reported = true;
                }
            }
        }
    }

    // Pieces exactly on top cells, none on the deadline row, one x per column.
    std::map<int, float> columnX;
    for (std::size_t index = 0; index < _layout.piecesData.size(); ++index) {
        const glm::vec3& position = _layout.piecesData[index].position;
        std::size_t onTopCell = topPositions.size();
        for (std::size_t topCell = 0; topCell < topPositions.size(); ++topCell) {
            // Exact equality on all three components: a piece that is a rounding error away from
            // its top cell counts as standing on none.
            if (position == topPositions[topCell]) {
                onTopCell = topCell;
                break;
            }
        }
        if (onTopCell == topPositions.size()) {
            problems.push_back({Record("piecesData", index), "pieces on top cells",
                                "not exactly at the position of a top cell"});
            continue;
        }
        // The top cell under this piece was already reported and has no usable slot, so the column
        // rules cannot be applied to the piece.
        const int column = topSlots[onTopCell].first;
        if (column < 0) {
            continue;
        }
        // Row 0 is the row with the lowest z. The piece is still passed on to the column test
        // below.
        if (topSlots[onTopCell].second == 0) {
            problems.push_back({Record("piecesData", index), "pieces on top cells",
                                "stands on row 0, the deadline row: the level would be lost at once"});
        }
        // The first piece of a column sets the x for the rest. Top cells of one column may differ
        // in x within the lattice slack: at step 1 from 0, both 2 and 2.03 fall in column 2.
        // Pieces on those two cells would then be reported here.
        auto [found, inserted] = columnX.emplace(column, position.x);
        if (!inserted && found->second != position.x) {
            problems.push_back({Record("piecesData", index), "pieces on top cells",
                                "x differs from the other pieces of column " + std::to_string(column)});
        }
    }
    std::set<std::pair<int, int>> occupied;
    for (std::size_t index = 0; index < _layout.piecesData.size(); ++index) {
        for (std::size_t topCell = 0; topCell < topPositions.size(); ++topCell) {
            // The order of the three tests matters, since insert changes the set: it must run only
            // for the top cell under this piece and only for a real slot. Of several top cells
            // sharing a slot just one holds it, so a piece cannot collide with itself.
            if (_layout.piecesData[index].position == topPositions[topCell] && topSlots[topCell].first >= 0 &&
                !occupied.insert(topSlots[topCell]).second) {
                problems.push_back({Record("piecesData", index), "pieces on top cells",
                                    "a second piece on " + Record("topCellsData", topCell)});
                break;
            }
        }
    }

    CheckEnoughCharacters(_layout, problems);
    CheckCameraView(_layout, problems);

    // Skin templates for every colour used.
    if (_skin != nullptr) {
        // Reports per record, not per colour: ten characters of a colour the skin lacks give ten
        // problems.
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
        // A layout without dock holes needs no template for them, so a skin without one passes.
        if (_layout.dockCellsNb >= 1 && _skin->GetDockCell() == nullptr) {
            problems.push_back({"board", "skin templates", "the skin has no dock-hole template"});
        }
    }
    return problems;
}

} // namespace game
