// The game's scenes on phone, desktop and odd screens: where the top bar, the board, the banner
// and the panels are drawn, and that a finger on what is drawn reaches it, through the draw list
// and the touch router as a backend sends touches.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "assets/screen_session.h"
#include "assets/theme.h"
#include "engine/draw/damage.h"
#include "engine/draw/draw_frame.h"
#include "fixtures/board_fixtures.h"

namespace twofold {
namespace {

struct LayoutCase {
  const char* name;
  Screen screen;
  // What the layout must come to, worked out by hand: output pixels per canvas unit, and where
  // the canvas lies.
  float scale;
  PixelRect canvas;
  // Whether the screen gets the side layout of a low, wide screen (its canvas is 720 x 540).
  bool side = false;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

constexpr Color kBannerFill{255, 255, 255};

class ScreenLayoutTest : public ::testing::TestWithParam<LayoutCase>, protected ScreenSession {
 protected:
  ScreenLayoutTest() : ScreenSession(GetParam().screen) {}

  void SetUp() override {
    ASSERT_TRUE(engine_.LoadScene("MenuGame"));
    // The banner and the first interstitial load in 1.5 s.
    RunFrames(100);
  }

  float Scale() const { return GetParam().scale; }
  PixelRect Safe() const {
    const ScreenInsets& in = TheScreen().insets;
    return {in.left, in.top, TheScreen().width - in.left - in.right, TheScreen().height - in.top - in.bottom};
  }
  // Pixels (y down) of a place `units` below the canvas's top edge, above its bottom edge, or
  // above its middle; and `units` from its left edge.
  float BelowTop(float units) const { return Safe().y + units * Scale(); }
  float AboveBottom(float units) const { return Safe().y + Safe().h - units * Scale(); }
  float AboveMiddle(float units) const {
    const PixelRect c = GetParam().canvas;
    return c.y + c.h * 0.5f - units * Scale();
  }
  float FromLeft(float units) const { return GetParam().canvas.x + units * Scale(); }
  bool Side() const { return GetParam().side; }
  // Pixels of a point on the side canvas (origin bottom-left, y up).
  Vec2 SideAt(Vec2 point) const {
    const PixelRect c = GetParam().canvas;
    return {c.x + point.x * Scale(), c.y + c.h - point.y * Scale()};
  }

  // A finger drawn `length` density-independent pixels to the right of `pixel`.
  void SwipeRight(Vec2 pixel, float length) {
    Swipe(pixel, {pixel.x + length * TheScreen().density, pixel.y});
    Settle();
  }

  ::twofold::Board& TheBoard() {
    BoardController* board = FindBoard(engine_);
    EXPECT_NE(board, nullptr) << "no board on screen";
    return *board;
  }
  using ScreenSession::Shown;
  bool Shown(std::string_view object) const {
    const SceneObject* found = engine_.Find(object);
    return found != nullptr && found->IsActiveInHierarchy();
  }

