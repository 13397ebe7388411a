// What a finger's merge shows besides the digits: the points rising from the score, the mark of a
// new best during play, and the first-use line under a fresh board. Touches go through the touch
// router against the frame on screen, as the desktop sends them.

#include "boardscene/score_feedback.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assets/theme.h"
#include "board/tile.h"
#include "boardscene/finger_fixture.h"
#include "boardscene/saved_run.h"
#include "engine/memory_store.h"
#include "sound/sounds.h"

namespace twofold::testing {
namespace {

using State = Board::State;

constexpr const char* kHint = "Swipe to move the tiles";

class ScoreFeedbackTest : public FingerTest {
 protected:
  // A 3x3 board with two 2s in the bottom row (and a 4 above them), so a swipe left makes 4
  // points.
  void LoadPair(std::string_view rows = ". . .\n4 . .\n2 2 .") { LoadWith("Grid3x3", rows); }
  const DrawCommand* Face() const {
    for (const DrawCommand& command : shown.commands) {
      if (command.kind == DrawKind::Rect && command.color == theme::kBoardBackground) return &command;
    }
    return nullptr;
  }
};

TEST_F(ScoreFeedbackTest, TheMergesPointsRiseFromTheScoreAndFadeInAFewTenthsOfASecond) {
  LoadPair();
  SwipeOnBoard({-150.0f, 0.0f});
  std::vector<float> heights;
  std::vector<int> alphas;
  int frames = 0;
  for (; frames < 120 && (heights.empty() || TextCommand("+4") != nullptr); ++frames) {
    if (const DrawCommand* points = TextCommand("+4")) {
      heights.push_back(points->rect.y);
      alphas.push_back(points->color.a);
    }
    Frames();
  }
  ASSERT_FALSE(heights.empty()) << "no \"+4\" after the merge";
  EXPECT_EQ(Label(harness.Controller().gameScoreText), "4") << "the score label keeps exactly its digits";
  EXPECT_EQ(alphas.front(), 255) << "whole at first";
  for (size_t i = 1; i < heights.size(); ++i) {
    EXPECT_LT(heights[i], heights[i - 1]) << "rising (y down) in every frame, so no frame is left unchanged";
    EXPECT_LE(alphas[i], alphas[i - 1]);
  }
  const float seconds = static_cast<float>(heights.size()) * platform().FrameSeconds();
  EXPECT_GE(seconds, 0.3f);
  EXPECT_LE(seconds, 0.6f);
  // It rises over the score box, not the board.
  const DrawCommand* face = Face();
  ASSERT_NE(face, nullptr);
  EXPECT_LT(heights.front(), face->rect.y);
}

TEST_F(ScoreFeedbackTest, ThePointsAreNoTileAndNoTaskOfTheBoard) {
  LoadPair();
  SwipeOnBoard({-150.0f, 0.0f});
  SettleBoard();
  // The board is at rest with no task running while the points may still rise.
  EXPECT_EQ(harness.Controller().numberOfCoroutinesRuning, 0);
  const SceneObject& root = harness.Controller().Object();
  for (int i = 0; i < root.ChildCount(); ++i) {
    EXPECT_NE(root.Child(i)->Get<Tile>(), nullptr) << root.Child(i)->Name() << " is a child of the board root";
  }
  const SceneObject* points = engine().Find("RisingPoints");
  ASSERT_NE(points, nullptr);
  for (const SceneObject* up = points; up != nullptr; up = up->Parent()) EXPECT_NE(up, &root);
}

TEST_F(ScoreFeedbackTest, WithReducedMotionNoPointsRise) {
  engine().SetReducedMotion(true);
  LoadPair();
  SwipeOnBoard({-150.0f, 0.0f});
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(TextCommand("+4"), nullptr) << "frame " << i;
    Frames();
  }
  EXPECT_EQ(Label(harness.Controller().gameScoreText), "4");
}

TEST_F(ScoreFeedbackTest, AnUndoRaisesNoPoints) {
  LoadPair();
  SwipeOnBoard({-150.0f, 0.0f});
  SettleBoard();
  Frames(60);
  Gesture({window::kUndo, window::kUndo});
  for (int i = 0; i < 30; ++i) {
    for (const std::string& text : Texts()) EXPECT_NE(text.front(), '+') << text;
    Frames();
  }
}

// A merge buzzes the device once, briefly, while the sound is on; with it muted from the top bar,
// by a finger, nothing buzzes; a move without a merge never does.
TEST_F(ScoreFeedbackTest, AMergeBuzzesOnceWhileTheSoundIsOn) {
  harness.AddSoundManager();
  LoadPair(". . .\n4 . 8\n2 2 .");
  const std::vector<int>& buzzes = platform().App().buzzes;
  SwipeOnBoard({0.0f, 150.0f});  // down: nothing meets its equal
  SettleBoard();
  EXPECT_TRUE(buzzes.empty());
  SwipeOnBoard({-150.0f, 0.0f});
  SettleBoard();
  ASSERT_EQ(harness.Controller().score, 4);
  EXPECT_EQ(buzzes, std::vector<int>{ScoreFeedback::kBuzzMilliseconds});
  EXPECT_LE(ScoreFeedback::kBuzzMilliseconds, 30) << "short";

  const Vec2 mute{468.0f, 204.0f};
  Gesture({mute, mute});
  ASSERT_FALSE(SoundIsOn());
  harness.SetTiles(". . .\n. . .\n2 2 .");
  SwipeOnBoard({-150.0f, 0.0f});
  SettleBoard();
  EXPECT_EQ(buzzes.size(), 1u) << "muted: no buzz";
}

// The mark comes when the score passes the stored best, in play, beside a best label that keeps
// its digits; reaching the best without passing it shows nothing.
TEST_F(ScoreFeedbackTest, ANewBestIsMarkedWhenTheScorePassesItDuringPlay) {
  harness.Prefs().SetInt("HighScore3x3", 4);
  LoadPair(". . .\n4 . .\n2 2 .");
  SwipeOnBoard({-150.0f, 0.0f});
  SettleBoard();
  ASSERT_EQ(harness.Controller().score, 4);
  EXPECT_EQ(TextCommand("NEW"), nullptr) << "4 only reaches the best of 4";
  EXPECT_EQ(Label(harness.Controller().HighScoreText), "4");

  // The two 4s of the left column merge into an 8: 12 points in all, past the best.
  SwipeOnBoard({0.0f, 150.0f});
  SettleBoard();
  ASSERT_GT(harness.Controller().score, 4);
  EXPECT_EQ(harness.Controller().state, State::WaitingForInput) << "still in play";
  const DrawCommand* mark = TextCommand("NEW");
  const DrawCommand* best = TextCommand("BEST");
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(best, nullptr);
  EXPECT_GT(mark->rect.x, best->rect.x) << "beside the best's caption";
  EXPECT_NEAR(mark->rect.y, best->rect.y, 1.0f);
  EXPECT_EQ(Label(harness.Controller().HighScoreText), std::to_string(harness.Controller().score))
      << "the best label keeps exactly its digits";
}

// The first-use line: under the board while this size's stored best is 0 and nothing was moved in
// this scene; the first move takes it away, and no key is stored for it.
TEST_F(ScoreFeedbackTest, TheFirstUseLineLiesUnderAFreshBoardUntilTheFirstMove) {
  LoadPair();
  const DrawCommand* hint = TextCommand(kHint);
  ASSERT_NE(hint, nullptr);
  const DrawCommand* face = Face();
  ASSERT_NE(face, nullptr);
  EXPECT_GT(hint->rect.y, face->rect.y + face->rect.h) << "under the board";
  EXPECT_NEAR(hint->rect.x, face->rect.x + face->rect.w * 0.5f, 1.0f);

  // A swipe that moves nothing is still the first move.
  SwipeOnBoard({0.0f, 150.0f});
  SettleBoard();
  SwipeOnBoard({0.0f, 150.0f});
  SettleBoard();
  EXPECT_EQ(TextCommand(kHint), nullptr);
}

// A run taken up again where it was: its points rise not again, nothing buzzes, and the line
// stays away once a move was made, even with no best yet.
TEST_F(ScoreFeedbackTest, ARestoredRunShowsNoPointsAndNoLineAndBuzzesNot) {
  harness.AddSoundManager();
  LoadPair(". . .\n. . .\n4 . .");
  SwipeOnBoard({150.0f, 0.0f});
  SettleBoard();
  ASSERT_EQ(harness.Controller().score, 0);
  std::string why;
  std::optional<std::string> kept = WriteRunSnapshot(engine(), &why);
  ASSERT_TRUE(kept.has_value()) << why;
  ASSERT_TRUE(RestoreRunSnapshot(engine(), *kept, &why)) << why;
  Frames(2);
  EXPECT_EQ(TextCommand(kHint), nullptr) << "a move was made in this run";

  harness.SetTiles(". . .\n. . .\n2 2 .");
  SwipeOnBoard({-150.0f, 0.0f});
  SettleBoard();
  ASSERT_EQ(harness.Controller().score, 4);
  const size_t buzzes = platform().App().buzzes.size();
  kept = WriteRunSnapshot(engine(), &why);
  ASSERT_TRUE(kept.has_value()) << why;
  ASSERT_TRUE(RestoreRunSnapshot(engine(), *kept, &why)) << why;
  for (int i = 0; i < 30; ++i) {
    Frames();
    EXPECT_EQ(TextCommand("+4"), nullptr) << "frame " << i;
  }
  EXPECT_EQ(harness.Controller().score, 4);
  EXPECT_EQ(platform().App().buzzes.size(), buzzes);
}

// The store as the game uses it, remembering every key it wrote.
class WrittenKeys final : public Preferences {
 public:
  bool HasKey(std::string_view key) override { return store.HasKey(key); }
  std::optional<int32_t> GetInt(std::string_view key) override { return store.GetInt(key); }
  bool SetInt(std::string_view key, int32_t value) override {
    written.emplace(key);
    return store.SetInt(key, value);
  }
  bool RaiseInt(std::string_view key, int32_t value) override {
    written.emplace(key);
    return store.RaiseInt(key, value);
  }
  MemoryPreferences store;
  std::set<std::string, std::less<>> written;
};

TEST(FirstUseLineTest, StoresNothingOfItsOwn) {
  WrittenKeys prefs;
  BoardHarness harness(&prefs);
  harness.LoadWith("Grid3x3", ". . .\n. . .\n2 2 .");
  ASSERT_TRUE(harness.GetEngine().Find("FirstUseHint")->IsActiveInHierarchy());
  harness.Swipe("left");
  harness.Settle();
  ASSERT_FALSE(harness.GetEngine().Find("FirstUseHint")->IsActiveInHierarchy());
  harness.Load("Grid3x3");
  harness.Settle();
  EXPECT_EQ(prefs.written, (std::set<std::string, std::less<>>{"HighScore3x3"})) << "the size's best alone";
}

TEST_F(ScoreFeedbackTest, TheFirstUseLineComesBackOnANewSceneOnlyWhileTheBestIsStill0) {
  LoadPair(". . .\n. . .\n4 . .");
  SwipeOnBoard({150.0f, 0.0f});
  SettleBoard();
  ASSERT_EQ(harness.Controller().score, 0);
  LoadPair(". . .\n. . .\n4 . .");
  EXPECT_NE(TextCommand(kHint), nullptr) << "a new scene, and still no best";

  LoadPair();
  SwipeOnBoard({-150.0f, 0.0f});
  SettleBoard();
  LoadPair();
  EXPECT_EQ(TextCommand(kHint), nullptr) << "this size has a best now";
  harness.Prefs().SetInt("HighScore4x4", 0);
  LoadWith("Grid4x4", ". . . .\n. . . .\n. . . .\n2 . . .");
  EXPECT_NE(TextCommand(kHint), nullptr) << "another size's best is its own";
}

}  // namespace
}  // namespace twofold::testing
