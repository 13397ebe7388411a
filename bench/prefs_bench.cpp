// Cost of the store's calls as the board makes them: one write and one read per new best, or one
// raise. File stores live in a fresh temporary folder; in-memory stores show SQLite's own share.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sqlite_store/open_preferences.h"

namespace twofold {
namespace {

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "twofold-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  bool Ok() const { return !path_.empty(); }
  std::string File() const { return (std::filesystem::path(path_) / "prefs.db").string(); }

 private:
  std::string path_;
};

enum class Where { File, Memory };

// Any message means the store fell back or failed, and the figures would not be for a store.
std::unique_ptr<Preferences> OpenForBench(benchmark::State& state, const BenchFolder& folder, Where where,
                                          bool* failed) {
  auto prefs = OpenPreferences(where == Where::File ? folder.File() : ":memory:",
                               [failed](std::string_view) { *failed = true; });
  if (*failed) state.SkipWithError("the store reported a problem while opening");
  return prefs;
}

void SetThenGet(benchmark::State& state, Where where) {
  BenchFolder folder;
  if (!folder.Ok()) return state.SkipWithError("no temporary folder");
  bool failed = false;
  auto prefs = OpenForBench(state, folder, where, &failed);
  int32_t value = 0;
  for (auto _ : state) {
    ++value;
    if (!prefs->SetInt("HighScore4x4", value) || prefs->GetInt("HighScore4x4") != value) {
      state.SkipWithError("a write or read failed");
      break;
    }
  }
  if (failed) state.SkipWithError("the store reported a problem");
}

void Raise(benchmark::State& state, Where where) {
  BenchFolder folder;
  if (!folder.Ok()) return state.SkipWithError("no temporary folder");
  bool failed = false;
  auto prefs = OpenForBench(state, folder, where, &failed);
  int32_t value = 0;
  for (auto _ : state) {
    if (!prefs->RaiseInt("HighScore4x4", ++value)) {
      state.SkipWithError("a raise failed");
      break;
    }
  }
  if (failed) state.SkipWithError("the store reported a problem");
}

void Get(benchmark::State& state, Where where) {
  BenchFolder folder;
  if (!folder.Ok()) return state.SkipWithError("no temporary folder");
  bool failed = false;
  auto prefs = OpenForBench(state, folder, where, &failed);
  prefs->SetInt("HighScore4x4", 2048);
  for (auto _ : state) benchmark::DoNotOptimize(prefs->GetInt("HighScore4x4"));
  if (failed) state.SkipWithError("the store reported a problem");
}

// Opening runs the checks, the journal set-up and one probing commit: once per board scene at
// most, never inside a frame that animates.
void OpenFile(benchmark::State& state) {
  BenchFolder folder;
  if (!folder.Ok()) return state.SkipWithError("no temporary folder");
  bool failed = false;
  OpenForBench(state, folder, Where::File, &failed)->SetInt("HighScore4x4", 2048);
  for (auto _ : state) {
    auto prefs = OpenForBench(state, folder, Where::File, &failed);
    benchmark::DoNotOptimize(prefs.get());
  }
}

BENCHMARK_CAPTURE(SetThenGet, File, Where::File);
BENCHMARK_CAPTURE(SetThenGet, Memory, Where::Memory);
BENCHMARK_CAPTURE(Raise, File, Where::File);
BENCHMARK_CAPTURE(Raise, Memory, Where::Memory);
BENCHMARK_CAPTURE(Get, File, Where::File);
BENCHMARK_CAPTURE(Get, Memory, Where::Memory);
BENCHMARK(OpenFile);

}  // namespace
}  // namespace twofold
