// The board in a player's hands, through the touch router and the frame on screen.
//   ShakyTapTest    - a tap that wobbles past the shortest swipe does its button's job and no move
//   SwipeOwnerTest  - what stays a swipe: from the board onto a button, from a panel
//   PanelOrderTest  - the panel shown last lies on top and takes the taps
//   GameOverLookTest - the game-over panel: shown at once, seen once the last tile is in

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "assets/theme.h"
#include "boardscene/finger_fixture.h"
#include "sound/sounds.h"

namespace twofold::testing {
namespace {

using State = Board::State;

// The player's report: a tap on a button that drifts 12 pixels right and 3 down as it goes.
std::vector<Vec2> Shaky(Vec2 on) { return {on + Vec2{-5.0f, 0.0f}, on + Vec2{1.0f, 2.0f}, on + Vec2{7.0f, 3.0f}}; }

constexpr const char* kStart = "2 . . .\n. . . .\n. . . .\n2 2 . 4";

struct ShakyCase {
  const char* name;
  std::function<void(FingerTest&)> before;  // brings the board to where the tap happens
  Vec2 button;
  const char* board;   // what the board holds after the tap (without the tile a move would add)
  const char* panels;  // shown after the tap
  float timeScale;
  friend void PrintTo(const ShakyCase& c, std::ostream* os) { *os << c.name; }
};

class ShakyTapTest : public FingerTest, public ::testing::WithParamInterface<ShakyCase> {};

TEST_P(ShakyTapTest, DoesItsButtonsJobAndMovesNothing) {
  const ShakyCase& c = GetParam();
  LoadWith("Grid4x4", kStart);
  c.before(*this);
  SettleBoard();
  const int tilesBefore = harness.Controller().Object().ChildCount();

  Gesture(Shaky(c.button));
  SettleBoard();
  EXPECT_EQ(harness.Text(), Rows(c.board));
  EXPECT_EQ(ShownPanels(), c.panels);
  EXPECT_EQ(engine().TimeScale(), c.timeScale);
  if (std::string(c.name) != "Undo") {
    EXPECT_EQ(harness.Controller().Object().ChildCount(), tilesBefore) << "no move, so no new tile";
  }
}

void SwipeLeftFirst(FingerTest& test) {
  test.SwipeOnBoard({-150.0f, 0.0f});
  test.SettleBoard();
  ASSERT_EQ(test.harness.Controller().score, 4);
}
void Nothing(FingerTest&) {}
void OpenHome(FingerTest& test) { test.EscapeKey(); }
void OpenReset(FingerTest& test) { test.Gesture({window::kRestart, window::kRestart}); }

INSTANTIATE_TEST_SUITE_P(Buttons, ShakyTapTest,
                         ::testing::Values(ShakyCase{"Undo", SwipeLeftFirst, window::kUndo, kStart, "none", 1.0f},
                                           ShakyCase{"Home", Nothing, window::kHome, kStart, "HomePanel", 0.0f},
                                           ShakyCase{"Restart", Nothing, window::kRestart, kStart, "ResetPanel", 0.0f},
                                           ShakyCase{"Stay", OpenHome, window::kCardRight, kStart, "none", 1.0f},
                                           ShakyCase{"Cancel", OpenReset, window::kCardRight, kStart, "none", 1.0f}),
                         [](const ::testing::TestParamInfo<ShakyCase>& info) { return std::string(info.param.name); });

class SwipeOwnerTest : public FingerTest {};

TEST_F(SwipeOwnerTest, ADragFromTheBoardThatEndsOnUndoIsASwipeUpAndUndoesNothing) {
  LoadWith("Grid4x4", kStart);
  SwipeOnBoard({-150.0f, 0.0f});
  SettleBoard();
  ASSERT_EQ(harness.Controller().score, 4);
  const std::string afterMerge = harness.Text();
  Gesture({{330.0f, 560.0f}, {330.0f, 400.0f}, window::kUndo});
  SettleBoard();
  EXPECT_EQ(harness.Controller().score, 4) << "undo would have taken the merge's points back";
  EXPECT_NE(harness.Text(), afterMerge) << "the tiles went up";
  EXPECT_NE(harness.Text(), Rows(kStart));
}

TEST_F(SwipeOwnerTest, ASwipeFromAPanelsBackdropOrCardStillMovesTheModel) {
  const Vec2 starts[] = {{60.0f, 800.0f}, {270.0f, 420.0f}};  // the backdrop, the card
  for (Vec2 start : starts) {
    engine().SetTimeScale(1.0f);  // the last round left the home panel's pause behind
    LoadWith("Grid4x4", kStart);
    EscapeKey();
    ASSERT_EQ(ShownPanels(), "HomePanel");
    Gesture({start, start + Vec2{-75.0f, 0.0f}, start + Vec2{-150.0f, 0.0f}});
    EXPECT_EQ(harness.Controller().state, State::CheckingMatches) << "the move is decided under the panel";
    EXPECT_TRUE(harness.Controller().madeFirstMove);
  }
}

struct CoveredPanelCase {
  const char* name;
  std::function<void(FingerTest&)> open;
  friend void PrintTo(const CoveredPanelCase& c, std::ostream* os) { *os << c.name; }
};

class PanelOrderTest : public FingerTest, public ::testing::WithParamInterface<CoveredPanelCase> {};

TEST_P(PanelOrderTest, EscapeOverAnotherPanelPutsTheHomePanelOnTopWhereItTakesTheTap) {
  LoadWith("Grid3x3", "2 4 2\n4 2 4\n2 4 2");
  GetParam().open(*this);
  EscapeKey();
  const std::vector<std::string> texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[texts.size() - 3], "Leave the game?") << "the home panel is drawn last";
  EXPECT_EQ(OperationAt(window::kCardLeft), "_BackHome");

