// The board's panels, the pause, navigation, the Escape key and the sound toggle.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "assets/menu_scene.h"
#include "sound/sounds.h"
#include "support/board_harness.h"

namespace twofold::testing {
namespace {

using State = twofold::Board::State;

class BoardPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.AddSoundManager();
    harness.GetEngine().CreateObject("AdManager").Add<AdmobManager>();
    harness.Load("Grid4x4");
    harness.Settle();
  }
  BoardController& Board() { return harness.Controller(); }
  Engine& GetEngine() { return harness.GetEngine(); }
  void Press(std::string_view operation) {
    ASSERT_TRUE(harness.Platform().Press(operation)) << "no shown button is bound to " << operation;
    harness.Frames(1);
  }
  void PressEscape() {
    harness.Platform().Escape();
    harness.Frames(1);
  }
  bool Shown(const Ref<SceneObject>& panel) { return panel->IsActive(); }
  std::vector<std::string>& AdCalls() { return harness.Platform().Ads().trace; }
  size_t Plays() { return harness.PlayedClips().size(); }

  BoardHarness harness;
};

TEST_F(BoardPanelTest, AllPanelsAreHiddenAtStart) {
  EXPECT_FALSE(Shown(Board().homePanel));
  EXPECT_FALSE(Shown(Board().resetPanel));
  EXPECT_FALSE(Shown(Board().gameOverPanel));
}

struct AdDraw {
  const char* name;
  int outcome;
  std::vector<std::string> calls;  // ad calls after the board's start
  friend void PrintTo(const AdDraw& c, std::ostream* os) {
    *os << "draw " << c.outcome << " ->";
    if (c.calls.empty()) *os << " no ad call";
    for (const std::string& call : c.calls) *os << " " << call;
  }
};

const AdDraw kAdDraws[] = {
    {"OneTriesToShowAndAsksForAFreshOne", 1, {"load-interstitial"}},
    {"TwoLeavesTheAdsAlone", 2, {}},
    {"ThreeLeavesTheAdsAlone", 3, {}},
    {"FourLeavesTheAdsAlone", 4, {}},
};

class BoardAdChanceTest : public BoardPanelTest, public ::testing::WithParamInterface<AdDraw> {};

