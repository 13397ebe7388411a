#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "engine/draw/canvas_mapping.h"

namespace twofold {
namespace {

::testing::AssertionResult Near(const PixelRect& got, const PixelRect& expected) {
  constexpr float kTolerance = 1e-3f;
  if (std::fabs(got.x - expected.x) <= kTolerance && std::fabs(got.y - expected.y) <= kTolerance &&
      std::fabs(got.w - expected.w) <= kTolerance && std::fabs(got.h - expected.h) <= kTolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") " << got.w << "x" << got.h
                                       << ", expected (" << expected.x << ", " << expected.y << ") " << expected.w
                                       << "x" << expected.h;
}

struct LayoutCase {
  std::string name;
  Screen screen;
  float scale;
  float canvasHeight;  // canvas units
  PixelRect canvas;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.screen.width << "x" << c.screen.height << " at density " << c.screen.density << ", insets "
        << c.screen.insets.left << "/" << c.screen.insets.top << "/" << c.screen.insets.right << "/"
        << c.screen.insets.bottom;
  }
};

class CanvasLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CanvasLayoutTest, KeepsTheReferenceWidthAndGrowsInHeightOnTallScreensInsideTheSafeArea) {
  const LayoutCase& c = GetParam();
  const CanvasLayout layout(c.screen);
  EXPECT_NEAR(layout.Scale(), c.scale, 1e-4f);
  EXPECT_NEAR(layout.CanvasHeight(), c.canvasHeight, 1e-2f);
  EXPECT_TRUE(Near(layout.CanvasRect(), c.canvas));
  const ScreenInsets& in = c.screen.insets;
  EXPECT_TRUE(Near(layout.SafeArea(),
                   {in.left, in.top, c.screen.width - in.left - in.right, c.screen.height - in.top - in.bottom}));
  // The canvas is 540 units wide everywhere, its origin at the bottom-left, y up.
  const Vec2 bottomLeft = layout.ToPixels({0.0f, 0.0f});
  const Vec2 topRight = layout.ToPixels({540.0f, layout.CanvasHeight()});
  EXPECT_NEAR(bottomLeft.x, c.canvas.x, 1e-2f);
  EXPECT_NEAR(bottomLeft.y, c.canvas.y + c.canvas.h, 1e-2f);
  EXPECT_NEAR(topRight.x, c.canvas.x + c.canvas.w, 1e-2f);
  EXPECT_NEAR(topRight.y, c.canvas.y, 1e-2f);
  const Vec2 back = layout.ToCanvas(layout.ToPixels({123.0f, 456.0f}));
  EXPECT_NEAR(back.x, 123.0f, 1e-2f);
  EXPECT_NEAR(back.y, 456.0f, 1e-2f);
}

Screen At(int width, int height, float density = 1.0f, ScreenInsets insets = {}) {
  return Screen{width, height, density, insets};
}

// A 390x844 phone is 1170x2532 at density 3; its notch takes 47 CSS pixels at the top and its
// home indicator 34 at the bottom, 141 and 102 output pixels.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasLayoutTest,
    ::testing::Values(
        LayoutCase{"Reference", At(540, 960), 1.0f, 960.0f, {0, 0, 540, 960}},
        LayoutCase{"HiDpiDouble", At(1080, 1920, 2.0f), 2.0f, 960.0f, {0, 0, 1080, 1920}},
        LayoutCase{"WideCentredWithRoomBeside", At(1000, 960), 1.0f, 960.0f, {230, 0, 540, 960}},
        LayoutCase{"TallGrowsInHeight", At(540, 1200), 1.0f, 1200.0f, {0, 0, 540, 1200}},
        LayoutCase{"SmallLandscape", At(800, 480), 0.5f, 960.0f, {265, 0, 270, 480}},
        LayoutCase{"Phone390x844", At(390, 844), 390.0f / 540.0f, 844.0f * 540.0f / 390.0f, {0, 0, 390, 844}},
        LayoutCase{"Phone390x844AtDensity3",
                   At(1170, 2532, 3.0f),
                   1170.0f / 540.0f,
                   2532.0f * 540.0f / 1170.0f,
                   {0, 0, 1170, 2532}},
        LayoutCase{"Landscape844x390", At(844, 390), 390.0f / 960.0f, 960.0f, {312.3125f, 0, 219.375f, 390}},
        LayoutCase{"Square", At(800, 800), 800.0f / 960.0f, 960.0f, {175, 0, 450, 800}},
        LayoutCase{"Tall9By21", At(1080, 2520, 3.0f), 2.0f, 1260.0f, {0, 0, 1080, 2520}},
        LayoutCase{"NotchedPhone",
                   At(1170, 2532, 3.0f, {0, 141, 0, 102}),
                   1170.0f / 540.0f,
                   2289.0f * 540.0f / 1170.0f,
                   {0, 141, 1170, 2289}},
        LayoutCase{"NotchedLandscape",
                   At(2532, 1170, 3.0f, {141, 0, 141, 63}),
                   1107.0f / 960.0f,
                   960.0f,
                   {954.65625f, 0, 622.6875f, 1107}},
        LayoutCase{"NineBySixteenMadeWiderByItsInsets",
                   At(1080, 1920, 2.0f, {0, 120, 0, 0}),
                   1.875f,
                   960.0f,
                   {33.75f, 120, 1012.5f, 1800}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(CanvasLayoutAnchorTest, PartsKeepToTheirEdgeOnATallCanvasAndStayPutOnTheReference) {
  // 540x1200: 240 canvas units more than the reference.
  const CanvasLayout tall(At(540, 1200));
  EXPECT_FLOAT_EQ(tall.Lift(Anchor::Bottom), 0.0f);
  EXPECT_FLOAT_EQ(tall.Lift(Anchor::Middle), 120.0f);
  EXPECT_FLOAT_EQ(tall.Lift(Anchor::Top), 240.0f);
  // 44 units below the top edge on the reference: 44 pixels below it here too.
  EXPECT_FLOAT_EQ(tall.ToPixels(tall.Place({270.0f, 916.0f}, Anchor::Top)).y, 44.0f);
  EXPECT_FLOAT_EQ(tall.ToPixels(tall.Place({270.0f, 60.0f}, Anchor::Bottom)).y, 1140.0f);
  EXPECT_FLOAT_EQ(tall.ToPixels(tall.Place({270.0f, 480.0f}, Anchor::Middle)).y, 600.0f);

  for (const Screen& screen : {At(540, 960), At(1000, 960), At(844, 390), At(1080, 1920, 2.0f, {0, 120, 0, 0})}) {
    const CanvasLayout layout(screen);
    for (Anchor anchor : {Anchor::Bottom, Anchor::Middle, Anchor::Top}) {
      EXPECT_FLOAT_EQ(layout.Lift(anchor), 0.0f) << screen.width << "x" << screen.height << ": no room to keep to";
    }
  }
}

TEST(CanvasLayoutTouchTest, TheGameIsToldOfTouchesFromTheScreensBottomLeftInDensityIndependentPixels) {
  struct Case {
    Screen screen;
    Vec2 pixel;
    Vec2 expected;
  };
  const Case cases[] = {
      {At(540, 960), {54.0f, 864.0f}, {54.0f, 96.0f}},
      {At(1170, 2532, 3.0f), {300.0f, 2232.0f}, {100.0f, 100.0f}},
      // Insets do not move the game's origin: swipes are lengths, the screen is what they cross.
      {At(1170, 2532, 3.0f, {0, 141, 0, 102}), {300.0f, 2232.0f}, {100.0f, 100.0f}},
  };
  for (const Case& c : cases) {
    const Vec2 got = CanvasLayout(c.screen).TouchPosition(c.pixel);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.screen.width << "x" << c.screen.height;
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.screen.width << "x" << c.screen.height;
  }
}

TEST(ScreenTest, APageSizeInCssPixelsBecomesItsBackingStoreAndInsetsInOutputPixels) {
  const Screen phone = Screen::FromCssPixels(390.0f, 844.0f, 3.0f, {0.0f, 47.0f, 0.0f, 34.0f});
  EXPECT_EQ(phone.width, 1170);
  EXPECT_EQ(phone.height, 2532);
  EXPECT_FLOAT_EQ(phone.density, 3.0f);
  EXPECT_FLOAT_EQ(phone.insets.top, 141.0f);
  EXPECT_FLOAT_EQ(phone.insets.bottom, 102.0f);
  // A fractional density rounds the backing store to whole pixels.
  const Screen odd = Screen::FromCssPixels(393.0f, 851.0f, 2.75f);
  EXPECT_EQ(odd.width, 1081);
  EXPECT_EQ(odd.height, 2340);
  // A density the page could not give falls back to one pixel per CSS pixel.
  const Screen broken = Screen::FromCssPixels(390.0f, 844.0f, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(broken.density, 1.0f);
  EXPECT_EQ(broken.width, 390);
}

TEST(CanvasLayoutLimitsTest, ImpossibleInsetsAndDensitiesStillLeaveACanvasToDrawOn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Screen screens[] = {
      At(540, 960, 0.0f, {-20.0f, -5.0f, 0.0f, 0.0f}),
      At(540, 960, -2.0f, {400.0f, 900.0f, 400.0f, 900.0f}),
      At(540, 960, nan, {nan, nan, nan, nan}),
      At(0, 0),
  };
  for (const Screen& screen : screens) {
    const CanvasLayout layout(screen);
    const PixelRect safe = layout.SafeArea();
    EXPECT_GT(layout.Density(), 0.0f);
    EXPECT_GT(layout.Scale(), 0.0f);
    EXPECT_TRUE(std::isfinite(layout.CanvasHeight()));
    EXPECT_GE(safe.x, 0.0f);
    EXPECT_GE(safe.y, 0.0f);
    EXPECT_GT(safe.w, 0.0f);
    EXPECT_GT(safe.h, 0.0f);
    EXPECT_LE(safe.x + safe.w, static_cast<float>(layout.OutputWidth()) + 1e-3f);
    EXPECT_LE(safe.y + safe.h, static_cast<float>(layout.OutputHeight()) + 1e-3f);
  }
  // Insets that overlap are shrunk in proportion: 400 and 400 across 540 leave one pixel between.
  const CanvasLayout crowded(At(540, 960, 1.0f, {400.0f, 0.0f, 400.0f, 0.0f}));
  EXPECT_NEAR(crowded.SafeArea().w, 1.0f, 1e-3f);
  EXPECT_NEAR(crowded.SafeArea().x, 269.5f, 1e-3f);
}

}  // namespace
}  // namespace twofold
