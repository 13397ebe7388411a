#include "assets/tile_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/theme.h"

namespace twofold {
namespace {

// Relative luminance and contrast ratio as the web accessibility guidelines define them.
double Linear(uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

double Contrast(Color a, Color b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Long numbers have small digits, so every face asks the ratio small text needs.
TEST(TilePaletteTest, DigitsStandOutFromEveryFaceUpToTwoToTheThirtieth) {
  for (int power = 1; power <= 30; ++power) {
    const int64_t value = int64_t{1} << power;
    const Color face = TileColor(value);
    const Color digits = TileTextColor(value);
    EXPECT_GE(Contrast(face, digits), 4.5)
        << "tile " << value << ": digits (" << int{digits.r} << "," << int{digits.g} << "," << int{digits.b}
        << ") on face (" << int{face.r} << "," << int{face.g} << "," << int{face.b} << ")";
  }
}

// Every text of the scenes on what lies behind it: small text asks 4.5.
TEST(TilePaletteTest, EveryTextOfThePaletteStandsOutFromItsBackground) {
  struct Pair {
    const char* what;
    Color text;
    Color behind;
  } pairs[] = {
      {"score caption", theme::kScoreCaption, theme::kScoreBox},
      {"score value", theme::kScoreValue, theme::kScoreBox},
      {"top-bar button", theme::kButtonText, theme::kButton},
      {"confirming button", theme::kButtonText, theme::kConfirmButton},
      {"declining button", theme::kButtonText, theme::kDeclineButton},
      {"card title", theme::kCardTitle, theme::kCard},
      {"new best on the card", theme::kNewBest, theme::kCard},
      {"text on the background", theme::kCardTitle, theme::kClear},
  };
  for (const Pair& pair : pairs) EXPECT_GE(Contrast(pair.text, pair.behind), 4.5) << pair.what;
}

// Neighbouring values must be told apart at a glance, the small ones above all, which fill most
// boards.
TEST(TilePaletteTest, NeighbouringFacesDifferInLuminance) {
  struct Range {
    int lastPower;  // the pairs (2^(p-1), 2^p) up to this p
    double ratio;
  } ranges[] = {{2, 1.3}, {5, 1.25}, {17, 1.14}};
  int power = 2;
  for (const Range& range : ranges) {
    for (; power <= range.lastPower; ++power) {
      const int64_t value = int64_t{1} << power;
      EXPECT_GE(Contrast(TileColor(value / 2), TileColor(value)), range.ratio)
          << "tiles " << value / 2 << " and " << value;
    }
  }
}

TEST(TilePaletteTest, TheSmallTilesStandOutFromTheEmptyCells) {
  for (int64_t value : {2, 4}) EXPECT_GE(Contrast(TileColor(value), theme::kEmptyCell), 1.15) << "tile " << value;
}

// A bold digit of the fonts the game looks for is at most 0.7 of the font size wide (DejaVu Sans
// Bold's, the widest); the number must not reach the tile's edges.
TEST(TilePaletteTest, NumbersUpToTwoToTheThirtiethStayInsideTheirTile) {
  constexpr float kDigitWidth = 0.7f;
  for (int power = 1; power <= 30; ++power) {
    const int64_t value = int64_t{1} << power;
    const float width = static_cast<float>(std::to_string(value).size()) * kDigitWidth * TileFontSize(value);
    EXPECT_LT(width, theme::kTileSize * 0.96f) << "tile " << value << ": its number is " << width << " cells wide";
  }
}

}  // namespace
}  // namespace twofold
