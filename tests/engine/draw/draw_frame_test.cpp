/*
 * Builds small scenes and checks the two things made from them: the list of draw commands in
 * output pixels, and the button that a tap on that picture finds. A scene position is the centre
 * of a shape with y running up, while a pixel rectangle is a top-left corner with y running down,
 * so nearly every expected number contains a flip and a half size. Commands come in paint order
 * and hit regions are read from the same frame, which is why the tap tests build a frame first and
 * then ask about a point. Each test changes the scene or a fake ad overlay and builds again, since
 * a frame is a snapshot that later changes do not touch.
 */
#include "engine/draw/draw_frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/draw/hit_test.h"
#include "engine/draw/scene_fixture.h"

namespace twofold {
namespace {

using testing::FakeOverlay;
using testing::SceneTest;

constexpr Color kFace{200, 100, 50};

// Copies the commands of one kind in the order they are painted, so index 0 is the lowest of them.
// An empty result is possible, which is why callers assert the size before they index.
std::vector<DrawCommand> OfKind(const DrawFrame& frame, DrawKind kind) {
  std::vector<DrawCommand> found;
  for (const DrawCommand& command : frame.commands) {
    if (command.kind == kind) found.push_back(command);
  }
  return found;
}

class DrawFrameTest : public SceneTest {};

// The box is centred at (270, 100) and is 100 by 50, so its left edge is 270 - 50 = 220 and its
// top edge is 960 - 100 - 25 = 835. At 1080x1920 there are two pixels per unit, and position, size
// and corner radius all double.
TEST_F(DrawFrameTest, CanvasRectanglesLandAtTheirPixelsAtEveryOutputScale) {
  SceneObject& canvas = Canvas();
  SceneObject& box = canvas.CreateChild("Box");
  box.SetLocalPosition({270.0f, 100.0f, 0.0f});
  box.Add<RoundedRect>(Vec2{100.0f, 50.0f}, kFace, 10.0f);

  const DrawFrame single = BuildDrawFrame(engine, 540, 960, nullptr);
  ASSERT_EQ(OfKind(single, DrawKind::Rect).size(), 1u);
  EXPECT_EQ(OfKind(single, DrawKind::Rect)[0].rect, (PixelRect{220, 835, 100, 50}));
  EXPECT_FLOAT_EQ(OfKind(single, DrawKind::Rect)[0].radius, 10.0f);

  const DrawFrame doubled = BuildDrawFrame(engine, 1080, 1920, nullptr);
  EXPECT_EQ(OfKind(doubled, DrawKind::Rect)[0].rect, (PixelRect{440, 1670, 200, 100}));
  EXPECT_FLOAT_EQ(OfKind(doubled, DrawKind::Rect)[0].radius, 20.0f);
}

// Scales multiply down the tree: 0.5 times 0.5 gives a quarter, so 200 units become 50 units and
// then 100 pixels. The centre lies at pixel (540, 960), which puts the corner at (490, 910). The
// radius goes the same way, 40 * 0.25 * 2 = 20, and so does the text, 80 * 0.25 * 2 = 40.
TEST_F(DrawFrameTest, WorldScaleOfTheObjectAndItsParentsShrinksWhatIsDrawn) {
  SceneObject& canvas = Canvas();
  SceneObject& parent = canvas.CreateChild("Parent");
  parent.SetLocalPosition({270.0f, 480.0f, 0.0f});
  parent.SetLocalScale({0.5f, 0.5f});
  SceneObject& tile = parent.CreateChild("Tile");
  tile.SetLocalScale({0.5f, 0.5f});
  tile.Add<RoundedRect>(Vec2{200.0f, 200.0f}, kFace, 40.0f);
  tile.Add<TextLabel>("2048", 80.0f, Color{255, 255, 255});

  const DrawFrame frame = BuildDrawFrame(engine, 1080, 1920, nullptr);
  const auto rects = OfKind(frame, DrawKind::Rect);
  const auto texts = OfKind(frame, DrawKind::Text);
  ASSERT_EQ(rects.size(), 1u);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(rects[0].rect, (PixelRect{490, 910, 100, 100})) << "200 units at a quarter, times 2 pixels per unit";
  EXPECT_FLOAT_EQ(rects[0].radius, 20.0f);
  EXPECT_EQ(texts[0].pixelSize, 40) << "text is rendered at the size it is shown, in output pixels";
  EXPECT_EQ(texts[0].text, "2048");
}

TEST_F(DrawFrameTest, HiddenObjectsAndEverythingUnderThemAreLeftOut) {
  SceneObject& canvas = Canvas();
  SceneObject& panel = canvas.CreateChild("Panel");
  // Panel and card each draw a rectangle, so the test tells apart a panel that hides only itself
  // and one that takes its child along.
  panel.Add<RoundedRect>(Vec2{10.0f, 10.0f}, kFace);
  panel.CreateChild("Card").Add<RoundedRect>(Vec2{10.0f, 10.0f}, kFace);
  SceneObject& shown = canvas.CreateChild("Shown");
  shown.Add<RoundedRect>(Vec2{10.0f, 10.0f}, Color{1, 2, 3});

  panel.SetActive(false);
  DrawFrame frame = BuildDrawFrame(engine, 540, 960, nullptr);
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0].color, (Color{1, 2, 3}));
  // Hit regions have to vanish with the commands, or a hidden panel would still stop taps.
  EXPECT_EQ(frame.regions.size(), 1u);

