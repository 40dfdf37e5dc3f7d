/*
 * Turns a level file into a compact grid model and plays cuts on it without running the game. Load
 * builds the cells, the lookup grid and the top columns once; Rules then only reads that model,
 * while what changes during play lives in a PlayState, which Cut copies and returns changed.
 * Within a cut, freed characters look for a path with ExitDistance, are sorted by arrival time,
 * and claim front pieces or go to the dock; then the columns move and DockRounds lets the dock
 * answer the new fronts. Cell indices double as bit positions in the masks, so a state is only
 * meaningful with the model it was played on.
 */
#include "solve_level/LevelModel.hpp"

#include "game/board/GridIndex.hpp"
#include "game/board/LayoutReader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>

namespace solver {
namespace {

constexpr float kRetryDelay = 0.1f; // a character with no way out tries again after this long
// Counts the grid with a ring of one extra node on each side, so a 64 by 64 board just fits. Load
// enforces it because ExitDistance uses a fixed array of this size.
constexpr int kMaxPathNodes = 66 * 66;

nlohmann::json ReadJson(const std::filesystem::path& _file) {
    std::ifstream in(_file);
    if (!in) {
        throw std::runtime_error(_file.string() + ": cannot be read");
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& failure) {
        // A parse failure is rethrown as the same type as an unreadable file, with the file name
        // in front, so callers can handle both in one place.
        throw std::runtime_error(_file.string() + ": not JSON: " + failure.what());
    }
}

// Each result is fed back in as the next _hash, so the order of the values matters as well as the
// values. The arithmetic is unsigned and may wrap.
std::uint64_t Mix(std::uint64_t _hash, std::uint64_t _value) {
    _hash ^= _value + 0x9e3779b97f4a7c15ULL + (_hash << 6) + (_hash >> 2);
    return _hash * 0xff51afd7ed558ccdULL;
}

} // namespace

// The grid is stored column by column: with 5 rows, column 2 and row 3 give slot 13. Off the grid
// and a gap both give -1, which lets path finding treat the surrounding ring and the gaps alike,
// but means a caller who must tell them apart has to test the range itself.
int LevelModel::CellAt(int _column, int _row) const {
    if (_column < 0 || _row < 0 || _column >= columns || _row >= rows) {
        return -1;
    }
    return cellAt[static_cast<std::size_t>(_column * rows + _row)];
}

// The model is a local value filled in stages, and a failed check throws, so a caller gets a
// complete model or none at all.
LevelModel LevelModel::Load(const std::filesystem::path& _level, const std::filesystem::path& _design) {
    const nlohmann::json asset = ReadJson(_level);
    if (!asset.is_object() || !asset.contains("board")) {
        throw std::runtime_error(_level.string() + ": board: missing");
    }
    const game::BoardLayout layout = game::LayoutReader::Read(asset, _level.string());
    LevelModel model;
    model.name = asset.value("name", _level.stem().string());
    model.columns = layout.editorColumns;
    model.rows = layout.editorRows;
    model.step = layout.GridStep();
    model.dockHoles = layout.dockCellsNb;
    model.isHard = layout.isHard;
    // The product is taken in long long so that huge sizes from the file cannot overflow before
    // they are refused. The 2 added to each side is the ring that ExitDistance walks on.
    if (model.columns < 1 || model.rows < 1 ||
        (static_cast<long long>(model.columns) + 2) * (static_cast<long long>(model.rows) + 2) >
            kMaxPathNodes) {
        throw std::runtime_error(
            _level.string() +
            ": board.editorColumns: the solver takes grids of at least one cell and at most " +
            std::to_string(kMaxPathNodes) + " path nodes");
    }
    // The upper limit is the width of CellMask, one bit per cell; a 65th cell would need a shift
    // that is undefined.
    if (layout.cellsData.empty() || layout.cellsData.size() > 64) {
        throw std::runtime_error(_level.string() + ": board.cellsData: the solver takes 1 to 64 cells");
    }

    // The smallest x and z among the cells become the origin of the grid, so the board may lie
    // anywhere in the world.
    float minX = std::numeric_limits<float>::max();
    float minZ = std::numeric_limits<float>::max();
    for (const game::EditorCellData& cell : layout.cellsData) {
        minX = std::min(minX, cell.position.x);
        minZ = std::min(minZ, cell.position.z);
    }
    model.cellAt.assign(static_cast<std::size_t>(model.columns * model.rows), -1);
    for (std::size_t index = 0; index < layout.cellsData.size(); ++index) {
        const glm::vec3& position = layout.cellsData[index].position;
        Cell cell;
        cell.column = game::GridIndex(position.x, minX, model.step);
        cell.row = game::GridIndex(position.z, minZ, model.step);
        // The range tests are needed besides CellAt, because CellAt also answers -1 for a place
        // off the grid and such a cell would pass as landing on a free slot.
        if (cell.column < 0 || cell.column >= model.columns || cell.row < 0 || cell.row >= model.rows ||
            model.CellAt(cell.column, cell.row) != -1) {
            throw std::runtime_error(_level.string() + ": board.cellsData[" + std::to_string(index) +
                                     "]: off the grid or on another cell");
        }
        cell.name = "C" + std::to_string(cell.column) + "_R" + std::to_string(cell.row);
        // The size before the push is the index the new cell is about to get. Cells keep the order
        // of the file, so an index into layout.cellsData is also an index into model.cells, which
        // the seating below relies on.
        model.cellAt[static_cast<std::size_t>(cell.column * model.rows + cell.row)] =
            static_cast<int>(model.cells.size());
        model.cells.push_back(cell);
    }
    // Each character stands on its nearest cell.
    std::vector<bool> seated(model.cells.size(), false);
    for (std::size_t index = 0; index < layout.charactersData.size(); ++index) {
        const game::EditorCharacterData& character = layout.charactersData[index];
        std::size_t nearest = 0;
        float best = std::numeric_limits<float>::max();
        for (std::size_t cell = 0; cell < layout.cellsData.size(); ++cell) {
            const glm::vec3 delta = layout.cellsData[cell].position - character.position;
            // The squared distance is enough for a comparison. With the strict test below, a tie
            // goes to the cell that comes first in the file.
            const float distance = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
            if (distance < best) {
                best = distance;
                nearest = cell;
            }
        }
        if (seated[nearest] || character.matchType == game::MatchType::Default) {
            throw std::runtime_error(_level.string() + ": board.charactersData[" + std::to_string(index) +
                                     "]: a second character on a cell, or no colour");
        }
        seated[nearest] = true;
        model.cells[nearest].colour = static_cast<int>(character.matchType);
        model.cells[nearest].hidden = character.isHidden;
    }
    // Together with the refusal of a second character on a cell, this leaves exactly one character
    // per cell, so cutting a cell always frees one with a colour.
    if (std::find(seated.begin(), seated.end(), false) != seated.end()) {
        throw std::runtime_error(_level.string() + ": board.charactersData: a cell without a character");
    }

    // The top grid: rows by z from the lowest top cell, columns of pieces by exact x.
    if (layout.topCellsData.empty()) {
        throw std::runtime_error(_level.string() + ": board.topCellsData: no top cells");
    }
    float minTopZ = std::numeric_limits<float>::max();
    for (const game::EditorTopCellData& top : layout.topCellsData) {
        minTopZ = std::min(minTopZ, top.position.z);
    }
    // The map sorts the columns by x, which gives topColumns its left to right order. The key is
    // the exact float, so pieces share a column only when their x values are equal.
    std::map<float, std::vector<Piece>> byX;
    for (const game::EditorPieceData& data : layout.piecesData) {
        Piece piece;
        piece.colour = static_cast<int>(data.matchType);
        piece.row = game::GridIndex(data.position.z, minTopZ, layout.TopStep());
        piece.hidden = data.isHidden;
        // Rows count up from the deadline, so a piece must start at row 1 or further away; Cut
        // treats a front that reaches row 0 as a loss.
        if (piece.row <= 0) {
            throw std::runtime_error(_level.string() + ": board.piecesData: a piece on the deadline row");
        }
        byX[data.position.x].push_back(piece);
    }
    for (auto& [x, column] : byX) {
        // The lowest row comes first, so the number of pieces removed from a column is also the
        // index of its current front piece. Pieces on the same row keep the order of the file.
        std::stable_sort(column.begin(), column.end(),
                         [](const Piece& _a, const Piece& _b) { return _a.row < _b.row; });
        model.topColumns.push_back(column);
    }

    if (!_design.empty()) {
        const nlohmann::json design = ReadJson(_design);
        const nlohmann::json gameplay = design.value("gameplay", nlohmann::json::object());
        // A field missing from the design file keeps the default already in the model, and so does
        // a missing gameplay object.
        model.holeCapacity = gameplay.value("dockHoleHoldingCount", model.holeCapacity);
        model.moveSpeed = gameplay.value("characterMoveSpeed", model.moveSpeed);
    }
    return model;
}

// Covers the whole state, so positions that differ in waiting characters or in the dock are told
// apart. Holes are mixed in by position: the same contents in another order of holes give another
// sequence of inputs.
std::uint64_t PlayState::Hash() const {
    std::uint64_t hash = Mix(cut, waiting);
    for (std::size_t index = 0; index < removed.size(); ++index) {
        hash = Mix(hash, static_cast<std::uint64_t>(removed[index]) << 8 |
                             static_cast<std::uint64_t>(columnFront[index]));
    }
    hash = Mix(hash, aligned ? 1 : 0);
    for (const Hole& hole : dock) {
        // The 1 added to the colour turns the -1 of an empty hole into 0 before the cast. Colour 2
        // with count 1 becomes 3 * 256 + 1 = 769, so colour and count do not overlap while the
        // count is below 256.
        hash = Mix(hash,
                   static_cast<std::uint64_t>(hole.colour + 1) << 8 | static_cast<std::uint64_t>(hole.count));
    }
    return hash;
}

// The zeros in columnFront are only placeholders: until the first advance sets aligned, FrontRow
// takes the rows from the loaded pieces instead.
PlayState Rules::Start() const {
    PlayState state;
    state.removed.assign(level.topColumns.size(), 0);
    state.columnFront.assign(level.topColumns.size(), 0);
    state.dock.assign(static_cast<std::size_t>(level.dockHoles), PlayState::Hole{});
    return state;
}

int Rules::PiecesLeft(const PlayState& _state) const {
    int left = 0;
    for (std::size_t column = 0; column < level.topColumns.size(); ++column) {
        left += static_cast<int>(level.topColumns[column].size()) - _state.removed[column];
    }
    return left;
}

// Gives -1 for an emptied column, tested first because its columnFront entry is still filled in by
// an advance. Before the first advance the loaded row counts; afterwards the pieces have shifted,
// and only columnFront tells where the front stands.
int Rules::FrontRow(const PlayState& _state, int _column) const {
    const auto& column = level.topColumns[static_cast<std::size_t>(_column)];
    const int removed = _state.removed[static_cast<std::size_t>(_column)];
    if (removed >= static_cast<int>(column.size())) {
        return -1;
    }
    return _state.aligned ? _state.columnFront[static_cast<std::size_t>(_column)]
                          : column[static_cast<std::size_t>(removed)].row;
}

// Two passes: find the lowest occupied row, then collect the front colour of each column standing
// on it. A colour appears once per such column, so duplicates are possible. With no pieces left,
// lowest keeps its maximum, which no row equals, and the list is empty.
std::vector<int> Rules::ServableFronts(const PlayState& _state) const {
    int lowest = std::numeric_limits<int>::max();
    for (int column = 0; column < static_cast<int>(level.topColumns.size()); ++column) {
        const int row = FrontRow(_state, column);
        if (row >= 0) {
            lowest = std::min(lowest, row);
        }
    }
    std::vector<int> fronts;
    for (int column = 0; column < static_cast<int>(level.topColumns.size()); ++column) {
        if (FrontRow(_state, column) == lowest) {
            fronts.push_back(level
                                 .topColumns[static_cast<std::size_t>(column)][static_cast<std::size_t>(
                                     _state.removed[static_cast<std::size_t>(column)])]
                                 .colour);
        }
    }
    return fronts;
}

// The search runs backwards from the exit row, so one pass gives the distance of every reachable
// node and the cell only has to pick its best neighbour. Nodes are shifted by one against cells to
// make room for the ring, and are numbered column * height + row.
int Rules::ExitDistance(int _cell, CellMask _open) const {
    // Breadth-first from the exit row over walkable nodes: the ring, gaps and open cells.
    const int width = level.columns + 2;
    const int height = level.rows + 2;
    auto walkable = [&](int _column, int _row) {
        if (_column < 0 || _row < 0 || _column >= width || _row >= height) {
            return false;
        }
        const int cell = level.CellAt(_column - 1, _row - 1);
        // The shift binds tighter than the &, so this reads the cell's own bit. A negative index
        // is a gap or the ring and never reaches the shift.
        return cell < 0 || (_open >> cell & 1ULL) != 0;
    };
    std::array<int, kMaxPathNodes> distance;
    std::vector<int> queue;
    // A distance of -1 marks a node not reached yet. Breadth-first order makes the first visit the
    // shortest, so a node is set and queued once.
    distance.fill(-1);
    for (int column = 0; column < width; ++column) {
        // The exit row is the highest row of the ring, and its nodes all start at distance 0,
        // which gives the distance to whichever exit is nearest.
        distance[static_cast<std::size_t>(column * height + height - 1)] = 0;
        queue.push_back(column * height + height - 1);
    }
    const int dc[4] = {0, 0, -1, 1};
    const int dr[4] = {1, -1, 0, 0};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int node = queue[head];
        const int column = node / height;
        const int row = node % height;
        for (int side = 0; side < 4; ++side) {
            const int nc = column + dc[side];
            const int nr = row + dr[side];
            if (walkable(nc, nr) && distance[static_cast<std::size_t>(nc * height + nr)] < 0) {
                distance[static_cast<std::size_t>(nc * height + nr)] =
                    distance[static_cast<std::size_t>(node)] + 1;
                queue.push_back(nc * height + nr);
            }
        }
    }
    // The cell's own node is not tested, as it may still be closed when the question is asked;
    // only its neighbours must be walkable. A cell on the last board row touches the exit row
    // directly and gets 0 + 1 = 1.
    const LevelModel::Cell& start = level.cells[static_cast<std::size_t>(_cell)];
    int best = -1;
    for (int side = 0; side < 4; ++side) {
        const int nc = start.column + 1 + dc[side];
        const int nr = start.row + 1 + dr[side];
        if (walkable(nc, nr)) {
            const int through = distance[static_cast<std::size_t>(nc * height + nr)];
            if (through >= 0 && (best < 0 || through + 1 < best)) {
                best = through + 1;
            }
        }
    }
    return best;
}

