// One character's search attempt toward the exit row, the plain search against
// ours, on boards with a realistic cut pattern: chains of cut cells scattered
// over the board, a few gaps. "Open" starts deep in the board with a way out;
// "BoxedIn" starts in the largest pocket with no way out, the case a waiting
// character repeats every 0.1 s.
#include "game/board/PathFinder.hpp"

#include "support/LiteralPathFinder.hpp"
#include "support/TestBoard.hpp"

#include "engine/core/Random.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

using namespace game;
using game::support::LiteralPathFinder;
using game::support::TestBoard;

namespace {

enum class Start { Open, Blocked };

struct BenchBoard {
    std::unique_ptr<TestBoard> board;
    PathFinder* finder = nullptr;
    PathCell* openStart = nullptr;
    PathCell* blockedStart = nullptr;
    std::size_t openPathLength = 0;
    int blockedRegionSize = 0;
};

std::vector<std::pair<int, int>> Gaps(int _size, engine::Random& _random) {
    std::vector<std::pair<int, int>> gaps;
    for (int column = 0; column < _size; ++column) {
        for (int row = 0; row < _size; ++row) {
            if (_random.Value() < 0.05f) {
                gaps.emplace_back(column, row);
            }
        }
    }
    return gaps;
}

// Free nodes reachable from a start, the start included.
int RegionSize(PathCell& _start) {
    std::vector<PathCell*> region{&_start};
    for (std::size_t index = 0; index < region.size(); ++index) {
        for (PathCell* next : {region[index]->UpCell(), region[index]->DownCell(), region[index]->LeftCell(),
                               region[index]->RightCell()}) {
            if (next != nullptr && next->IsEmpty() &&
                std::find(region.begin(), region.end(), next) == region.end()) {
                region.push_back(next);
            }
        }
    }
    return static_cast<int>(region.size());
}

// A board with 40 % of its cells cut in chains of 3 to 8 orthogonal steps, and
// its two starts. Open: the longest way out. Blocked: the largest pocket with
// no way out. Seeds are tried in turn until the board has both.
BenchBoard MakeBoard(int _size, std::uint32_t _seed) {
    engine::Random random(_seed);
    BenchBoard bench;
    bench.board = std::make_unique<TestBoard>(_size, _size, Gaps(_size, random));
    TestBoard& board = *bench.board;
    int cutCount = 0;
    while (cutCount < _size * _size * 2 / 5) {
        int column = random.Range(0, _size);
        int row = random.Range(0, _size);
        const int length = random.Range(3, 9);
        for (int step = 0; step < length; ++step) {
            if (board.Slot(column, row).IsAlive() && !board.NodeOfCell(column, row).IsEmpty()) {
                board.Cut(column, row);
                ++cutCount;
            }
            const int direction = random.Range(0, 4);
            column = std::clamp(column + (direction == 1 ? 1 : direction == 3 ? -1 : 0), 0, _size - 1);
            row = std::clamp(row + (direction == 0 ? 1 : direction == 2 ? -1 : 0), 0, _size - 1);
        }
    }
    bench.finder = &board.AddFinder();
    for (int column = 0; column < _size; ++column) {
        for (int row = 0; row < _size; ++row) {
            PathCell& node = board.NodeOfCell(column, row);
            if (!node.IsEmpty() || !board.Slot(column, row).IsAlive()) {
                continue;
            }
            if (std::optional<Path> path =
                    bench.finder->FindShortestPathToTargets(node, board.pathGrid.lastRow)) {
                if (path->size() > bench.openPathLength) {
                    bench.openPathLength = path->size();
                    bench.openStart = &node;
                }
            } else if (const int pocket = RegionSize(node); pocket > bench.blockedRegionSize) {
                bench.blockedRegionSize = pocket;
                bench.blockedStart = &node;
            }
        }
    }
    return bench;
}

// Built for each benchmark outside its timed loop: boards live in a scene,
// which must not outlive the engine's object table at exit.
BenchBoard BoardOfSize(int _size) {
    for (std::uint32_t seed = 1;; ++seed) {
        BenchBoard bench = MakeBoard(_size, seed);
        if (bench.openStart != nullptr && bench.blockedStart != nullptr) {
            return bench;
        }
    }
}

PathCell& StartOf(const BenchBoard& _bench, Start _start, benchmark::State& _state) {
    if (_start == Start::Open) {
        _state.counters["pathLength"] = static_cast<double>(_bench.openPathLength);
        return *_bench.openStart;
    }
    _state.counters["regionSize"] = _bench.blockedRegionSize;
    return *_bench.blockedStart;
}

// Tells the grid that its walkable set changed, where the grid counts changes,
// so that no earlier answer may be reused; the board itself stays the same.
template <typename Grid> void MarkChanged(Grid& _grid) {
    if constexpr (requires { _grid.MarkWalkableChanged(); }) {
        _grid.MarkWalkableChanged();
    }
}

// Median time of one call, in microseconds, over samples of a few calls each.
template <typename Call> double MedianMicroseconds(const Call& _call) {
    constexpr int kSamples = 301;
    constexpr int kCallsPerSample = 8;
    std::vector<double> samples;
    samples.reserve(kSamples);
    for (int sample = 0; sample < kSamples; ++sample) {
        const auto begin = std::chrono::steady_clock::now();
        for (int call = 0; call < kCallsPerSample; ++call) {
            _call();
        }
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - begin;
        samples.push_back(spent.count() / kCallsPerSample);
    }
    std::nth_element(samples.begin(), samples.begin() + kSamples / 2, samples.end());
    return samples[kSamples / 2];
}

// One character's attempt toward the exit row, ours timed by the loop; the
// counters give both medians and their ratio (how many times faster ours is).
// Changed: the walkable set is marked changed before every call, as after a
// cut elsewhere, so nothing of an earlier attempt can be reused.
void PathSearch(benchmark::State& _state, Start _start, bool _isChanged) {
    const BenchBoard bench = BoardOfSize(static_cast<int>(_state.range(0)));
    PathCell& start = StartOf(bench, _start, _state);
    PathGrid& grid = bench.board->pathGrid;
    const auto ours = [&] {
        if (_isChanged) {
            MarkChanged(grid);
        }
        benchmark::DoNotOptimize(bench.finder->FindShortestPathToTargets(start, grid.lastRow));
    };
    LiteralPathFinder literalFinder;
    const auto literal = [&] {
        benchmark::DoNotOptimize(literalFinder.FindShortestPathToTargets(start, grid.lastRow));
    };
    for (auto _ : _state) {
        ours();
    }
    const double ourMedian = MedianMicroseconds(ours);
    const double literalMedian = MedianMicroseconds(literal);
    _state.counters["oursUs"] = ourMedian;
    _state.counters["literalUs"] = literalMedian;
    _state.counters["timesFaster"] = literalMedian / ourMedian;
}

void Sizes(benchmark::internal::Benchmark* _benchmark) {
    for (const int size : {5, 10, 20, 30}) {
        _benchmark->Arg(size);
    }
    _benchmark->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK_CAPTURE(PathSearch, Open, Start::Open, false)->Apply(Sizes);
BENCHMARK_CAPTURE(PathSearch, OpenChanged, Start::Open, true)->Apply(Sizes);
BENCHMARK_CAPTURE(PathSearch, BoxedIn, Start::Blocked, false)->Apply(Sizes);
BENCHMARK_CAPTURE(PathSearch, BoxedInChanged, Start::Blocked, true)->Apply(Sizes);