  // The card was never switched off itself, so showing its parent is enough to bring all three
  // rectangles back.
  panel.SetActive(true);
  frame = BuildDrawFrame(engine, 540, 960, nullptr);
  EXPECT_EQ(frame.commands.size(), 3u);
}

// The view looks at world point (1.5, 1.5) and shows 4 by 4 units in a 400 by 600 canvas rectangle
// centred at (270, 500). The scale is the smaller of 400 / 4 and 600 / 4, so 100. The cell at (0,
// 0) then has its centre at canvas (120, 350), pixel (120, 610), and its corner 50 pixels left and
// up of that.
TEST_F(DrawFrameTest, WorldSpaceGoesThroughTheViewIntoItsCanvasRectangleAndUnderTheCanvas) {
  SceneObject& camera = engine.CreateObject("Camera");
  camera.Add<WorldView>(Vec2{1.5f, 1.5f}, Vec2{4.0f, 4.0f}, Vec2{270.0f, 500.0f}, Vec2{400.0f, 600.0f},
                        Color{10, 20, 30});
  SceneObject& canvas = Canvas();
  // The label is created before the cell, so scene order alone would paint it first; the expected
  // order holds only if world objects are put under the canvas whatever their age.
  canvas.CreateChild("Label").Add<TextLabel>("Score", 20.0f, Color{});
  SceneObject& cell = engine.CreateObject("Cell");
  // The radius is in world units here, so 0.1 becomes 10 pixels at 100 pixels per unit.
  cell.Add<RoundedRect>(Vec2{1.0f, 1.0f}, kFace, 0.1f);

  const DrawFrame frame = BuildDrawFrame(engine, 540, 960, nullptr);
  EXPECT_EQ(frame.clearColor, (Color{10, 20, 30}));
  ASSERT_EQ(frame.commands.size(), 2u);
  EXPECT_EQ(frame.commands[0].kind, DrawKind::Rect) << "world space lies under the canvas";
  // 100 canvas units per world unit (the narrower side decides); (0, 0) is 1.5 cells left and down.
  EXPECT_EQ(frame.commands[0].rect, (PixelRect{70, 560, 100, 100}));
  EXPECT_FLOAT_EQ(frame.commands[0].radius, 10.0f);
  EXPECT_EQ(frame.commands[1].kind, DrawKind::Text);
}

// A larger z is farther away and is painted earlier, so 5 comes first and -1 last. The two objects
// at z = 0 must keep their creation order, 1 before 3, so the sort has to be stable.
TEST_F(DrawFrameTest, WorldSpaceIsDrawnBackToFrontByZThenInSceneOrder) {
  engine.CreateObject("Camera").Add<WorldView>(Vec2{0, 0}, Vec2{4, 4}, Vec2{270, 480}, Vec2{400, 400}, Color{});
  // The red channel serves as a tag for each object, which lets the paint order be read back from
  // the commands.
  auto add = [&](Color color, float z) {
    SceneObject& object = engine.CreateObject("Thing");
    object.SetLocalPosition({0.0f, 0.0f, z});
    object.Add<RoundedRect>(Vec2{1.0f, 1.0f}, color);
  };
  add(Color{1, 0, 0}, 0.0f);
  add(Color{2, 0, 0}, 5.0f);
  add(Color{3, 0, 0}, 0.0f);
  add(Color{4, 0, 0}, -1.0f);
  const DrawFrame frame = BuildDrawFrame(engine, 540, 960, nullptr);
  std::vector<int> order;
  for (const DrawCommand& command : frame.commands) order.push_back(command.color.r);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 4}));
}

// At 1000x960 the scale stays 1 and the 540 wide canvas is centred, starting at x = 230. The card
// keeps to it, 230 + 270 - 250 = 250, while the rectangle of exactly the reference size is
// stretched to the window so that no undimmed strips remain at the sides.
TEST_F(DrawFrameTest, AFullCanvasBackdropCoversTheRoomBesideTheCanvasToo) {
  SceneObject& canvas = Canvas();
  SceneObject& dim = canvas.CreateChild("Dim");
  dim.SetLocalPosition({270.0f, 480.0f, 0.0f});
  dim.Add<RoundedRect>(CanvasSpace::kReferenceSize, Color{0, 0, 0, 120});
  SceneObject& almost = canvas.CreateChild("Card");
  almost.SetLocalPosition({270.0f, 480.0f, 0.0f});
  almost.Add<RoundedRect>(Vec2{500.0f, 900.0f}, kFace);

  const DrawFrame frame = BuildDrawFrame(engine, 1000, 960, nullptr);
  ASSERT_EQ(frame.commands.size(), 2u);
  EXPECT_EQ(frame.commands[0].rect, (PixelRect{0, 0, 1000, 960}));
  EXPECT_EQ(frame.commands[1].rect, (PixelRect{250, 30, 500, 900})) << "only a full-canvas rectangle is widened";
}