// Works on a copy, so the caller's state stays usable for trying other cuts. The cells must not
// have been cut before: their characters would otherwise walk out a second time.
CutResult Rules::Cut(const PlayState& _state, CellMask _cells) const {
    CutResult result;
    result.state = _state;
    PlayState& state = result.state;

    // The board cuts by ascending x, then descending z; each character looks for its
    // way out as its own cell goes, and once more a moment later if it found none.
    std::vector<int> order;
    for (int cell = 0; cell < static_cast<int>(level.cells.size()); ++cell) {
        if ((_cells >> cell & 1ULL) != 0) {
            order.push_back(cell);
        }
    }
    std::sort(order.begin(), order.end(), [&](int _a, int _b) {
        const LevelModel::Cell& a = level.cells[static_cast<std::size_t>(_a)];
        const LevelModel::Cell& b = level.cells[static_cast<std::size_t>(_b)];
        // Higher rows lie nearer the exit row, so within a column the character closest to it goes
        // first and its cell is open for those behind.
        return a.column != b.column ? a.column < b.column : a.row > b.row;
    });
    struct Arrival {
        float time;
        int sequence;
        int colour;
    };
    std::vector<Arrival> arrivals;
    std::vector<int> retry;
    // Seconds per grid step; with the defaults, 1.0 / 7.5 is about 0.133.
    const float perStep = level.step / level.moveSpeed;
    CellMask open = state.cut;
    for (int cell : order) {
        // The distance is asked before the cell's own bit is added to open, so a character sees
        // earlier cuts and the cells ahead of it in the order, but not the later ones.
        const int distance = ExitDistance(cell, open);
        if (distance >= 0) {
            arrivals.push_back({distance * perStep, static_cast<int>(arrivals.size()),
                                level.cells[static_cast<std::size_t>(cell)].colour});
        } else {
            retry.push_back(cell);
        }
        open |= 1ULL << cell;
    }
    state.cut = open;
    // Characters left over from earlier cuts try again too, since the new cells may have opened a
    // way. They queue after this cut's own retries and so lose ties in time against them.
    for (int cell = 0; cell < static_cast<int>(level.cells.size()); ++cell) {
        if ((state.waiting >> cell & 1ULL) != 0) {
            retry.push_back(cell);
        }
    }
    // Cleared here and rebuilt by the loop below from those that still fail, so stuck counts old
    // and new waiting characters together.
    state.waiting = 0;
    for (int cell : retry) {
        const int distance = ExitDistance(cell, open);
        if (distance >= 0) {
            // The delay can change the order without putting a retry last: at the default speed a
            // retry one step from the exit arrives at 0.233, ahead of a first try two steps away
            // at 0.267.
            arrivals.push_back({kRetryDelay + distance * perStep, static_cast<int>(arrivals.size()),
                                level.cells[static_cast<std::size_t>(cell)].colour});
        } else {
            state.waiting |= 1ULL << cell;
            ++result.stuck;
        }
    }
    std::stable_sort(arrivals.begin(), arrivals.end(), [](const Arrival& _a, const Arrival& _b) {
        return _a.time != _b.time ? _a.time < _b.time : _a.sequence < _b.sequence;
    });

    // Serving: only front pieces on the lowest occupied row, each claimed once.
    const int columns = static_cast<int>(level.topColumns.size());
    // Fixed before anyone is served, and removed is not touched until all have arrived. A piece
    // behind a claimed one therefore cannot be taken by this cut's own characters: with two red
    // fronts and three red arrivals, the third goes to the dock.
    int lowest = std::numeric_limits<int>::max();
    for (int column = 0; column < columns; ++column) {
        const int row = FrontRow(state, column);
        if (row >= 0) {
            lowest = std::min(lowest, row);
        }
    }
    std::vector<bool> claimed(static_cast<std::size_t>(columns), false);
    for (const Arrival& arrival : arrivals) {
        bool served = false;
        // Columns are tried from the left, so of several matching fronts the leftmost unclaimed
        // one is taken.
        for (int column = 0; column < columns && !served; ++column) {
            if (claimed[static_cast<std::size_t>(column)] || FrontRow(state, column) != lowest) {
                continue;
            }
            const auto& pieces = level.topColumns[static_cast<std::size_t>(column)];
            if (pieces[static_cast<std::size_t>(state.removed[static_cast<std::size_t>(column)])].colour ==
                arrival.colour) {
                claimed[static_cast<std::size_t>(column)] = true;
                served = true;
            }
        }
        if (served) {
            ++result.collected;
            continue;
        }
        PlayState::Hole* hole = nullptr;
        // A hole already holding the colour is preferred and an empty one is opened only when none
        // has room. With a capacity of 3, four blue characters fill one hole and put a single one
        // in the next.
        for (PlayState::Hole& candidate : state.dock) {
            if (candidate.colour == arrival.colour && candidate.count < level.holeCapacity) {
                hole = &candidate;
                break;
            }
        }
        if (hole == nullptr) {
            for (PlayState::Hole& candidate : state.dock) {
                if (candidate.colour < 0) {
                    hole = &candidate;
                    break;
                }
            }
        }
        if (hole == nullptr) {
            // Returns before the claimed pieces are taken off, so the state of a lost cut is only
            // partly updated and is not a position to play on from.
            result.outcome = Outcome::Lost;
            return result;
        }
        hole->colour = arrival.colour;
        ++hole->count;
        ++result.docked;
    }
    if (result.collected == 0) {
        return result; // nothing collected: the formation stays where it is
    }

    // The advance: every column laid out again from the row below the lowest remaining piece.
    for (int column = 0; column < columns; ++column) {
        if (claimed[static_cast<std::size_t>(column)]) {
            ++state.removed[static_cast<std::size_t>(column)];
        }
    }
    // Must come before the search for the lowest remaining row, which needs at least one piece
    // left to find a real row.
    if (PiecesLeft(state) == 0) {
        result.outcome = Outcome::Won;
        return result;
    }
    int remainingLowest = std::numeric_limits<int>::max();
    for (int column = 0; column < columns; ++column) {
        const auto& pieces = level.topColumns[static_cast<std::size_t>(column)];
        const int removed = state.removed[static_cast<std::size_t>(column)];
        if (removed < static_cast<int>(pieces.size())) {
            // In aligned columns the next piece stands one row behind the one just taken. From row
            // 4, if each remaining column was claimed the lowest is 5 and the target 4, so the
            // formation holds its place; one unclaimed front keeps the lowest at 4 and brings the
            // target to 3.
            const int row = state.aligned ? state.columnFront[static_cast<std::size_t>(column)] +
                                                (claimed[static_cast<std::size_t>(column)] ? 1 : 0)
                                          : pieces[static_cast<std::size_t>(removed)].row;
            remainingLowest = std::min(remainingLowest, row);
        }
    }
    const int target = remainingLowest - 1;
    result.advanced = target < lowest;
    state.aligned = true;
    std::fill(state.columnFront.begin(), state.columnFront.end(), target);
    // Reaching the deadline row loses before the dock gets its turn, so docked characters cannot
    // save the position.
    if (target <= 0) {
        result.outcome = Outcome::Lost;
        return result;
    }
    // Runs only now because the dock answers the fronts as they stand after the advance, and it
    // can take the last pieces, hence the second check for a win.
    DockRounds(state, result);
    if (PiecesLeft(state) == 0) {
        result.outcome = Outcome::Won;
    }
    return result;
}

