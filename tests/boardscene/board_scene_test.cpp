// What a board scene holds: its roots in drawing order, the buttons and what they are bound to,
// panels hidden at start and drawn last, and a free strip at the bottom for the banner.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "assets/theme.h"
#include "engine/button.h"
#include "engine/drawables.h"
#include "engine/layout.h"
#include "support/board_harness.h"

namespace twofold::testing {
namespace {

// Appends the object and then everything below it, parents before children. It does not ask
// whether an object is active, so buttons inside hidden panels are found too.
void Collect(SceneObject& object, std::vector<SceneObject*>& all) {
  all.push_back(&object);
  for (int i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), all);
}

// Loads each board without a sound manager, which the checks of the sound buttons rely on.
class BoardSceneTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    harness.Load(GetParam());
    harness.Settle();
  }
  BoardHarness harness;
};

// Roots are drawn in their order, so this order keeps the empty cells behind the tiles and the
// interface in front of both.
TEST_P(BoardSceneTest, RootsComeBackgroundThenBoardThenInterface) {
  Engine& engine = harness.GetEngine();
  ASSERT_EQ(engine.RootCount(), 3);
  SceneObject& background = *engine.Root(0);
  SceneObject& board = *engine.Root(1);
  SceneObject& canvas = *engine.Root(2);
  ASSERT_NE(background.Get<WorldView>(), nullptr);
  EXPECT_NE(board.Get<BoardController>(), nullptr);
  EXPECT_NE(canvas.Get<CanvasSpace>(), nullptr);

  BoardController& controller = harness.Controller();
  EXPECT_TRUE(board.LocalPosition() == (Vec3{0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(board.LocalScale() == (Vec2{1.0f, 1.0f}));
  for (int i = 0; i < board.ChildCount(); ++i) EXPECT_NE(board.Child(i)->Get<Tile>(), nullptr) << "only tiles";
  // One empty cell under every cell of the board, and the view centred on the board.
  int cells = 0;
  // Searching backwards from position 0 can match only at the very start, so this counts the names
  // that begin with Cell_.
  for (int i = 0; i < background.ChildCount(); ++i) cells += background.Child(i)->Name().rfind("Cell_", 0) == 0;
  EXPECT_EQ(cells, controller.GridWidth() * controller.GridHeight());
  const WorldView& view = *background.Get<WorldView>();
  // Cells lie on whole numbers from 0 to width - 1, so the middle is 1.5 on a board four wide and
  // 1 on one three wide.
  EXPECT_EQ(view.worldCenter.x, (static_cast<float>(controller.GridWidth()) - 1.0f) / 2.0f);
  EXPECT_GE(view.worldSize.x, static_cast<float>(controller.GridWidth()));
  EXPECT_GE(view.worldSize.y, static_cast<float>(controller.GridHeight()));
}

// Gathers the operations in a multiset, so a button that is missing, doubled or bound to another
// operation makes the comparison fail, while the order of the buttons does not matter.
TEST_P(BoardSceneTest, EveryOperationHasItsButtonAndTheControllerItsReferences) {
  std::vector<SceneObject*> all;
  Collect(*harness.GetEngine().Root(2), all);
  std::multiset<std::string> operations;
  for (SceneObject* object : all) {
    if (const Button* button = object->Get<Button>()) {
      operations.insert(button->Operation());
      EXPECT_GT(button->hitSize.x, 0.0f) << object->Name();
      EXPECT_NE(object->Get<TextLabel>(), nullptr) << object->Name() << " has a caption";
    }
  }
  // The game-over card has a Home and a sound toggle of its own.
  const std::multiset<std::string> expected{
      "_SetHome",   "_SetReset",   "_CheckUndo", "_StopSoundAll", "_PlaySoundAll", "_BackHome",     "_ClosePanel",
      "_PlayAgain", "_ClosePanel", "_PlayAgain", "_CheckUndo",    "_SetHome",      "_StopSoundAll", "_PlaySoundAll"};
  EXPECT_EQ(operations, expected);

  BoardController& controller = harness.Controller();
  EXPECT_TRUE(controller.gameScoreText && controller.HighScoreText);
  EXPECT_TRUE(controller.homePanel && controller.resetPanel && controller.gameOverPanel);
  EXPECT_TRUE(controller.buttonOffSound && controller.buttonOnSound);
  EXPECT_FALSE(controller.buttonOffSound->IsActive()) << "no sound manager here: both halves stay hidden";
  EXPECT_FALSE(controller.buttonOnSound->IsActive());
  EXPECT_TRUE(controller.cardSoundOff && controller.cardSoundOn);
  EXPECT_FALSE(controller.cardSoundOff->IsActive());
  EXPECT_FALSE(controller.cardSoundOn->IsActive());
}

// Later children are drawn over earlier ones, so the panels must be the last three. The count is
// checked first because a smaller one would give negative child numbers.
TEST_P(BoardSceneTest, PanelsAreHiddenAndDrawnOverEverythingElse) {
  SceneObject& canvas = *harness.GetEngine().Root(2);
  const int count = canvas.ChildCount();
  ASSERT_GE(count, 3);
  BoardController& controller = harness.Controller();
  EXPECT_EQ(canvas.Child(count - 3), controller.homePanel.Get());
  EXPECT_EQ(canvas.Child(count - 2), controller.resetPanel.Get());
  EXPECT_EQ(canvas.Child(count - 1), controller.gameOverPanel.Get());
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(canvas.Child(count - i)->IsActive());
}

TEST_P(BoardSceneTest, NothingButThePanelsBackdropReachesTheBannerStrip) {
  std::vector<SceneObject*> all;
  Collect(*harness.GetEngine().Root(2), all);
  for (SceneObject* object : all) {
    const RoundedRect* rect = object->Get<RoundedRect>();
    // Only objects with a rectangle have an extent to measure here. The backdrop is let through
    // because it may cover the strip as well.
    if (rect == nullptr || object->Name() == "Backdrop") continue;
    // The position is taken as the rectangle's centre, so half the height leads to its lower edge:
    // a centre at y = 100 with a height of 40 ends at 80.
    const float bottom = object->WorldPosition().y - rect->size.y / 2.0f;
    EXPECT_GE(bottom, theme::kBannerStrip) << object->Name();
  }
  const WorldView& view = *harness.GetEngine().Root(0)->Get<WorldView>();
  // The same limit for the area of the canvas in which the board itself is shown.
  EXPECT_GE(view.canvasCenter.y - view.canvasSize.y / 2.0f, theme::kBannerStrip);
}

// The board names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Boards, BoardSceneTest, ::testing::ValuesIn(kBoardNames),
                         [](const auto& info) { return std::string(info.param); });

// WebAssembly has no processes to die in.
#if GTEST_HAS_DEATH_TEST
TEST(BoardMisuseDeathTest, MoveInAnythingButAUnitDirectionIsAProgrammingError) {
  // Runs the test again from its start in a new process instead of only forking this one, which
  // matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  BoardHarness harness;
  BoardController& board = harness.Load("Grid4x4");
  // Passes only if the process dies and its error output contains this text, so a crash for
  // another reason does not count.
  EXPECT_DEATH(board.MoveAllTile({0.5f, 0.5f}), "one of the four unit directions");
}
#endif

}  // namespace
}  // namespace twofold::testing
