#include "assets/tile_palette.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace twofold {

namespace {

// One calm step per doubling, from sand through sage and teal to slate, plum and wine; values past
// the table reuse its darkest face. Each face is darker than the one before by a luminance ratio
// of at least 1.2 up to the 256 face (1.33 from 2 to 4, the pair met most), less beyond, where
// the dark faces run out of luminance to spend; and each turns a step further round the colour
// wheel, so neighbours differ in hue as well.
constexpr std::array<Color, 17> kFaces{{
    {251, 239, 214},  // 2
    {206, 214, 169},  // 4
    {158, 198, 158},  // 8
    {117, 180, 162},  // 16
    {91, 160, 163},   // 32
    {72, 140, 160},   // 64
    {71, 121, 154},   // 128
    {75, 102, 148},   // 256
    {81, 85, 137},    // 512
    {89, 69, 123},    // 1024
    {94, 56, 103},    // 2048
    {94, 42, 79},     // 4096
    {85, 35, 57},     // 8192
    {65, 32, 62},     // 16384
    {49, 29, 58},     // 32768
    {38, 25, 47},     // 65536
    {28, 21, 35},     // 131072 and up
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