  Gesture({window::kCardLeft, window::kCardLeft});
  Frames();
  EXPECT_EQ(engine().CurrentScene(), "MenuGame");
}

void ResetPanel(FingerTest& test) {
  test.Gesture({window::kRestart, window::kRestart});
  ASSERT_EQ(test.ShownPanels(), "ResetPanel");
}
// A full board without a move: the swipe changes nothing and the game is over.
void GameOverPanel(FingerTest& test) {
  test.SwipeOnBoard({-150.0f, 0.0f});
  test.SettleBoard();
  ASSERT_EQ(test.harness.Controller().state, State::GameOver);
  test.Frames(30);  // faded in
}

INSTANTIATE_TEST_SUITE_P(Over, PanelOrderTest,
                         ::testing::Values(CoveredPanelCase{"ResetPanel", ResetPanel},
                                           CoveredPanelCase{"GameOverPanel", GameOverPanel}),
                         [](const ::testing::TestParamInfo<CoveredPanelCase>& info) {
                           return std::string(info.param.name);
                         });

// A swipe left fills the last free cell: whatever the new tile is, no move is left; the two 4s
// make 8 points on the way.
constexpr const char* kLastMove = "2 4 2\n4 2 32\n4 4 16";

class GameOverLookTest : public FingerTest {
 protected:
  // The swipe, then frames up to the one in which the turn cycle shows the panel.
  void EndTheGame() {
    LoadWith("Grid3x3", kLastMove);
    SwipeOnBoard({-150.0f, 0.0f});
    for (int i = 0; i < 600 && harness.Controller().state != State::GameOver; ++i) Frames();
    ASSERT_EQ(harness.Controller().state, State::GameOver);
  }
  // The panel's alpha as drawn: its title's, 0 when it is not drawn at all.
  int PanelAlpha() const {
    const DrawCommand* title = TextCommand("No moves left");
    return title == nullptr ? 0 : title->color.a;
  }
  const DrawCommand* RectOf(Color color) const {
    for (const DrawCommand& command : shown.commands) {
      if (command.kind == DrawKind::Rect && command.color == color) return &command;
    }
    return nullptr;
  }
};

TEST_F(GameOverLookTest, IsShownInTheFrameTheLastTileAppearsButSeenOnlyOnceItHasPoppedIn) {
  EndTheGame();
  EXPECT_TRUE(Shown("GameOverPanel")) << "shown by the turn cycle at once, as the rules say";
  EXPECT_NE(harness.Controller().numberOfCoroutinesRuning, 0) << "the last tile is still popping in";
  EXPECT_EQ(PanelAlpha(), 0);
  EXPECT_EQ(OperationAt(window::kPlayAgain), "_SetReset") << "the invisible panel leaves the tap to what is seen";

  int frames = 0;
  while (harness.Controller().numberOfCoroutinesRuning != 0 && frames < 600) {
    EXPECT_EQ(PanelAlpha(), 0) << "frame " << frames << " of the pop-in";
    Frames();
    ++frames;
  }
  std::vector<int> alphas;
  for (int i = 0; i < 30; ++i) {
    Frames();
    alphas.push_back(PanelAlpha());
  }
  EXPECT_GT(alphas.front(), 0);
  EXPECT_LT(alphas.front(), 64) << "it fades in rather than appearing";
  for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
  EXPECT_LT(alphas[15], 255);
  EXPECT_EQ(alphas[18], 255) << "in about 0.3 s";
  EXPECT_EQ(OperationAt(window::kPlayAgain), "_PlayAgain");
  EXPECT_EQ(OperationAt(window::kUndoLast), "_CheckUndo");
}

TEST_F(GameOverLookTest, LeavesTheFinalBoardInViewAndShowsTheScoreAndTheNewBest) {
  EndTheGame();
  Frames(60);
  const DrawCommand* card = RectOf(theme::kCard);
  const DrawCommand* board = RectOf(theme::kBoardBackground);
  ASSERT_NE(card, nullptr);
  ASSERT_NE(board, nullptr);
  EXPECT_LE(card->rect.y + card->rect.h, board->rect.y) << "the card ends above the board";
  EXPECT_NE(TextCommand("Score 8"), nullptr);
  EXPECT_NE(TextCommand("New best!"), nullptr);
  EXPECT_EQ(Label(harness.Controller().HighScoreText), "8") << "the best label says what it always says";
  EXPECT_EQ(harness.Controller().state, State::GameOver);
}

TEST_F(GameOverLookTest, SaysNothingOfABestThisGameDidNotSet) {
  harness.Prefs().SetInt("HighScore3x3", 500);
  EndTheGame();
  Frames(60);
  EXPECT_NE(TextCommand("Score 8"), nullptr);
  EXPECT_EQ(TextCommand("New best!"), nullptr);
  EXPECT_EQ(Label(harness.Controller().HighScoreText), "500");
}

// The card covers the top bar's Home, so it carries one: a finger on it opens the home panel over
// the final board, Stay brings the card back, and Leave goes to the menu.
TEST_F(GameOverLookTest, TheCardsHomeOpensTheHomePanelAsTheTopBarsDoes) {
  EndTheGame();
  Frames(60);
  EXPECT_EQ(OperationAt(window::kHomeOnCard), "_SetHome");
  harness.Random().QueueInt(3);
  Gesture({window::kHomeOnCard, window::kHomeOnCard});
  EXPECT_EQ(ShownPanels(), "HomePanel,GameOverPanel");
  Gesture({window::kCardRight, window::kCardRight});
  EXPECT_EQ(ShownPanels(), "GameOverPanel");
  EXPECT_EQ(OperationAt(window::kPlayAgain), "_PlayAgain") << "the card is back on top";

  harness.Random().QueueInt(3);
  Gesture({window::kHomeOnCard, window::kHomeOnCard});
  Gesture({window::kCardLeft, window::kCardLeft});
  Frames();
  EXPECT_EQ(engine().CurrentScene(), "MenuGame");
}

// The card covers the top bar's sound toggle too, so it carries one: a finger on it switches the
// sound off and on, and both toggles show what a press now does; the top bar's, once the card is
// gone after an undo, goes on from there.
TEST_F(GameOverLookTest, TheCardsSoundToggleSwitchesTheSoundAsTheTopBarsDoes) {
  harness.AddSoundManager();
  EndTheGame();
  Frames(60);
  ASSERT_TRUE(SoundIsOn());
  EXPECT_EQ(OperationAt(window::kSoundOnCard), "_StopSoundAll");
  Gesture({window::kSoundOnCard, window::kSoundOnCard});
  EXPECT_FALSE(SoundIsOn());
  EXPECT_EQ(OperationAt(window::kSoundOnCard), "_PlaySoundAll");
  EXPECT_TRUE(Shown("ButtonOnSound")) << "the top bar's toggle follows";
  EXPECT_FALSE(Shown("ButtonOffSound"));
  Gesture({window::kSoundOnCard, window::kSoundOnCard});
  EXPECT_TRUE(SoundIsOn());
  EXPECT_EQ(OperationAt(window::kSoundOnCard), "_StopSoundAll");

  Gesture({window::kSoundOnCard, window::kSoundOnCard});
  Gesture({window::kUndoLast, window::kUndoLast});
  SettleBoard();
  ASSERT_FALSE(Shown("GameOverPanel"));
  const Vec2 topBarToggle{468.0f, 204.0f};
  EXPECT_EQ(OperationAt(topBarToggle), "_PlaySoundAll");
  Gesture({topBarToggle, topBarToggle});
  EXPECT_TRUE(SoundIsOn());
  EXPECT_FALSE(Shown("GameOverOnSound")) << "the card's toggle follows the top bar's";
}

TEST_F(GameOverLookTest, WithReducedMotionAppearsWholeOnceTheLastTileIsIn) {
  engine().SetReducedMotion(true);
  EndTheGame();
  EXPECT_EQ(PanelAlpha(), 0);
  while (harness.Controller().numberOfCoroutinesRuning != 0) Frames();
  Frames();
  EXPECT_EQ(PanelAlpha(), 255);
}

TEST_F(GameOverLookTest, FadesInAfreshAfterAnUndoAndAnotherEnd) {
  EndTheGame();
  Frames(60);
  ASSERT_EQ(PanelAlpha(), 255);
  Gesture({window::kUndoLast, window::kUndoLast});
  SettleBoard();
  EXPECT_FALSE(Shown("GameOverPanel"));
  EXPECT_EQ(PanelAlpha(), 0);
  SwipeOnBoard({-150.0f, 0.0f});
  for (int i = 0; i < 600 && harness.Controller().state != State::GameOver; ++i) Frames();
  ASSERT_TRUE(Shown("GameOverPanel"));
  EXPECT_EQ(PanelAlpha(), 0) << "not at the strength it had before the undo";
}

}  // namespace
}  // namespace twofold::testing
