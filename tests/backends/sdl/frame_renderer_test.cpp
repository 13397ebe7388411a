/*
 * Draws lists of commands with SDL's software renderer and checks the resulting pixels. The
 * fixture opens a 540x960 window, a text cache and a frame renderer; its helpers append commands
 * to one shared frame, and Draw renders that frame and reads the picture back for the tests to
 * sample. Exact colours are expected where shapes are solid, and tolerances are used where
 * smoothing or font shapes decide. The last tests compare partial redraws with full ones and read
 * a saved screenshot back.
 */
#include "backends/sdl/frame_renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backends/sdl/desktop_window.h"
#include "backends/sdl/font_finder.h"
#include "backends/sdl/screenshot.h"
#include "engine/draw/damage.h"

namespace twofold {
namespace {

constexpr Color kBackground{250, 248, 239};
constexpr Color kFace{143, 122, 102};

// Colour without alpha, matching the three bytes per pixel that are read back.
struct Pixel {
  uint8_t r, g, b;
  friend bool operator==(Pixel, Pixel) = default;
};
Pixel Of(Color c) { return {c.r, c.g, c.b}; }

// The real software renderer on SDL's dummy video driver: the pixels every machine produces.
class FrameRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads these when the window and its renderer are created, so they must be set before the
    // window is opened.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::string problem;
    window = DesktopWindow::Open(WindowOptions{540, 960, true}, &problem);
    ASSERT_TRUE(window) << problem;
    const std::optional<std::string> font = FindBoldSansFont();
    ASSERT_TRUE(font);
    text = TextCache::Open(window->Renderer(), *font, &problem);
    ASSERT_TRUE(text) << problem;
    renderer = std::make_unique<FrameRenderer>(window->Renderer(), *text);
    frame.outputWidth = 540;
    frame.outputHeight = 960;
    frame.clearColor = kBackground;
  }
  void TearDown() override {
    // Reverse order of creation: the frame renderer was built on the text cache, and both on the
    // window's SDL renderer.
    renderer.reset();
    text.reset();
    window.reset();
  }