void Rules::DockRounds(PlayState& _state, CutResult& _result) const {
    // After each settle the dock sends, front piece by front piece in column order, the
    // oldest character of the first hole of that colour; the columns close up and it goes again.
    const int columns = static_cast<int>(level.topColumns.size());
    // Each round with a match removes at least one piece, so the loop ends. If a hole holds two
    // blues and a column starts blue, blue, red, two rounds take both blues, and the third stops
    // unless another hole matches. The columnFront values stay as they are, since the next piece
    // steps up to the same row.
    for (;;) {
        std::vector<int> taken;
        for (int column = 0; column < columns; ++column) {
            const auto& pieces = level.topColumns[static_cast<std::size_t>(column)];
            const int removed = _state.removed[static_cast<std::size_t>(column)];
            if (removed >= static_cast<int>(pieces.size())) {
                continue;
            }
            const int colour = pieces[static_cast<std::size_t>(removed)].colour;
            for (PlayState::Hole& hole : _state.dock) {
                if (hole.colour == colour) {
                    // A hole that runs empty gives up its colour at once, so a later arrival of
                    // another colour can use it.
                    if (--hole.count == 0) {
                        hole.colour = -1;
                    }
                    taken.push_back(column);
                    break;
                }
            }
        }
        if (taken.empty()) {
            return;
        }
        for (int column : taken) {
            ++_state.removed[static_cast<std::size_t>(column)];
            ++_result.fromDock;
        }
    }
}

} // namespace solver
