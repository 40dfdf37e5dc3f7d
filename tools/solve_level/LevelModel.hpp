#pragma once

// A fast model of one level's rules, for searching cuts: the board as a grid
// of cells with their characters, the path grid's exits, the top board as
// columns of colours and the dock as holes of one colour each. It proposes;
// the real headless run of the game judges what it proposes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace solver {

using CellMask = std::uint64_t; // one bit per board cell, in the model's cell order

// The level's fixed facts, read from a level file as the game reads it.
struct LevelModel {
    struct Cell {
        int column = 0;
        int row = 0;
        int colour = 0; // 0..5
        bool hidden = false;
        std::string name; // "C<column>_R<row>"
    };
    struct Piece {
        int colour = 0;
        int row = 0; // top-grid row, 0 the deadline row
        bool hidden = false;
    };

    std::string name;
    int columns = 0;
    int rows = 0;
    float step = 1.0f;
    std::vector<Cell> cells;
    std::vector<int> cellAt;                    // (column, row) to cell index, -1 for a gap
    std::vector<std::vector<Piece>> topColumns; // by ascending x, front piece first
    int dockHoles = 0;
    int holeCapacity = 3;
    float moveSpeed = 7.5f;
    bool isHard = false;

    int CellAt(int _column, int _row) const;
    // Reads a level file; _design is the design settings file (dock capacity,
    // walking speed), or empty for the game's defaults. Throws std::runtime_error
    // naming the file and the field.
    static LevelModel Load(const std::filesystem::path& _level, const std::filesystem::path& _design);
};

// What can change during play.
struct PlayState {
    struct Hole {
        int colour = -1; // -1 empty
        int count = 0;
    };
    CellMask cut = 0;
    CellMask waiting = 0;         // freed characters that found no way out yet
    std::vector<int> removed;     // pieces gone from the front of each top column
    std::vector<int> columnFront; // row of each column's front piece
    bool aligned = false;         // an advance has laid every column out from columnFront
    std::vector<Hole> dock;

    std::uint64_t Hash() const;
};

enum class Outcome { Playing, Won, Lost };

// The result of one cut in the model.
struct CutResult {
    PlayState state;
    Outcome outcome = Outcome::Playing;
    int collected = 0; // by the cut's own characters
    int docked = 0;
    int fromDock = 0;      // taken by characters sent from the dock afterwards
    int stuck = 0;         // freed characters with no way out
    bool advanced = false; // the formation came one row nearer
};

class Rules {
public:
    explicit Rules(const LevelModel& _level) : level(_level) {}

    PlayState Start() const;
    int PiecesLeft(const PlayState& _state) const;
    // Cuts a set of live cells (the order a chain was drawn in plays no part).
    CutResult Cut(const PlayState& _state, CellMask _cells) const;
    // Front colours on the row nearest the board that a character would be served.
    std::vector<int> ServableFronts(const PlayState& _state) const;
    // Steps from a cell's node to the exit row with _open walkable (besides gaps and the
    // ring), -1 when there is none.
    int ExitDistance(int _cell, CellMask _open) const;
    const LevelModel& Level() const { return level; }

private:
    int FrontRow(const PlayState& _state, int _column) const;
    void DockRounds(PlayState& _state, CutResult& _result) const;

    const LevelModel& level;
};

} // namespace solver
