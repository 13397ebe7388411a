#include "assets/tile_palette.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace twofold {

namespace {

// One calm step per doubling, from sand through sage and teal to slate, plum and wine; values past
// the table reuse its darkest face. Each face is darker than the one before by a luminance ratio
// of at least 1.25 up to the 32 face (1.33 from 2 to 4, the pair met most) and at least 1.14
// everywhere, and turns a further step round the colour wheel, so neighbours differ in hue too.
constexpr std::array<Color, 17> kFaces{{
    {251, 239, 215},  // 2
    {207, 214, 169},  // 4
    {158, 198, 158},  // 8
    {117, 180, 162},  // 16
    {91, 160, 163},   // 32
    {74, 142, 162},   // 64
    {76, 125, 159},   // 128
    {80, 108, 153},   // 256
    {87, 91, 144},    // 512
    {97, 76, 131},    // 1024
    {102, 63, 111},   // 2048
    {103, 51, 87},    // 4096
    {97, 42, 65},     // 8192
    {75, 38, 72},     // 16384
    {56, 32, 66},     // 32768
    {38, 25, 51},     // 65536
    {19, 14, 28},     // 131072 and up
}};
// Dark digits up to the 32 face, light ones from 64: each face takes the colour that stands out
// more from it, at a contrast ratio of at least 3.5 (large bold digits need 3).
constexpr Color kDarkDigits{58, 64, 62};
constexpr Color kLightDigits{250, 250, 246};
constexpr int kFirstLightDigitsStep = 5;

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
