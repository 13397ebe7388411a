// Checks the screenshots of an end-to-end run against what the game says it shows.
//   Window         - the window's size and where the canvas lies in it
//   Image          - a PNG in memory, read through SDL_image
//   BoardGeometry  - where the cells of a board are, worked out from the theme on its own
//   Blocks         - the run's `print` output, one block per screenshot
//   checks         - the menu, boards, panels, banner and interstitial; a player's touches
//
// usage: e2e_screenshot_check play|interstitial|touch DIR online|offline [WxH]
// DIR holds the screenshots and output.txt (the run's stdout); WxH is the window's size, 540x960
// unless given, and at least as tall as 9:16. Exit code 0 when every check holds.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/theme.h"
#include "assets/tile_palette.h"
#include "engine/color.h"
#include "engine/layout.h"

namespace twofold {
namespace {

constexpr Color kBannerFill{255, 255, 255};
constexpr Color kInterstitialCard{255, 255, 255};

int failures = 0;

void Fail(const std::string& what) {
  std::fprintf(stderr, "FAIL %s\n", what.c_str());
  ++failures;
}

std::string Text(Color c) {
  char text[24];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", c.r, c.g, c.b);
  return text;
}

// Which edge of the canvas a part keeps to when the window is taller than 9:16.
enum class Keep { Bottom, Middle, Top };

// A window at least as tall as 9:16, worked out here from the layout's rule alone: the canvas is
// 540 units across the window's width and grows in height; parts kept to the top rise by all the
// extra height, parts kept to the middle by half of it.
struct Window {
  int width = 540;
  int height = 960;
  float Scale() const { return static_cast<float>(width) / 540.0f; }
  float Lift(Keep keep) const {
    const float extra = static_cast<float>(height) / Scale() - 960.0f;
    return keep == Keep::Top ? extra : (keep == Keep::Middle ? extra * 0.5f : 0.0f);
  }
  int PixelX(float canvasX) const { return static_cast<int>(std::lround(canvasX * Scale())); }
  int PixelY(float canvasY, Keep keep) const {
    return height - 1 - static_cast<int>(std::lround((canvasY + Lift(keep)) * Scale()));
  }
};

Window window;

// What `top` with its alpha over an opaque `bottom` gives.
Color Over(Color top, Color bottom) {
  auto mix = [&](int t, int b) { return static_cast<uint8_t>((t * top.a + b * (255 - top.a) + 127) / 255); };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255};
}

class Image {
 public:
  explicit Image(const std::string& path) : path_(path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
      Fail(path + ": cannot be read: " + IMG_GetError());
      return;
    }
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (surface_ != nullptr && (surface_->w != window.width || surface_->h != window.height)) {
      Fail(path + ": is " + std::to_string(surface_->w) + "x" + std::to_string(surface_->h) + ", not " +
           std::to_string(window.width) + "x" + std::to_string(window.height));
      SDL_FreeSurface(surface_);
      surface_ = nullptr;
    }
  }
  ~Image() { SDL_FreeSurface(surface_); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  bool Loaded() const { return surface_ != nullptr; }
  Color At(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255};
  }
  // `canvas` in reference-canvas units (y up), of a part kept to `keep`.
  void Expect(const std::string& what, float canvasX, float canvasY, Keep keep, Color expected,
              int tolerance = 0) const {
    if (!Loaded()) return;
    const int x = window.PixelX(canvasX);
    const int y = window.PixelY(canvasY, keep);
    const Color got = At(x, y);
    if (std::abs(got.r - expected.r) > tolerance || std::abs(got.g - expected.g) > tolerance ||
        std::abs(got.b - expected.b) > tolerance) {
      Fail(path_ + ": " + what + " at pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + Text(got) +
           ", expected " + Text(expected));
    }
  }
  // Runs of `color` down the column at `x`, at least `minimum` pixels long.
  int RunsDownColumn(int x, Color color, int minimum) const {
    int runs = 0;
    int length = 0;
    for (int y = 0; y <= window.height; ++y) {
      if (y < window.height && At(x, y) == color) {
        ++length;
        continue;
      }
      if (length >= minimum) ++runs;
      length = 0;
    }
    return runs;
  }

 private:
  std::string path_;
  SDL_Surface* surface_ = nullptr;
};

