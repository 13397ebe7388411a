// Keys on a panel that has just come up, handed over as the desktop hands them over: between
// frames, against the frame on screen (Escape as Back, Tab and Enter to the touch router), each
// frame through the frame driver. A panel's first frame puts the ring on its first button, so an
// Enter right after it presses that button.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "assets/screen_session.h"
#include "engine/draw/hit_test.h"
#include "fixtures/board_fixtures.h"

namespace twofold {
namespace {

// How the panel is opened, once the ring is on the board's Home (the first of its buttons).
enum class Opener { Escape, EnterOnHome, EnterOnRestart };

struct OpenCase {
  const char* name;
  Opener opener;
  const char* panel;
  const char* firstButton;  // the ring's place once the panel is on screen
  const char* sceneAfter;   // once Enter pressed it
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

// A 4 x 4 board on the desktop's reference window, tiles at rest.
class PanelKeysTest : public ::testing::Test, protected ScreenSession {
 protected:
  PanelKeysTest() : ScreenSession(Screen{540, 960, 1.0f, {}}) {}

  void SetUp() override {
    ASSERT_TRUE(engine_.LoadScene("MenuGame"));
    RunFrames(100);  // the banner and the first interstitial load in 1.5 s
    const std::optional<Vec2> board = TapPoint(OnScreen(), "GamePlayer4x4");
    ASSERT_TRUE(board.has_value());
    Tap(*board);
    Settle();
    ASSERT_EQ(engine_.CurrentScene(), "Grid4x4");
  }

  std::string Focused() const {
    const Button* button = router_.Focus().Focused().Get();
    return button == nullptr ? "none" : button->Operation();
  }
  bool PanelShown(std::string_view name) const {
    const SceneObject* panel = engine_.Find(name);
    return panel != nullptr && panel->IsActiveInHierarchy();
  }
  void Open(Opener opener) {
    random_.QueueInt(3);  // the ad chance: no interstitial over the panel
    switch (opener) {
      case Opener::Escape:
        Back();
        break;
      case Opener::EnterOnHome:
        Key(GameKey::PressFocused);
        break;
      case Opener::EnterOnRestart:
        Key(GameKey::FocusNext);
        RunFrames(1);
        ASSERT_EQ(Focused(), "_SetReset");
        Key(GameKey::PressFocused);
        break;
    }
  }
};

class PanelOpenTest : public PanelKeysTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(PanelOpenTest, EnterInTheFrameRightAfterAPanelCameUpPressesItsFirstButton) {
  const OpenCase& c = GetParam();
  Key(GameKey::FocusNext);
  RunFrames(1);
  ASSERT_EQ(Focused(), "_SetHome");
  Open(c.opener);
  RunFrames(1);
  ASSERT_TRUE(PanelShown(c.panel));
  EXPECT_EQ(Focused(), c.firstButton);

  Key(GameKey::PressFocused);
  RunFrames(1);
  EXPECT_FALSE(PanelShown(c.panel)) << "the Enter of the frame right after the panel came up was not taken";
  EXPECT_EQ(engine_.CurrentScene(), c.sceneAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelOpenTest,
    ::testing::Values(OpenCase{"HomeByEscape", Opener::Escape, "HomePanel", "_BackHome", "MenuGame"},
                      OpenCase{"HomeByEnter", Opener::EnterOnHome, "HomePanel", "_BackHome", "MenuGame"},
                      OpenCase{"ResetByEnter", Opener::EnterOnRestart, "ResetPanel", "_PlayAgain", "Grid4x4"}),
    CaseName());

// Keys handed over before the same frame are all judged against the frame on screen: an Enter
// that comes with the Escape finds the board, not the panel the Escape is about to open, and
// presses what the ring was on there (Undo, here). The panel's first button takes the next one.
TEST_F(PanelKeysTest, AnEnterThatComesWithTheEscapeGoesToWhatTheRingWasOnBeforeThePanel) {
  ClearTiles(*FindBoard(engine_));
  ASSERT_EQ(PlaceTile(*FindBoard(engine_), 0, 0, 2), "");
  ASSERT_EQ(PlaceTile(*FindBoard(engine_), 1, 0, 2), "");
  const std::string before = GridText(*FindBoard(engine_));
  Key(GameKey::SwipeRight);
  RunFrames(2);
  Settle();
  ASSERT_NE(GridText(*FindBoard(engine_)), before);
  for (int i = 0; i < 3; ++i) Key(GameKey::FocusNext);
  RunFrames(1);
  ASSERT_EQ(Focused(), "_CheckUndo");

  random_.QueueInt(3);
  Back();
  Key(GameKey::PressFocused);
  RunFrames(1);
  ASSERT_TRUE(PanelShown("HomePanel"));
  Settle();
  EXPECT_EQ(GridText(*FindBoard(engine_)), before) << "the Enter did not undo the move";
  EXPECT_EQ(Focused(), "_BackHome");
  Key(GameKey::PressFocused);
  RunFrames(1);
  EXPECT_EQ(engine_.CurrentScene(), "MenuGame");
}

// No ring before the first Tab: a player who only touches never sees one, and Enter presses
// nothing, on a panel too, until Tab puts the ring on the panel's first button.
TEST_F(PanelKeysTest, BeforeTheFirstTabEnterPressesNothingOnAPanelEither) {
  random_.QueueInt(3);
  Back();
  RunFrames(1);
  ASSERT_TRUE(PanelShown("HomePanel"));
  Key(GameKey::PressFocused);
  RunFrames(2);
  EXPECT_TRUE(PanelShown("HomePanel"));
  EXPECT_EQ(Focused(), "none");
  Key(GameKey::FocusNext);
  RunFrames(1);
  EXPECT_EQ(Focused(), "_BackHome");
  Key(GameKey::PressFocused);
  RunFrames(1);
  EXPECT_EQ(engine_.CurrentScene(), "MenuGame");
}

}  // namespace
}  // namespace twofold
