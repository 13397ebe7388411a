// The store's notice to the player on the game's own scenes: drawn by the frame driver over the
// menu and a board while bests cannot be kept, gone once the storage takes them again; and the
// held write's retries, quick at first, then slow, then quick again after a new write.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/game_assets.h"
#include "backends/headless/recording_services.h"
#include "backends/standin_ads/standin_ad_network.h"
#include "engine/draw/frame_driver.h"
#include "engine/engine.h"
#include "engine/held_write_preferences.h"
#include "engine/memory_store.h"
#include "engine/shared_random.h"
#include "engine/store_reporter.h"
#include "fixtures/board_fixtures.h"

namespace twofold {
namespace {

using std::chrono::milliseconds;

// A store in memory whose storage the test can fill or close, reporting as every store does.
class SpoilableStore final : public KeyValueStore {
 public:
  enum class State { Open, Full, Closed };

  explicit SpoilableStore(std::vector<std::string>* said)
      : reporter_("the test's storage", [said](std::string_view line) { said->emplace_back(line); }) {}

  bool Has(std::string_view key) override { return state == State::Closed || memory_.Has(key); }
  std::optional<int32_t> Read(std::string_view key) override {
    if (state == State::Closed) {
      reporter_.ReadFailed(key, "closed");
      return std::nullopt;
    }
    reporter_.ReadWorked();
    return memory_.Read(key);
  }
  WriteOutcome TryWrite(WriteKind kind, std::string_view key, int32_t value, int waitMs) override {
    ++tries;
    if (state != State::Open) {
      reporter_.WriteFailed(key, "refused", true, state == State::Full ? StoreTrouble::Full : StoreTrouble::Blocked);
      return WriteOutcome::Busy;
    }
    reporter_.WriteWorked();
    reporter_.ReadWorked();
    return memory_.TryWrite(kind, key, value, waitMs);
  }
  std::string Name() const override { return reporter_.Name(); }
  StoreTrouble Trouble() const override { return reporter_.Trouble(); }

  State state = State::Open;
  int tries = 0;

 private:
  StoreReporter reporter_;
  MemoryStore memory_;
};

// The frame driver's side of a backend: a clock that moves on by what the loop asked to wait.
class ClockedBackend final : public FrameBackend {
 public:
  double BeginFrame() override { return 1.0 / 60.0; }
  AdClock::time_point AdNow() override { return now; }
  Screen OutputScreen() override {
    Screen screen;
    screen.width = 540;
    screen.height = 960;
    return screen;
  }
  PixelRect Reach(const DrawCommand& command) override { return command.rect; }
  void Present(const DrawFrame&, const Damage&) override {}
  void Wait(const FrameEnd& end) override {
    now += milliseconds(end.wake.sleep && end.wake.timeoutMs >= 0 ? end.wake.timeoutMs : 16);
  }

  AdClock::time_point now{};
};

const std::string kFull(TroubleNotice(StoreTrouble::Full));
const std::string kClosed(TroubleNotice(StoreTrouble::Blocked));
const std::string kUnreadable(TroubleNotice(StoreTrouble::Unreadable));

class StoreNoticeTest : public ::testing::Test {
 protected:
  StoreNoticeTest() { RegisterGameAssets(engine_); }

  void Open(const char* scene) {
    ASSERT_TRUE(engine_.LoadScene(scene));
    for (int i = 0; i < 5; ++i) driver_.Frame();
  }
  // The notice on screen, or empty.
  std::optional<std::string> Notice() const {
    for (const DrawCommand& command : driver_.Shown().commands) {
      if (command.kind == DrawKind::Text && command.text.rfind("Bests ", 0) == 0) return command.text;
    }
    return std::nullopt;
  }
  // Whether a hit region lies on the notice's strip, the rectangle drawn just before its line.
  bool StripTakesTaps() const {
    const std::vector<DrawCommand>& commands = driver_.Shown().commands;
    for (size_t i = 1; i < commands.size(); ++i) {
      if (commands[i].kind != DrawKind::Text || commands[i].text.rfind("Bests ", 0) != 0) continue;
      for (const HitRegion& region : driver_.Shown().regions) {
        if (region.rect == commands[i - 1].rect) return true;
      }
    }
    return false;
  }
  // The waits of the loop while nothing else happens, in ms, for `seconds` of the clock.
  std::vector<int> WaitsFor(double seconds) {
    std::vector<int> waits;
    const AdClock::time_point until =
        backend_.now + std::chrono::duration_cast<AdClock::duration>(std::chrono::duration<double>(seconds));
    while (backend_.now < until) {
      const FrameEnd end = driver_.Frame();
      if (end.wake.sleep) waits.push_back(end.wake.timeoutMs);
    }
    return waits;
  }