// The board's cells on the canvas, from the theme's numbers alone (not from the renderer's code).
struct BoardGeometry {
  int width;
  int height;
  float cellPixels;
  float Scale() const {
    const float worldW = static_cast<float>(width) + 2.0f * theme::kBoardMargin;
    const float worldH = static_cast<float>(height) + 2.0f * theme::kBoardMargin;
    return std::fmin(theme::kBoardAreaSize.x / worldW, theme::kBoardAreaSize.y / worldH);
  }
  // A point on the face of cell (x, y), below the middle where the digits are drawn, kept to the
  // top on a taller window. A board limited by its area's height grows on a taller window, so
  // only boards limited by the width are checked this way.
  void FacePoint(int x, int y, float* canvasX, float* canvasY) const {
    const float k = Scale();
    *canvasX = theme::kBoardAreaCenter.x + (static_cast<float>(x) - (width - 1) / 2.0f) * k;
    // The board keeps to the top of its area, where the area's top edge keeps to the top bar.
    const float worldH = static_cast<float>(height) + 2.0f * theme::kBoardMargin;
    const float centerY = theme::kBoardAreaCenter.y + (theme::kBoardAreaSize.y - worldH * k) * 0.5f;
    *canvasY = centerY + (static_cast<float>(y) - (height - 1) / 2.0f) * k - 0.36f * theme::kTileSize * k;
  }
};

// One `print` block: the scene name and, for a board, its rows from top to bottom.
struct Block {
  std::string scene;
  std::vector<std::vector<std::string>> rows;
};

std::vector<Block> ReadBlocks(const std::string& path) {
  std::ifstream file(path);
  if (!file) Fail(path + ": cannot be read");
  std::vector<Block> blocks;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first.rfind("MenuGame", 0) == 0 || first.rfind("Grid", 0) == 0) {
      blocks.push_back({first, {}});
      continue;
    }
    if (blocks.empty() || blocks.back().scene.rfind("Grid", 0) != 0 || first.empty()) continue;
    std::vector<std::string> row{first};
    for (std::string word; words >> word;) row.push_back(word);
    // Other lines of the run (status, log) are no rows of a board.
    const bool cells = std::all_of(row.begin(), row.end(), [](const std::string& cell) {
      return cell == "." || (!cell.empty() && std::all_of(cell.begin(), cell.end(), ::isdigit));
    });
    if (cells) blocks.back().rows.push_back(row);
  }
  return blocks;
}

// Whether a point of the board (kept to the top) lies under the panels' card (kept to the middle).
bool UnderCard(float canvasX, float canvasY) {
  const float y = canvasY + window.Lift(Keep::Top) - window.Lift(Keep::Middle);
  return std::fabs(canvasX - theme::kCardCenter.x) <= theme::kCardSize.x * 0.5f &&
         std::fabs(y - theme::kCardCenter.y) <= theme::kCardSize.y * 0.5f;
}

// Every cell of the board in `block` shows its tile's face, or the empty cell's; with a panel up,
// dimmed by its backdrop, and the cells under its card are left out.
void ExpectBoard(const Image& image, const Block& block, Color (*dim)(Color), bool panelShown) {
  const int height = static_cast<int>(block.rows.size());
  const int width = height > 0 ? static_cast<int>(block.rows[0].size()) : 0;
  if (height == 0 || width == 0) {
    Fail(block.scene + ": the run printed no rows for the board");
    return;
  }
  const BoardGeometry board{width, height, 0.0f};
  for (int row = 0; row < height; ++row) {
    const int y = height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const std::string& cell = block.rows[static_cast<size_t>(row)][static_cast<size_t>(x)];
      const bool empty = cell == ".";
      const Color face = empty ? theme::kEmptyCell : TileColor(std::strtoll(cell.c_str(), nullptr, 10));
      float cx = 0.0f;
      float cy = 0.0f;
      board.FacePoint(x, y, &cx, &cy);
      if (panelShown && UnderCard(cx, cy)) continue;
      image.Expect("cell " + std::to_string(x) + "," + std::to_string(y) + " holding " + cell, cx, cy, Keep::Top,
                   dim(face), 2);
    }
  }
}

Color Undimmed(Color c) { return c; }
Color UnderBackdrop(Color c) { return Over(theme::kBackdrop, c); }

