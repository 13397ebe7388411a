// What a player's thumb and eye meet on the common phone and tablet shapes, measured on the frames
// the game draws: every button that takes a tap is big enough for a thumb and clear of its
// neighbours, every text is big enough to read and stands out from what is painted behind it. The
// scenes are reached with taps and a swipe through the touch router, as a backend sends them, in
// both themes.
// With TWOFOLD_SCREEN_FIGURES set, the smallest figures of each screen are printed, a table row per scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "assets/contrast.h"
#include "assets/screen_session.h"
#include "assets/theme.h"
#include "engine/draw/draw_frame.h"
#include "engine/draw/hit_test.h"
#include "fixtures/board_fixtures.h"

namespace twofold {
namespace {

Color Over(Color top, Color below) {
  const float a = static_cast<float>(top.a) / 255.0f;
  auto mix = [a](uint8_t t, uint8_t b) { return static_cast<uint8_t>(std::lround(t * a + b * (1.0f - a))); };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

// Every text the game draws is bold; the guidelines let large bold text (18.66 CSS pixels) stand
// out less. We ask 4.5 of all of it, the small and the large.
constexpr double kTextContrast = 4.5;
constexpr float kSmallestText = 12.0f;  // CSS pixels
constexpr float kSmallestButton = 48.0f;
constexpr float kButtonGap = 8.0f;

struct TextFigure {
  std::string text;
  float size = 0.0f;  // CSS pixels
  double contrast = 0.0;
};
struct ButtonFigure {
  std::string what;
  PixelRect rect;  // CSS pixels
};

// Full, with one pair: a swipe left merges the two 4s, and whatever tile comes, no move is left.
constexpr const char* kLastMove[] = {"2 4 2", "4 2 32", "4 4 16"};

// A screen, and whether the dark theme is in force.
using FiguresCase = std::tuple<ScreenCase, bool>;

class ScreenFiguresTest : public ::testing::TestWithParam<FiguresCase>, protected ScreenSession {
 protected:
  ScreenFiguresTest() : ScreenSession(std::get<0>(GetParam()).screen) {}

  void SetUp() override {
    // The scenes take the theme's colours as they are built.
    theme::UseDarkTheme(std::get<1>(GetParam()));
    ASSERT_TRUE(engine_.LoadScene("MenuGame"));
    RunFrames(100);  // the banner and the first interstitial load in 1.5 s
  }
  void TearDown() override { theme::UseDarkTheme(false); }

  float Density() const { return TheScreen().density; }

  void TapOperation(std::string_view operation) {
    const std::optional<Vec2> point = TapPoint(Shown(), operation);
    ASSERT_TRUE(point.has_value()) << operation << " takes no tap";
    Tap(*point);
  }
  void OpenBoard(std::string_view operation) {
    TapOperation(operation);
    RunFrames(2);
    ASSERT_NE(FindBoard(engine_), nullptr);
    Settle();
  }
  std::optional<PixelRect> FaceRect() {
    for (const DrawCommand& command : Shown().commands) {
      if (command.kind == DrawKind::Rect && command.color == theme::Colors().boardBackground) return command.rect;
    }
    return std::nullopt;
  }
  // A finger across the board's middle, `cssLength` CSS pixels to the left; then, unless asked
  // not to, frames until the board is at rest.
  void SwipeLeftOnTheBoard(float cssLength = 120.0f, bool settle = true) {
    const std::optional<PixelRect> face = FaceRect();
    ASSERT_TRUE(face.has_value());
    const Vec2 start{face->x + face->w * 0.5f, face->y + face->h * 0.5f};
    Swipe(start, {start.x - cssLength * Density(), start.y});
    if (settle) Settle();
  }
  bool Drawn(std::string_view text) {
    for (const DrawCommand& command : Shown().commands) {
      if (command.kind == DrawKind::Text && command.text == text && command.color.a == 255) return true;
    }
    return false;
  }
  void EndAThreeByThreeGame() {
    OpenBoard("GamePlayer3x3");
    BoardController& board = *FindBoard(engine_);
    ClearTiles(board);
    for (int row = 0; row < 3; ++row) {
      std::string_view line = kLastMove[row];
      for (int x = 0; x < 3; ++x) {
        const size_t end = line.find(' ');
        const int64_t value = std::stoll(std::string(line.substr(0, end)));
        line = end == std::string_view::npos ? std::string_view{} : line.substr(end + 1);
        ASSERT_EQ(PlaceTile(board, x, 2 - row, value), "");
      }
    }
    // No best for this size yet: the first-use line is under the board until the swipe.
    RunFrames(2);
    ASSERT_TRUE(Drawn("Swipe to move the tiles"));
    Measure("first use");
    // The merge's points rise from the score, whole at first, and the best is marked new.
    SwipeLeftOnTheBoard(120.0f, /*settle=*/false);
    for (int i = 0; i < 60 && !Drawn("+8"); ++i) RunFrames(1);
    ASSERT_TRUE(Drawn("+8"));
    ASSERT_TRUE(Drawn("NEW"));
    Measure("merge points", {"+8", "NEW"});
    Settle();
    RunFrames(60);  // faded in
    ASSERT_EQ(board.state, Board::State::GameOver);
  }

  std::vector<TextFigure> Texts(const DrawFrame& frame) const {
    std::vector<TextFigure> texts;
    for (size_t i = 0; i < frame.commands.size(); ++i) {
      const DrawCommand& text = frame.commands[i];
      // Fading text (a panel coming in, the points of a merge rising) is judged once it is whole.
      if (text.kind != DrawKind::Text || text.color.a != 255) continue;
      const Vec2 at{text.rect.x, text.rect.y};
      Color behind = frame.clearColor;
      for (size_t j = 0; j < i; ++j) {
        const DrawCommand& rect = frame.commands[j];
        if (rect.kind == DrawKind::Rect && rect.rect.Contains(at)) behind = Over(rect.color, behind);
      }
      texts.push_back({text.text, static_cast<float>(text.pixelSize) / Density(), Contrast(text.color, behind)});
    }
    return texts;
  }
  // The buttons a tap reaches: their own middle is theirs.
  std::vector<ButtonFigure> Buttons(const DrawFrame& frame) const {
    std::map<const Button*, PixelRect> found;
    for (const HitRegion& region : frame.regions) {
      const Button* button = region.button.Get();
      if (button == nullptr || frame.interstitial) continue;
      const Vec2 middle{region.rect.x + region.rect.w * 0.5f, region.rect.y + region.rect.h * 0.5f};
      if (ButtonAt(frame, middle).Get() == button) found[button] = region.rect;
    }
    std::vector<ButtonFigure> buttons;
    auto css = [this](PixelRect r) {
      return PixelRect{r.x / Density(), r.y / Density(), r.w / Density(), r.h / Density()};
    };
    for (const auto& [button, rect] : found) buttons.push_back({button->Operation(), css(rect)});
    if (frame.interstitial) buttons.push_back({"interstitial close", css(frame.interstitialClose)});
    return buttons;
  }
  static float Gap(const PixelRect& a, const PixelRect& b) {
    const float dx = std::max({b.x - (a.x + a.w), a.x - (b.x + b.w), 0.0f});
    const float dy = std::max({b.y - (a.y + a.h), a.y - (b.y + b.h), 0.0f});
    return std::hypot(dx, dy);
  }

  // Checks one frame and keeps its smallest figures for the table; with `only`, just those texts
  // (the rest of a frame in the middle of a move is still growing in).
  void Measure(const char* scene, const std::vector<std::string>& only = {}) {
    narrowest_ = closest_ = smallestText_ = lowestContrast_ = {};
    const DrawFrame frame = Shown();
    std::vector<TextFigure> texts = Texts(frame);
    if (!only.empty()) {
      std::erase_if(texts,
                    [&only](const TextFigure& t) { return std::find(only.begin(), only.end(), t.text) == only.end(); });
      EXPECT_EQ(texts.size(), only.size()) << scene;
    }
    EXPECT_FALSE(texts.empty()) << scene;
    for (const TextFigure& text : texts) {
      EXPECT_GE(text.size, kSmallestText) << scene << ": \"" << text.text << "\"";
      EXPECT_GE(text.contrast, kTextContrast) << scene << ": \"" << text.text << "\"";
      Keep(&smallestText_, text.size, scene, text.text);
      Keep(&lowestContrast_, static_cast<float>(text.contrast), scene, text.text);
    }
    const std::vector<ButtonFigure> buttons = Buttons(frame);
    EXPECT_FALSE(buttons.empty()) << scene;
    for (size_t i = 0; i < buttons.size(); ++i) {
      const ButtonFigure& b = buttons[i];
      EXPECT_GE(b.rect.w, kSmallestButton - 0.5f) << scene << ": " << b.what;
      EXPECT_GE(b.rect.h, kSmallestButton - 0.5f) << scene << ": " << b.what;
      Keep(&narrowest_, std::min(b.rect.w, b.rect.h), scene, b.what);
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const float gap = Gap(b.rect, buttons[j].rect);
        EXPECT_GE(gap, kButtonGap - 0.5f) << scene << ": " << b.what << " and " << buttons[j].what;
        Keep(&closest_, gap, scene, b.what + "/" + buttons[j].what);
      }
    }
    if (std::getenv("TWOFOLD_SCREEN_FIGURES") == nullptr) return;
    std::printf("| %s%s | %.1f (%s) | %.1f (%s) | %.1f (%s) | %.2f (%s) |\n", std::get<0>(GetParam()).name,
                std::get<1>(GetParam()) ? " dark" : "", narrowest_.value, narrowest_.what.c_str(), closest_.value,
                closest_.what.c_str(), smallestText_.value, smallestText_.what.c_str(), lowestContrast_.value,
                lowestContrast_.what.c_str());
  }

  struct Smallest {
    float value = 1e9f;
    std::string what;
  };
  static void Keep(Smallest* smallest, float value, const char* scene, const std::string& what) {
    if (value < smallest->value) *smallest = {value, std::string(scene) + ": " + what};
  }
  Smallest narrowest_;
  Smallest closest_;
  Smallest smallestText_;
  Smallest lowestContrast_;
};

TEST_P(ScreenFiguresTest, EveryScreenOfAGameIsBigEnoughForAThumbAndClearEnoughToRead) {
  // The menu's sizes have their bests beside them once a game was played.
  prefs_.SetInt("HighScore4x4", 2048);
  ASSERT_TRUE(engine_.LoadScene("MenuGame"));
  RunFrames(2);
  Measure("menu");

  OpenBoard("GamePlayer4x4");
  BoardController& board = *FindBoard(engine_);
  ClearTiles(board);
  // Every face the first twelve doublings give, and a long number.
  for (int i = 0; i < 15; ++i) ASSERT_EQ(PlaceTile(board, i % 4, i / 4, int64_t{2} << i), "");
  RunFrames(2);
  Measure("board");

  random_.QueueInt(1);  // the ad chance: the interstitial comes up over the home panel
  TapOperation("_SetHome");
  ASSERT_TRUE(ads_.InterstitialShowing());
  Measure("interstitial");
  Tap({Shown().interstitialClose.x + 2.0f, Shown().interstitialClose.y + 2.0f});
  ASSERT_FALSE(ads_.InterstitialShowing());
  Measure("home panel");
  TapOperation("_ClosePanel");
  random_.QueueInt(3);
  TapOperation("_SetReset");
  Measure("reset panel");
  TapOperation("_ClosePanel");
  random_.QueueInt(3);
  TapOperation("_SetHome");
  TapOperation("_BackHome");
  RunFrames(2);

  EndAThreeByThreeGame();
  Measure("game over");
}

// The shapes players hold: a 390x844 phone at density 3, the smallest common width, a long 412x915
// one, a tablet upright and on its side, and phones on their side: the 390x844 one and the smallest
// common height; each in the light theme and in the dark one.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFiguresTest,
    ::testing::Combine(::testing::Values(ScreenCase{"Phone390x844", Screen::FromCssPixels(390, 844, 3.0f)},
                                         ScreenCase{"Phone360x640", Screen::FromCssPixels(360, 640, 2.0f)},
                                         ScreenCase{"Phone412x915", Screen::FromCssPixels(412, 915, 2.625f)},
                                         ScreenCase{"Tablet820x1180", Screen::FromCssPixels(820, 1180, 2.0f)},
                                         ScreenCase{"Tablet1180x820", Screen::FromCssPixels(1180, 820, 2.0f)},
                                         ScreenCase{"Phone844x390", Screen::FromCssPixels(844, 390, 3.0f)},
                                         ScreenCase{"Phone640x360", Screen::FromCssPixels(640, 360, 2.0f)}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<FiguresCase>& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Dark" : "");
    });

}  // namespace
}  // namespace twofold
