// One frame of the real game, headless, on generated square boards: idle, with
// boxed-in characters waiting for a path, and with the finger dragging over
// the board; and the frame that builds the board. Counters give the time per
// cell and the heap allocations per frame (CountingAllocator).
#include "CountingAllocator.hpp"
#include "support/GameHarness.hpp"

#include "engine/core/Scene.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/board/Cell.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace {

using testing_support::GameHarness;
using testing_support::HarnessSettings;
using testing_support::PatchedAssets;

constexpr float kSpacing = 0.1f;
constexpr float kStep = 1.0f + kSpacing;
constexpr int kPieceRows = 4;
constexpr int kEmptyFront = 3;
constexpr int kDockHoles = 5;

const char* Colour(int _index) {
    static const char* const colours[] = {"Type1", "Type2", "Type3", "Type4", "Type5", "Type6"};
    return colours[_index % 6];
}

nlohmann::json Position(float _x, float _z) {
    return nlohmann::json::array({_x, 0.0f, _z});
}

// A square board of _size x _size cells, every cell with a character, and a
// top board as wide with four rows of pieces; laid out like the shipped levels.
nlohmann::json SquareLevel(int _size) {
    const int topRows = kPieceRows + kEmptyFront; // piece rows, empty front rows, the deadline row
    const float zExit = static_cast<float>(_size) * kStep;
    const float zDock = zExit + 1.3f;
    const float zTop0 = zDock + 1.3f;
    const float shift = -(zTop0 + static_cast<float>(topRows - 1) * kStep) / 2.0f;
    const auto x = [_size](int _column) {
        return (static_cast<float>(_column) - static_cast<float>(_size - 1) / 2.0f) * kStep;
    };
    nlohmann::json cells = nlohmann::json::array();
    nlohmann::json characters = nlohmann::json::array();
    for (int row = 0; row < _size; ++row) {
        for (int column = 0; column < _size; ++column) {
            const float z = static_cast<float>(row) * kStep + shift;
            cells.push_back({{"position", Position(x(column), z)}});
            characters.push_back({{"matchType", Colour(column + row)},
                                  {"position", Position(x(column), z)},
                                  {"isHidden", false}});
        }
    }
    nlohmann::json topCells = nlohmann::json::array();
    nlohmann::json pieces = nlohmann::json::array();
    for (int row = 0; row < topRows; ++row) {
        for (int column = 0; column < _size; ++column) {
            const float z = zTop0 + static_cast<float>(row) * kStep + shift;
            topCells.push_back({{"position", Position(x(column), z)}});
            if (row >= kEmptyFront) {
                pieces.push_back({{"matchType", Colour(column)},
                                  {"position", Position(x(column), z)},
                                  {"isHidden", false}});
            }
        }
    }
    const float width = static_cast<float>(_size) * kStep;
    return {{"name", "Square" + std::to_string(_size)},
            {"board",
             {{"isHard", false},
              {"cameraWidth", std::max(width + 1.2f, kDockHoles * 1.2f + 0.8f)},
              {"startEmptyRows", 0},
              {"containers",
               {{"cells", Position(0.0f, 0.0f)},
                {"topCells", Position(0.0f, 0.0f)},
                {"dock", Position(0.0f, zDock + shift)}}},
              {"topCellsData", topCells},
              {"cellsData", cells},
              {"charactersData", characters},
              {"piecesData", pieces},
              {"editorColumns", _size},
              {"editorRows", _size},
              {"cellSpacing", kSpacing},
              {"cellSize", 1.0f},
              {"topEditorColumns", _size},
              {"topEditorRows", topRows},
              {"topCellSpacing", kSpacing},
              {"topCellSize", 1.0f},
              {"topBoardDockZOffset", 0},
              {"dockCellsNb", kDockHoles},
              {"dockCellDistance", 1.2f},
              {"loadInSkin", ""}}}};
}

// The test assets with the generated level as the only one.
std::unique_ptr<PatchedAssets> AssetsWithSquareLevel(int _size) {
    auto assets = std::make_unique<PatchedAssets>("Settings/Levels/Default", [](nlohmann::json& _list) {
        _list["levelPrefabs"] = nlohmann::json::array({"Levels/Square"});
        _list["endlessIndexes"] = nlohmann::json::array({0});
    });
    std::ofstream(assets->Path() / "Levels" / "Square.json") << SquareLevel(_size).dump();
    return assets;
}

struct RunningLevel {
    std::unique_ptr<PatchedAssets> assets;
    std::unique_ptr<GameHarness> harness;
    game::Board* board = nullptr;
};

RunningLevel StartSquareLevel(int _size) {
    RunningLevel level;
    level.assets = AssetsWithSquareLevel(_size);
    HarnessSettings settings;
    settings.assets = level.assets->Path();
    level.harness = GameHarness::ForLevel(0, settings);
    level.board = level.harness->FindComponent<game::Board>();
    level.harness->Step(30);
    return level;
}