  void Rect(PixelRect rect, float radius, Color color) {
    DrawCommand command;
    command.rect = rect;
    command.radius = radius;
    command.color = color;
    frame.commands.push_back(command);
  }
  void Text(const char* line, Vec2 anchor, int size, Color color, TextAlign align = TextAlign::Center) {
    DrawCommand command;
    command.kind = DrawKind::Text;
    // For text the rectangle carries only the anchor point; its width and height stay zero.
    command.rect = {anchor.x, anchor.y, 0, 0};
    command.text = line;
    command.pixelSize = size;
    command.color = color;
    command.align = align;
    frame.commands.push_back(command);
  }
  void Draw() {
    renderer->Draw(frame);
    // Three bytes per pixel with no padding between rows, which is why the read below passes a row
    // length of 540 * 3.
    pixels.assign(540 * 960 * 3, 0);
    ASSERT_EQ(SDL_RenderReadPixels(window->Renderer(), nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), 540 * 3), 0);
  }
  Pixel At(int x, int y) const {
    // Pixel (200, 160) starts at byte (160 * 540 + 200) * 3 = 259800.
    const size_t i = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // The bounding box of pixels that differ from the background, inside `area`.
  SDL_Rect Ink(SDL_Rect area) const {
    // Start values that any differing pixel replaces. If there is none, the width comes out
    // negative, so a caller can tell by testing that it is above zero.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = area.y; y < area.y + area.h; ++y) {
      for (int x = area.x; x < area.x + area.w; ++x) {
        if (At(x, y) == Of(kBackground)) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

  std::unique_ptr<DesktopWindow> window;
  std::unique_ptr<TextCache> text;
  std::unique_ptr<FrameRenderer> renderer;
  DrawFrame frame;
  std::vector<uint8_t> pixels;
};

TEST_F(FrameRendererTest, ARoundedRectangleHasCrispStraightEdgesAndSoftRoundCorners) {
  Rect({100, 100, 200, 120}, 24.0f, kFace);
  Draw();
  EXPECT_EQ(At(200, 160), Of(kFace));
  EXPECT_EQ(At(100, 100), Of(kBackground)) << "the corner is cut away";
  // Its centre is 20.5 pixels from the arc's centre on both axes, about 29 in all, well outside
  // the radius of 24.
  EXPECT_EQ(At(103, 103), Of(kBackground));
  // Straight edges fill their whole edge pixels and nothing outside.
  EXPECT_EQ(At(200, 100), Of(kFace));
  EXPECT_EQ(At(200, 99), Of(kBackground));
  // The rectangle spans 100 to 300 across and 100 to 220 down, with the far edges excluded, so 299
  // and 219 are the last filled column and row.
  EXPECT_EQ(At(299, 160), Of(kFace));
  EXPECT_EQ(At(300, 160), Of(kBackground));
  EXPECT_EQ(At(200, 219), Of(kFace));
  EXPECT_EQ(At(200, 220), Of(kBackground));
  // In the corner square: the face inside the arc, the background outside, blends only on it.
  int blends = 0;
  for (int y = 100; y < 124; ++y) {
    for (int x = 100; x < 124; ++x) {
      // Measured from the pixel's centre to the arc's centre, which lies 24 pixels in from both
      // edges.
      const double distance = std::hypot(x + 0.5 - 124.0, y + 0.5 - 124.0);
      const Pixel p = At(x, y);
      // One pixel either side of the radius is left open, because smoothing may give those pixels
      // any mix.
      if (distance < 23.0) {
        ASSERT_EQ(p, Of(kFace)) << x << "," << y;
      } else if (distance > 25.0) {
        ASSERT_EQ(p, Of(kBackground)) << x << "," << y;
      } else if (!(p == Of(kFace)) && !(p == Of(kBackground))) {
        ++blends;
      }
    }
  }
  EXPECT_GE(blends, 24) << "the arc is smoothed along its whole length";
}

TEST_F(FrameRendererTest, ATranslucentRoundedRectangleBlendsEvenlyWithoutSeamsBetweenItsParts) {
  Rect({100, 100, 300, 300}, 40.0f, Color{0, 0, 0, 128});
  Draw();
  // With half opacity, a spot painted twice is darker than one painted once. Comparing everything
  // with this one pixel shows any overlap or gap between the pieces.
  const Pixel inside = At(250, 250);
  EXPECT_NE(inside, Of(kBackground));
  for (int y = 101; y < 399; ++y) {
    for (int x = 101; x < 399; ++x) {
      // Skips a 41-pixel square at each corner, the radius of 40 plus one, where the arc makes the
      // colours vary.
      const bool nearCorner = (x < 141 || x >= 359) && (y < 141 || y >= 359);
      if (nearCorner) continue;
      ASSERT_EQ(At(x, y), inside) << "at " << x << "," << y;
    }
  }
}

TEST_F(FrameRendererTest, LaterCommandsLieOverEarlierOnes) {
  Rect({0, 0, 540, 960}, 0.0f, Color{20, 20, 20});
  Rect({200, 200, 100, 100}, 10.0f, Color{255, 0, 0});
  Draw();
  EXPECT_EQ(At(250, 250), (Pixel{255, 0, 0}));
  EXPECT_EQ(At(10, 10), (Pixel{20, 20, 20}));
}

TEST_F(FrameRendererTest, TextIsCentredOnItsAnchorOrStartsAtItWhenAlignedLeft) {
  Text("2048", {270, 300}, 48, Color{30, 30, 30});
  Text("Best", {100, 600}, 32, Color{30, 30, 30}, TextAlign::Left);
  Draw();
  const SDL_Rect centred = Ink({0, 200, 540, 200});
  // Also catches missing text, for which the box has a negative width.
  ASSERT_GT(centred.w, 0);
  EXPECT_NEAR(centred.x + centred.w * 0.5, 270.0, 2.0);
  EXPECT_NEAR(centred.y + centred.h * 0.5, 300.0, 4.0);
  // For size 48 that is about 35 pixels.
  EXPECT_NEAR(centred.h, 48 * 0.73, 3.0) << "digits stand about 0.73 of the font size tall";
  const SDL_Rect left = Ink({0, 500, 540, 200});
  // The slack allows for the small blank margin a glyph may have on its left.
  EXPECT_NEAR(left.x, 100, 4);
}

TEST_F(FrameRendererTest, TextTakesItsColourFromTheCommand) {
  Text("8", {270, 480}, 120, Color{200, 40, 40});
  // The same character at the same size in another colour, so a cached image must not bring the
  // first colour along.
  Text("8", {100, 100}, 120, Color{40, 40, 200});
  Draw();
  bool red = false;
  bool blue = false;
  // Smoothed glyph edges are blends, so one pixel of the exact colour anywhere down the middle
  // column is enough.
  for (int y = 420; y < 540; ++y) red = red || At(270, y) == (Pixel{200, 40, 40});
  for (int y = 40; y < 160; ++y) blue = blue || At(100, y) == (Pixel{40, 40, 200});
  EXPECT_TRUE(red);
  EXPECT_TRUE(blue);
}

TEST_F(FrameRendererTest, DrawingOnlyWhatChangedGivesThePicturesOfAFullDraw) {
  ASSERT_TRUE(renderer->KeepsPixels()) << "SDL's software renderer draws into pixels that stay";
  // Each call rebuilds the shared frame and returns a copy, so the steps stay independent of each
  // other.
  auto board = [&](float tileX, const char* score, Color tile) {
    frame.commands.clear();
    Rect({20, 300, 500, 500}, 16.0f, Color{176, 188, 186});
    Rect({40, 320, 100, 100}, 9.0f, Color{204, 212, 208});
    Rect({tileX, 320, 100, 100}, 9.0f, tile);
    Text(score, {270, 100}, 38, Color{30, 30, 30});
    // A translucent sheet over everything: a partial redraw that blends it onto old pixels without
    // repainting what lies beneath would come out too dark.
    Rect({0, 0, 540, 960}, 0.0f, Color{0, 0, 0, 40});
    return frame;
  };
  // Each step: the frame on screen and the next one, with what changes between them.
  const DrawFrame steps[] = {board(40, "0", Color{238, 232, 216}), board(190, "0", Color{238, 232, 216}),
                             board(300, "128", Color{96, 160, 176}), board(300, "128", Color{96, 160, 176}),
                             board(40, "4", Color{238, 232, 216})};
  // A full draw puts the first picture on screen, which the first partial draw then builds on.
  renderer->Draw(steps[0]);
  for (size_t i = 1; i < std::size(steps); ++i) {
    // The damage is worked out from both frames, so the place a tile has left is repainted as well
    // as the place it moved to. One pair of equal frames covers the case where nothing changes.
    renderer->Draw(steps[i], FindDamage(steps[i - 1], steps[i],
                                        [this](const DrawCommand& command) { return renderer->Reach(command); }));
    std::vector<uint8_t> incremental(540 * 960 * 3);
    ASSERT_EQ(SDL_RenderReadPixels(window->Renderer(), nullptr, SDL_PIXELFORMAT_RGB24, incremental.data(), 540 * 3), 0);
    frame = steps[i];
    // Draws the same frame in full for comparison. This also leaves a complete picture on screen,
    // so each step is judged by itself and errors cannot add up.
    Draw();
    ASSERT_TRUE(incremental == pixels) << "step " << i;
  }
}

TEST_F(FrameRendererTest, AScreenshotHoldsWhatWasDrawn) {
  // Covers only the left half, so the file must show both the drawn colour and the clear colour.
  Rect({0, 0, 270, 960}, 0.0f, Color{10, 120, 200});
  renderer->Draw(frame);
  const std::string path = (std::filesystem::temp_directory_path() / "twofold_renderer_test.png").string();
  std::string problem;
  ASSERT_TRUE(SaveScreenshotPng(window->Renderer(), path, &problem)) << problem;
  // SDL_image is loaded as the game loads it, at run time.
  void* image = SDL_LoadObject("libSDL2_image-2.0.so.0");
  ASSERT_NE(image, nullptr) << SDL_GetError();
  // The header supplies only the function's type here; decltype does not call it, so the test
  // needs no link to SDL_image.
  const auto load = reinterpret_cast<decltype(&IMG_Load)>(SDL_LoadFunction(image, "IMG_Load"));
  ASSERT_NE(load, nullptr);
  SDL_Surface* loaded = load(path.c_str());
  ASSERT_NE(loaded, nullptr) << SDL_GetError();
  // The loaded file may have another pixel layout; converting it fixes the byte order as red,
  // green, blue.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, 540);
  EXPECT_EQ(rgb->h, 960);
  const auto* bytes = static_cast<const uint8_t*>(rgb->pixels);
  // Uses the surface's own row length, since SDL may pad rows. Columns 100 and 400 lie on either
  // side of the edge at 270.
  const uint8_t* left = bytes + 480 * rgb->pitch + 100 * 3;
  const uint8_t* right = bytes + 480 * rgb->pitch + 400 * 3;
  EXPECT_EQ((Pixel{left[0], left[1], left[2]}), (Pixel{10, 120, 200}));
  EXPECT_EQ((Pixel{right[0], right[1], right[2]}), Of(kBackground));
  SDL_FreeSurface(rgb);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace twofold
