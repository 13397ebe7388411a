#include "assets/tile_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "assets/contrast.h"
#include "assets/theme.h"

namespace twofold {
namespace {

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

// Every text of the scenes on what lies behind it, in both themes: small text asks 4.5.
TEST(TilePaletteTest, EveryTextOfBothPalettesStandsOutFromItsBackground) {
  for (const auto& [name, palette] : {std::pair{"light", &theme::kLight}, std::pair{"dark", &theme::kDark}}) {
    const theme::Palette& p = *palette;
    struct Pair {
      const char* what;
      Color text;
      Color behind;
    } pairs[] = {
        {"score caption", p.scoreCaption, p.scoreBox},
        {"score value", p.scoreValue, p.scoreBox},
        {"top-bar button", p.buttonText, p.button},
        {"confirming button", p.buttonText, p.confirmButton},
        {"declining button", p.buttonText, p.declineButton},
        {"card title", p.cardTitle, p.card},
        {"new best on the card", p.newBest, p.card},
        {"text on the background: the first-use line under the board", p.cardTitle, p.clear},
        {"rising points and the new-best mark", theme::kScoreHighlight, p.scoreBox},
    };
    for (const Pair& pair : pairs) EXPECT_GE(Contrast(pair.text, pair.behind), 4.5) << name << ": " << pair.what;
    // Tiles on the board: the smallest face stands out from the empty cells around it.
    EXPECT_GE(Contrast(theme::kTileFaces[0], p.emptyCell), 1.15) << name;
  }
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
  for (int64_t value : {2, 4})
    EXPECT_GE(Contrast(TileColor(value), theme::Colors().emptyCell), 1.15) << "tile " << value;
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