TEST_F(DrawFrameTest, TheSamePictureIsRecognisedAndAnyChangeIsNot) {
  SceneObject& canvas = Canvas();
  SceneObject& label = canvas.CreateChild("Score");
  TextLabel& text = label.Add<TextLabel>("0", 30.0f, Color{});
  const DrawFrame before = BuildDrawFrame(engine, 540, 960, nullptr);
  EXPECT_TRUE(before.SamePicture(BuildDrawFrame(engine, 540, 960, nullptr)));
  text.SetText("4");
  EXPECT_FALSE(before.SamePicture(BuildDrawFrame(engine, 540, 960, nullptr)));
  // The text goes back first, so that the next difference can come from the position alone. The
  // position is restored below for the same reason, before the output grows by one pixel.
  text.SetText("0");
  label.SetLocalPosition({1.0f, 0.0f, 0.0f});
  EXPECT_FALSE(before.SamePicture(BuildDrawFrame(engine, 540, 960, nullptr)));
  label.SetLocalPosition({0.0f, 0.0f, 0.0f});
  // The scene equals the first one again, so only the output width, 541 instead of 540, can make
  // the pictures differ.
  EXPECT_FALSE(before.SamePicture(BuildDrawFrame(engine, 541, 960, nullptr)));
}

// One pixel per unit and no insets, so the canvas is 1200 units high and all of the extra 240 can
// be read directly in pixels.
Screen TallScreen() { return Screen{540, 1200, 1.0f, {}}; }

// Top keeps the distance to the upper edge, Bottom the distance to the lower one, and Middle takes
// half of the extra height, 120. A part without an anchor behaves like Middle.
TEST_F(DrawFrameTest, OnATallCanvasEachPartKeepsToItsAnchorAndItsChildrenGoWithIt) {
  SceneObject& canvas = Canvas();
  struct Part {
    const char* name;
    std::optional<Anchor> anchor;
    Color color;
    float expectedTop;  // pixels on 540x1200: 240 units taller than the reference
  };
  // Each box is 20 units high with its centre at y = 500 of the reference canvas: its top edge
  // 450 units below the top, 510 above the bottom.
  const Part parts[] = {
      {"Top", Anchor::Top, Color{1, 0, 0}, 450.0f},
      {"Middle", Anchor::Middle, Color{2, 0, 0}, 450.0f + 120.0f},
      {"Bottom", Anchor::Bottom, Color{3, 0, 0}, 1200.0f - 510.0f},
      {"Unanchored", std::nullopt, Color{4, 0, 0}, 450.0f + 120.0f},
  };
  for (const Part& part : parts) {
    SceneObject& box = canvas.CreateChild(part.name);
    box.SetLocalPosition({270.0f, 500.0f, 0.0f});
    box.Add<RoundedRect>(Vec2{40.0f, 20.0f}, part.color);
    if (part.anchor) box.Add<CanvasAnchor>(*part.anchor);
  }
  // The bar draws nothing, so it adds no command; it only carries the anchor that its children
  // inherit. That keeps the two children at indices 4 and 5.
  SceneObject& bar = canvas.CreateChild("Bar");
  bar.Add<CanvasAnchor>(Anchor::Top);
  SceneObject& follower = bar.CreateChild("Follower");
  follower.SetLocalPosition({100.0f, 500.0f, 0.0f});
  follower.Add<RoundedRect>(Vec2{40.0f, 20.0f}, Color{5, 0, 0});
  SceneObject& own = bar.CreateChild("OwnAnchor");
  own.SetLocalPosition({100.0f, 500.0f, 0.0f});
  own.Add<RoundedRect>(Vec2{40.0f, 20.0f}, Color{6, 0, 0});
  // With Bottom the top edge is 1200 - 500 - 10 = 690, although the parent is anchored to the top.
  // The nearest anchor decides, and the parent's shift is not added to it.
  own.Add<CanvasAnchor>(Anchor::Bottom);

  const DrawFrame tall = BuildDrawFrame(engine, TallScreen(), nullptr);
  const DrawFrame reference = BuildDrawFrame(engine, 540, 960, nullptr);
  ASSERT_EQ(tall.commands.size(), 6u);
  ASSERT_EQ(reference.commands.size(), 6u);
  // Commands follow scene order here, so the first four match the parts by index. On the reference
  // size there is no extra height to share out, and all anchors give the same 450.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(tall.commands[i].rect, (PixelRect{250, parts[i].expectedTop, 40, 20})) << parts[i].name;
    EXPECT_EQ(reference.commands[i].rect, (PixelRect{250, 450, 40, 20})) << parts[i].name << " on the reference";
  }
  EXPECT_EQ(tall.commands[4].rect, (PixelRect{80, 450, 40, 20})) << "a child keeps to its parent's anchor";
  EXPECT_EQ(tall.commands[5].rect, (PixelRect{80, 690, 40, 20})) << "an anchor of its own wins";
  // Taps find what is drawn: the hit regions moved with the boxes.
  ASSERT_EQ(tall.regions.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(tall.regions[i].rect, tall.commands[i].rect);
}