// The bottom strip: the banner online, the scene's own colour offline.
void ExpectBanner(const Image& image, bool online, Color offlineColor) {
  const char* what = online ? "the banner strip" : "no banner";
  image.Expect(what, 6.0f, 8.0f, Keep::Bottom, online ? kBannerFill : offlineColor, 2);
  image.Expect(what, 534.0f, 50.0f, Keep::Bottom, online ? kBannerFill : offlineColor, 2);
}

void CheckPlay(const std::string& dir, bool online) {
  const std::vector<Block> blocks = ReadBlocks(dir + "/output.txt");
  if (blocks.size() != 4) {
    Fail("the run printed " + std::to_string(blocks.size()) + " blocks, expected 4 (menu, merged, undone, home)");
    return;
  }

  const Image menu(dir + "/menu.png");
  menu.Expect("the menu's background", 20.0f, 480.0f, Keep::Middle, theme::kClear);
  const int minimumRun = static_cast<int>(20.0f * window.Scale());
  if (menu.Loaded() && menu.RunsDownColumn(window.PixelX(150.0f), theme::kConfirmButton, minimumRun) != 4) {
    Fail(dir + "/menu.png: the four board buttons are not stacked down the middle");
  }
  ExpectBanner(menu, online, theme::kClear);

  const Image merged(dir + "/merged.png");
  // The top bar keeps to the top edge: the face of the score box and of the home button, clear of
  // their captions and corners.
  merged.Expect("the score box", 75.0f, 905.0f, Keep::Top, theme::kScoreBox);
  merged.Expect("the home button", 45.0f, 745.0f, Keep::Top, theme::kButton);
  ExpectBoard(merged, blocks[1], Undimmed, false);
  ExpectBanner(merged, online, theme::kClear);
  if (blocks[1].rows.size() == 4 && (blocks[1].rows[3][0] != "4" || blocks[1].rows[3][1] != "4")) {
    Fail("the swipe left did not merge the two 2s on the bottom row into a 4");
  }

  const Image undone(dir + "/undone.png");
  ExpectBoard(undone, blocks[2], Undimmed, false);
  if (blocks[2].rows != blocks[1].rows) Fail("undo did not bring back the board as it was after the merge");

  const Image home(dir + "/home.png");
  home.Expect("the home panel's card", theme::kCardCenter.x - theme::kCardSize.x * 0.45f,
              theme::kCardCenter.y + theme::kCardSize.y * 0.4f, Keep::Middle, theme::kCard);
  home.Expect("the dimmed space beside the board", 10.0f, 600.0f, Keep::Middle, UnderBackdrop(theme::kClear), 2);
  ExpectBoard(home, blocks[3], UnderBackdrop, true);
  ExpectBanner(home, online, UnderBackdrop(theme::kClear));
}

void CheckInterstitial(const std::string& dir, bool online) {
  const Image shown(dir + "/interstitial.png");
  // Above the home panel's card, where only the ad's card reaches, left of its title: at x = 270
  // the title's glyphs fall on the pixel at some sizes.
  // On a tall window the board keeps to the top bar and reaches that point; there the point is
  // taken just below the board instead, still on the ad's card and off the panel's.
  const float x = 70.0f;
  const float boardShift = window.Lift(Keep::Top) - window.Lift(Keep::Middle);
  const float boardTop = theme::kBoardAreaCenter.y + theme::kBoardAreaSize.y * 0.5f + boardShift;
  const float boardBottom = boardTop - theme::kBoardAreaSize.x;  // a square board, as wide as its area
  float y = theme::kCardCenter.y + theme::kCardSize.y * 0.5f + 60.0f;
  if (y <= boardTop && y >= boardBottom) y = boardBottom - 10.0f;
  if (online) {
    shown.Expect("the interstitial's card", x, y, Keep::Middle, kInterstitialCard);
    const Image closed(dir + "/closed.png");
    closed.Expect("the home panel after the ad closed", x, y, Keep::Middle, UnderBackdrop(theme::kClear), 2);
    closed.Expect("the home panel's card", theme::kCardCenter.x - theme::kCardSize.x * 0.45f,
                  theme::kCardCenter.y + theme::kCardSize.y * 0.4f, Keep::Middle, theme::kCard);
  } else {
    shown.Expect("the home panel without an ad", x, y, Keep::Middle, UnderBackdrop(theme::kClear), 2);
    ExpectBanner(shown, false, UnderBackdrop(theme::kClear));
  }
}

