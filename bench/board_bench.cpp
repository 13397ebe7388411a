// The board through the full engine under the headless backend.
//   BM_RandomPlay4x4        - random swipes on 4x4 from the first tiles to game over at 1/60 s a
//                             frame; reports moves per second and frames per move
//   BM_MoveAllTileFull4x4   - one move on a full 4x4 board: nothing can move, or every row merges

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "assets/board_scenes.h"
#include "backends/headless/headless_platform.h"
#include "engine/memory_store.h"
#include "fixtures/board_fixtures.h"

namespace twofold {
namespace {

struct Game {
  explicit Game(uint64_t seed) : platform(prefs, seed) { RegisterBoardScenes(platform.GetEngine()); }
  MemoryPreferences prefs;
  HeadlessPlatform platform;
};

const Vec2 kSwipes[] = {{-100.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, -100.0f}, {0.0f, 100.0f}};

void BM_RandomPlay4x4(benchmark::State& state) {
  int64_t moves = 0;
  int64_t frames = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>(seed);
    std::mt19937 player(static_cast<uint32_t>(seed));
    ++seed;
    Engine& engine = game->platform.GetEngine();
    engine.LoadScene("Grid4x4");
    state.ResumeTiming();

    // The player keeps a finger down whenever the board is busy and lifts it the first frame the
    // board waits, so no frame is spent on a touch that could not make a move.
    const Vec2 start{400.0f, 400.0f};
    bool fingerDown = false;
    for (;;) {
      Board* board = FindBoard(engine);
      if (board != nullptr && board->state == Board::State::GameOver && board->numberOfCoroutinesRuning == 0) break;
      if (board != nullptr && board->state == Board::State::WaitingForInput && fingerDown) {
        game->platform.Touch(TouchPhase::Ended, start + kSwipes[player() % 4]);
        fingerDown = false;
        ++moves;
      } else {
        game->platform.Touch(TouchPhase::Began, start);
        fingerDown = true;
      }
      game->platform.RunFrames(1);
      ++frames;
    }

    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
  state.counters["frames/move"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(moves));
  state.counters["moves/game"] =
      benchmark::Counter(static_cast<double>(moves) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RandomPlay4x4)->Unit(benchmark::kMillisecond);

// A full 4x4 board: with `locked` no two neighbours are equal, otherwise every row is 2 2 2 2.
void Fill(Board& board, bool locked) {
  ClearTiles(board);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) PlaceTile(board, x, y, locked ? ((x + y) % 2 == 0 ? 2 : 4) : 2);
  }
}

void BM_MoveAllTileFull4x4(benchmark::State& state) {
  const bool locked = state.range(0) == 1;
  Game game(1);
  Engine& engine = game.platform.GetEngine();
  engine.LoadScene("Grid4x4");
  game.platform.RunFrames(1);
  Board& board = *FindBoard(engine);
  Fill(board, locked);
  for (auto _ : state) {
    board.MoveAllTile(direction::kLeft);
    state.PauseTiming();
    // The slides have had their first steps; end them without running frames.
    board.Tasks().StopAll();
    board.numberOfCoroutinesRuning = 0;
    if (!locked) Fill(board, false);
    state.ResumeTiming();
  }
  state.SetLabel(locked ? "nothing can move" : "every row merges twice");
}
BENCHMARK(BM_MoveAllTileFull4x4)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace twofold