// The scale is the smaller of width / 4 and height / 8. On the reference that is min(100, 75) =
// 75, and on the tall screen the rectangle is 840 high, which gives min(100, 105) = 100.
TEST_F(DrawFrameTest, TheWorldViewTakesTheExtraHeightOfATallCanvas) {
  // A world twice as tall as wide, in a 400x600 rectangle centred at y = 500: on the reference the
  // height limits it to 75 units per cell; 240 units more let the width limit it, at 100.
  engine.CreateObject("Camera").Add<WorldView>(Vec2{0.0f, 0.0f}, Vec2{4.0f, 8.0f}, Vec2{270.0f, 500.0f},
                                               Vec2{400.0f, 600.0f}, Color{});
  engine.CreateObject("Cell").Add<RoundedRect>(Vec2{1.0f, 1.0f}, kFace);

  const DrawFrame reference = BuildDrawFrame(engine, 540, 960, nullptr);
  ASSERT_EQ(reference.commands.size(), 1u);
  // The cell's exact corner is 270 - 37.5 = 232.5 and 460 - 37.5 = 422.5; both halves are expected
  // rounded up.
  EXPECT_EQ(reference.commands[0].rect, (PixelRect{233, 423, 75, 75}));
  // The rectangle now runs from 200 units above the bottom (as before) to 160 below the top (as
  // before): 840 units high, its centre 620 units up, 580 pixels down.
  const DrawFrame tall = BuildDrawFrame(engine, TallScreen(), nullptr);
  ASSERT_EQ(tall.commands.size(), 1u);
  // The centre is at pixel (270, 580) and the cell is 100 pixels wide, so the corner lies 50
  // pixels left and up of it.
  EXPECT_EQ(tall.commands[0].rect, (PixelRect{220, 530, 100, 100}));
}

TEST_F(DrawFrameTest, ABackdropCoversTheWholeScreenInsetsIncludedAndTheRestKeepsToTheSafeArea) {
  SceneObject& canvas = Canvas();
  SceneObject& dim = canvas.CreateChild("Dim");
  dim.SetLocalPosition({270.0f, 480.0f, 0.0f});
  dim.Add<RoundedRect>(CanvasSpace::kReferenceSize, Color{0, 0, 0, 120});
  SceneObject& corner = canvas.CreateChild("TopLeft");
  // Centred at (10, 950) and 20 units wide, this square touches the left and top edges of the
  // reference canvas exactly, so any error in the safe area's origin shows up in its corner.
  corner.SetLocalPosition({10.0f, 950.0f, 0.0f});
  corner.Add<RoundedRect>(Vec2{20.0f, 20.0f}, kFace);
  corner.Add<CanvasAnchor>(Anchor::Top);

  // 1080x2400 at density 2 with 100 pixels of notch and 60 of home indicator: the safe area is
  // 1080x2240 from y = 100, two pixels per unit.
  const DrawFrame frame = BuildDrawFrame(engine, Screen{1080, 2400, 2.0f, {0, 100, 0, 60}}, nullptr);
  ASSERT_EQ(frame.commands.size(), 2u);
  EXPECT_EQ(frame.commands[0].rect, (PixelRect{0, 0, 1080, 2400}));
  EXPECT_EQ(frame.commands[1].rect, (PixelRect{0, 100, 40, 40})) << "the top-left corner of the safe area";
}

// The box is as wide as the reference canvas, so its rectangle also shows where the canvas itself
// lies. The banner is measured against the window instead, and its height is taken as output
// pixels, not scaled with the canvas.
TEST_F(DrawFrameTest, OnAWideScreenTheCanvasIsCentredAndTheBannerStillSpansTheScreen) {
  SceneObject& canvas = Canvas();
  SceneObject& box = canvas.CreateChild("Box");
  box.SetLocalPosition({270.0f, 480.0f, 0.0f});
  box.Add<RoundedRect>(Vec2{540.0f, 100.0f}, kFace, 1.0f);
  FakeOverlay overlay;
  overlay.banner = true;
  overlay.bannerHeight = 24;
  // A wide window 1400x640: 2/3 pixels per unit, the canvas 360 wide from x = 520.
  const DrawFrame frame = BuildDrawFrame(engine, 1400, 640, &overlay);
  ASSERT_GE(frame.commands.size(), 2u);
  // The box's middle is at pixel 320 and it is 66.67 pixels high, so its top is 286.67, expected
  // as 287, and its height is expected as 67.
  EXPECT_EQ(frame.commands[0].rect, (PixelRect{520, 287, 360, 67}));
  EXPECT_EQ(frame.commands[1].rect, (PixelRect{0, 616, 1400, 24}));

  // A phone on its side, 844x390, has the side canvas, 720 x 540 units at 390 / 540 pixels per
  // unit from x = 162: what has no side place keeps to its middle, and so does the box.
  const DrawFrame side = BuildDrawFrame(engine, 844, 390, &overlay);
  ASSERT_GE(side.commands.size(), 2u);
  // The box moves to the middle of the side canvas, x = 360 of 720, so its left edge is 162 + (360
  // - 270) * 390 / 540 = 227. Its middle is at pixel 195 and half its height is 36.1, which gives
  // 159.
  EXPECT_EQ(side.commands[0].rect, (PixelRect{227, 159, 390, 72}));
  EXPECT_EQ(side.commands[1].rect, (PixelRect{0, 366, 844, 24}));

  // With a side place it goes there instead.
  box.Add<SidePlace>(Vec2{360.0f, 400.0f});
  const DrawFrame placed = BuildDrawFrame(engine, 844, 390, &overlay);
  EXPECT_EQ(placed.commands[0].rect, (PixelRect{227, 65, 390, 72}));
  EXPECT_EQ(BuildDrawFrame(engine, 1400, 640, &overlay).commands[0].rect, (PixelRect{520, 287, 360, 67}))
      << "only the side layout looks at a side place";
}