// The `status` lines of the run, in order: what follows "panels=".
std::vector<std::string> ReadPanels(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> panels;
  std::string line;
  while (std::getline(file, line)) {
    const size_t at = line.find(" panels=");
    if (line.rfind("timescale=", 0) != 0 || at == std::string::npos) continue;
    const size_t start = at + 8;
    panels.push_back(line.substr(start, line.find(' ', start) - start));
  }
  return panels;
}

double Luminance(Color c) {
  auto linear = [](uint8_t channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Pixels of rows [top, bottom) and columns [left, right) (image pixels) that are not `background`.
int Marks(const Image& image, int left, int right, int top, int bottom, Color background) {
  int marks = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, window.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, window.width); ++x) {
      marks += image.At(x, y) == background ? 0 : 1;
    }
  }
  return marks;
}

// The menu's four board buttons as runs down a column through their faces, and whether each has a
// best written in the gap below it.
std::vector<bool> MenuBestsShown(const Image& image) {
  std::vector<bool> shown;
  if (!image.Loaded()) return shown;
  const int column = window.PixelX(150.0f);
  const int minimumRun = static_cast<int>(20.0f * window.Scale());
  std::vector<std::pair<int, int>> runs;  // first and one past the last row of each face
  int start = -1;
  for (int y = 0; y <= window.height; ++y) {
    const bool face = y < window.height && image.At(column, y) == theme::kConfirmButton;
    if (face && start < 0) start = y;
    if (!face && start >= 0) {
      if (y - start >= minimumRun) runs.push_back({start, y});
      start = -1;
    }
  }
  const int gap = static_cast<int>(30.0f * window.Scale());
  for (size_t i = 0; i < runs.size(); ++i) {
    const int top = runs[i].second + 2;
    const int bottom = i + 1 < runs.size() ? runs[i + 1].first - 2 : top + gap;
    shown.push_back(Marks(image, window.PixelX(170.0f), window.PixelX(370.0f), top, bottom, theme::kClear) > 0);
  }
  return shown;
}

Color Pixel(const Image& image, float canvasX, float canvasY, Keep keep) {
  return image.At(window.PixelX(canvasX), window.PixelY(canvasY, keep));
}

