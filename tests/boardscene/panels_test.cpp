// The board's panels, the pause, navigation, the Escape key and the sound toggle, as a player
// reaches them from the menu.
//   EscapeOnBoardTest - Escape in every turn state, twice
//   ClosePanelTest    - resuming from either panel
//   PanelTest         - the ad chance, both panels at once, game over, the paused swipe,
//                       restarting, leaving, the sound toggle

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "assets/menu_scene.h"
#include "boardscene/navigation_fixture.h"
#include "sound/sounds.h"

namespace twofold::testing {
namespace {

using State = Board::State;

// Brings a 3 x 3 board, opened from the menu, into one state of its turn cycle.
struct StateCase {
  const char* name;
  // Checked right after `reach`, so a reacher that lands elsewhere fails before Escape is tried.
  State state;
  std::function<void(NavigationTest&, BoardHarness&)> reach;
  // Written as ShownPanels() returns it: fixed order, comma, no space.
  const char* panelsAfterEscape;
  friend void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }
};

// The reachers build on one another: CheckingMatches and GameOver first go through
// WaitingForInput, so their tiles are set on a board whose opening animation is over.
struct StateReachers {
  static void Loaded(NavigationTest& test, BoardHarness&) {
    // The load is applied at the end of this frame; the board's first frame is the next one.
    test.Press("GamePlayer3x3");
  }
  static void WaitingForInput(NavigationTest& test, BoardHarness& board) {
    test.OpenBoard("3x3");
    board.Settle();
  }
  // Ends in the middle of a turn: the 2 is on its way from the left column to the right one, and
  // settling here would let the turn finish.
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

// PanelTest's SetUp would already have opened and settled a board, which is too late for the
// Loaded case; hence the plain navigation fixture.
class EscapeOnBoardTest : public NavigationTest, public ::testing::WithParamInterface<StateCase> {
 protected:
  void Reach() { GetParam().reach(*this, harness); }
};

TEST_P(EscapeOnBoardTest, OpensTheHomePanelTwiceAndNeverQuits) {
  StartInMenu();
  Reach();
  ASSERT_EQ(harness.Controller().state, GetParam().state);
  const size_t plays = PlayCount();
  const size_t interstitials = Sdk().interstitials.size();

  // With a draw of 3 no ad call is made, so this press shows the panel, the pause and the sound on
  // their own.
  Escape(3);
  EXPECT_EQ(ShownPanels(), GetParam().panelsAfterEscape);
  EXPECT_EQ(engine().TimeScale(), 0.0f);
  EXPECT_EQ(PlayCount(), plays + 1);
  EXPECT_EQ(platform().Audio().plays.back().clip, "button");
  EXPECT_EQ(harness.Controller().state, GetParam().state) << "Escape leaves the state as it was";

  // The trace only grows here, so remembering its length lets the next check look at the second
  // Escape's calls alone.
  const size_t adCalls = Sdk().trace.size();
  Escape(1);
  // Comparing the whole tail, not just its last entry, also proves that no show call came before
  // the load.
  EXPECT_EQ(std::vector<std::string>(Sdk().trace.begin() + static_cast<std::ptrdiff_t>(adCalls), Sdk().trace.end()),
            std::vector<std::string>{"load-interstitial"})
      << "a fresh ad chance; the first interstitial is still loading, so nothing is shown";
  EXPECT_EQ(ShownPanels(), GetParam().panelsAfterEscape);
  EXPECT_EQ(engine().TimeScale(), 0.0f);
  EXPECT_EQ(PlayCount(), plays + 2) << "every Escape plays the button sound again";
  // A fresh request adds one entry to the list of interstitials, whether or not it has finished
  // loading.
  EXPECT_EQ(Sdk().interstitials.size(), interstitials + 1) << "the second Escape took a fresh ad chance";
  EXPECT_FALSE(platform().App().quitRequested);
  EXPECT_EQ(engine().CurrentScene(), "Grid3x3");
}

// The enum value and the reacher of each case must agree. GameOver lists two panels because Escape
// adds the home panel to the one already shown.
INSTANTIATE_TEST_SUITE_P(States, EscapeOnBoardTest,
                         ::testing::Values(StateCase{"Loaded", State::Loaded, &StateReachers::Loaded, "HomePanel"},
                                           StateCase{"WaitingForInput", State::WaitingForInput,
                                                     &StateReachers::WaitingForInput, "HomePanel"},
                                           StateCase{"CheckingMatches", State::CheckingMatches,
                                                     &StateReachers::CheckingMatches, "HomePanel"},
                                           StateCase{"GameOver", State::GameOver, &StateReachers::GameOver,
                                                     "HomePanel,GameOverPanel"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 3 x 3 board opened from the menu, with the menu's sound and ad managers, at rest.
class PanelTest : public NavigationTest {
 protected:
  void SetUp() override {
    StartInMenu();
    OpenBoard("3x3");
    harness.Settle();
  }
  // Queues the draw first, since the press runs the frame that consumes it. The default of 3 keeps
  // ads out of tests that are about something else.
  void Open(const char* operation, int adDraw = 3) {
    harness.Random().QueueInt(adDraw);
    Press(operation);
  }
  // Looks the controller up at each call, so after a scene change it gives the new board rather
  // than a stale reference.
  BoardController& Board() { return harness.Controller(); }
  // Escape in the next frame, its ad chance drawn from the generator as it stands.
  void PressEscape() {
    // Queues no draw, unlike Escape(), so it suits tests that do not look at the ad calls.
    platform().Escape();
    harness.Frames(1);
  }
  // Asks the panel's own active flag, where the base version finds an object by name and also
  // considers its parents. The using line below is needed because this overload would otherwise
  // hide the base one.
  bool Shown(const Ref<SceneObject>& panel) { return panel->IsActive(); }
  using NavigationTest::Shown;
  // Returned by reference so that a test can clear the record just before the step it examines.
  std::vector<std::string>& AdCalls() { return Sdk().trace; }
};

// The home panel does not replace the reset panel. _ClosePanel therefore has to hide both, and
// time must run again after that single press.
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
  // Both the expected ShownPanels() text and the test's name suffix.
  const char* panel;
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.operation; }
};

class ClosePanelTest : public PanelTest, public ::testing::WithParamInterface<OpenCase> {};

// The counts are taken with the panel already open, so the button sound and the ad chance of the
// opening are not charged to the close.
TEST_P(ClosePanelTest, ResumesWithoutSoundOrAdChance) {
  Open(GetParam().operation);
  EXPECT_EQ(ShownPanels(), GetParam().panel);
  EXPECT_EQ(engine().TimeScale(), 0.0f);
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

// _ClosePanel resumes time even after the game has ended, but the game-over panel must stay, as it
// offers the ways on from there.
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
  // Counted from the bottom left: x 0, y 2 is the tile written first in the text. The pointer is
  // kept to follow this very tile through the move.
  SceneObject* tile = harness.Controller().TileAt(0, 2);
  ASSERT_NE(tile, nullptr);
  Open("_SetHome");

  harness.Swipe("right");
  EXPECT_EQ(harness.Text(), Rows(". . 2\n. . .\n. . ."));
  // The same object now sits at x 2 in the model, although it is still drawn at x 0.
  EXPECT_EQ(harness.Controller().TileAt(2, 2), tile) << "decided at once";
  harness.Frames(60);
  // The turn cannot end while the slide stands still, so the state is held and no new tile is
  // placed.
  EXPECT_EQ(harness.Controller().state, State::CheckingMatches);
  EXPECT_TRUE(tile->LocalPosition() == (Vec3{0.0f, 2.0f, 0.0f})) << "the slide must stand still while paused";

  Press("_ClosePanel");
  // With time running again the slide ends at x 2, and only then does the turn add its new tile,
  // making two children.
  harness.Settle();
  EXPECT_TRUE(tile->LocalPosition() == (Vec3{2.0f, 2.0f, 0.0f}));
  EXPECT_TRUE(harness.Consistent());
  EXPECT_EQ(harness.GetEngine().Find("Board")->ChildCount(), 2) << "the move's new tile comes after the resume";
}

TEST_F(PanelTest, PlayAgainFromGameOverAfterANewBestKeepsTheBest) {
  // The left swipe turns the top row into 4 8 and one gap, for 4 points. The queued draw fills
  // that gap with a 2, which matches neither the 8 beside it nor the 64 below, so the game is
  // over.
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
  // A Ref turns false once its object is destroyed, which tells a true reload from a board that
  // was merely reset in place.
  const Ref<BoardController> old(&harness.Controller());

  Press("_PlayAgain");
  EXPECT_FALSE(old) << "the scene was reloaded";
  // The press's frame ends with the reload; this one is the new board's first, in which it sets
  // its labels and places its tiles.
  harness.Frames(1);
  BoardController& fresh = harness.Controller();
  EXPECT_EQ(engine().CurrentScene(), "Grid3x3");
  EXPECT_EQ(fresh.score, 0);
  EXPECT_EQ(Label(fresh.gameScoreText), "0");
  EXPECT_EQ(Label(fresh.HighScoreText), "4");
  EXPECT_EQ(harness.Prefs().GetInt("HighScore3x3"), 4);
  EXPECT_EQ(ShownPanels(), "none");
  EXPECT_EQ(engine().TimeScale(), 1.0f);
  EXPECT_EQ(fresh.Object().ChildCount(), 2) << "a fresh board places its two starting tiles";
  EXPECT_EQ(PlayCount(), plays) << "no sound";
  EXPECT_EQ(Sdk().trace.size(), adCalls) << "no ad chance";
}

// The restart happens out of a pause, so both the score of 4 and the time scale of 0 have
// something to be reset from.
TEST_F(PanelTest, PlayAgainFromTheResetPanelRestartsAtNormalSpeed) {
  harness.SetTiles("2 2 .\n. . .\n. . .");
  harness.Swipe("left");
  harness.Settle();
  ASSERT_EQ(harness.Controller().score, 4);
  Open("_SetReset");
  Press("_PlayAgain");
  harness.Frames(1);
  EXPECT_EQ(harness.Controller().score, 0);
  EXPECT_EQ(ShownPanels(), "none");
  EXPECT_EQ(engine().TimeScale(), 1.0f);
  EXPECT_GE(harness.Settle(), 1) << "the restarted board's pop-ins must run";
}

TEST_F(PanelTest, BackHomeLeavesTheTimeScaleAtOne) {
  Open("_SetHome");
  const size_t plays = PlayCount();
  const size_t adCalls = Sdk().trace.size();
  Press("_BackHome");
  EXPECT_EQ(engine().CurrentScene(), "MenuGame");
  EXPECT_EQ(engine().TimeScale(), 1.0f);
  // The board goes with its scene, not just out of view.
  EXPECT_EQ(FindBoard(engine()), nullptr);
  EXPECT_EQ(PlayCount(), plays);
  EXPECT_EQ(Sdk().trace.size(), adCalls);

  // If the pause had leaked into the menu, this board's tiles would never finish appearing.
  OpenBoard("4x4");
  EXPECT_GE(harness.Settle(), 1);
  EXPECT_TRUE(harness.Consistent()) << "the next board animates at normal speed";
  EXPECT_EQ(harness.Controller().Object().ChildCount(), 2);
}

TEST_F(PanelTest, AllPanelsAreHiddenAtStart) {
  EXPECT_FALSE(Shown(Board().homePanel));
  EXPECT_FALSE(Shown(Board().resetPanel));
  EXPECT_FALSE(Shown(Board().gameOverPanel));
}

struct AdDraw {
  const char* name;
  // The value handed to the next integer draw.
  int outcome;
  std::vector<std::string> calls;  // ad calls after the board's start
  // Prints the draw and the expected calls, so a failing case can be read without looking up the
  // table.
  friend void PrintTo(const AdDraw& c, std::ostream* os) {
    *os << "draw " << c.outcome << " ->";
    if (c.calls.empty()) *os << " no ad call";
    for (const std::string& call : c.calls) *os << " " << call;
  }
};

// A draw of 1 is the only one that leads to an ad call. It gives just a load here because the
// interstitial requested at the start has not arrived.
const AdDraw kAdDraws[] = {
    {"OneTriesToShowAndAsksForAFreshOne", 1, {"load-interstitial"}},
    {"TwoLeavesTheAdsAlone", 2, {}},
    {"ThreeLeavesTheAdsAlone", 3, {}},
    {"FourLeavesTheAdsAlone", 4, {}},
};

class BoardAdChanceTest : public PanelTest, public ::testing::WithParamInterface<AdDraw> {};

TEST_P(BoardAdChanceTest, HomeAndResetPanelsEachTakeOneChanceInFour) {
  // Both buttons run in one test on one board, so each round clears the record and queues its own
  // draw; the earlier draw is used up by the earlier press.
  for (const char* operation : {"_SetHome", "_SetReset"}) {
    SCOPED_TRACE(operation);
    AdCalls().clear();
    harness.Random().QueueInt(GetParam().outcome);
    Press(operation);
    EXPECT_EQ(AdCalls(), GetParam().calls) << "the first interstitial is still loading: nothing is shown";
    // Closes the panel so that the second button is pressed on a running board, as the first was.
    Press("_ClosePanel");
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, BoardAdChanceTest, ::testing::ValuesIn(kAdDraws),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, LoadedInterstitialIsShownOnAChanceOfOne) {
  // Lets the request made at the start succeed, which is the one difference from the draw of 1 in
  // the table above.
  Sdk().CompletePendingLoads(true);
  AdCalls().clear();
  harness.Random().QueueInt(1);
  Press("_SetHome");
  // The order matters: the loaded ad is shown first, and its successor is requested afterwards.
  EXPECT_EQ(AdCalls(), (std::vector<std::string>{"show-interstitial", "load-interstitial"}));
}

// Queues no draw because none of the checks depends on the ad chance.
TEST_F(PanelTest, HomePanelPausesAndPlaysTheButtonSound) {
  const size_t plays = PlayCount();
  Press("_SetHome");
  EXPECT_TRUE(Shown(Board().homePanel));
  EXPECT_EQ(engine().TimeScale(), 0.0f);
  EXPECT_EQ(PlayCount(), plays + 1);
  EXPECT_EQ(harness.PlayedClips().back(), "button");
}

TEST_F(PanelTest, CloseWithNoPanelOpenOnlyRestoresTheTimeScale) {
  // Pauses by hand, without a panel, so the handler's effect on time is seen apart from hiding
  // anything.
  engine().SetTimeScale(0.0f);
  const size_t plays = PlayCount();
  Board()._ClosePanel();
  EXPECT_EQ(engine().TimeScale(), 1.0f);
  EXPECT_EQ(PlayCount(), plays);
  EXPECT_FALSE(Shown(Board().homePanel));
}

struct EscapeState {
  const char* name;
  State state;
  friend void PrintTo(const EscapeState& c, std::ostream* os) { *os << "while " << c.name; }
};

const EscapeState kEscapeStates[] = {
    {"Loaded", State::Loaded},
    {"WaitingForInput", State::WaitingForInput},
    {"CheckingMatches", State::CheckingMatches},
    {"GameOver", State::GameOver},
};

// Forces the state instead of playing up to it, which lets all four cases share the same tiles.
class BoardEscapeTest : public PanelTest, public ::testing::WithParamInterface<EscapeState> {};

TEST_P(BoardEscapeTest, OpensTheHomePanelAndDoesNothingElseThatFrame) {
  // The row 2 2 . would change under either a swipe or a new tile: a swipe right would give . . 4.
  // Unchanged text thus proves that neither happened.
  harness.SetTiles(". . .\n. . .\n2 2 .");
  // Set after SetTiles and just before the frame under test, so no frame in between can move the
  // turn on.
  Board().state = GetParam().state;
  Board().generateNewTileThisTurn = false;                        // a CheckingMatches step would place a tile
  harness.Platform().Touch(TouchPhase::Ended, {500.0f, 400.0f});  // a swipe right, had it been read
  PressEscape();
  EXPECT_TRUE(Shown(Board().homePanel));
  EXPECT_EQ(Board().state, GetParam().state);
  EXPECT_EQ(harness.Text(), Rows(". . .\n. . .\n2 2 ."));
  // No slide or other animation was started in that frame either.
  EXPECT_EQ(Board().numberOfCoroutinesRuning, 0);
}

INSTANTIATE_TEST_SUITE_P(States, BoardEscapeTest, ::testing::ValuesIn(kEscapeStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, SoundToggleShowsTheMatchingButtonAndSwitchesAllSound) {
  EXPECT_TRUE(Shown(Board().buttonOffSound)) << "sound is on at start";
  EXPECT_FALSE(Shown(Board().buttonOnSound));
  Press("_StopSoundAll");
  // True means that sound is off; the buttons show the opposite action to the present state.
  EXPECT_TRUE(Sounds::instance->targetSound);
  EXPECT_FALSE(Shown(Board().buttonOffSound));
  EXPECT_TRUE(Shown(Board().buttonOnSound));
  EXPECT_EQ(harness.PlayedClips().back(), "button");
  EXPECT_FALSE(harness.Platform().Audio().muted) << "the manager stepped before the press";
  harness.Frames(1);
  EXPECT_TRUE(harness.Platform().Audio().muted) << "muted from the manager's next step";

  // Another board opened while sound is off shows the button that turns it on.
  engine().LoadScene("Grid4x4");
  // Board() now finds the 4 x 4 board, whose buttons were set from the sound manager's state and
  // not by a press.
  harness.Frames(1);
  EXPECT_TRUE(Shown(Board().buttonOnSound));
  EXPECT_FALSE(Shown(Board().buttonOffSound));
  Press("_PlaySoundAll");
  EXPECT_FALSE(Sounds::instance->targetSound);
  EXPECT_TRUE(Shown(Board().buttonOffSound));
  EXPECT_FALSE(Shown(Board().buttonOnSound));
  harness.Frames(1);
  EXPECT_FALSE(harness.Platform().Audio().muted);
}

// Uses a bare harness and never enters the menu, so no manager exists. The handlers are called
// directly on the controller.
TEST(BoardPanelWithoutServicesTest, BoardRunsWithNoSoundOrAdManager) {
  BoardHarness harness;
  BoardController& board = harness.Load("Grid4x4");
  harness.Settle();
  EXPECT_FALSE(board.buttonOffSound->IsActive());
  EXPECT_FALSE(board.buttonOnSound->IsActive());
  // Serves as a marker: had _SetHome drawn an ad chance, the 3 would be gone when Range is asked
  // for it below.
  harness.Random().QueueInt(3);
  board._SetHome();
  EXPECT_TRUE(board.homePanel->IsActive());
  EXPECT_EQ(harness.Random().Range(0, 10), 3) << "no ad chance is drawn without an ad manager";
  // With no sound manager the toggle must still return normally and, like opening and closing the
  // panel, leave no clip behind.
  board._StopSoundAll();
  board._ClosePanel();
  EXPECT_TRUE(harness.PlayedClips().empty());
}

}  // namespace
}  // namespace twofold::testing