TEST_F(DrawFrameTest, TheBannerAndTheInterstitialKeepToTheSafeArea) {
  Canvas();
  FakeOverlay overlay;
  overlay.banner = true;
  overlay.bannerHeight = 130;
  overlay.interstitial = true;
  const DrawFrame frame = BuildDrawFrame(engine, Screen{1170, 2532, 3.0f, {0, 141, 0, 102}}, &overlay);
  ASSERT_FALSE(frame.commands.empty());
  // The banner's lower edge stops at the bottom inset: 2532 - 102 - 130 = 2300.
  EXPECT_EQ(frame.commands[0].rect, (PixelRect{0, 2300, 1170, 130})) << "on the home indicator, not under it";
  // The close button lies on the card in the middle of the safe area, inside it.
  const PixelRect close = frame.interstitialClose;
  EXPECT_NEAR(close.x + close.w * 0.5f, 585.0f, 1.0f);
  EXPECT_GE(close.y, 141.0f);
  EXPECT_LE(close.y + close.h, 2532.0f - 102.0f - 130.0f);
  // The safe area's middle is at 141 + 2289 / 2 = 1285.5, and the button's centre lies 220 canvas
  // units below it at 1170 / 540 pixels per unit, so near 1762. The tolerance of one pixel leaves
  // room for rounding.
  const float middle = 141.0f + (2532.0f - 141.0f - 102.0f) * 0.5f;
  EXPECT_NEAR(close.y + close.h * 0.5f, middle + 220.0f * 1170.0f / 540.0f, 1.0f);
}

// Adds tap helpers to the scene fixture. They work at 540x960 only, where a unit is a pixel and
// the flip of y is the whole conversion.
class HitTestTest : public SceneTest {
 protected:
  // Canvas point to output pixels at the reference size.
  static Vec2 At(Vec2 canvas) { return {canvas.x, 960.0f - canvas.y}; }
  // Builds a new frame on each call, so changes to the scene or overlay since the last call count.
  // It reports the operation name of the button found, without running its action, and "none" when
  // there is no button at that point.
  std::string PressedAt(Vec2 canvas, AdOverlay* overlay = nullptr) {
    const DrawFrame frame = BuildDrawFrame(engine, 540, 960, overlay);
    const Ref<Button> button = ButtonAt(frame, At(canvas));
    return button ? button->Operation() : std::string("none");
  }
};

// The buttons span x = 50 to 150 and 90 to 190. A tap at 60 is on the first alone, while 120 lies
// on both and goes to the one painted later.
TEST_F(HitTestTest, TheTopmostButtonTakesTheTap) {
  SceneObject& canvas = Canvas();
  AddButton(canvas, "_SetHome", {100.0f, 100.0f}, {100.0f, 60.0f});
  AddButton(canvas, "_SetReset", {140.0f, 100.0f}, {100.0f, 60.0f});
  EXPECT_EQ(PressedAt({60.0f, 100.0f}), "_SetHome");
  EXPECT_EQ(PressedAt({120.0f, 100.0f}), "_SetReset");
  EXPECT_EQ(PressedAt({300.0f, 300.0f}), "none");
}