  // Where the text is drawn (the middle of its line), when it is.
  static std::optional<Vec2> TextAt(const DrawFrame& frame, std::string_view text) {
    for (const DrawCommand& command : frame.commands) {
      if (command.kind == DrawKind::Text && command.text == text) return Vec2{command.rect.x, command.rect.y};
    }
    return std::nullopt;
  }
  static std::optional<PixelRect> RectOf(const DrawFrame& frame, Color color) {
    std::optional<PixelRect> found;
    for (const DrawCommand& command : frame.commands) {
      if (command.kind == DrawKind::Rect && command.color == color) found = command.rect;
    }
    return found;
  }
  void ExpectTextAt(const DrawFrame& frame, std::string_view text, Vec2 expected) {
    const std::optional<Vec2> at = TextAt(frame, text);
    ASSERT_TRUE(at.has_value()) << "\"" << text << "\" is not drawn";
    EXPECT_NEAR(at->x, expected.x, 1.5f) << "\"" << text << "\"";
    EXPECT_NEAR(at->y, expected.y, 1.5f) << "\"" << text << "\"";
  }
  // The insets come off first: nothing but backdrops and the banner's strip reaches outside the
  // safe area.
  void ExpectInsideTheSafeArea(const DrawFrame& frame) {
    const PixelRect safe = Safe();
    const float width = static_cast<float>(TheScreen().width);
    for (const DrawCommand& command : frame.commands) {
      const PixelRect& r = command.rect;
      if (command.kind == DrawKind::Rect && r.x <= 0.0f && r.x + r.w >= width) continue;
      const float right = command.kind == DrawKind::Rect ? r.x + r.w : r.x;
      const float bottom = command.kind == DrawKind::Rect ? r.y + r.h : r.y;
      EXPECT_GE(r.x, safe.x - 1.0f) << command.text;
      EXPECT_GE(r.y, safe.y - 1.0f) << command.text;
      EXPECT_LE(right, safe.x + safe.w + 1.0f) << command.text;
      EXPECT_LE(bottom, safe.y + safe.h + 1.0f) << command.text;
    }
  }
  // The banner's strip spans the screen's width on the safe area's bottom edge, as high as the
  // strip the interface keeps free for it.
  void ExpectBanner(const DrawFrame& frame) {
    const std::optional<PixelRect> banner = RectOf(frame, kBannerFill);
    ASSERT_TRUE(banner.has_value()) << "no banner";
    EXPECT_EQ(banner->x, 0.0f);
    EXPECT_EQ(banner->w, static_cast<float>(TheScreen().width));
    EXPECT_NEAR(banner->y + banner->h, Safe().y + Safe().h, 0.5f);
    EXPECT_NEAR(banner->h, CanvasSpace::kBannerHeight * Scale(), 0.5f);
  }
};

TEST_P(ScreenLayoutTest, TheMenuKeepsItsTitleAtTheTopItsChoicesInTheMiddleAndItsToggleOnTheBanner) {
  const DrawFrame menu = Shown();
  const std::optional<Vec2> mute = TextAt(menu, "Mute") ? TextAt(menu, "Mute") : TextAt(menu, "Unmute");
  ASSERT_TRUE(mute.has_value()) << "no sound toggle";
  if (Side()) {
    // The title at the top, the four choices in two rows of two, 344 units apart across and 118
    // down, the toggle above the banner.
    ExpectTextAt(menu, "Twofold", SideAt({360.0f, 470.0f}));
    ExpectTextAt(menu, "3 x 3", SideAt({188.0f, 370.0f}));
    ExpectTextAt(menu, "3 x 4", SideAt({532.0f, 370.0f}));
    ExpectTextAt(menu, "4 x 4", SideAt({532.0f, 252.0f}));
    EXPECT_NEAR(mute->y, SideAt({0.0f, 122.0f}).y, 1.5f);
  } else {
    ExpectTextAt(menu, "Twofold", {FromLeft(270.0f), BelowTop(160.0f)});
    // The four choices lie 110 units apart from 140 above the middle down.
    ExpectTextAt(menu, "3 x 3", {FromLeft(270.0f), AboveMiddle(140.0f)});
    ExpectTextAt(menu, "4 x 4", {FromLeft(270.0f), AboveMiddle(140.0f - 3.0f * 110.0f)});
    EXPECT_NEAR(mute->y, AboveBottom(150.0f), 1.5f);
  }
  ExpectBanner(menu);
  ExpectInsideTheSafeArea(menu);

  Tap(*TextAt(menu, "4 x 4"));
  RunFrames(1);
  ASSERT_NE(FindBoard(engine_), nullptr) << "the tap on \"4 x 4\" opened no board";
  EXPECT_EQ(TheBoard().GridWidth(), 4);
  EXPECT_EQ(TheBoard().GridHeight(), 4);
}

TEST_P(ScreenLayoutTest, ABoardHasItsTopBarAtTheTopTheBannerAtTheBottomAndTheBoardBetween) {
  Tap(*TextAt(Shown(), "3 x 4"));
  RunFrames(2);
  const DrawFrame board = Shown();
  const std::optional<PixelRect> face = RectOf(board, theme::Colors().boardBackground);
  ASSERT_TRUE(face.has_value());
  ExpectBanner(board);
  ExpectInsideTheSafeArea(board);
  if (Side()) {
    // The scores and a block of two by two buttons in a column on the right; the board on the
    // left, as tall as its room from 100 units above the bottom (a line for the first-use hint
    // above the banner) to 15 below the top, clear of the column and of the banner.
    ExpectTextAt(board, "SCORE", SideAt(theme::kSideScoreBoxCenter + Vec2{0.0f, 24.0f}));
    ExpectTextAt(board, "BEST", SideAt(theme::kSideBestBoxCenter + Vec2{0.0f, 24.0f}));
    ExpectTextAt(board, "Home", SideAt(theme::kSideFirstButton));
    ExpectTextAt(board, "Restart", SideAt(theme::kSideFirstButton + Vec2{theme::kSideButtonSpacing, 0.0f}));
    ExpectTextAt(board, "Undo", SideAt(theme::kSideFirstButton - Vec2{0.0f, theme::kSideButtonRowSpacing}));
    EXPECT_NEAR(face->x + face->w * 0.5f, SideAt(theme::kSideBoardAreaCenter).x, 1.0f);
    EXPECT_NEAR(face->y, SideAt({0.0f, 525.0f}).y, 1.0f);
    EXPECT_NEAR(face->h, 425.0f * Scale(), 1.0f);
    EXPECT_LE(face->x + face->w, SideAt({theme::kSideFirstButton.x - theme::kSmallButtonSize.x * 0.5f, 0.0f}).x);
    EXPECT_LE(face->y + face->h, AboveBottom(CanvasSpace::kBannerHeight));
    return;
  }
  ExpectTextAt(board, "SCORE", {FromLeft(160.0f), BelowTop(960.0f - 868.0f - 24.0f)});
  ExpectTextAt(board, "BEST", {FromLeft(380.0f), BelowTop(960.0f - 868.0f - 24.0f)});
  ExpectTextAt(board, "Home", {FromLeft(theme::kFirstSmallButtonX), BelowTop(960.0f - 756.0f)});
  ExpectTextAt(board, "Undo",
               {FromLeft(theme::kFirstSmallButtonX + 2.0f * theme::kSmallButtonSpacing), BelowTop(960.0f - 756.0f)});

  // The board between: centred across, below the button row, above the banner, with its top edge
  // on the room's from 130 units above the bottom to 270 below the top, so the room a tall
  // screen leaves lies in one place, under the board.
  EXPECT_NEAR(face->x + face->w * 0.5f, FromLeft(270.0f), 1.0f);
  EXPECT_GE(face->y, BelowTop(960.0f - 756.0f + theme::kSmallButtonSize.y * 0.5f));
  EXPECT_LE(face->y + face->h, AboveBottom(CanvasSpace::kBannerHeight));
  EXPECT_NEAR(face->y, BelowTop(270.0f), 1.0f);
  // A board three wide and four high is limited by the height of that room until the room is
  // taller than 4.24 / 3.24 of its 500 units' width.
  const float room = (AboveBottom(130.0f) - BelowTop(270.0f)) / Scale();
  const float expectedHeight = std::fmin(room, 500.0f * 4.24f / 3.24f) * Scale();
  EXPECT_NEAR(face->h, expectedHeight, 1.0f);
}

TEST_P(ScreenLayoutTest, TheButtonsDrawnOnABoardTakeTheTapsOnThemAndItsPanelsLieInTheMiddle) {
  Tap(*TextAt(Shown(), "4 x 4"));
  RunFrames(2);

  // An ad chance of 1: the interstitial that loaded meanwhile comes up over the home panel.
  random_.QueueInt(1);
  Tap(*TextAt(Shown(), "Home"));
  ASSERT_TRUE(Shown("HomePanel")) << "the tap on \"Home\" did not open the home panel";
  ASSERT_TRUE(ads_.InterstitialShowing());
  const DrawFrame ad = Shown();
  ExpectInsideTheSafeArea(ad);
  // On the side layout the card is lower and its Close nearer its middle.
  ExpectTextAt(ad, "Close", Side() ? SideAt({360.0f, 270.0f - 172.0f}) : Vec2{FromLeft(270.0f), AboveMiddle(-220.0f)});
  Tap(*TextAt(ad, "Close"));
  EXPECT_FALSE(ads_.InterstitialShowing()) << "the tap on \"Close\" did not close the interstitial";

  const DrawFrame panel = Shown();
  const std::optional<PixelRect> card = RectOf(panel, theme::Colors().card);
  ASSERT_TRUE(card.has_value());
  // As far from the middle as on the reference canvas, on the side canvas too.
  const Vec2 middle = Side() ? SideAt(CanvasSpace::kSideSize * 0.5f)
                             : Vec2{FromLeft(CanvasSpace::kReferenceSize.x * 0.5f), AboveMiddle(0.0f)};
  EXPECT_NEAR(card->x + card->w * 0.5f, middle.x + (theme::kCardCenter.x - 270.0f) * Scale(), 1.0f);
  EXPECT_NEAR(card->y + card->h * 0.5f, middle.y - (theme::kCardCenter.y - 480.0f) * Scale(), 1.0f);
  ExpectInsideTheSafeArea(panel);
  Tap(*TextAt(panel, "Stay"));
  EXPECT_FALSE(Shown("HomePanel")) << "the tap on \"Stay\" did not close the home panel";

  random_.QueueInt(2);
  Tap(*TextAt(Shown(), "Restart"));
  EXPECT_TRUE(Shown("ResetPanel")) << "the tap on \"Restart\" did not open the reset panel";
}

TEST_P(ScreenLayoutTest, ASwipeIsMeasuredInDensityIndependentPixelsWhateverTheScreen) {
  Tap(*TextAt(Shown(), "4 x 4"));
  RunFrames(2);
  Settle();
  ClearTiles(TheBoard());
  ASSERT_EQ(PlaceTile(TheBoard(), 0, 0, 2), "");
  ASSERT_EQ(PlaceTile(TheBoard(), 1, 0, 2), "");
  const std::string before = GridText(TheBoard());
  const std::optional<PixelRect> face = RectOf(Shown(), theme::Colors().boardBackground);
  ASSERT_TRUE(face.has_value());
  const Vec2 middle{face->x + face->w * 0.5f, face->y + face->h * 0.5f};

  // Short of the board's 10: nothing moves, however many output pixels that is.
  SwipeRight(middle, 8.0f);
  EXPECT_EQ(GridText(TheBoard()), before);
  SwipeRight(middle, 12.0f);
  // The two 2s merged at the right end of the bottom row; the new tile may land anywhere else.
  const std::string after = GridText(TheBoard());
  const std::string bottomRow = after.substr(after.rfind('\n', after.size() - 2) + 1);
  EXPECT_EQ(bottomRow.substr(bottomRow.rfind(' ') + 1), "4\n") << after;
  EXPECT_NE(after, before);
}

TEST_P(ScreenLayoutTest, ANewScoreIsRedrawnWhereTheScoreIsDrawn) {
  Tap(*TextAt(Shown(), "4 x 4"));
  RunFrames(2);
  Settle();
  const DrawFrame before = Shown();
  BoardController* board = FindBoard(engine_);
  ASSERT_NE(board, nullptr);
  board->gameScoreText->SetText("2048");
  const DrawFrame after = Shown();

  // Text reaches at most its size around its anchor, a little more across for every letter.
  const CommandBounds bounds = [](const DrawCommand& command) {
    if (command.kind == DrawKind::Rect) return command.rect;
    const float size = static_cast<float>(command.pixelSize);
    const float across = size * static_cast<float>(command.text.size());
    return PixelRect{command.rect.x - across * 0.5f, command.rect.y - size * 0.5f, across, size};
  };
  const Damage damage = FindDamage(before, after, bounds);
  ASSERT_EQ(damage.kind, Damage::Kind::Area);
  const std::optional<Vec2> value = TextAt(after, "2048");
  ASSERT_TRUE(value.has_value());
  EXPECT_TRUE(damage.area.Contains(*value)) << "the new value lies outside what is drawn again";
  // All of it within the top bar: the score box reaches 140 units below the top edge (110 on the
  // side layout, in the column beside the board).
  EXPECT_GE(damage.area.y, BelowTop(0.0f) - 1.0f);
  EXPECT_LE(damage.area.y + damage.area.h, BelowTop(Side() ? 110.0f : 140.0f) + 1.0f);
  if (Side()) {
    EXPECT_GE(damage.area.x, SideAt({480.0f, 0.0f}).x);
  }
}

// The desktop's reference window and its double, phones upright and on their side, a square
// window, a tall 9:21 phone, a tablet on its side, and notched phones that keep their insets. A
// 390x844 phone is 1170x2532 at density 3, with 47 and 34 CSS pixels of insets at the top and
// bottom upright and 47 at each side and 21 at the bottom on its side. Phones on their side get
// the side layout, 720 x 540 units fitted to the height; the tablet, 820 CSS pixels high, keeps
// the upright one.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayoutTest,
    ::testing::Values(
        LayoutCase{"Desktop540x960", {540, 960, 1.0f, {}}, 1.0f, {0, 0, 540, 960}},
        LayoutCase{"DesktopHiDpi1080x1920", {1080, 1920, 2.0f, {}}, 2.0f, {0, 0, 1080, 1920}},
        LayoutCase{"Phone390x844", {390, 844, 1.0f, {}}, 390.0f / 540.0f, {0, 0, 390, 844}},
        LayoutCase{"Phone390x844AtDensity3", {1170, 2532, 3.0f, {}}, 1170.0f / 540.0f, {0, 0, 1170, 2532}},
        LayoutCase{"NotchedPhone", {1170, 2532, 3.0f, {0, 141, 0, 102}}, 1170.0f / 540.0f, {0, 141, 1170, 2289}},
        LayoutCase{"Landscape844x390", {844, 390, 1.0f, {}}, 390.0f / 540.0f, {162, 0, 520, 390}, true},
        LayoutCase{
            "NotchedLandscape", {2532, 1170, 3.0f, {141, 0, 141, 63}}, 1107.0f / 540.0f, {528, 0, 1476, 1107}, true},
        LayoutCase{"Landscape640x360AtDensity2", {1280, 720, 2.0f, {}}, 720.0f / 540.0f, {160, 0, 960, 720}, true},
        LayoutCase{"Tablet1180x820AtDensity2", {2360, 1640, 2.0f, {}}, 1640.0f / 960.0f, {718.75f, 0, 922.5f, 1640}},
        LayoutCase{"SquareWindow", {800, 800, 1.0f, {}}, 800.0f / 960.0f, {175, 0, 450, 800}},
        LayoutCase{"Tall9By21", {1080, 2520, 3.0f, {}}, 2.0f, {0, 0, 1080, 2520}},
        LayoutCase{"Tall9By21Notched", {1080, 2520, 3.0f, {0, 120, 0, 60}}, 2.0f, {0, 120, 1080, 2340}}),
    CaseName());

}  // namespace
}  // namespace twofold
