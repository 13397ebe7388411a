// Frame times of a played 4x4 game on a store file, with the file free and while another process
// holds its write lock (BEGIN IMMEDIATE) for the whole game. Every merge of a first game raises the
// best, so the frames that complete a merge are the ones that write to the store. Prints figures;
// asserts nothing. Usage: held_lock_frames free|locked [GAMES]
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assets/board_scenes.h"
#include "backends/headless/headless_platform.h"
#include "backends/sqlite_store/open_preferences.h"
#include "fixtures/board_fixtures.h"

namespace twofold {
namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
  std::vector<double> writing;  // microseconds of frames in which the score rose
  std::vector<double> other;
};

// A child process that takes the write lock, says so through the pipe, and keeps it until killed.
pid_t HoldWriteLock(const std::string& path) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) {
      _exit(1);
    }
    const char ready = 'x';
    if (write(fds[1], &ready, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(fds[1]);
  char ready = 0;
  const bool held = child > 0 && read(fds[0], &ready, 1) == 1;
  close(fds[0]);
  if (!held && child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

// Random swipes from the first tiles to game over, each a fresh store so every merge is a new best.
void Play(const std::string& path, bool locked, uint64_t seed, Figures& figures, int* messages) {
  std::filesystem::remove(path);
  auto prefs = OpenPreferences(path, [messages](std::string_view) { ++*messages; });
  prefs->RaiseInt("HighScore4x4", 0);
  pid_t holder = locked ? HoldWriteLock(path) : 0;
  if (holder < 0) {
    std::fprintf(stderr, "held_lock_frames: could not take the write lock\n");
    std::exit(1);
  }
  {
    HeadlessPlatform platform(*prefs, seed);
    RegisterBoardScenes(platform.GetEngine());
    Engine& engine = platform.GetEngine();
    engine.LoadScene("Grid4x4");
    std::mt19937 player(static_cast<uint32_t>(seed));
    const Vec2 start{400.0f, 400.0f};
    const Vec2 swipes[] = {{-100.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, -100.0f}, {0.0f, 100.0f}};
    bool fingerDown = false;
    for (int frame = 0; frame < 200000; ++frame) {
      Board* board = FindBoard(engine);
      if (board != nullptr && board->state == Board::State::GameOver && board->numberOfCoroutinesRuning == 0) break;
      if (board != nullptr && board->state == Board::State::WaitingForInput && fingerDown) {
        platform.Touch(TouchPhase::Ended, start + swipes[player() % 4]);
        fingerDown = false;
      } else {
        platform.Touch(TouchPhase::Began, start);
        fingerDown = true;
      }
      const int32_t before = board != nullptr ? board->score : 0;
      const Clock::time_point begin = Clock::now();
      platform.RunFrames(1);
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
      board = FindBoard(engine);
      (board != nullptr && board->score > before ? figures.writing : figures.other).push_back(us);
    }
  }
  if (holder > 0) {
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
  }
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
}

void Print(const char* what, const std::vector<double>& us) {
  std::printf("  %-28s %7zu frames  median %8.1f us  p99 %8.1f us  max %8.1f us\n", what, us.size(), Quantile(us, 0.5),
              Quantile(us, 0.99), us.empty() ? 0.0 : *std::max_element(us.begin(), us.end()));
}

}  // namespace
}  // namespace twofold

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "free" && mode != "locked") {
    std::fprintf(stderr, "usage: held_lock_frames free|locked [GAMES]\n");
    return 2;
  }
  const bool locked = mode == "locked";
  const int games = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  std::string folder = (std::filesystem::temp_directory_path() / "twofold-held-lock-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return 1;
  const std::string path = folder + "/prefs.sqlite";
  twofold::Figures figures;
  int messages = 0;
  for (int game = 0; game < games; ++game)
    twofold::Play(path, locked, static_cast<uint64_t>(game + 1), figures, &messages);
  std::printf("%s, %d games of 4x4:\n", locked ? "write lock held by another process" : "store free", games);
  twofold::Print("frames that raise the best", figures.writing);
  twofold::Print("other frames", figures.other);
  if (messages > 0) std::printf("  store messages: %d\n", messages);
  std::filesystem::remove_all(folder);
  return 0;
}