TEST_F(HitTestTest, AShownPanelsCardAndBackdropStopTapsFromReachingButtonsBeneath) {
  SceneObject& canvas = Canvas();
  // At y = 900 this button is above the card, which ends at 630, so only the backdrop can cover
  // it. The undo button at the centre lies under both.
  AddButton(canvas, "_SetHome", {100.0f, 900.0f}, {80.0f, 60.0f});
  AddButton(canvas, "_CheckUndo", {270.0f, 480.0f}, {80.0f, 60.0f});
  SceneObject& panel = canvas.CreateChild("HomePanel");
  SceneObject& backdrop = panel.CreateChild("Backdrop");
  backdrop.SetLocalPosition({270.0f, 480.0f, 0.0f});
  backdrop.Add<RoundedRect>(CanvasSpace::kReferenceSize, Color{0, 0, 0, 120});
  SceneObject& card = panel.CreateChild("Card");
  card.SetLocalPosition({270.0f, 480.0f, 0.0f});
  card.Add<RoundedRect>(Vec2{400.0f, 300.0f}, Color{255, 255, 255}, 20.0f);
  // The position is relative to the card: (270 - 80, 480 - 80) gives (190, 400), the point tapped
  // at the end.
  AddButton(card, "_BackHome", {-80.0f, -80.0f}, {120.0f, 60.0f});

  panel.SetActive(false);
  EXPECT_EQ(PressedAt({270.0f, 480.0f}), "_CheckUndo");
  EXPECT_EQ(PressedAt({100.0f, 900.0f}), "_SetHome");

  panel.SetActive(true);
  EXPECT_EQ(PressedAt({270.0f, 480.0f}), "none") << "the card lies over the undo button";
  EXPECT_EQ(PressedAt({100.0f, 900.0f}), "none") << "the backdrop lies over the home button";
  EXPECT_EQ(PressedAt({190.0f, 400.0f}), "_BackHome");
}

// The icon has no button of its own and lies over the middle of the face, so its region must lead
// up to the button of its parent. Otherwise it would block the tap like any other shape on top.
TEST_F(HitTestTest, APartDrawnOnAButtonsChildPressesThatButton) {
  SceneObject& canvas = Canvas();
  SceneObject& button = AddButton(canvas, "_StopSoundAll", {200.0f, 200.0f}, {60.0f, 60.0f});
  button.CreateChild("Icon").Add<RoundedRect>(Vec2{30.0f, 30.0f}, Color{255, 255, 255});
  EXPECT_EQ(PressedAt({200.0f, 200.0f}), "_StopSoundAll");
}

// The face reaches 20 units from the centre, to x = 320, and the hit size 44 units, to x = 344. So
// 340 is off the face yet still presses, and 350 is outside both.
TEST_F(HitTestTest, AHitSizeLargerThanTheFaceTakesTapsAroundIt) {
  SceneObject& canvas = Canvas();
  SceneObject& object = canvas.CreateChild("Undo");
  object.SetLocalPosition({300.0f, 300.0f, 0.0f});
  object.Add<RoundedRect>(Vec2{40.0f, 40.0f}, kFace, 8.0f);
  object.Add<Button>(
      "_CheckUndo", [] {}, Vec2{88.0f, 88.0f});
  EXPECT_EQ(PressedAt({340.0f, 300.0f}), "_CheckUndo");
  EXPECT_EQ(PressedAt({350.0f, 300.0f}), "none");
}

TEST_F(HitTestTest, TheBannerStopsTapsAndAnInterstitialTakesThemAll) {
  SceneObject& canvas = Canvas();
  AddButton(canvas, "_StopSoundAll", {270.0f, 20.0f}, {200.0f, 40.0f});
  AddButton(canvas, "_SetHome", {270.0f, 480.0f}, {200.0f, 60.0f});
  FakeOverlay overlay;
  // An overlay that shows nothing takes no space, so the button at the bottom edge can still be
  // pressed.
  EXPECT_EQ(PressedAt({270.0f, 20.0f}, &overlay), "_StopSoundAll");
  overlay.banner = true;
  EXPECT_EQ(PressedAt({270.0f, 20.0f}, &overlay), "none");
  // The banner covers only its own strip; a button in the middle of the screen keeps working until
  // the interstitial comes up.
  EXPECT_EQ(PressedAt({270.0f, 480.0f}, &overlay), "_SetHome");
  overlay.interstitial = true;
  EXPECT_EQ(PressedAt({270.0f, 480.0f}, &overlay), "none");
}

// The small button covers x = 80 to 120 of a wider one that spans 40 to 160, so the wider one has
// free room at its sides. In the second pair, the upper button, 80 wide, hides the lower one, 60
// wide, on all sides.
TEST_F(HitTestTest, ATapPointReachesItsButtonAroundWhatCoversItsMiddleOrIsNone) {
  SceneObject& canvas = Canvas();
  AddButton(canvas, "_SetHome", {100.0f, 100.0f}, {120.0f, 60.0f});
  AddButton(canvas, "_SetReset", {100.0f, 100.0f}, {40.0f, 40.0f});
  AddButton(canvas, "_CheckUndo", {400.0f, 100.0f}, {60.0f, 60.0f});
  AddButton(canvas, "_StopSoundAll", {400.0f, 100.0f}, {80.0f, 80.0f});
  const DrawFrame frame = BuildDrawFrame(engine, 540, 960, nullptr);

  const std::optional<Vec2> reset = TapPoint(frame, "_SetReset");
  ASSERT_TRUE(reset.has_value());
  EXPECT_EQ(*reset, At({100.0f, 100.0f})) << "a free middle is the point";
  const std::optional<Vec2> home = TapPoint(frame, "_SetHome");
  ASSERT_TRUE(home.has_value());
  EXPECT_EQ(ButtonAt(frame, *home)->Operation(), "_SetHome") << "the point lies beside the button over the middle";
  EXPECT_FALSE(TapPoint(frame, "_CheckUndo").has_value()) << "a button covered whole takes no tap";
  // An operation that no button in the frame has gives no point, the same answer as for a covered
  // button.
  EXPECT_FALSE(TapPoint(frame, "_GoNowhere").has_value());
}