TEST_P(BoardAdChanceTest, HomeAndResetPanelsEachTakeOneChanceInFour) {
  for (const char* operation : {"_SetHome", "_SetReset"}) {
    SCOPED_TRACE(operation);
    AdCalls().clear();
    harness.Random().QueueInt(GetParam().outcome);
    Press(operation);
    EXPECT_EQ(AdCalls(), GetParam().calls) << "the first interstitial is still loading: nothing is shown";
    Press("_ClosePanel");
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, BoardAdChanceTest, ::testing::ValuesIn(kAdDraws),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardPanelTest, LoadedInterstitialIsShownOnAChanceOfOne) {
  harness.Platform().Ads().CompletePendingLoads(true);
  AdCalls().clear();
  harness.Random().QueueInt(1);
  Press("_SetHome");
  EXPECT_EQ(AdCalls(), (std::vector<std::string>{"show-interstitial", "load-interstitial"}));
}

TEST_F(BoardPanelTest, HomePanelPausesAndPlaysTheButtonSound) {
  const size_t plays = Plays();
  Press("_SetHome");
  EXPECT_TRUE(Shown(Board().homePanel));
  EXPECT_EQ(GetEngine().TimeScale(), 0.0f);
  EXPECT_EQ(Plays(), plays + 1);
  EXPECT_EQ(harness.PlayedClips().back(), "button");
}

TEST_F(BoardPanelTest, EscapeWhileTheHomePanelIsOpenOpensItAgainAndNeverClosesIt) {
  PressEscape();
  ASSERT_TRUE(Shown(Board().homePanel));
  const size_t plays = Plays();
  harness.Random().QueueInt(1);
  AdCalls().clear();
  PressEscape();
  EXPECT_TRUE(Shown(Board().homePanel));
  EXPECT_EQ(GetEngine().TimeScale(), 0.0f);
  EXPECT_EQ(Plays(), plays + 1);
  EXPECT_EQ(AdCalls(), std::vector<std::string>{"load-interstitial"}) << "a new ad chance";
}

TEST_F(BoardPanelTest, ResetThenEscapeShowsBothAndOneCloseHidesBoth) {
  Press("_SetReset");
  PressEscape();
  EXPECT_TRUE(Shown(Board().resetPanel));
  EXPECT_TRUE(Shown(Board().homePanel));
  Press("_ClosePanel");
  EXPECT_FALSE(Shown(Board().resetPanel));
  EXPECT_FALSE(Shown(Board().homePanel));
  EXPECT_EQ(GetEngine().TimeScale(), 1.0f);
}

TEST_F(BoardPanelTest, CloseWithNoPanelOpenOnlyRestoresTheTimeScale) {
  GetEngine().SetTimeScale(0.0f);
  const size_t plays = Plays();
  Board()._ClosePanel();
  EXPECT_EQ(GetEngine().TimeScale(), 1.0f);
  EXPECT_EQ(Plays(), plays);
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

class BoardEscapeTest : public BoardPanelTest, public ::testing::WithParamInterface<EscapeState> {};

TEST_P(BoardEscapeTest, OpensTheHomePanelAndDoesNothingElseThatFrame) {
  harness.SetTiles(". . . .\n. . . .\n. . . .\n2 2 . .");
  Board().state = GetParam().state;
  Board().generateNewTileThisTurn = false;                        // a CheckingMatches step would place a tile
  harness.Platform().Touch(TouchPhase::Ended, {500.0f, 400.0f});  // a swipe right, had it been read
  PressEscape();
  EXPECT_TRUE(Shown(Board().homePanel));
  EXPECT_EQ(Board().state, GetParam().state);
  EXPECT_EQ(harness.Text(), Rows(". . . .\n. . . .\n. . . .\n2 2 . ."));
  EXPECT_EQ(Board().numberOfCoroutinesRuning, 0);
}

INSTANTIATE_TEST_SUITE_P(States, BoardEscapeTest, ::testing::ValuesIn(kEscapeStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardPanelTest, SwipeWhilePausedMovesTheModelAndTheTilesFollowOnClose) {
  harness.SetTiles(". . . .\n. . . .\n. . . .\n2 . . .");
  Press("_SetHome");
  SceneObject* tile = Board().TileAt(0, 0);
  harness.Swipe("right");
  EXPECT_EQ(Board().TileAt(3, 0), tile) << "decided at once";
  harness.Frames(30);
  EXPECT_EQ(tile->LocalPosition().x, 0.0f) << "but drawn where it stood";
  EXPECT_EQ(Board().state, State::CheckingMatches);
  Press("_ClosePanel");
  harness.Settle();
  EXPECT_EQ(tile->LocalPosition().x, 3.0f);
}

TEST_F(BoardPanelTest, BackHomeLoadsTheMenuAtNormalSpeed) {
  RegisterMenuScene(GetEngine(), AdSettings::Defaults());
  Press("_SetHome");
  Press("_BackHome");
  EXPECT_EQ(GetEngine().CurrentScene(), "MenuGame");
  EXPECT_EQ(GetEngine().TimeScale(), 1.0f);
  EXPECT_EQ(FindBoard(GetEngine()), nullptr);
}

TEST_F(BoardPanelTest, PlayAgainFromGameOverStartsAFreshBoardOfTheSameSize) {
  harness.SetTiles("2 4 2 4\n4 2 4 2\n2 4 2 4\n2 4 2 .");
  harness.Random().QueueFloat(1.0f);
  harness.Swipe("right");
  harness.Settle();
  ASSERT_EQ(Board().state, State::GameOver);
  Ref<BoardController> old(&Board());
  Board().score = 40;
  Press("_PlayAgain");
  EXPECT_FALSE(old) << "the scene was reloaded";
  EXPECT_EQ(GetEngine().CurrentScene(), "Grid4x4");
  harness.Frames(1);
  EXPECT_EQ(Board().score, 0);
  EXPECT_EQ(Board().gameScoreText->Text(), "0");
  EXPECT_FALSE(Shown(Board().gameOverPanel));
  EXPECT_EQ(Board().Object().ChildCount(), 2) << "two starting tiles on a board whose cells all read free";
  EXPECT_EQ(GetEngine().TimeScale(), 1.0f);
}

TEST_F(BoardPanelTest, SoundToggleShowsTheMatchingButtonAndSwitchesAllSound) {
  EXPECT_TRUE(Shown(Board().buttonOffSound)) << "sound is on at start";
  EXPECT_FALSE(Shown(Board().buttonOnSound));
  Press("_StopSoundAll");
  EXPECT_TRUE(Sounds::instance->targetSound);
  EXPECT_FALSE(Shown(Board().buttonOffSound));
  EXPECT_TRUE(Shown(Board().buttonOnSound));
  EXPECT_EQ(harness.PlayedClips().back(), "button");
  EXPECT_FALSE(harness.Platform().Audio().muted) << "the manager stepped before the press";
  harness.Frames(1);
  EXPECT_TRUE(harness.Platform().Audio().muted) << "muted from the manager's next step";

  // Another board opened while sound is off shows the button that turns it on.
  GetEngine().LoadScene("Grid3x3");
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

TEST(BoardPanelWithoutServicesTest, BoardRunsWithNoSoundOrAdManager) {
  BoardHarness harness;
  BoardController& board = harness.Load("Grid4x4");
  harness.Settle();
  EXPECT_FALSE(board.buttonOffSound->IsActive());
  EXPECT_FALSE(board.buttonOnSound->IsActive());
  harness.Random().QueueInt(3);
  board._SetHome();
  EXPECT_TRUE(board.homePanel->IsActive());
  EXPECT_EQ(harness.Random().Range(0, 10), 3) << "no ad chance is drawn without an ad manager";
  board._StopSoundAll();
  board._ClosePanel();
  EXPECT_TRUE(harness.PlayedClips().empty());
}

}  // namespace
}  // namespace twofold::testing