  std::vector<std::string> said_;
  SpoilableStore* store_ = new SpoilableStore(&said_);
  HeldWritePreferences prefs_{std::unique_ptr<KeyValueStore>(store_),
                              [this](std::string_view line) { said_.emplace_back(line); }};
  RecordingAudio audio_;
  ScriptedRandom random_{5};
  RecordingLog log_;
  HeadlessApp app_;
  ClockedBackend backend_;
  // No ads load: nothing but the store wakes the loop.
  StandinAdNetwork ads_{{milliseconds(1500), true}, [this] { return backend_.now; }};
  Engine engine_{Services{&prefs_, &audio_, &random_, &log_, &app_, &ads_}};
  TouchRouter router_;
  FrameDriver driver_{engine_, ads_, router_, backend_};
};

TEST_F(StoreNoticeTest, FullStorageIsNoticedOnTheBoardAndTheMenuAndTheNoticeGoesOnceABestIsSaved) {
  store_->state = SpoilableStore::State::Full;
  Open("MenuGame");
  EXPECT_EQ(Notice(), std::nullopt) << "a full storage still reads: nothing to tell before a write";
  Open("Grid4x4");
  EXPECT_EQ(Notice(), kFull) << "the board's first write of its best is refused";
  Open("MenuGame");
  EXPECT_EQ(Notice(), kFull) << "the best waits still";
  EXPECT_FALSE(StripTakesTaps()) << "the notice never keeps a tap from the game";

  store_->state = SpoilableStore::State::Open;
  WaitsFor(1.0);
  EXPECT_EQ(Notice(), std::nullopt);
  EXPECT_FALSE(prefs_.HasHeldWrites());
  EXPECT_EQ(prefs_.GetInt("HighScore4x4"), 0);
}

TEST_F(StoreNoticeTest, ClosedStorageIsNoticedOnTheMenuAtOnceAndOnTheBoardAndGoesWhenItOpens) {
  store_->state = SpoilableStore::State::Closed;
  Open("MenuGame");
  EXPECT_EQ(Notice(), kUnreadable) << "the menu's bests cannot be read";
  Open("Grid3x3");
  prefs_.RaiseInt("HighScore3x3", 64);
  WaitsFor(0.1);
  EXPECT_EQ(Notice(), kClosed) << "a best reached cannot be saved";

  store_->state = SpoilableStore::State::Open;
  WaitsFor(1.0);
  EXPECT_EQ(Notice(), std::nullopt);
  Open("MenuGame");
  EXPECT_EQ(Notice(), std::nullopt);
  EXPECT_EQ(prefs_.GetInt("HighScore3x3"), 64);
}

TEST_F(StoreNoticeTest, AHeldWriteIsRetriedEveryQuarterSecondForTenSecondsThenEveryTenUntilTheNextWrite) {
  Open("Grid4x4");
  store_->state = SpoilableStore::State::Full;
  prefs_.RaiseInt("HighScore4x4", 128);
  ASSERT_TRUE(prefs_.HasHeldWrites());

  std::vector<int> waits = WaitsFor(10.0);
  ASSERT_FALSE(waits.empty());
  for (const int wait : waits) EXPECT_EQ(wait, 250);
  EXPECT_GE(waits.size(), 38U);
  waits = WaitsFor(60.0);
  ASSERT_FALSE(waits.empty());
  // The one quick wait that still began inside the first ten seconds, if any, then slow ones.
  if (waits.front() == 250) waits.erase(waits.begin());
  EXPECT_EQ(waits, std::vector<int>(waits.size(), 10000));
  EXPECT_GE(waits.size(), 5U);

  const int triesBefore = store_->tries;
  prefs_.RaiseInt("HighScore4x4", 256);
  waits = WaitsFor(2.0);
  EXPECT_EQ(waits, std::vector<int>(waits.size(), 250)) << "a new best makes the retries quick again";
  EXPECT_GE(store_->tries - triesBefore, 8);

  WaitsFor(20.0);
  driver_.RetryHeldWritesSoon();
  waits = WaitsFor(1.0);
  EXPECT_EQ(waits, std::vector<int>(waits.size(), 250)) << "the page shown again: quick again";
  EXPECT_FALSE(waits.empty());
}

}  // namespace
}  // namespace twofold