// Records its every-frame calls, to show that raising a panel leaves their order alone.
class CallOrder final : public Component {
 public:
  // The list is borrowed, not copied, so it has to be alive in every frame the engine runs. All
  // panels share one list, which makes the order between them visible.
  CallOrder(std::vector<std::string>& calls, std::string name) : calls_(&calls), name_(std::move(name)) {}

 protected:
  void EveryFrame() override { calls_->push_back(name_); }

 private:
  std::vector<std::string>* calls_;
  std::string name_;
};

class RaisedPanelTest : public HitTestTest {
 protected:
  // Three panels built in this order, each a card with a title and a button at the same place,
  // over a button of the screen beneath.
  RaisedPanelTest() {
    // The canvas is the first object created, and the tests fetch it again as root 0.
    SceneObject& canvas = Canvas();
    AddButton(canvas, "_SetHome", {270.0f, 480.0f}, {120.0f, 60.0f});
    for (const char* name : {"Home", "Reset", "GameOver"}) {
      SceneObject& panel = canvas.CreateChild(name);
      panel.Add<RaiseWhenShown>();
      panel.Add<CallOrder>(calls, name);
      SceneObject& card = panel.CreateChild("Card");
      card.SetLocalPosition({270.0f, 500.0f, 0.0f});
      card.Add<RoundedRect>(Vec2{440.0f, 300.0f}, Color{255, 255, 255}, 20.0f);
      card.Add<TextLabel>(name, 30.0f, Color{});
      // With the card at y = 500 the button's centre is at y = 440, where the tests tap. Being at
      // the same place in all three panels, it always shows which panel is on top.
      AddButton(card, std::string("_") + name, {0.0f, -60.0f}, {170.0f, 64.0f});
      // Each panel is hidden only after it is complete, so the tests begin with none shown, and
      // the first activation counts as showing it.
      panel.SetActive(false);
      panels.push_back(&panel);
    }
  }
  // Returns the panel titles from the lowest to the topmost as painted. This works because each
  // shown panel draws one text, its title.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const DrawCommand& command : BuildDrawFrame(engine, 540, 960, nullptr).commands) {
      if (command.kind == DrawKind::Text) titles.push_back(command.text);
    }
    return titles;
  }
  std::vector<std::string> SceneOrder() {
    std::vector<std::string> names;
    SceneObject& canvas = *engine.Root(0);
    for (int i = 0; i < canvas.ChildCount(); ++i) names.push_back(canvas.Child(i)->Name());
    return names;
  }

  std::vector<SceneObject*> panels;
  std::vector<std::string> calls;
};

// Raising depends on the moment a panel goes from hidden to shown. Building order would give Home,
// Reset, GameOver, so each expected list that differs from it comes from the order of showing.
TEST_F(RaisedPanelTest, ThePanelShownLastIsDrawnOnTopAndTakesTheTapsWhileSceneOrderStays) {
  const std::vector<std::string> built = SceneOrder();
  panels[1]->SetActive(true);  // reset, then Escape opens home over it
  panels[0]->SetActive(true);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Reset", "Home"}));
  EXPECT_EQ(PressedAt({270.0f, 440.0f}), "_Home");

  panels[2]->SetActive(true);  // game over, shown after both
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Reset", "Home", "GameOver"}));
  EXPECT_EQ(PressedAt({270.0f, 440.0f}), "_GameOver");

  panels[0]->SetActive(true);  // showing a shown panel again changes nothing
  EXPECT_EQ(PressedAt({270.0f, 440.0f}), "_GameOver");
  panels[0]->SetActive(false);
  panels[0]->SetActive(true);  // hidden and shown again: on top once more
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Reset", "GameOver", "Home"}));
  EXPECT_EQ(PressedAt({270.0f, 440.0f}), "_Home");

  EXPECT_EQ(SceneOrder(), built) << "only the drawing is reordered";
  // All three panels are active by now, so two frames give six calls. Their order is that of
  // creation, although the drawing order is Reset, GameOver, Home.
  engine.RunFrame(1.0f / 60.0f);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Home", "Reset", "GameOver", "Home", "Reset", "GameOver"}))
      << "every-frame calls keep scene order";
}

