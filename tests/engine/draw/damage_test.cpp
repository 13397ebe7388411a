/*
 * Checks which part of the output has to be drawn again when one frame's command list follows
 * another. Small frames are built from square boxes and compared in pairs, and the result is
 * either nothing, one rectangle enclosing the changes, or everything. The bounds of a command come
 * from a callback, so the expected rectangles can be worked out by hand.
 */
#include "engine/draw/damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace twofold {
namespace {

DrawCommand Box(float x, float y, float size, uint8_t shade = 100) {
  DrawCommand command;
  command.rect = {x, y, size, size};
  command.color = Color{shade, shade, shade};
  return command;
}

// Size and clear colour are the same in each frame built here, so two results differ only in their
// commands unless a test edits a copy.
DrawFrame Frame(std::vector<DrawCommand> commands) {
  DrawFrame frame;
  frame.outputWidth = 540;
  frame.outputHeight = 960;
  frame.clearColor = Color{1, 2, 3};
  frame.commands = std::move(commands);
  return frame;
}

// Takes a command's rect as its bounds, which suits boxes; text needs a measuring callback
// instead.
Damage Find(const DrawFrame& a, const DrawFrame& b) {
  return FindDamage(a, b, [](const DrawCommand& command) { return command.rect; });
}

const DrawCommand kBoard = Box(20, 300, 500);
const DrawCommand kScore = Box(60, 40, 80);
const DrawCommand kBanner = Box(0, 900, 60);

TEST(DamageTest, AFrameLikeTheLastNeedsNothingDrawn) {
  const DrawFrame frame = Frame({kBoard, Box(40, 320, 100), kScore});
  EXPECT_EQ(Find(frame, frame).kind, Damage::Kind::None);
}

// The tile spans x 40 to 140, then 90 to 190, so the union is 150 wide. The unchanged board
// beneath must not widen it.
TEST(DamageTest, AMovedTileDamagesWhereItWasAndWhereItIs) {
  const Damage damage = Find(Frame({kBoard, Box(40, 320, 100), kScore}), Frame({kBoard, Box(90, 320, 100), kScore}));
  ASSERT_EQ(damage.kind, Damage::Kind::Area);
  EXPECT_EQ(damage.area, (PixelRect{40, 320, 150, 100}));
}

TEST(DamageTest, AddedAndRemovedCommandsCountWhereverTheyAreInTheList) {
  // The insertion shifts the score and banner by one index; pairing commands by index alone would
  // draw them into the area.
  const DrawFrame before = Frame({kBoard, Box(40, 320, 100), kScore, kBanner});
  const DrawFrame added = Frame({kBoard, Box(40, 320, 100), Box(300, 320, 100), kScore, kBanner});
  const Damage grew = Find(before, added);
  ASSERT_EQ(grew.kind, Damage::Kind::Area);
  EXPECT_EQ(grew.area, (PixelRect{300, 320, 100, 100}));
  const Damage shrank = Find(added, before);
  ASSERT_EQ(shrank.kind, Damage::Kind::Area);
  EXPECT_EQ(shrank.area, (PixelRect{300, 320, 100, 100}));
}

// The boxes overlap and differ in shade, so their order decides which shows on top. Together they
// span 100 to 170 both ways.
TEST(DamageTest, TwoCommandsThatSwapPlacesDamageBothEvenThoughEachIsUnchanged) {
  const DrawCommand a = Box(100, 100, 50, 10);
  const DrawCommand b = Box(120, 120, 50, 200);
  const Damage damage = Find(Frame({kBoard, a, b, kScore}), Frame({kBoard, b, a, kScore}));
  ASSERT_EQ(damage.kind, Damage::Kind::Area);
  EXPECT_EQ(damage.area, (PixelRect{100, 100, 70, 70}));
}

TEST(DamageTest, AnotherSizeOrClearColourDamagesEverything) {
  const DrawFrame frame = Frame({kBoard});
  DrawFrame resized = frame;
  resized.outputWidth = 541;
  EXPECT_EQ(Find(frame, resized).kind, Damage::Kind::Everything);
  DrawFrame recoloured = frame;
  recoloured.clearColor = Color{9, 9, 9};
  EXPECT_EQ(Find(frame, recoloured).kind, Damage::Kind::Everything);
}

TEST(DamageTest, AChangedTextDamagesItsBoundsBeforeAndAfter) {
  DrawCommand before;
  before.kind = DrawKind::Text;
  before.text = "8";
  before.pixelSize = 30;
  DrawCommand after = before;
  after.text = "1024";
  // Centred on x 200 at 20 per character: "8" covers 190 to 210, "1024" covers 160 to 240, which
  // contains it.
  auto bounds = [](const DrawCommand& command) {
    const float width = 20.0f * static_cast<float>(command.text.size());
    return PixelRect{200.0f - width / 2.0f, 100.0f, width, 30.0f};
  };
  const Damage damage = FindDamage(Frame({kBoard, before}), Frame({kBoard, after}), bounds);
  ASSERT_EQ(damage.kind, Damage::Kind::Area);
  EXPECT_EQ(damage.area, (PixelRect{160, 100, 80, 30}));
}

}  // namespace
}  // namespace twofold
