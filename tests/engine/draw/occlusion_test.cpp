/*
 * Checks which draw commands can be skipped because later ones paint over them, and when clearing
 * the background is wasted work. Commands are painted in list order, so a later one covers an
 * earlier one. Each parameterised case puts one rectangle under another and asks HiddenCommands
 * about both; a separate test grows one frame step by step and asks CoveredByOpaqueRect about an
 * area.
 */
#include "engine/draw/occlusion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace twofold {
namespace {

// Red, green and blue are the same for every command, so cases differ only in rectangle, radius
// and alpha.
DrawCommand Rect(PixelRect rect, float radius, uint8_t alpha = 255) {
  DrawCommand command;
  command.rect = rect;
  command.radius = radius;
  command.color = Color{90, 120, 130, alpha};
  return command;
}

// "(x, y, WxH) radius R", with the alpha when it is not opaque.
void PrintCommand(const DrawCommand& c, std::ostream* os) {
  *os << "(" << c.rect.x << ", " << c.rect.y << ", " << c.rect.w << "x" << c.rect.h << ") radius " << c.radius;
  if (c.color.a != 255) *os << " alpha " << int{c.color.a};
}

struct OcclusionCase {
  std::string name;
  DrawCommand below;
  DrawCommand above;
  bool hidden;
  // A friend, so that GoogleTest finds it through the argument's type and a failure shows the
  // geometry instead of raw bytes.
  friend void PrintTo(const OcclusionCase& c, std::ostream* os) {
    PrintCommand(c.below, os);
    *os << " under ";
    PrintCommand(c.above, os);
    *os << (c.hidden ? ": hidden" : ": shows");
  }
};

class OcclusionTest : public ::testing::TestWithParam<OcclusionCase> {};

TEST_P(OcclusionTest, ALowerCommandIsSkippedOnlyWhenTheUpperPaintsAllItsPixelsFully) {
  const OcclusionCase& c = GetParam();
  DrawFrame frame;
  frame.commands = {c.below, c.above};
  // One entry per command, in the same order as frame.commands; here each command's bounds are
  // simply its rectangle.
  const std::vector<PixelRect> bounds = {c.below.rect, c.above.rect};
  const std::vector<bool> hidden = HiddenCommands(frame, bounds);
  EXPECT_EQ(hidden[0], c.hidden);
  EXPECT_FALSE(hidden[1]) << "the last command is never covered";
}

// The 100x100 cover at (40, 320) with radius 9 has full rows and columns from 9 pixels inside its
// edges. A 40x80 rectangle at (60, 330) spans x 60 to 100 and y 330 to 410, within 49 to 131 and
// 329 to 411, so it is hidden. One starting at (41, 321) reaches into the rounded corner and
// shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, OcclusionTest,
    ::testing::Values(
        OcclusionCase{"ACellUnderATileAtRest", Rect({40, 320, 100, 100}, 9), Rect({40, 320, 100, 100}, 9), true},
        OcclusionCase{"ACellUnderATileHalfwayThere", Rect({40, 320, 100, 100}, 9), Rect({90, 320, 100, 100}, 9), false},
        OcclusionCase{"ASharperCellUnderARounderTileShowsAtItsCorners", Rect({40, 320, 100, 100}, 0),
                      Rect({40, 320, 100, 100}, 9), false},
        OcclusionCase{"AnythingInsideTheStraightCoreOfARoundedRectangle", Rect({60, 330, 40, 80}, 4),
                      Rect({40, 320, 100, 100}, 9), true},
        OcclusionCase{"SomethingReachingIntoACorner", Rect({41, 321, 30, 30}, 0), Rect({40, 320, 100, 100}, 9), false},
        OcclusionCase{"ATranslucentCoverHidesNothing", Rect({60, 330, 40, 40}, 0), Rect({0, 0, 540, 960}, 0, 150),
                      false},
        OcclusionCase{"AnOpaqueBackdropHidesWhatItCovers", Rect({60, 330, 40, 40}, 4), Rect({0, 0, 540, 960}, 0),
                      true}),
    [](const ::testing::TestParamInfo<OcclusionCase>& info) { return info.param.name; });

TEST(OcclusionClearTest, TheClearIsWastedOnlyUnderAnOpaqueRectangleThatCoversTheWholeArea) {
  DrawFrame frame;
  frame.commands = {Rect({0, 0, 540, 960}, 0, 150)};
  EXPECT_FALSE(CoveredByOpaqueRect(frame, {0, 0, 540, 960}));
  // Opaque but 60 rows short: y 900 to 960 is covered only by the translucent rectangle, and the
  // two must not count together as full cover. The commands pile up, so both are still there for
  // the checks below.
  frame.commands.push_back(Rect({0, 0, 540, 900}, 0));
  EXPECT_FALSE(CoveredByOpaqueRect(frame, {0, 0, 540, 960}));
  EXPECT_TRUE(CoveredByOpaqueRect(frame, {10, 10, 100, 100})) << "a damaged area inside it";
  frame.commands.push_back(Rect({0, 0, 540, 960}, 0));
  EXPECT_TRUE(CoveredByOpaqueRect(frame, {0, 0, 540, 960}));
}

}  // namespace
}  // namespace twofold
