/*
 * Drives the menu through its buttons and the escape key on the headless platform. Each test loads
 * the menu scene, presses an operation, then reads the outcome from the engine, the recorded
 * sounds and the platform's app state. The later tests load the menu a second time to see what
 * carries over and what is done again.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fixtures/board_fixtures.h"
#include "support/menu_fixture.h"

namespace twofold::testing {
namespace {

struct BoardButtonCase {
  const char* operation;
  const char* scene;
  friend void PrintTo(const BoardButtonCase& c, std::ostream* os) { *os << c.operation; }
};

// MenuTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MenuBoardButtonTest : public MenuTest, public ::testing::WithParamInterface<BoardButtonCase> {};

TEST_P(MenuBoardButtonTest, OpensItsOwnBoardWithTheButtonSound) {
  Load("MenuGame");
  // Taken after the menu has loaded, so the comparison below covers the press alone and not what
  // loading did.
  const size_t adCallsBefore = platform.Ads().trace.size();
  Press(GetParam().operation);

  EXPECT_EQ(engine().CurrentScene(), GetParam().scene);
  Board* board = FindBoard(engine());
  // Stops the test before the next line dereferences a missing board.
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->Variant().name, GetParam().scene);
  ASSERT_EQ(PlayCount(), 1u);
  EXPECT_EQ(LastPlay().clip, "button");
  EXPECT_FALSE(LastPlay().muted);
  EXPECT_EQ(engine().TimeScale(), 1.0f) << "the menu never touches the time scale";
  EXPECT_EQ(platform.Ads().trace.size(), adCallsBefore) << "the menu takes no ad chance";
  EXPECT_EQ(CountRoots("SoundManager"), 1) << "the sound manager goes on into the board";
}

INSTANTIATE_TEST_SUITE_P(Boards, MenuBoardButtonTest,
                         ::testing::Values(BoardButtonCase{"GamePlayer3x3", "Grid3x3"},
                                           BoardButtonCase{"GamePlayer3x4", "Grid3x4"},
                                           BoardButtonCase{"GamePlayer4x3", "Grid4x3"},
                                           BoardButtonCase{"GamePlayer4x4", "Grid4x4"}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(MenuTest, EscapeQuitsAtOnceWithoutASound) {
  Load("MenuGame");
  // Checked first, so that a request already made by loading the menu could not pass for the key's
  // effect.
  EXPECT_FALSE(platform.App().quitRequested);
  platform.Escape();
  platform.RunFrames(1);
  EXPECT_TRUE(platform.App().quitRequested);
  EXPECT_EQ(PlayCount(), 0u);
  EXPECT_EQ(engine().CurrentScene(), "MenuGame");
}

TEST_F(MenuTest, FullScreenGoesOffEveryTimeTheMenuStarts) {
  Load("MenuGame");
  EXPECT_FALSE(platform.App().fullScreen);
  // The count matters because the flag is already false by the second load and could not show that
  // the menu switched it off again.
  EXPECT_EQ(platform.App().fullScreenOffCalls, 1);
  Press("GamePlayer4x4");
  EXPECT_EQ(platform.App().fullScreenOffCalls, 1) << "a board does not touch the display mode";
  Load("MenuGame");
  EXPECT_EQ(platform.App().fullScreenOffCalls, 2);
}

// The visible button names the change it offers: ButtonOffSound shows while sound is on.
// targetSound runs the other way round, true meaning switched off.
TEST_F(MenuTest, ToggleShowsTheMatchingButtonAndSwitches) {
  Load("MenuGame");
  EXPECT_TRUE(Shown("ButtonOffSound"));
  EXPECT_FALSE(Shown("ButtonOnSound"));

  Press("_StopSoundAll");
  EXPECT_TRUE(Sounds::instance->targetSound);
  EXPECT_FALSE(Shown("ButtonOffSound"));
  EXPECT_TRUE(Shown("ButtonOnSound"));
  EXPECT_EQ(LastPlay().clip, "button");

  Press("_PlaySoundAll");
  EXPECT_FALSE(Sounds::instance->targetSound);
  EXPECT_TRUE(Shown("ButtonOffSound"));
  EXPECT_FALSE(Shown("ButtonOnSound"));
  // Both presses click, including the one that switches sound off.
  EXPECT_EQ(PlayCount(), 2u);
}

// The setting outlives the menu scene, so the returning menu must pick its button from the setting
// and not from the default that the first test of the toggle starts with.
TEST_F(MenuTest, SoundSwitchedOffBeforeLeavingShowsOffOnReturn) {
  Load("MenuGame");
  Press("_StopSoundAll");
  Press("GamePlayer3x3");
  Load("MenuGame");
  EXPECT_TRUE(Shown("ButtonOnSound"));
  EXPECT_FALSE(Shown("ButtonOffSound")) << "the fresh menu's other button stays hidden as the scene holds it";
  EXPECT_TRUE(platform.Audio().muted);
}

}  // namespace
}  // namespace twofold::testing