TEST_F(RaisedPanelTest, UnmarkedSiblingsKeepSceneOrderUnderThePanels) {
  SceneObject& canvas = *engine.Root(0);
  // This object is the last child and is also shown last, so both scene order and time of showing
  // would put it on top. Only the missing mark keeps it below the raised panel.
  SceneObject& late = canvas.CreateChild("Toggle");
  late.Add<TextLabel>("Late", 30.0f, Color{});
  late.SetActive(false);
  panels[0]->SetActive(true);
  late.SetActive(true);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Late", "Home"})) << "shown later, but not a panel";
}

TEST_F(HitTestTest, OpacityFadesASubtreeAndAtZeroLeavesItOutTapsIncluded) {
  SceneObject& canvas = Canvas();
  AddButton(canvas, "_SetReset", {270.0f, 480.0f}, {120.0f, 60.0f});
  SceneObject& panel = canvas.CreateChild("Panel");
  Opacity& opacity = panel.Add<Opacity>(0.5f);
  SceneObject& card = panel.CreateChild("Card");
  card.SetLocalPosition({270.0f, 480.0f, 0.0f});
  card.Add<RoundedRect>(Vec2{300.0f, 200.0f}, Color{255, 255, 255, 200}, 20.0f);
  card.Add<TextLabel>("Score 8", 30.0f, Color{10, 20, 30});
  AddButton(card, "_PlayAgain", {0.0f, 0.0f}, {120.0f, 60.0f});

  DrawFrame frame = BuildDrawFrame(engine, 540, 960, nullptr);
  ASSERT_EQ(frame.commands.size(), 4u);
  // 200 * 0.5 = 100, and a full 255 * 0.5 = 127.5 is expected as 128. Only alpha changes; the
  // other channels stay as set.
  EXPECT_EQ(frame.commands[1].color, (Color{255, 255, 255, 100})) << "alpha scales with the opacity";
  EXPECT_EQ(frame.commands[2].color, (Color{10, 20, 30, 128}));
  EXPECT_EQ(frame.commands[3].color.a, 128);
  EXPECT_EQ(PressedAt({270.0f, 480.0f}), "_PlayAgain") << "a faint panel is still there to tap";

  panel.SetActive(false);
  // Counts the regions with the panel hidden, as the measure for opacity zero: a fully transparent
  // panel has to leave the same regions as an inactive one.
  const size_t regionsWithout = BuildDrawFrame(engine, 540, 960, nullptr).regions.size();
  panel.SetActive(true);
  opacity.alpha = 0.0f;
  frame = BuildDrawFrame(engine, 540, 960, nullptr);
  EXPECT_EQ(frame.commands.size(), 1u) << "nothing of it is drawn";
  EXPECT_EQ(frame.regions.size(), regionsWithout);
  EXPECT_EQ(PressedAt({270.0f, 480.0f}), "_SetReset") << "an invisible panel takes no tap";
  // y = 560 is inside the card's place, 380 to 580, but above the lower button, which ends at 510,
  // so nothing is left there to press.
  EXPECT_EQ(PressedAt({270.0f, 560.0f}), "none");
}

// The banner's height alone must not draw anything; the overlay also has to report it visible. Its
// top is 960 - 75 = 885, and its width is the window's 1000, not the canvas's 540.
TEST_F(DrawFrameTest, TheBannerSpansTheWindowsWidthAtItsBottomEdgeOnlyOnceVisible) {
  Canvas();
  FakeOverlay overlay;
  overlay.bannerHeight = 75;
  EXPECT_TRUE(BuildDrawFrame(engine, 1000, 960, &overlay).commands.empty());
  overlay.banner = true;
  const DrawFrame frame = BuildDrawFrame(engine, 1000, 960, &overlay);
  ASSERT_FALSE(frame.commands.empty());
  EXPECT_EQ(frame.commands[0].rect, (PixelRect{0, 885, 1000, 75}));
  ASSERT_FALSE(frame.regions.empty());
  // The banner's region comes last, so it lies above the scene's regions and wins over buttons
  // beneath it.
  EXPECT_EQ(frame.regions.back().rect, (PixelRect{0, 885, 1000, 75}));
}

TEST_F(DrawFrameTest, AShownInterstitialCoversTheWindowAndOffersACloseButtonInside) {
  Canvas();
  FakeOverlay overlay;
  overlay.interstitial = true;
  const DrawFrame frame = BuildDrawFrame(engine, 540, 960, &overlay);
  EXPECT_TRUE(frame.interstitial);
  ASSERT_FALSE(frame.commands.empty());
  // The canvas is empty, so the first command already belongs to the interstitial, and it covers
  // the whole window.
  EXPECT_EQ(frame.commands[0].rect, (PixelRect{0, 0, 540, 960}));
  const PixelRect close = frame.interstitialClose;
  // The close button is checked by limits, not exact numbers: large enough to hit and fully inside
  // the window.
  EXPECT_GT(close.w, 40.0f);
  EXPECT_GT(close.h, 40.0f);
  EXPECT_GE(close.x, 0.0f);
  EXPECT_LE(close.x + close.w, 540.0f);
  EXPECT_GE(close.y, 0.0f);
  EXPECT_LE(close.y + close.h, 960.0f);
}

}  // namespace
}  // namespace twofold
