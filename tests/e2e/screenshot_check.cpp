// Checks the screenshots of an end-to-end run against what the game says it shows.
//   Window         - the window's size and where the canvas lies in it
//   Image          - a PNG in memory, read through SDL_image
//   BoardGeometry  - where the cells of a board are, worked out from the theme on its own
//   Blocks         - the run's `print` output, one block per screenshot
//   checks         - the menu, boards, panels, banner and interstitial
//
// usage: e2e_screenshot_check play|interstitial DIR online|offline [WxH]
// DIR holds the screenshots and output.txt (the run's stdout); WxH is the window's size, 540x960
// unless given, and at least as tall as 9:16. Exit code 0 when every check holds.

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/theme.h"
#include "assets/tile_palette.h"
#include "platform/color.h"
#include "platform/layout.h"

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
  // A point on the face of cell (x, y), below the middle where the digits are drawn.
  void FacePoint(int x, int y, float* canvasX, float* canvasY) const {
    const float k = Scale();
    *canvasX = theme::kBoardAreaCenter.x + (static_cast<float>(x) - (width - 1) / 2.0f) * k;
    *canvasY =
        theme::kBoardAreaCenter.y + (static_cast<float>(y) - (height - 1) / 2.0f) * k - 0.36f * theme::kTileSize * k;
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
    blocks.back().rows.push_back(row);
  }
  return blocks;
}

bool UnderCard(float canvasX, float canvasY) {
  return std::fabs(canvasX - theme::kCardCenter.x) <= theme::kCardSize.x * 0.5f &&
         std::fabs(canvasY - theme::kCardCenter.y) <= theme::kCardSize.y * 0.5f;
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
      image.Expect("cell " + std::to_string(x) + "," + std::to_string(y) + " holding " + cell, cx, cy, Keep::Middle,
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
  const float x = 70.0f;
  const float y = theme::kCardCenter.y + theme::kCardSize.y * 0.5f + 60.0f;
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

}  // namespace
}  // namespace twofold

int main(int argc, char** argv) {
  const bool sized = argc == 5 && std::sscanf(argv[4], "%dx%d", &twofold::window.width, &twofold::window.height) == 2 &&
                     twofold::window.width > 0 && twofold::window.height * 9 >= twofold::window.width * 16;
  if ((argc != 4 && !sized) || (std::string(argv[3]) != "online" && std::string(argv[3]) != "offline")) {
    std::fprintf(stderr, "usage: e2e_screenshot_check play|interstitial DIR online|offline [WxH, 9:16 or taller]\n");
    return 2;
  }
  const std::string which = argv[1];
  const bool online = std::string(argv[3]) == "online";
  if (which == "play") {
    twofold::CheckPlay(argv[2], online);
  } else if (which == "interstitial") {
    twofold::CheckInterstitial(argv[2], online);
  } else {
    std::fprintf(stderr, "unknown check %s\n", which.c_str());
    return 2;
  }
  if (twofold::failures > 0) return 1;
  std::printf("all checks hold\n");
  return 0;
}
