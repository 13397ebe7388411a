// The board's panels as a player reaches them from the menu.
//   EscapeOnBoardTest - Escape in every turn state, twice
//   ClosePanelTest    - resuming from either panel
//   PanelTest         - both panels at once, game over, the paused swipe, restarting, leaving

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "boardscene/navigation_fixture.h"

namespace twofold::testing {
namespace {

using State = Board::State;

// Brings a 3 x 3 board, opened from the menu, into one state of its turn cycle.
struct StateCase {
  // Also the suffix of the generated test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  State state;
  // Starts from the shown menu and leaves the board in `state`. It takes the fixture for menu
  // presses and the harness for moves on the board itself.
  std::function<void(NavigationTest&, BoardHarness&)> reach;
  // Compared with ShownPanels(), so the names stand in the order home, reset, game over, joined by
  // a comma without a space.
  const char* panelsAfterEscape;
  friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

// Loaded and CheckingMatches are passing states, so their reachers stop without settling; more
// frames would carry the board on.
struct StateReachers {
  static void Loaded(NavigationTest& test, BoardHarness&) {
    // The load is applied at the end of this frame; the board's first frame is the next one.
    test.Press("GamePlayer3x3");
  }
  static void WaitingForInput(NavigationTest& test, BoardHarness& board) {
    test.OpenBoard("3x3");
    board.Settle();
  }
  // The 2 has two cells to slide, and without a Settle() that slide is unfinished, which holds the
  // turn in CheckingMatches.
  static void CheckingMatches(NavigationTest& test, BoardHarness& board) {
    WaitingForInput(test, board);
    board.SetTiles("2 . .\n. . .\n. . .");
    board.Swipe("right");
  }
  static void GameOver(NavigationTest& test, BoardHarness& board) {
    WaitingForInput(test, board);
    EndGame(board);
  }
  // A full board without equal neighbours, and a move that changes nothing.
  static void EndGame(BoardHarness& board) {
    board.SetTiles("2 4 2\n4 2 4\n2 4 2");
    board.Swipe("left");
    board.Settle();
  }
};

// Built on NavigationTest rather than PanelTest, whose SetUp settles a board first and so would
// run past the Loaded state.
class EscapeOnBoardTest : public NavigationTest, public ::testing::WithParamInterface<StateCase> {
 protected:
  void Reach() { GetParam().reach(*this, harness); }
};

TEST_P(EscapeOnBoardTest, OpensTheHomePanelTwiceAndNeverQuits) {
  StartInMenu();
  Reach();
  ASSERT_EQ(harness.Controller().state, GetParam().state);
  // Getting here may already have played sounds and requested interstitials, so later counts are
  // measured from these values.
  const size_t plays = PlayCount();
  const size_t interstitials = Sdk().interstitials.size();

  // A draw of 3 leaves the ads alone, so the one extra interstitial counted at the end belongs to
  // the second Escape.
  Escape(3);
  EXPECT_EQ(ShownPanels(), GetParam().panelsAfterEscape);
  EXPECT_EQ(engine().TimeScale(), 0.0f);
  EXPECT_EQ(PlayCount(), plays + 1);
  EXPECT_EQ(platform().Audio().plays.back().clip, "button");
  EXPECT_EQ(harness.Controller().state, GetParam().state) << "Escape leaves the state as it was";

  // Input is still read at time scale 0. The second Escape must leave the panel open, not toggle
  // it shut, and its draw of 1 takes the ad chance.
  Escape(1);
  EXPECT_EQ(ShownPanels(), GetParam().panelsAfterEscape);
  EXPECT_EQ(engine().TimeScale(), 0.0f);
  EXPECT_EQ(PlayCount(), plays + 2) << "every Escape plays the button sound again";
  EXPECT_EQ(Sdk().interstitials.size(), interstitials + 1) << "the second Escape took a fresh ad chance";
  EXPECT_FALSE(platform().App().quitRequested);
  EXPECT_EQ(engine().CurrentScene(), "Grid3x3");
}

// Only GameOver expects two panels, because its own panel is already up when Escape adds the home
// panel.
INSTANTIATE_TEST_SUITE_P(States, EscapeOnBoardTest,
                         ::testing::Values(StateCase{"Loaded", State::Loaded, &StateReachers::Loaded, "HomePanel"},
                                           StateCase{"WaitingForInput", State::WaitingForInput,
                                                     &StateReachers::WaitingForInput, "HomePanel"},
                                           StateCase{"CheckingMatches", State::CheckingMatches,
                                                     &StateReachers::CheckingMatches, "HomePanel"},
                                           StateCase{"GameOver", State::GameOver, &StateReachers::GameOver,
                                                     "HomePanel,GameOverPanel"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Coming through the menu gives each test the sound and ad managers; the final Settle() lets the
// starting tiles finish appearing.
class PanelTest : public NavigationTest {
 protected:
  void SetUp() override {
    StartInMenu();
    OpenBoard("3x3");
    harness.Settle();
  }
  // The draw is queued before the press because the button's handler takes it. Unlike Escape(),
  // this does not check for an ad manager, since SetUp has brought one; an unused draw would be
  // left for the next random call.
  void Open(const char* operation, int adDraw = 3) {
    harness.Random().QueueInt(adDraw);
    Press(operation);
  }
};

// Opening one panel does not close the other, so a single close has to hide both and restart time.
TEST_F(PanelTest, EscapeWithTheResetPanelOpenShowsBothAndOneCloseHidesBoth) {
  Open("_SetReset");
  Escape();
  EXPECT_EQ(ShownPanels(), "HomePanel,ResetPanel");
  Press("_ClosePanel");
  EXPECT_EQ(ShownPanels(), "none");
  EXPECT_EQ(engine().TimeScale(), 1.0f);
}

struct OpenCase {
  const char* operation;
  const char* panel;
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.operation; }
};

// PanelTest's SetUp runs before each case, so both panels are opened from the same resting board.
class ClosePanelTest : public PanelTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ClosePanelTest, ResumesWithoutSoundOrAdChance) {
  Open(GetParam().operation);
  EXPECT_EQ(ShownPanels(), GetParam().panel);
  EXPECT_EQ(engine().TimeScale(), 0.0f);
  // Taken after the opening, which itself plays the button sound and draws an ad chance.
  const size_t plays = PlayCount();
  const size_t adCalls = Sdk().trace.size();

  Press("_ClosePanel");
  EXPECT_EQ(ShownPanels(), "none");
  EXPECT_EQ(engine().TimeScale(), 1.0f);
  EXPECT_EQ(PlayCount(), plays);
  EXPECT_EQ(Sdk().trace.size(), adCalls);
}

INSTANTIATE_TEST_SUITE_P(Panels, ClosePanelTest,
                         ::testing::Values(OpenCase{"_SetHome", "HomePanel"}, OpenCase{"_SetReset", "ResetPanel"}),
                         [](const auto& info) { return std::string(info.param.panel); });

// The home panel is laid over the game-over panel. Closing takes away only the former, yet time
// runs again although the game has ended.
TEST_F(PanelTest, ClosePanelKeepsTheGameOverPanel) {
  StateReachers::EndGame(harness);
  ASSERT_EQ(harness.Controller().state, State::GameOver);
  Escape();
  Press("_ClosePanel");
  EXPECT_EQ(ShownPanels(), "GameOverPanel");
  EXPECT_EQ(engine().TimeScale(), 1.0f);
}

TEST_F(PanelTest, SwipeWhilePausedMovesTheModelButNotTheDrawnTiles) {
  harness.SetTiles("2 . .\n. . .\n. . .");
  // Tile coordinates are x from the left and y from the bottom, so (0, 2) is the first cell of the
  // first text row, and its resting position is (0, 2, 0).
  SceneObject* tile = harness.Controller().TileAt(0, 2);
  ASSERT_NE(tile, nullptr);
  Open("_SetHome");

  harness.Swipe("right");
  // The model takes the move at once, while the drawn tile has yet to start sliding.
  EXPECT_EQ(harness.Text(), Rows(". . 2\n. . .\n. . ."));
  // Frames pass but scaled time does not, so even 60 of them must not move the tile.
  harness.Frames(60);
  EXPECT_TRUE(tile->LocalPosition() == (Vec3{0.0f, 2.0f, 0.0f})) << "the slide must stand still while paused";

  Press("_ClosePanel");
  harness.Settle();
  EXPECT_TRUE(tile->LocalPosition() == (Vec3{2.0f, 2.0f, 0.0f}));
  EXPECT_TRUE(harness.Consistent());
  // One child is the tile that slid, the other the new one. The new tile waits for the slide to
  // end, which cannot happen during the pause.
  EXPECT_EQ(harness.GetEngine().Find("Board")->ChildCount(), 2) << "the move's new tile comes after the resume";
}

TEST_F(PanelTest, PlayAgainFromGameOverAfterANewBestKeepsTheBest) {
  // Swiping left merges 2 and 2 into a 4 worth 4 points and moves the 8 beside it, leaving only
  // the top right cell free. A 2 there has neighbours 8 and 64, so no move is left and the game
  // ends.
  harness.SetTiles("2 2 8\n16 32 64\n128 256 512");
  harness.Random().QueueFloat(0.5f);  // the move's new tile is a 2, on the one free cell
  harness.Swipe("left");
  harness.Settle();
  ASSERT_EQ(harness.Text(), Rows("4 8 2\n16 32 64\n128 256 512"));
  ASSERT_EQ(harness.Controller().state, State::GameOver);
  ASSERT_EQ(ShownPanels(), "GameOverPanel");
  ASSERT_EQ(Label(harness.Controller().HighScoreText), "4");
  const size_t plays = PlayCount();
  const size_t adCalls = Sdk().trace.size();

  // The reload is applied at the end of the press's frame, so one more frame is needed before the
  // new board has started. The controller is then fetched again, as the old one went with its
  // scene.
  Press("_PlayAgain");
  harness.Frames(1);
  BoardController& fresh = harness.Controller();
  EXPECT_EQ(engine().CurrentScene(), "Grid3x3");
  EXPECT_EQ(fresh.score, 0);
  EXPECT_EQ(Label(fresh.gameScoreText), "0");
  EXPECT_EQ(Label(fresh.HighScoreText), "4");
  // The best score is stored under a key that carries the board size.
  EXPECT_EQ(harness.Prefs().GetInt("HighScore3x3"), 4);
  EXPECT_EQ(ShownPanels(), "none");
  EXPECT_EQ(engine().TimeScale(), 1.0f);
  EXPECT_EQ(fresh.Object().ChildCount(), 2) << "a fresh board places its two starting tiles";
  EXPECT_EQ(PlayCount(), plays) << "no sound";
  EXPECT_EQ(Sdk().trace.size(), adCalls) << "no ad chance";
}

TEST_F(PanelTest, PlayAgainFromTheResetPanelRestartsAtNormalSpeed) {
  harness.SetTiles("2 2 .\n. . .\n. . .");
  harness.Swipe("left");
  harness.Settle();
  // The merge of 2 and 2 gives 4 points, so the 0 after the restart proves a real reset.
  ASSERT_EQ(harness.Controller().score, 4);
  Open("_SetReset");
  Press("_PlayAgain");
  harness.Frames(1);
  EXPECT_EQ(harness.Controller().score, 0);
  EXPECT_EQ(ShownPanels(), "none");
  EXPECT_EQ(engine().TimeScale(), 1.0f);
  // Had the reset panel's pause survived the reload, the new tiles could not finish appearing.
  EXPECT_GE(harness.Settle(), 1) << "the restarted board's pop-ins must run";
}

// Leaves from a paused board, since the time scale belongs to the engine and would otherwise carry
// over into the next scene.
TEST_F(PanelTest, BackHomeLeavesTheTimeScaleAtOne) {
  Open("_SetHome");
  const size_t plays = PlayCount();
  const size_t adCalls = Sdk().trace.size();
  Press("_BackHome");
  EXPECT_EQ(engine().CurrentScene(), "MenuGame");
  EXPECT_EQ(engine().TimeScale(), 1.0f);
  EXPECT_EQ(PlayCount(), plays);
  EXPECT_EQ(Sdk().trace.size(), adCalls);

  // A second board, of another size, shows that the menu still works and that nothing of the pause
  // is left.
  OpenBoard("4x4");
  EXPECT_GE(harness.Settle(), 1);
  EXPECT_TRUE(harness.Consistent()) << "the next board animates at normal speed";
  EXPECT_EQ(harness.Controller().Object().ChildCount(), 2);
}

}  // namespace
}  // namespace twofold::testing
