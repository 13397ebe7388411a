// The run's snapshot of a full 4x4 board, through the whole game on the headless backend:
//   BM_WriteSnapshotFull4x4    - WriteRunSnapshot at a settled point; reports the text's bytes
//   BM_RestoreSnapshotFull4x4  - reading it and rebuilding the board's scene from it

#include <benchmark/benchmark.h>

#include <string>

#include "assets/game_assets.h"
#include "backends/headless/headless_platform.h"
#include "boardscene/saved_run.h"
#include "engine/memory_store.h"
#include "fixtures/board_fixtures.h"

namespace twofold {
namespace {

// A 4x4 run from the menu, every cell and every cell of the undo snapshot holding a tile, a score
// of ten digits: the longest a 4x4 snapshot gets.
struct FullBoardRun {
  FullBoardRun() : platform(prefs, 1) {
    Engine& engine = platform.GetEngine();
    RegisterGameAssets(engine);
    engine.LoadScene(kFirstScene);
    platform.RunFrames(1);
    engine.LoadScene("Grid4x4");
    platform.RunFrames(60);
    BoardController& board = *FindBoard(engine);
    ClearTiles(board);
    for (int x = 0; x < 4; ++x) {
      for (int y = 0; y < 4; ++y) PlaceTile(board, x, y, int64_t{1} << (1 + (x * 4 + y) % 17 + (x == 3 ? 13 : 0)));
    }
    board.StorePreviousTiles();
    board.score = 1999999999;
    board.previousScore = 1999999990;
  }
  MemoryPreferences prefs;
  HeadlessPlatform platform;
};

void BM_WriteSnapshotFull4x4(benchmark::State& state) {
  FullBoardRun run;
  size_t bytes = 0;
  for (auto _ : state) {
    std::optional<std::string> text = WriteRunSnapshot(run.platform.GetEngine(), nullptr);
    bytes = text ? text->size() : 0;
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes));
}
BENCHMARK(BM_WriteSnapshotFull4x4)->Unit(benchmark::kMicrosecond);

void BM_RestoreSnapshotFull4x4(benchmark::State& state) {
  FullBoardRun run;
  const std::string text = WriteRunSnapshot(run.platform.GetEngine(), nullptr).value_or("");
  for (auto _ : state) {
    const bool restored = RestoreRunSnapshot(run.platform.GetEngine(), text, nullptr);
    benchmark::DoNotOptimize(restored);
  }
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(text.size()));
}
BENCHMARK(BM_RestoreSnapshotFull4x4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace twofold
