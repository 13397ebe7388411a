/*
 * Stores best scores, loads the menu and reads the text under each size's button. It then opens a
 * board, changes a best and loads the menu again, so stale text or a key created by the menu would
 * show.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/drawables.h"
#include "support/menu_fixture.h"

namespace twofold::testing {
namespace {

// A missing label gives its own text, since an empty string is the valid result for a size never
// played.
std::string BestUnder(Engine& engine, const char* button) {
  SceneObject* label = engine.Find(std::string(button) + "Best");
  if (label == nullptr || label->Get<TextLabel>() == nullptr) return "<no label>";
  return label->Get<TextLabel>()->Text();
}

TEST_F(MenuTest, EachSizesBestShowsUnderItsButtonAndASizeNeverPlayedShowsNoneWithoutGainingAKey) {
  prefs.SetInt("HighScore4x4", 2048);
  // A stored 0 counts as played and must show "Best 0", unlike a missing key.
  prefs.SetInt("HighScore3x3", 0);
  Load("MenuGame");
  EXPECT_EQ(BestUnder(engine(), "Button3x3"), "Best 0");
  EXPECT_EQ(BestUnder(engine(), "Button3x4"), "");
  EXPECT_EQ(BestUnder(engine(), "Button4x3"), "");
  EXPECT_EQ(BestUnder(engine(), "Button4x4"), "Best 2048");
  EXPECT_FALSE(prefs.HasKey("HighScore3x4")) << "the menu only reads";
  EXPECT_FALSE(prefs.HasKey("HighScore4x3"));

  // Opening a board creates its key; the next menu shows it, read afresh.
  Press("GamePlayer4x3");
  prefs.SetInt("HighScore4x4", 4096);
  Load("MenuGame");
  EXPECT_EQ(BestUnder(engine(), "Button4x3"), "Best 0");
  EXPECT_EQ(BestUnder(engine(), "Button4x4"), "Best 4096");
  EXPECT_FALSE(prefs.HasKey("HighScore3x4"));
}

}  // namespace
}  // namespace twofold::testing