void CheckTouch(const std::string& dir) {
  const std::vector<Block> blocks = ReadBlocks(dir + "/output.txt");
  const std::vector<std::string> panels = ReadPanels(dir + "/output.txt");
  if (blocks.size() != 6 || panels.size() != 5) {
    Fail("the run printed " + std::to_string(blocks.size()) + " blocks and " + std::to_string(panels.size()) +
         " status lines, expected 6 and 5");
    return;
  }

  const Image fresh(dir + "/menu_fresh.png");
  if (MenuBestsShown(fresh) != std::vector<bool>{false, false, false, false}) {
    Fail(dir + "/menu_fresh.png: a best shows under a board button of a fresh store");
  }

  // The shaky tap undid the move and made none.
  if (blocks[2].rows != blocks[1].rows) Fail("the shaky tap on Undo did not bring back the board from before the move");
  const Image undone(dir + "/undone.png");
  ExpectBoard(undone, blocks[2], Undimmed, false);
  const BoardGeometry board{4, 4, 0.0f};
  float x2 = 0, y2 = 0, x4 = 0, y4 = 0;
  board.FacePoint(0, 0, &x2, &y2);  // a 2
  board.FacePoint(3, 0, &x4, &y4);  // a 4
  if (undone.Loaded()) {
    const double ratio =
        (Luminance(Pixel(undone, x2, y2, Keep::Top)) + 0.05) / (Luminance(Pixel(undone, x4, y4, Keep::Top)) + 0.05);
    if (ratio < 1.3) Fail("the 2 and the 4 on screen differ by a luminance ratio of only " + std::to_string(ratio));
  }

  // The held button is drawn pressed, and springs back once the finger slides off.
  const Image held(dir + "/held.png");
  const Image slid(dir + "/slid_off.png");
  if (held.Loaded()) {
    const Color face = Pixel(held, 45.0f, 745.0f, Keep::Top);
    const int sum = face.r + face.g + face.b;
    const int normal = theme::kButton.r + theme::kButton.g + theme::kButton.b;
    if (sum > normal * 9 / 10) Fail(dir + "/held.png: the held Home button is not drawn pressed: " + Text(face));
  }
  slid.Expect("the Home button once the finger left it", 45.0f, 745.0f, Keep::Top, theme::kButton);
  if (panels[0] != "none") Fail("a touch that left Home before it ended pressed something: panels=" + panels[0]);

  // Escape over the reset panel: the home panel lies on top and its Leave button takes the tap.
  if (panels[1] != "reset") Fail("Restart did not open the reset panel: panels=" + panels[1]);
  if (panels[2] != "home,reset") Fail("Escape did not open the home panel over the reset panel: panels=" + panels[2]);
  if (blocks[3].scene != "MenuGame") Fail("the tap on Leave did not go to the menu, the scene is " + blocks[3].scene);

  // The 4 x 4 game stored a best; no other size was played.
  const Image bests(dir + "/menu_bests.png");
  if (MenuBestsShown(bests) != std::vector<bool>{false, false, false, true}) {
    Fail(dir + "/menu_bests.png: the best shows under other buttons than 4 x 4's alone");
  }

  // The game-over panel: shown in the frame the last tile appeared, but nothing of it drawn yet.
  if (panels[3] != "none" || panels[4] != "gameover") {
    Fail("the game-over panel was not shown exactly in the frame the last tile appeared: " + panels[3] + ", " +
         panels[4]);
  }
  // The tile that filled the last cell (bottom right) has only begun to pop in: drawn at no size.
  Block popping = blocks[4];
  if (popping.rows.size() == 3 && popping.rows[2].size() == 3) popping.rows[2][2] = ".";
  const Image shown(dir + "/over_shown.png");
  ExpectBoard(shown, popping, Undimmed, false);
  shown.Expect("the score box, no card over it yet", 75.0f, 905.0f, Keep::Top, theme::kScoreBox);
  shown.Expect("the space above the score boxes", theme::kGameOverCardCenter.x, 940.0f, Keep::Top, theme::kClear);

  // Faded in: its card over the top bar, the final board still in view below it.
  const Image seen(dir + "/over_seen.png");
  seen.Expect("the game-over card", theme::kGameOverCardCenter.x, 940.0f, Keep::Top, theme::kCard);
  seen.Expect("the game-over card over the score box", 75.0f, 905.0f, Keep::Top, theme::kCard);
  ExpectBoard(
      seen, blocks[5], [](Color c) { return Over(theme::kGameOverBackdrop, c); }, false);
  const int lineY = window.PixelY(theme::kGameOverCardCenter.y + theme::kNewBestOffset, Keep::Top);
  const int halfLine = static_cast<int>(10.0f * window.Scale());
  if (seen.Loaded() && Marks(seen, window.PixelX(150.0f), window.PixelX(390.0f), lineY - halfLine, lineY + halfLine,
                             theme::kCard) == 0) {
    Fail(dir + "/over_seen.png: no new best on the card");
  }
}

}  // namespace
}  // namespace twofold

int main(int argc, char** argv) {
  const bool sized = argc == 5 && std::sscanf(argv[4], "%dx%d", &twofold::window.width, &twofold::window.height) == 2 &&
                     twofold::window.width > 0 && twofold::window.height * 9 >= twofold::window.width * 16;
  if ((argc != 4 && !sized) || (std::string(argv[3]) != "online" && std::string(argv[3]) != "offline")) {
    std::fprintf(stderr,
                 "usage: e2e_screenshot_check play|interstitial|touch DIR online|offline [WxH, 9:16 or taller]\n");
    return 2;
  }
  const std::string which = argv[1];
  const bool online = std::string(argv[3]) == "online";
  if (which == "play") {
    twofold::CheckPlay(argv[2], online);
  } else if (which == "interstitial") {
    twofold::CheckInterstitial(argv[2], online);
  } else if (which == "touch") {
    twofold::CheckTouch(argv[2]);
  } else {
    std::fprintf(stderr, "unknown check %s\n", which.c_str());
    return 2;
  }
  if (twofold::failures > 0) return 1;
  std::printf("all checks hold\n");
  return 0;
}
