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
  bool side = false;  // the side canvas of a low, wide screen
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
  EXPECT_EQ(layout.Side(), c.side);
  const ScreenInsets& in = c.screen.insets;
  EXPECT_TRUE(Near(layout.SafeArea(),
                   {in.left, in.top, c.screen.width - in.left - in.right, c.screen.height - in.top - in.bottom}));
  // The canvas is 540 units wide everywhere (720 on the side layout), its origin at the
  // bottom-left, y up.
  EXPECT_EQ(layout.CanvasWidth(), c.side ? 720.0f : 540.0f);
  const Vec2 bottomLeft = layout.ToPixels({0.0f, 0.0f});
  const Vec2 topRight = layout.ToPixels({layout.CanvasWidth(), layout.CanvasHeight()});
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
        LayoutCase{"SmallLandscape", At(800, 480), 480.0f / 540.0f, 540.0f, {80, 0, 640, 480}, true},
        LayoutCase{"Phone390x844", At(390, 844), 390.0f / 540.0f, 844.0f * 540.0f / 390.0f, {0, 0, 390, 844}},
        LayoutCase{"Phone390x844AtDensity3",
                   At(1170, 2532, 3.0f),
                   1170.0f / 540.0f,
                   2532.0f * 540.0f / 1170.0f,
                   {0, 0, 1170, 2532}},
        LayoutCase{"Landscape844x390", At(844, 390), 390.0f / 540.0f, 540.0f, {162, 0, 520, 390}, true},
        LayoutCase{"Square", At(800, 800), 800.0f / 960.0f, 960.0f, {175, 0, 450, 800}},
        LayoutCase{"Tall9By21", At(1080, 2520, 3.0f), 2.0f, 1260.0f, {0, 0, 1080, 2520}},
        LayoutCase{"NotchedPhone",
                   At(1170, 2532, 3.0f, {0, 141, 0, 102}),
                   1170.0f / 540.0f,
                   2289.0f * 540.0f / 1170.0f,
                   {0, 141, 1170, 2289}},
        LayoutCase{"NotchedLandscape",
                   At(2532, 1170, 3.0f, {141, 0, 141, 63}),
                   1107.0f / 540.0f,
                   540.0f,
                   {528, 0, 1476, 1107},
                   true},
        // 599 CSS pixels high: low enough; 600 is not, nor 4:3 itself.
        LayoutCase{
            "JustLowEnough", At(1600, 1198, 2.0f), 1198.0f / 540.0f, 540.0f, {1.3333f, 0, 1597.3333f, 1198}, true},
        LayoutCase{"JustTooHigh", At(1600, 1200, 2.0f), 1200.0f / 960.0f, 960.0f, {462.5f, 0, 675, 1200}},
        LayoutCase{"FourByThree", At(800, 600, 2.0f), 600.0f / 960.0f, 960.0f, {231.25f, 0, 337.5f, 600}},
        LayoutCase{"Tablet1180x820", At(2360, 1640, 2.0f), 1640.0f / 960.0f, 960.0f, {718.75f, 0, 922.5f, 1640}},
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

  // On the side layout whatever has no side place keeps its distance from the middle, however
  // it is anchored: the reference canvas's middle lies on the side canvas's.
  const CanvasLayout side(At(844, 390));
  for (Anchor anchor : {Anchor::Bottom, Anchor::Middle, Anchor::Top}) {
    const Vec2 middle = side.ToPixels(side.Place({270.0f, 480.0f}, anchor));
    EXPECT_FLOAT_EQ(middle.x, 422.0f);
    EXPECT_FLOAT_EQ(middle.y, 195.0f);
    const Vec2 card = side.ToPixels(side.Place({270.0f, 500.0f}, anchor));
    EXPECT_NEAR(card.y, 195.0f - 20.0f * 390.0f / 540.0f, 1e-3f);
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
      // Too wide for a float to tell its pixels apart, with an inset wider than the screen.
      At(96000000, 2532, 3.0f, {0.0f, 0.0f, 120000000.0f, 0.0f}),
      At(96000000, 96000000, 3.0f, {1e9f, 1e9f, 1e9f, 1e9f}),
      Screen::FromCssPixels(5e9f, 5e9f, 3.0f, {6e9f, 6e9f, 6e9f, 6e9f}),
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
