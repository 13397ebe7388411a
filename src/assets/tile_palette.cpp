#include "assets/tile_palette.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace twofold {

namespace {

// One calm step per doubling, from sand through sage and teal to slate and plum; values past the
// table reuse its darkest face.
constexpr std::array<Color, 17> kFaces{{
    {238, 232, 216},  // 2
    {226, 228, 204},  // 4
    {204, 220, 190},  // 8
    {176, 208, 186},  // 16
    {146, 194, 184},  // 32
    {118, 178, 182},  // 64
    {96, 160, 176},   // 128
    {86, 140, 170},   // 256
    {84, 120, 160},   // 512
    {92, 102, 150},   // 1024
    {104, 88, 138},   // 2048
    {116, 78, 122},   // 4096
    {122, 70, 104},   // 8192
    {110, 62, 88},    // 16384
    {92, 56, 76},     // 32768
    {74, 52, 66},     // 65536
    {58, 48, 58},     // 131072 and up
}};
// Dark digits up to the 128 face, light ones from 256: each face takes the colour that stands out
// more from it, at a contrast ratio of at least 3.5 (large bold digits need 3).
constexpr Color kDarkDigits{58, 64, 62};
constexpr Color kLightDigits{250, 250, 246};
constexpr int kFirstLightDigitsStep = 7;

int Step(int64_t value) {
  int step = 0;
  while (value > 2 && step + 1 < static_cast<int>(kFaces.size())) {
    value /= 2;
    ++step;
  }
  return step;
}

}  // namespace

Color TileColor(int64_t value) { return kFaces[static_cast<size_t>(Step(value))]; }

Color TileTextColor(int64_t value) { return Step(value) < kFirstLightDigitsStep ? kDarkDigits : kLightDigits; }

// A bold digit is about 0.7 of the font size wide; a number stays within about 0.84 of a cell,
// inside the tile's 0.88.
float TileFontSize(int64_t value) {
  constexpr float kSizes[] = {0.46f, 0.46f, 0.38f, 0.30f, 0.22f, 0.19f, 0.16f, 0.14f, 0.125f, 0.11f};
  const size_t digits = std::to_string(value).size();
  return kSizes[std::min(digits, std::size(kSizes)) - 1];
}

}  // namespace twofold
