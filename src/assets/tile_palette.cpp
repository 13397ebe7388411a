#include "assets/tile_palette.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "assets/theme.h"

namespace twofold {

namespace {

int Step(int64_t value) {
  int step = 0;
  while (value > 2 && step + 1 < static_cast<int>(std::size(theme::kTileFaces))) {
    value /= 2;
    ++step;
  }
  return step;
}

}  // namespace

Color TileColor(int64_t value) { return theme::kTileFaces[Step(value)]; }

Color TileTextColor(int64_t value) {
  return Step(value) < theme::kFirstLightDigitsStep ? theme::kDarkDigits : theme::kLightDigits;
}

// A bold digit is about 0.7 of the font size wide; a number stays within about 0.84 of a cell,
// inside the tile's 0.88.
float TileFontSize(int64_t value) {
  constexpr float kSizes[] = {0.46f, 0.46f, 0.38f, 0.30f, 0.22f, 0.19f, 0.16f, 0.14f, 0.125f, 0.11f};
  const size_t digits = std::to_string(value).size();
  return kSizes[std::min(digits, std::size(kSizes)) - 1];
}

}  // namespace twofold