void CountPerCellAndAllocations(benchmark::State& _state, int _cells, long long _allocations) {
    _state.counters["cells"] = _cells;
    // Seconds per cell and frame, shown like a time.
    _state.counters["perCell"] =
        benchmark::Counter(static_cast<double>(_cells),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    _state.counters["allocsPerFrame"] =
        static_cast<double>(_allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, _state.iterations()));
}

void TimeFrames(benchmark::State& _state, RunningLevel& _level,
                const std::function<void()>& _beforeFrame = {}) {
    long long allocations = 0;
    for (auto _ : _state) {
        if (_beforeFrame) {
            _beforeFrame();
        }
        const long long before = AllocationCount();
        _level.harness->Step();
        allocations += AllocationCount() - before;
    }
    const int size = static_cast<int>(_state.range(0));
    CountPerCellAndAllocations(_state, size * size, allocations);
}

void IdleFrame(benchmark::State& _state) {
    RunningLevel level = StartSquareLevel(static_cast<int>(_state.range(0)));
    TimeFrames(_state, level);
}

// Every third cell of every third row, away from the edges, is cut on its own:
// its character is boxed in by uncut cells and retries every 0.1 s.
void WaitersFrame(benchmark::State& _state) {
    const int size = static_cast<int>(_state.range(0));
    RunningLevel level = StartSquareLevel(size);
    game::CellList boxedIn;
    for (int column = 1; column < size - 1; column += 3) {
        for (int row = 1; row < size - 1; row += 3) {
            boxedIn.emplace_back(level.board->GetCell(column, row));
        }
    }
    game::BoardEvents::Instance().SendOnAreaCut(boxedIn);
    level.harness->Step(30);
    _state.counters["waiters"] = static_cast<double>(boxedIn.size());
    TimeFrames(_state, level);
}

// The finger down on a cell near the middle, then moving every frame between
// it and its right neighbour: the chain grows and shrinks by one cell.
void DragFrame(benchmark::State& _state) {
    const int size = static_cast<int>(_state.range(0));
    RunningLevel level = StartSquareLevel(size);
    GameHarness& harness = *level.harness;
    const std::string first = "C" + std::to_string(size / 2) + "_R" + std::to_string(size / 2);
    const std::string second = "C" + std::to_string(size / 2 + 1) + "_R" + std::to_string(size / 2);
    const glm::vec2 points[2] = {harness.ScreenPointOf(first), harness.ScreenPointOf(second)};
    harness.input->Push(engine::InputEvent::FingerDown(0, points[0]));
    harness.Step(2);
    int frame = 0;
    TimeFrames(_state, level,
               [&] { harness.input->Push(engine::InputEvent::FingerMove(0, points[++frame % 2])); });
}

// The finger resting on a cell near the middle: a hold every frame, the
// pointer ray and the nearest-cell lookup, and no change to the chain.
void HoldFrame(benchmark::State& _state) {
    const int size = static_cast<int>(_state.range(0));
    RunningLevel level = StartSquareLevel(size);
    GameHarness& harness = *level.harness;
    const glm::vec2 point =
        harness.ScreenPointOf("C" + std::to_string(size / 2) + "_R" + std::to_string(size / 2));
    harness.input->Push(engine::InputEvent::FingerDown(0, point));
    harness.Step(2);
    TimeFrames(_state, level, [&] { harness.input->Push(engine::InputEvent::FingerMove(0, point)); });
}

// The frame in which the board builds itself from its layout.
void BoardBuild(benchmark::State& _state) {
    const int size = static_cast<int>(_state.range(0));
    const std::unique_ptr<PatchedAssets> assets = AssetsWithSquareLevel(size);
    for (auto _ : _state) {
        HarnessSettings settings;
        settings.assets = assets->Path();
        settings.prepareSave = [](engine::PreferencesStore& _store) { _store.SetInt("CurrentLevel", 0); };
        GameHarness harness(settings);
        double buildSeconds = 0.0;
        for (int frame = 0; frame < 30 && harness.Find("C0_R0") == nullptr; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            harness.Step();
            buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        _state.SetIterationTime(buildSeconds);
    }
    _state.counters["cells"] = size * size;
    _state.counters["perCell"] =
        benchmark::Counter(static_cast<double>(size * size),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(IdleFrame)->Arg(6)->Arg(12)->Arg(24)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(WaitersFrame)->Arg(6)->Arg(12)->Arg(24)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragFrame)->Arg(6)->Arg(12)->Arg(24)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(HoldFrame)->Arg(6)->Arg(12)->Arg(24)->Arg(36)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoardBuild)
    ->Arg(6)
    ->Arg(12)
    ->Arg(24)
    ->Arg(36)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
